// GLB writing: document triangles land in metres with Y up and mirrored winding, with flat
// normals, one material per 8-bit colour and the documented grouping; bad triangles are
// dropped one by one; every file's lengths agree and the GLB reader reads it back.
#include "importers/Model3D/GlbMesh.h"
#include "importers/Model3D/GlbWriter.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;
using Points = std::vector<glm::dvec3>;
Q_DECLARE_METATYPE(Points)

namespace {

struct Glb
{
    QJsonObject json;
    QByteArray bin;
};

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Splits a file we wrote, checking its container: lengths, chunk types and padding.
bool split(const QByteArray &glb, Glb &out)
{
    if (glb.size() < 28 || u32(glb, 0) != 0x46546C67 || u32(glb, 4) != 2 ||
        u32(glb, 8) != quint32(glb.size())) {
        return false;
    }
    const quint32 j = u32(glb, 12);
    if (u32(glb, 16) != 0x4E4F534A || j % 4 != 0 || 20 + j + 8 > quint32(glb.size())) {
        return false;
    }
    const quint32 b = u32(glb, 20 + j);
    if (u32(glb, 24 + j) != 0x004E4942 || b % 4 != 0 || 28 + j + b != quint32(glb.size())) {
        return false;
    }
    out.json = QJsonDocument::fromJson(glb.mid(20, j)).object();
    out.bin = glb.mid(28 + j, b);
    return out.json.value("buffers").toArray().at(0).toObject().value("byteLength").toInt() ==
           int(b);
}

QList<float> floatsOf(const Glb &glb, int accessor)
{
    const QJsonObject a = glb.json.value("accessors").toArray().at(accessor).toObject();
    const QJsonObject v =
        glb.json.value("bufferViews").toArray().at(a.value("bufferView").toInt()).toObject();
    QList<float> out(a.value("count").toInt() * 3);
    std::memcpy(out.data(), glb.bin.constData() + v.value("byteOffset").toInt(),
                size_t(out.size()) * 4);
    return out;
}

QList<double> numbers(const QJsonValue &array)
{
    QList<double> out;
    for (const QJsonValue &v : array.toArray()) {
        out.append(v.toDouble());
    }
    return out;
}

QList<int> ints(const QJsonValue &array)
{
    QList<int> out;
    for (const QJsonValue &v : array.toArray()) {
        out.append(v.toInt());
    }
    return out;
}

const Points kWorkedTriangle = {{0, 0, 0}, {10000, 0, 0}, {0, 10000, 0}};

GlbWriter::MeshPart part(const QString &name, const QString &group, const QColor &color,
                         double x = 0)
{
    return {{{x, 0, 0}, {x + 10000, 0, 0}, {x, 10000, 0}}, color, name, group};
}

} // namespace

class tst_GlbWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedTriangle();
    void triangleDrops_data();
    void triangleDrops();
    void materials_data();
    void materials();
    void grouping_data();
    void grouping();
    void nothingToWrite();
};

void tst_GlbWriter::workedTriangle()
{
    const QByteArray file = GlbWriter::fromDocTriangles(kWorkedTriangle, QColor());
    Glb glb;
    QVERIFY(split(file, glb));
    QCOMPARE(floatsOf(glb, 0), (QList<float>{0, 0, 0, 0, 0, 1, 1, 0, 0}));
    QCOMPARE(floatsOf(glb, 1), (QList<float>{0, 1, 0, 0, 1, 0, 0, 1, 0}));
    const QJsonObject positions = glb.json.value("accessors").toArray().at(0).toObject();
    QCOMPARE(numbers(positions.value("min")), (QList<double>{0, 0, 0}));
    QCOMPARE(numbers(positions.value("max")), (QList<double>{1, 0, 1}));
    QCOMPARE(glb.json.value("asset").toObject().value("generator").toString(),
             QString("Tavrin Vandrel"));
    QCOMPARE(ints(glb.json.value("scenes").toArray().at(0).toObject().value("nodes")),
             QList<int>{0});

    const QJsonObject material = glb.json.value("materials").toArray().at(0).toObject();
    const QList<double> factor =
        numbers(material.value("pbrMetallicRoughness").toObject().value("baseColorFactor"));
    QCOMPARE(factor.size(), 4);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(std::fabs(factor[i] - 0.45641) < 1e-5);
    }
    QCOMPARE(factor[3], 1.0);
    QVERIFY(!material.contains("alphaMode"));
    QCOMPARE(material.value("doubleSided").toBool(), true);

    const GlbMeshData back = GlbMesh::parse(file);
    QVERIFY(back.ok);
    QCOMPARE(back.indices.size(), std::size_t(3));
    QCOMPARE(back.boundsMax, QVector3D(1, 0, 1));
}

