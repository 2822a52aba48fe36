// Model bounds from file bytes: glTF boxes follow the scene's node transforms (each node once,
// 64 levels deep at most) and fall back to the mesh reader; OBJ, STL and 3DS boxes come from
// their vertices; points that are not finite never widen a box.
#include "importers/Model3D/ModelBounds.h"

#include "GltfFixture.h"

#include <QtTest>

#include <cstring>

using namespace Tavrin;
using GltfFixture::Builder;

namespace {

using Box = QList<float>; // min x, y, z, max x, y, z; empty for an invalid box

Box box(const ModelAabb &aabb)
{
    if (!aabb.valid) {
        return {};
    }
    return {aabb.min.x(), aabb.min.y(), aabb.min.z(), aabb.max.x(), aabb.max.y(), aabb.max.z()};
}

// A .gltf text whose meshes are given by their accessor boxes.
QByteArray gltf(const QList<Box> &meshBoxes, const QJsonArray &nodes, const QJsonObject &extra = {})
{
    QJsonArray accessors;
    QJsonArray meshes;
    for (const Box &b : meshBoxes) {
        QJsonObject accessor{{"count", 3}, {"type", "VEC3"}, {"componentType", 5126}};
        if (!b.isEmpty()) {
            accessor.insert("min", QJsonArray{b[0], b[1], b[2]});
            accessor.insert("max", QJsonArray{b[3], b[4], b[5]});
        }
        accessors.append(accessor);
        const QJsonObject attributes{{"POSITION", accessors.size() - 1}};
        const QJsonObject primitive{{"attributes", attributes}};
        meshes.append(QJsonObject{{"primitives", QJsonArray{primitive}}});
    }
    QJsonObject root = extra;
    root.insert("accessors", accessors);
    root.insert("meshes", meshes);
    root.insert("nodes", nodes);
    return GltfFixture::json(root);
}

QJsonObject oneScene(const QJsonArray &roots)
{
    return {{"scenes", QJsonArray{QJsonObject{{"nodes", roots}}}}};
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float f : values) {
        b.append(reinterpret_cast<const char *>(&f), 4);
    }
    return b;
}

QByteArray chunk3ds(quint16 id, const QByteArray &body)
{
    QByteArray c(2, '\0');
    qToLittleEndian(id, c.data());
    return c + le32(quint32(6 + body.size())) + body;
}

QByteArray vertices3ds(std::initializer_list<float> xyz)
{
    QByteArray count(2, '\0');
    qToLittleEndian(quint16(xyz.size() / 3), count.data());
    return chunk3ds(0x4110, count + floats(xyz));
}

} // namespace

class tst_ModelBounds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compute_data();
    void compute();
};

