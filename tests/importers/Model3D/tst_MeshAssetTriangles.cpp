// Mesh files are read as whole triangles of float positions: any stride that holds the
// position reads the same points, subsets pick their index ranges (or the whole buffer when
// none fits), bad indices drop only their triangle, and every damaged file gives its message
// and an empty list instead of reading outside the data.
#include "importers/Model3D/MeshAssetTriangles.h"

#include <QtQuick3DUtils/private/qssgmesh_p.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace Tavrin;
using QSSGMesh::Mesh;
using QSSGMesh::RuntimeMeshData;
using Attribute = RuntimeMeshData::Attribute;

namespace {

using Points = std::vector<glm::dvec3>;

// A synthetic mesh: `vertices` positions laid out with the given stride and offset (the rest
// of each vertex filled with 0x7F), optional indices and subsets.
struct MeshSpec
{
    Points vertices;
    int stride = 12;
    int offset = 0;
    int tailBytes = 0; // a partial vertex after the last whole one
    Attribute::Semantic semantic = Attribute::PositionSemantic;
    Mesh::ComponentType positionType = Mesh::ComponentType::Float32;
    Mesh::ComponentType indexType = Mesh::ComponentType::UnsignedInt16;
    std::vector<quint32> indices;                   // empty: not indexed
    QList<QPair<quint32, quint32>> subsets{{0, 0}}; // (offset, count)
    Mesh::DrawMode drawMode = Mesh::DrawMode::Triangles;
};

QByteArray vertexData(const MeshSpec &spec)
{
    QByteArray data(qsizetype(spec.vertices.size()) * spec.stride + spec.tailBytes, char(0x7F));
    for (std::size_t i = 0; i < spec.vertices.size(); ++i) {
        const float xyz[3] = {float(spec.vertices[i].x), float(spec.vertices[i].y),
                              float(spec.vertices[i].z)};
        std::memcpy(data.data() + i * spec.stride + spec.offset, xyz, sizeof xyz);
    }
    return data;
}

QByteArray indexData(const MeshSpec &spec)
{
    const int size = spec.indexType == Mesh::ComponentType::UnsignedInt32   ? 4
                     : spec.indexType == Mesh::ComponentType::UnsignedInt16 ? 2
                                                                            : 1;
    QByteArray data;
    for (quint32 index : spec.indices) {
        data.append(reinterpret_cast<const char *>(&index), size); // little-endian host
    }
    return data;
}

bool writeMesh(const QString &path, const MeshSpec &spec)
{
    RuntimeMeshData data;
    data.m_stride = spec.stride;
    data.m_vertexBuffer = vertexData(spec);
    data.m_primitiveType = spec.drawMode;
    data.m_attributes[0].semantic = spec.semantic;
    data.m_attributes[0].componentType = spec.positionType;
    data.m_attributes[0].offset = spec.offset;
    data.m_attributeCount = 1;
    if (!spec.indices.empty()) {
        data.m_indexBuffer = indexData(spec);
        data.m_attributes[1].semantic = Attribute::IndexSemantic;
        data.m_attributes[1].componentType = spec.indexType;
        data.m_attributeCount = 2;
    }
    for (const auto &[offset, count] : spec.subsets) {
        Mesh::Subset subset;
        subset.offset = offset;
        subset.count = count;
        data.m_subsets.append(subset);
    }
    QString error;
    const Mesh mesh = Mesh::fromRuntimeData(data, &error);
    QFile file(path);
    return mesh.isValid() && file.open(QIODevice::WriteOnly) && mesh.save(&file) != 0;
}

Points corners(int count)
{
    Points points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(i, 10 * i + 0.5, -i);
    }
    return points;
}

} // namespace

Q_DECLARE_METATYPE(MeshSpec)

class tst_MeshAssetTriangles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const MeshSpec &spec)
    {
        const QString path = m_dir.filePath(QString::number(++m_files) + QStringLiteral(".mesh"));
        return writeMesh(path, spec) ? path : QString();
    }
    int m_files = 0;

private Q_SLOTS:
    void reads_data();
    void reads();
    void failures_data();
    void failures();
    void unreadableFiles();
    void tooFewVerticesLeavesMessage();
};