void tst_GlbWriter::triangleDrops_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("triangles");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    Points withBad = kWorkedTriangle;
    withBad.insert(withBad.end(), {{0, nan, 0}, {1, 0, 0}, {0, 1, 0}});
    withBad.insert(withBad.end(), {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    withBad.insert(withBad.end(), {{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    withBad.insert(withBad.end(), kWorkedTriangle.begin(), kWorkedTriangle.end());
    QTest::newRow("NaN, collinear and infinite dropped, others kept") << withBad << 2;
    Points seven = kWorkedTriangle;
    seven.insert(seven.end(), kWorkedTriangle.begin(), kWorkedTriangle.end());
    seven.push_back({5, 5, 5});
    QTest::newRow("seven points: two triangles") << seven << 2;
    QTest::newRow("tiny but not degenerate") << Points{{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}} << 1;
    QTest::newRow("empty") << Points{} << 0;
    QTest::newRow("only degenerate") << Points{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}} << 0;
}

void tst_GlbWriter::triangleDrops()
{
    QFETCH(Points, points);
    QFETCH(int, triangles);

    const QByteArray file = GlbWriter::fromDocTriangles(points, Qt::red);
    QCOMPARE(file.isEmpty(), triangles == 0);
    const GlbWriter::ModelResult model =
        GlbWriter::buildModel({{points, Qt::red, "p", ""}}, false, "");
    QCOMPARE(model.triangleCount, triangles);
    QCOMPARE(model.glb.isEmpty(), triangles == 0);
    if (triangles > 0) {
        Glb glb;
        QVERIFY(split(file, glb));
        QCOMPARE(glb.json.value("accessors").toArray().at(0).toObject().value("count").toInt(),
                 triangles * 3);
        QCOMPARE(glb.bin.size(), triangles * 72);
        QVERIFY(split(model.glb, glb));
        QCOMPARE(int(GlbMesh::parse(model.glb).indices.size()), triangles * 3);
    }
}

void tst_GlbWriter::materials_data()
{
    QTest::addColumn<QList<QColor>>("colors");
    QTest::addColumn<int>("materials");
    QTest::addColumn<QStringList>("alphaModes");

    QTest::newRow("alpha 128 blends, 255 opaque")
        << QList<QColor>{QColor(10, 20, 30, 128), QColor(10, 20, 30, 255)} << 2
        << QStringList{"BLEND", ""};
    QTest::newRow("equal 8-bit colours share one material")
        << QList<QColor>{QColor::fromRgbF(0.5f, 0.5f, 0.5f), QColor::fromRgbF(0.5001f, 0.5f, 0.5f),
                         QColor(Qt::blue)}
        << 2 << QStringList{"", ""};
    QTest::newRow("invalid is the default grey")
        << QList<QColor>{QColor(), QColor(180, 180, 180)} << 1 << QStringList{""};
}

void tst_GlbWriter::materials()
{
    QFETCH(QList<QColor>, colors);
    QFETCH(int, materials);
    QFETCH(QStringList, alphaModes);

    QList<GlbWriter::MeshPart> parts;
    for (int i = 0; i < colors.size(); ++i) {
        parts.append(part(QString::number(i), QString(), colors[i], i * 20000.0));
    }
    const GlbWriter::ModelResult model = GlbWriter::buildModel(parts, false, "test");
    QCOMPARE(model.materialCount, materials);
    Glb glb;
    QVERIFY(split(model.glb, glb));
    QCOMPARE(glb.json.value("asset").toObject().value("generator").toString(), QString("test"));
    const QJsonArray written = glb.json.value("materials").toArray();
    QCOMPARE(int(written.size()), materials);
    for (int i = 0; i < alphaModes.size(); ++i) {
        QCOMPARE(written.at(i).toObject().value("alphaMode").toString(), alphaModes[i]);
    }
    const QList<double> first = numbers(
        written.at(0).toObject().value("pbrMetallicRoughness").toObject().value("baseColorFactor"));
    QCOMPARE(first[3], colors[0].isValid() ? colors[0].alphaF() : 1.0);
}

void tst_GlbWriter::grouping_data()
{
    QTest::addColumn<bool>("grouping");
    QTest::addColumn<QList<int>>("roots");
    QTest::addColumn<int>("nodes");
    QTest::newRow("grouped") << true << QList<int>{1, 3} << 4;
    QTest::newRow("flat") << false << QList<int>{0, 1, 2} << 3;
}

void tst_GlbWriter::grouping()
{
    QFETCH(bool, grouping);
    QFETCH(QList<int>, roots);
    QFETCH(int, nodes);

    const QList<GlbWriter::MeshPart> parts = {part("A", "L1", Qt::red),
                                              {{{0, 0, 0}}, Qt::red, "too short", "L1"},
                                              part("", "", Qt::green, 30000),
                                              part("C", "L1", Qt::red, 60000)};
    const GlbWriter::ModelResult model = GlbWriter::buildModel(parts, grouping, QString());
    QCOMPARE(model.partCount, 3);
    QCOMPARE(model.meshCount, 3);
    QCOMPARE(model.triangleCount, 3);
    QCOMPARE(model.materialCount, 2);
    Glb glb;
    QVERIFY(split(model.glb, glb));
    QCOMPARE(ints(glb.json.value("scenes").toArray().at(0).toObject().value("nodes")), roots);
    const QJsonArray written = glb.json.value("nodes").toArray();
    QCOMPARE(int(written.size()), nodes);
    QCOMPARE(written.at(0).toObject().value("name").toString(), QString("A"));
    QVERIFY(!written.at(1).toObject().contains("name"));
    QVERIFY(!glb.json.value("meshes").toArray().at(1).toObject().contains("name"));
    QCOMPARE(written.at(2).toObject().value("mesh").toInt(), 2);
    if (grouping) {
        QCOMPARE(written.at(3).toObject().value("name").toString(), QString("L1"));
        QCOMPARE(ints(written.at(3).toObject().value("children")), (QList<int>{0, 2}));
    }
    QCOMPARE(int(GlbMesh::parse(model.glb).indices.size()), 9);
}

void tst_GlbWriter::nothingToWrite()
{
    const GlbWriter::ModelResult model = GlbWriter::buildModel(
        {{Points{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, Qt::red, "flat", "g"}}, true, "x");
    QVERIFY(model.glb.isEmpty());
    QCOMPARE(model.partCount, 0);
    QCOMPARE(model.materialCount, 0);
    QVERIFY(GlbWriter::buildModel({}, false, QString()).glb.isEmpty());
}

QTEST_APPLESS_MAIN(tst_GlbWriter)
#include "tst_GlbWriter.moc"