void tst_ModelBounds::compute_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<Box>("expected");

    const Box cube{0, 0, 0, 1, 1, 1};
    const QJsonObject moved{{"mesh", 0}, {"translation", QJsonArray{10, 0, 0}}};
    QTest::newRow("gltf node moves its mesh box")
        << gltf({cube}, {moved}, oneScene({0})) << "gltf" << Box{10, 0, 0, 11, 1, 1};
    QTest::newRow("gltf without scenes: union of untransformed mesh boxes")
        << gltf({cube, Box{-5, 2, 0, -4, 3, 9}}, {moved}) << "gltf" << Box{-5, 0, 0, 1, 3, 9};
    QTest::newRow("node listed twice and a cycle count once")
        << gltf({cube},
                {QJsonObject{{"mesh", 0},
                             {"translation", QJsonArray{10, 0, 0}},
                             {"children", QJsonArray{0}}}},
                oneScene({0, 0}))
        << "GLTF" << Box{10, 0, 0, 11, 1, 1};
    QTest::newRow("scene number clamped to the last scene")
        << gltf({cube}, {moved},
                QJsonObject{{"scene", 5},
                            {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}}})
        << "gltf" << Box{10, 0, 0, 11, 1, 1};
    {
        QJsonArray chain;
        for (int i = 0; i < 70; ++i) {
            QJsonObject node{{"mesh", 0}, {"translation", QJsonArray{0, 0, 1}}};
            node.insert("children", QJsonArray{i + 1});
            chain.append(node);
        }
        QTest::newRow("nodes deeper than 64 levels left out")
            << gltf({cube}, chain, oneScene({0})) << "gltf" << Box{0, 0, 1, 1, 1, 66};
    }
    QTest::newRow("gltf text without accessor boxes")
        << gltf({Box{}}, {QJsonObject{{"mesh", 0}}}, oneScene({0})) << "gltf" << Box{};
    QTest::newRow("accessor box beyond float range skipped")
        << QByteArray(
               R"({"accessors":[{"min":[0,0,0],"max":[1,1,1]},{"min":[0,0,0],"max":[1e39,1,1]}],)"
               R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]},)"
               R"({"primitives":[{"attributes":{"POSITION":1}}]}]})")
        << "gltf" << cube;
    {
        Builder b;
        b.node({{"mesh", b.mesh({Builder::primitive(b.positions({0, 0, 0, 4, 0, 0, 0, 5, 6}))})}});
        QTest::newRow("glb without accessor boxes: mesh reader")
            << b.glb() << "glb" << Box{0, 0, 0, 4, 5, 6};
    }

    QTest::newRow("obj vertices only") << QByteArray("# cube\nv 1 2 3\nvn 0 0 1\nvt 0.5 0.5\nv\t-1 "
                                                     " 5 0.5 1.0\nv 4 4\nv 7 7 nan\nv 1e39 0 0\r\n"
                                                     "v +2 .5 3\r\nf 1 2 3")
                                       << "obj" << Box{-1, 0.5, 0.5, 2, 5, 3};
    QTest::newRow("obj normals and texture points only")
        << QByteArray("vn 0 0 1\nvt 1 1\n") << "obj" << Box{};
    QTest::newRow("obj numbers never read from the next line")
        << QByteArray("v 1 2\n3 4 5\n") << "obj" << Box{};
    QTest::newRow("obj under another locale's decimal comma")
        << QByteArray("v 1,5 2 3\n") << "obj" << Box{};

    {
        QByteArray stl(80, 'h');
        stl += le32(1) + floats({0, 0, 1}) + floats({0, 0, 0}) + floats({2, 0, 0}) +
               floats({0, 3, -1}) + QByteArray(2, '\0');
        QTest::newRow("binary stl, one triangle") << stl << "stl" << Box{0, 0, -1, 2, 3, 0};
        QTest::newRow("binary stl, no triangles")
            << QByteArray(80, 'h') + le32(0) << "stl" << Box{};
    }
    QTest::newRow("text stl")
        << QByteArray("solid s\n facet normal 0 0 1\n  outer loop\n\t vertex 0 0 0\n   vertex 1 0 "
                      "0\n   vertex 0 1 0\n"
                      "  vertex\n   vertex nan 0 0\n  endloop\n endfacet\nendsolid s\n")
        << "stl" << Box{0, 0, 0, 1, 1, 0};

    {
        const QByteArray mesh =
            chunk3ds(0x4100, vertices3ds({1, 2, 3, -1, 0, 9}) + chunk3ds(0x4111, "xx"));
        const QByteArray object = chunk3ds(0x4000, QByteArray("Deck", 5) + mesh);
        QTest::newRow("3ds vertex list")
            << chunk3ds(0x4D4D, chunk3ds(0x3D3D, object)) << "3ds" << Box{-1, 0, 3, 1, 2, 9};
        QByteArray deep = chunk3ds(0x4100, vertices3ds({100, 100, 100}));
        for (int level = 0; level < 33; ++level) {
            deep = chunk3ds(0x4100, deep);
        }
        QTest::newRow("3ds points deeper than 32 levels left out")
            << chunk3ds(0x4D4D, mesh + deep) << "3ds" << Box{-1, 0, 3, 1, 2, 9};
        QTest::newRow("3ds chunk running past the end")
            << chunk3ds(0x4D4D, mesh).left(20) << "3ds" << Box{};
    }
    QTest::newRow("empty bytes") << QByteArray() << "obj" << Box{};
    QTest::newRow("unknown format") << QByteArray("v 1 2 3\n") << "ply" << Box{};
}

void tst_ModelBounds::compute()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(Box, expected);

    const ModelAabb aabb = ModelBounds::compute(bytes, format);
    QCOMPARE(box(aabb), expected);
    if (!aabb.valid) {
        QCOMPARE(aabb.min, QVector3D());
        QCOMPARE(aabb.max, QVector3D());
    }
}

QTEST_APPLESS_MAIN(tst_ModelBounds)
#include "tst_ModelBounds.moc"