void tst_MeshAssetTriangles::reads_data()
{
    QTest::addColumn<MeshSpec>("spec");
    QTest::addColumn<Points>("expected");

    const Points six = corners(6);
    for (int stride : {12, 24, 32}) {
        MeshSpec spec;
        spec.vertices = six;
        spec.stride = stride;
        QTest::addRow("stride %d", stride) << spec << six;
    }
    MeshSpec late;
    late.vertices = six;
    late.stride = 32;
    late.offset = 20;
    QTest::newRow("position at offset 20 of 32") << late << six;

    MeshSpec partial;
    partial.vertices = corners(4);
    partial.stride = 24;
    partial.tailBytes = 13;
    QTest::newRow("partial vertex and fourth vertex ignored") << partial << corners(3);

    const Points nine = corners(9);
    MeshSpec ordered;
    ordered.vertices = nine;
    ordered.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ordered.subsets = {{6, 3}, {0, 6}};
    Points subsetOrder(nine.begin() + 6, nine.end());
    subsetOrder.insert(subsetOrder.end(), nine.begin(), nine.begin() + 6);
    QTest::newRow("subsets in their order") << ordered << subsetOrder;

    MeshSpec overrun = ordered;
    overrun.subsets = {{6, 6}};
    QTest::newRow("subset past the end: whole buffer") << overrun << nine;

    MeshSpec badIndex = ordered;
    badIndex.indices = {0, 1, 2, 3, 9, 5, 6, 7, 8, 1};
    badIndex.indexType = Mesh::ComponentType::UnsignedInt32;
    badIndex.subsets = {{0, 0}};
    Points kept(nine.begin(), nine.begin() + 3);
    kept.insert(kept.end(), nine.begin() + 6, nine.end());
    QTest::newRow("index = vertex count drops its triangle, trailing index ignored")
        << badIndex << kept;
}

void tst_MeshAssetTriangles::reads()
{
    QFETCH(MeshSpec, spec);
    QFETCH(Points, expected);
    const QString path = write(spec);
    QVERIFY(!path.isEmpty());
    QString error = QStringLiteral("untouched");
    QCOMPARE(MeshAssetTriangles::loadMeshFile(path, &error), expected);
    QCOMPARE(error, QStringLiteral("untouched"));
}

void tst_MeshAssetTriangles::failures_data()
{
    QTest::addColumn<MeshSpec>("spec");
    QTest::addColumn<QString>("message");

    MeshSpec base;
    base.vertices = corners(3);

    MeshSpec overrun = base;
    overrun.stride = 20;
    overrun.offset = 12;
    overrun.tailBytes = 4; // room for the last position's bytes in the file
    QTest::newRow("offset 12 of stride 20")
        << overrun << QStringLiteral("position offset overruns the vertex stride");

    MeshSpec lines = base;
    lines.drawMode = Mesh::DrawMode::Lines;
    QTest::newRow("lines") << lines << QStringLiteral("draw mode is not Triangles (4)");

    MeshSpec normals = base;
    normals.semantic = Attribute::NormalSemantic;
    QTest::newRow("no position") << normals << QStringLiteral("no attr_pos attribute");

    MeshSpec half = base;
    half.positionType = Mesh::ComponentType::Float16;
    QTest::newRow("half floats") << half << QStringLiteral("position is not 3+ x Float32");

    MeshSpec wide = base;
    wide.vertices.clear();
    wide.stride = 64;
    wide.tailBytes = 40;
    QTest::newRow("stride beyond data") << wide << QStringLiteral("zero vertices");

    MeshSpec bytes = base;
    bytes.indices = {0, 1, 2};
    bytes.indexType = Mesh::ComponentType::UnsignedInt8;
    QTest::newRow("8-bit indices")
        << bytes << QStringLiteral("unsupported index component type (1)");

    MeshSpec outside = base;
    outside.indices = {0, 1, 3, 7, 7, 7};
    QTest::newRow("every index outside") << outside << QStringLiteral("no triangles decoded");
}

void tst_MeshAssetTriangles::failures()
{
    QFETCH(MeshSpec, spec);
    QFETCH(QString, message);
    const QString path = write(spec);
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY(MeshAssetTriangles::loadMeshFile(path, &error).empty());
    QCOMPARE(error, message);
}

void tst_MeshAssetTriangles::unreadableFiles()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.mesh"));
    QString error;
    QVERIFY(MeshAssetTriangles::loadMeshFile(missing, &error).empty());
    QCOMPARE(error, QStringLiteral("cannot open %1").arg(missing));

    const QString garbage = m_dir.filePath(QStringLiteral("garbage.mesh"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QVERIFY(MeshAssetTriangles::loadMeshFile(garbage, &error).empty());
    QCOMPARE(error, QStringLiteral("not a valid QSSGMesh container"));
}

void tst_MeshAssetTriangles::tooFewVerticesLeavesMessage()
{
    MeshSpec two;
    two.vertices = corners(2);
    const QString path = write(two);
    QVERIFY(!path.isEmpty());
    QString error = QStringLiteral("untouched");
    QVERIFY(MeshAssetTriangles::loadMeshFile(path, &error).empty());
    QCOMPARE(error, QStringLiteral("untouched"));
}

QTEST_GUILESS_MAIN(tst_MeshAssetTriangles)
#include "tst_MeshAssetTriangles.moc"
