// Conversion to GLB: vertices come out pre-transformed and scaled only by a real scale, the
// JSON chunk is plain ASCII with every length unchanged, and assimp reads nothing but the
// bytes it was handed, whatever file names a model contains.
#include "importers/Model3D/AssimpConverter.h"
#include "importers/Model3D/GlbMesh.h"

#include <QtTest>

using namespace Tavrin;

namespace {

const QByteArray kObj = "o Bühne\nv 1000 0 0\nv 0 1000 0\nv 0 0 1000\nf 1 2 3\n";

QByteArray triangleBuffer()
{
    const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return QByteArray(reinterpret_cast<const char *>(xyz), sizeof xyz);
}

// A .gltf text with one triangle whose buffer lies at `uri`, under two nested moved nodes.
QByteArray gltfWithBuffer(const QString &uri)
{
    const QJsonObject root{
        {"asset", QJsonObject{{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
        {"nodes",
         QJsonArray{QJsonObject{{"children", QJsonArray{1}}, {"translation", QJsonArray{5, 0, 0}}},
                    QJsonObject{{"mesh", 0}, {"translation", QJsonArray{0, 2, 0}}}}},
        {"meshes", QJsonArray{QJsonObject{
                       {"primitives",
                        QJsonArray{QJsonObject{{"attributes", QJsonObject{{"POSITION", 0}}}}}}}}},
        {"buffers", QJsonArray{QJsonObject{{"uri", uri}, {"byteLength", 36}}}},
        {"bufferViews",
         QJsonArray{QJsonObject{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}}},
        {"accessors", QJsonArray{QJsonObject{{"bufferView", 0},
                                             {"componentType", 5126},
                                             {"count", 3},
                                             {"type", "VEC3"},
                                             {"min", QJsonArray{0, 0, 0}},
                                             {"max", QJsonArray{1, 1, 0}}}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray jsonChunk(const QByteArray &glb)
{
    return glb.mid(20, qFromLittleEndian<quint32>(glb.constData() + 12));
}

} // namespace

class tst_AssimpConverter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scale_data();
    void scale();
    void hierarchyIsFlattened();
    void refusals();
    void sanitizeReplacesHighBytesOfTheJsonOnly();
    void readsNoFileAModelNames_data();
    void readsNoFileAModelNames();
};

void tst_AssimpConverter::scale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<float>("extent");
    QTest::newRow("millimetres to metres") << 0.001 << 1.0f;
    QTest::newRow("scale 1") << 1.0 << 1000.0f;
    QTest::newRow("scale 0") << 0.0 << 1000.0f;
    QTest::newRow("negative scale") << -2.0 << 1000.0f;
}

void tst_AssimpConverter::scale()
{
    QFETCH(double, scale);
    QFETCH(float, extent);

    const QByteArray glb = AssimpConverter::toGlb(kObj, "OBJ", scale);
    const GlbMeshData mesh = GlbMesh::parse(glb);
    QVERIFY2(mesh.ok, qPrintable(mesh.error));
    QCOMPARE(mesh.indices.size(), std::size_t(3));
    QCOMPARE(mesh.boundsMin, QVector3D(0, 0, 0));
    QCOMPARE(mesh.boundsMax, QVector3D(extent, extent, extent));
    for (char c : jsonChunk(glb)) {
        QVERIFY(static_cast<uchar>(c) < 0x80); // the object name "Bühne" came out as ASCII
    }
}

void tst_AssimpConverter::hierarchyIsFlattened()
{
    const QByteArray gltf = gltfWithBuffer("data:application/octet-stream;base64," +
                                           QString::fromLatin1(triangleBuffer().toBase64()));
    const QByteArray glb = AssimpConverter::toGlb(gltf, "gltf", 1.0);
    const GlbMeshData mesh = GlbMesh::parse(glb);
    QVERIFY2(mesh.ok, qPrintable(mesh.error));
    QCOMPARE(mesh.boundsMin, QVector3D(5, 2, 0));
    QCOMPARE(mesh.boundsMax, QVector3D(6, 3, 0));
    const QJsonArray nodes =
        QJsonDocument::fromJson(jsonChunk(glb)).object().value("nodes").toArray();
    for (const QJsonValue &node : nodes) {
        QVERIFY(!node.toObject().contains("translation"));
    }
}

void tst_AssimpConverter::refusals()
{
    QVERIFY(AssimpConverter::toGlb(QByteArray(), "obj", 1.0).isEmpty());
    QVERIFY(AssimpConverter::toGlb(QByteArray(200, '\x01'), "3ds", 1.0).isEmpty());
    QVERIFY(AssimpConverter::toGlb("# only a comment\n", "obj", 1.0).isEmpty());
}

void tst_AssimpConverter::sanitizeReplacesHighBytesOfTheJsonOnly()
{
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray json = "{\"n\":\"Caf\xc3\xa9\"}";
    const QByteArray bin("\xc3\xa9\xff\x80", 4);
    const QByteArray body =
        le32(quint32(json.size())) + le32(0x4E4F534A) + json + le32(4) + le32(0x004E4942) + bin;
    QByteArray glb = le32(0x46546C67) + le32(2) + le32(quint32(12 + body.size())) + body;
    const QByteArray before = glb;
    AssimpConverter::sanitizeGlbJsonUtf8(glb);
    QCOMPARE(glb.size(), before.size());
    QCOMPARE(glb.mid(20, json.size()), QByteArray("{\"n\":\"Caf??\"}"));
    QCOMPARE(glb.right(4), bin);
    QCOMPARE(glb.left(20), before.left(20));

    QByteArray notGlb = "Caf\xc3\xa9 and more bytes";
    AssimpConverter::sanitizeGlbJsonUtf8(notGlb);
    QCOMPARE(notGlb, QByteArray("Caf\xc3\xa9 and more bytes"));
}

void tst_AssimpConverter::readsNoFileAModelNames_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("parent folder") << false;
    QTest::newRow("absolute path") << true;
}

void tst_AssimpConverter::readsNoFileAModelNames()
{
    QFETCH(bool, absolute);

    // A readable buffer beside the working folder: a model must not be able to pull it in.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("work"));
    QFile secret(root.filePath("secret.bin"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write(triangleBuffer());
    secret.close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.filePath("work")));
    const QByteArray gltf =
        gltfWithBuffer(absolute ? secret.fileName() : QStringLiteral("../secret.bin"));
    const QByteArray glb = AssimpConverter::toGlb(gltf, "gltf", 1.0);
    QDir::setCurrent(previous);

    QVERIFY(!GlbMesh::parse(glb).ok);
    QVERIFY(!glb.contains(triangleBuffer()));
}

QTEST_APPLESS_MAIN(tst_AssimpConverter)
#include "tst_AssimpConverter.moc"
