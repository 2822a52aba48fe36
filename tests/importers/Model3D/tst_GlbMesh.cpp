// GLB reading: the five failures give their exact texts, everything else wrong in a file only
// leaves its node, mesh or primitive out; transforms, roots, strides and index sizes read as
// documented, and no file can make the result pass its triangle or vertex budget.
#include "importers/Model3D/GlbMesh.h"

#include "GltfFixture.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;
using GltfFixture::Builder;

namespace {

// A corner as a list: QVector3D has no test metatype without a GUI application.
using Box = QList<float>;
Box corner(const QVector3D &v)
{
    return {v.x(), v.y(), v.z()};
}

} // namespace

class tst_GlbMesh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void budgetsDropWholePrimitives();
};

void tst_GlbMesh::parse_data()
{
    QTest::addColumn<QByteArray>("glb");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<Box>("min");
    QTest::addColumn<Box>("max");

    const QString noMesh = "GLB contains no readable triangle mesh.";
    const Box o{0, 0, 0};
    const Box unit{1, 1, 0};

    auto oneTriangle = [](QJsonObject node = {}, QJsonObject extra = {}) {
        Builder b;
        const int mesh = b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()))});
        node.insert("mesh", mesh);
        b.node(node);
        b.extra = extra;
        return b;
    };

    QTest::newRow("fewer than 12 bytes")
        << QByteArray("glTF\2\0\0\0") << "Not a glTF-binary (.glb) file." << 0 << 0 << o << o;
    QTest::newRow("wrong magic") << QByteArray(40, 'x') << "Not a glTF-binary (.glb) file." << 0
                                 << 0 << o << o;
    QTest::newRow("version 1") << GltfFixture::container({}, 1)
                               << "Unsupported glTF-binary version." << 0 << 0 << o << o;
    QTest::newRow("header only") << GltfFixture::container({}) << "GLB has no JSON chunk." << 0 << 0
                                 << o << o;
    QTest::newRow("empty JSON chunk")
        << GltfFixture::container(
               {{GltfFixture::kJson, QByteArray()}, {GltfFixture::kBin, QByteArray(12, 0)}})
        << "GLB has no JSON chunk." << 0 << 0 << o << o;
    QTest::newRow("malformed JSON")
        << GltfFixture::container({{GltfFixture::kJson, "{\"nodes\":["}})
        << "GLB JSON chunk is malformed." << 0 << 0 << o << o;
    QTest::newRow("JSON not an object") << GltfFixture::container({{GltfFixture::kJson, "[1,2]"}})
                                        << "GLB JSON chunk is malformed." << 0 << 0 << o << o;
    {
        const Builder b = oneTriangle();
        QTest::newRow("JSON without BIN")
            << GltfFixture::container({{GltfFixture::kJson, GltfFixture::json(b.document())}})
            << noMesh << 0 << 0 << o << o;
        QTest::newRow("header length wrong, chunks intact")
            << GltfFixture::container({{GltfFixture::kJson, GltfFixture::json(b.document())},
                                       {GltfFixture::kBin, b.bin}},
                                      2, 7)
            << QString() << 1 << 3 << o << unit;
        QTest::newRow("BIN first, unknown chunk between")
            << GltfFixture::container({{GltfFixture::kBin, b.bin},
                                       {0x12345678, QByteArray(5, 'z')},
                                       {GltfFixture::kJson, GltfFixture::json(b.document())}})
            << QString() << 1 << 3 << o << unit;
        QTest::newRow("truncated trailing chunk")
            << b.glb() + QByteArray("\xff\0\0\0BIN\0", 8) << QString() << 1 << 3 << o << unit;
    }
    {
        Builder b;
        b.node({{"mesh",
                 b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()), -1, 5)})}});
        QTest::newRow("only triangle strips") << b.glb() << noMesh << 0 << 0 << o << o;
    }
    {
        QJsonArray fifteen;
        for (int i = 0; i < 15; ++i) {
            fifteen.append(i == 0 || i == 5 || i == 10 ? 1 : 0);
        }
        const Builder b = oneTriangle({{"matrix", fifteen}, {"translation", QJsonArray{5, 5, 5}}});
        QTest::newRow("15-number matrix keeps identity")
            << b.glb() << QString() << 1 << 3 << o << unit;
    }
    QTest::newRow("TRS: scale, half turn about Z, translate")
        << oneTriangle({{"translation", QJsonArray{10, 0, 0}},
                        {"rotation", QJsonArray{0, 0, 1, 0}},
                        {"scale", QJsonArray{2, 2, 2}}})
               .glb()
        << QString() << 1 << 3 << Box{8, -2, 0} << Box{10, 0, 0};
    QTest::newRow("column-major matrix")
        << oneTriangle({{"matrix", QJsonArray{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1}}})
               .glb()
        << QString() << 1 << 3 << Box{3, 4, 5} << Box{4, 5, 5};
    {
        Builder b;
        const int mesh = b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()))});
        b.node({{"mesh", mesh}});
        b.node({{"mesh", mesh}, {"translation", QJsonArray{0, 0, 7}}});
        b.extra = {{"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}},
                                         QJsonObject{{"nodes", QJsonArray{1}}}}}};
        QTest::newRow("no scene member: first scene")
            << b.glb() << QString() << 1 << 3 << o << unit;
        b.extra.insert("scene", 1);
        QTest::newRow("scene 1") << b.glb() << QString() << 1 << 3 << Box{0, 0, 7} << Box{1, 1, 7};
        b.extra.insert("scene", 2);
        QTest::newRow("scene out of range: every node")
            << b.glb() << QString() << 2 << 6 << o << Box{1, 1, 7};
    }
    {
        // No scenes: node 0 is a child of node 1 but is walked first, as a root, untransformed.
        Builder b;
        const int mesh = b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()))});
        b.node({{"mesh", mesh}});
        b.node({{"children", QJsonArray{0}}, {"translation", QJsonArray{0, 0, 9}}});
        QTest::newRow("no scenes: every node a root")
            << b.glb() << QString() << 1 << 3 << o << unit;
    }
    {
        // Node 2 is a child of 0 (moved by x 10) and of 1 (moved by y 20); 3 loops back to 0.
        Builder b;
        const int mesh = b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()))});
        b.node({{"children", QJsonArray{2, 3}}, {"translation", QJsonArray{10, 0, 0}}});
        b.node({{"children", QJsonArray{2}}, {"translation", QJsonArray{0, 20, 0}}});
        b.node({{"mesh", mesh}});
        b.node({{"children", QJsonArray{0}}});
        b.extra = {{"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0, 1}}}}}};
        QTest::newRow("shared child once, cycle ends")
            << b.glb() << QString() << 1 << 3 << Box{10, 0, 0} << Box{11, 1, 0};
    }
    {
        Builder b;
        const int mesh = b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle()))});
        for (int i = 0; i < 66; ++i) {
            QJsonObject node{{"mesh", mesh}, {"translation", QJsonArray{0, 0, 1}}};
            if (i < 65) {
                node.insert("children", QJsonArray{i + 1});
            }
            b.node(node);
        }
        b.extra = {{"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}}};
        QTest::newRow("66 nested nodes: 65 levels")
            << b.glb() << QString() << 65 << 195 << Box{0, 0, 1} << Box{1, 1, 65};
    }
    {
        Builder b;
        const int position = b.positions(GltfFixture::unitTriangle());
        b.node(
            {{"mesh", b.mesh({Builder::primitive(position, b.indices({0, 1, 2, 2, 1, 0, 1}))})}});
        QTest::newRow("seven indices: two triangles")
            << b.glb() << QString() << 2 << 3 << o << unit;
    }
    {
        Builder b;
        const int position = b.positions(GltfFixture::unitTriangle());
        b.node({{"mesh", b.mesh({Builder::primitive(position, b.indices({0, 1, 3}))})}});
        QTest::newRow("index equal to the vertex count") << b.glb() << noMesh << 0 << 0 << o << o;
    }
    {
        Builder b;
        const int position = b.positions(GltfFixture::unitTriangle(), 16);
        b.node({{"mesh", b.mesh({Builder::primitive(position, b.indices({0, 1, 2}, 5123, 4))})}});
        QTest::newRow("position stride 16, 2-byte indices at stride 4")
            << b.glb() << QString() << 1 << 3 << o << unit;
    }
    {
        Builder b;
        b.node(
            {{"mesh", b.mesh({Builder::primitive(b.positions(GltfFixture::unitTriangle(), 8))})}});
        QTest::newRow("position stride 8") << b.glb() << noMesh << 0 << 0 << o << o;
    }
    {
        Builder b;
        const int position = b.positions(GltfFixture::unitTriangle());
        b.node({{"mesh", b.mesh({Builder::primitive(position, b.indices({0, 1, 2}, 5121))})}});
        QTest::newRow("1-byte indices") << b.glb() << QString() << 1 << 3 << o << unit;
    }
    {
        // Broken members each drop their primitive; the last primitive is intact.
        Builder b;
        const int good = b.positions(GltfFixture::unitTriangle());
        auto broken = [&](const char *key, const QJsonValue &value) {
            QJsonObject a = b.accessors.at(good).toObject();
            a.insert(key, value);
            b.accessors.append(a);
            return Builder::primitive(int(b.accessors.size() - 1));
        };
        QJsonArray primitives{broken("count", 1e300),      broken("count", 6291457),
                              broken("byteOffset", 1e300), broken("byteOffset", -4),
                              broken("bufferView", 99),    broken("componentType", 5123),
                              broken("type", "VEC4"),      broken("sparse", QJsonObject{}),
                              broken("count", 4)};
        QJsonObject external = b.bufferViews.at(0).toObject();
        external.insert("buffer", 1);
        b.bufferViews.append(external);
        primitives.append(broken("bufferView", int(b.bufferViews.size() - 1)));
        QJsonObject far = b.bufferViews.at(0).toObject();
        far.insert("byteOffset", 4294967290.0);
        b.bufferViews.append(far);
        primitives.append(broken("bufferView", int(b.bufferViews.size() - 1)));
        primitives.append(Builder::primitive(good, 12345));
        primitives.append(Builder::primitive(good));
        b.node({{"mesh", b.mesh(primitives)}, {"mesh", b.mesh(primitives)}});
        b.node({{"mesh", 1e300}, {"children", QJsonArray{-1, 7, 2.5}}});
        QTest::newRow("broken members skipped") << b.glb() << QString() << 1 << 3 << o << unit;
    }
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        Builder b;
        b.node({{"mesh",
                 b.mesh({Builder::primitive(b.positions({0, 0, 0, 2, 3, 4, nan, 1, 1, inf, 0, 0}),
                                            b.indices({0, 1, 2, 0, 1, 3}))})}});
        QTest::newRow("bounds skip non-finite points")
            << b.glb() << QString() << 2 << 4 << o << Box{2, 3, 4};
    }
}

