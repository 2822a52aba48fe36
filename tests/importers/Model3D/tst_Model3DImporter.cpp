// Unit detection: each format gives the documented scale and reason, glTF by model size at its
// thresholds, FBX from the binary or text UnitScaleFactor within its range.
#include "importers/Model3D/Model3DImporter.h"

#include "GltfFixture.h"

#include <QtTest>

#include <cstring>

using namespace Tavrin;
using GltfFixture::Builder;

namespace {

QByteArray glbWithExtent(float extent)
{
    Builder b;
    b.node({{"mesh", b.mesh({Builder::primitive(b.positions({0, 0, 0, extent, 0, 0, 0, 1, 0}))})}});
    return b.glb();
}

QByteArray fbxDouble(double value)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return 'D' + bytes;
}

// The binary property record: key, then type, label and flags strings, then the value.
QByteArray binaryFbx(const QByteArray &values)
{
    return QByteArray("Kaydara FBX Binary  \0\x1a\0", 23) + "UnitScaleFactor" +
           QByteArray("S\x06\0\0\0doubleS\x06\0\0\0NumberS\0\0\0\0", 26) + values +
           QByteArray(40, '\0');
}

} // namespace

class tst_Model3DImporter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectUnits_data();
    void detectUnits();
};

void tst_Model3DImporter::detectUnits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("reason");

    QTest::newRow("glb 6000 wide")
        << glbWithExtent(6000) << "glb" << 0.001 << "estimated from model size";
    QTest::newRow("glb 51 wide") << glbWithExtent(51) << "GLB" << 0.01
                                 << "estimated from model size";
    QTest::newRow("glb 50 wide") << glbWithExtent(50) << "glb" << 1.0 << "glTF spec";
    QTest::newRow("gltf text of any size")
        << QByteArray(R"({"accessors":[{"min":[0,0,0],"max":[90000,1,1]}]})") << "gltf" << 1.0
        << "glTF spec";

    QTest::newRow("binary fbx 2.54")
        << binaryFbx(fbxDouble(2.54)) << "fbx" << 0.0254 << "FBX header";
    QTest::newRow("binary fbx: out-of-range double passed over")
        << binaryFbx(fbxDouble(0) + fbxDouble(100)) << "FBX" << 1.0 << "FBX header";
    QTest::newRow("binary fbx: no double in range")
        << binaryFbx(fbxDouble(0) + fbxDouble(1e9)) << "fbx" << 1.0 << "assumed for FBX";
    QTest::newRow("text fbx 100")
        << QByteArray("\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",100\n") << "fbx"
        << 1.0 << "FBX header";
    QTest::newRow("text fbx 2.54") << QByteArray("P: \"UnitScaleFactor\", \"double\", \"Number\", "
                                                 "\"\",2.54\nP: \"X\", \"int\", \"\", \"\",5\n")
                                   << "fbx" << 0.0254 << "FBX header";
    QTest::newRow("text fbx value out of range")
        << QByteArray("P: \"UnitScaleFactor\", \"double\", \"Number\", \"\",0\n") << "fbx" << 1.0
        << "assumed for FBX";
    QTest::newRow("fbx without the key")
        << QByteArray("Kaydara FBX Binary") << "fbx" << 1.0 << "assumed for FBX";

    QTest::newRow("obj") << QByteArray("v 1 2 3\n") << "obj" << 1.0 << "assumed for OBJ";
    QTest::newRow("stl") << QByteArray("solid") << "stl" << 0.001 << "assumed for STL";
    QTest::newRow("3ds") << QByteArray("MM") << "3DS" << 0.001 << "assumed for 3DS";
    QTest::newRow("no format") << QByteArray("x") << "" << 1.0 << "assumed for ";
}

void tst_Model3DImporter::detectUnits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(double, metres);
    QFETCH(QString, reason);

    const Model3DImporter::UnitDetection units = Model3DImporter::detectUnits(bytes, format);
    QCOMPARE(units.metresPerUnit, metres);
    QCOMPARE(units.reason, reason);
}

QTEST_APPLESS_MAIN(tst_Model3DImporter)
#include "tst_Model3DImporter.moc"