void tst_GlbMesh::parse()
{
    QFETCH(QByteArray, glb);
    QFETCH(QString, error);
    QFETCH(int, triangles);
    QFETCH(int, vertices);
    QFETCH(Box, min);
    QFETCH(Box, max);

    const GlbMeshData mesh = GlbMesh::parse(glb);
    QCOMPARE(mesh.error, error);
    QCOMPARE(mesh.ok, error.isEmpty());
    QCOMPARE(int(mesh.indices.size()), triangles * 3);
    QCOMPARE(int(mesh.positions.size()), vertices * 3);
    QCOMPARE(corner(mesh.boundsMin), min);
    QCOMPARE(corner(mesh.boundsMax), max);
    if (error == "GLB contains no readable triangle mesh.") {
        QCOMPARE(mesh.generator, QString("fixture"));
    }
}

void tst_GlbMesh::budgetsDropWholePrimitives()
{
    // 1-byte indices 0, 1, 2 repeated: a million triangles over three vertices.
    Builder b;
    const int position = b.positions(GltfFixture::unitTriangle());
    QByteArray million;
    million.reserve(3 << 20);
    for (int i = 0; i < (1 << 20); ++i) {
        million.append("\0\1\2", 3);
    }
    const int view = b.view(million);
    const int indices = b.accessor(view, 5121, "SCALAR", 3 << 20);
    const int single = b.indices({0, 1, 2});
    const QJsonObject big = Builder::primitive(position, indices);
    const QJsonObject small = Builder::primitive(position, single);
    // Mesh 0: two halves fill the budget exactly; its third and fourth primitives are dropped.
    // Mesh 1, reached later, is still tried and dropped too: the budget is full.
    b.node({{"mesh", b.mesh({big, big, small, small})}});
    b.node({{"mesh", b.mesh({small})}});
    GlbMeshData mesh = GlbMesh::parse(b.glb());
    QVERIFY(mesh.ok);
    QCOMPARE(mesh.indices.size(), std::size_t(3 * 2097152));
    QCOMPARE(mesh.positions.size(), std::size_t(3 * 6));

    // Vertices that no index uses still count: two copies of four million vertices would pass
    // the vertex budget, so the second is dropped though it adds one triangle.
    Builder v;
    std::vector<float> many(3 * 4000000, 0.5f);
    const int manyPositions = v.positions(many);
    const int oneTriangle = v.indices({0, 1, 2});
    const int shared = v.mesh({Builder::primitive(manyPositions, oneTriangle)});
    v.node({{"mesh", shared}});
    v.node({{"mesh", shared}});
    mesh = GlbMesh::parse(v.glb());
    QVERIFY(mesh.ok);
    QCOMPARE(mesh.indices.size(), std::size_t(3));
    QCOMPARE(mesh.positions.size(), std::size_t(3 * 4000000));
}

QTEST_APPLESS_MAIN(tst_GlbMesh)
#include "tst_GlbMesh.moc"
