// Protects truss accessory geometry: each kind's resolved sizes as seen through its parts, faces,
// exact bounds (no radius along a cylinder's own axis), outward solids, line art and plan.
#include "scene/objects/other/TrussAccessoryMesh.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;
using namespace Tavrin::RigMesh;
using MeshTestShapes::signedVolume;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

AccessorySpec spec(AccessoryKind kind)
{
    AccessorySpec accessory;
    accessory.kind = int(kind);
    return accessory;
}

} // namespace

class tst_TrussAccessoryMesh : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void gateWays_data();
    void gateWays();
    void basePlate();
    void sleeveBlockPlan();
    void degenerateBox();
};

void tst_TrussAccessoryMesh::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("faces");
    QTest::addColumn<glm::dvec3>("min");
    QTest::addColumn<glm::dvec3>("max");
    QTest::addColumn<int>("outlines");
    const int tube = 16 * 4;
    QTest::newRow("other") << int(AccessoryKind::Other) << 12 << 12 << 0
                           << glm::dvec3(-500) << glm::dvec3(500) << 1;
    QTest::newRow("coupler") << int(AccessoryKind::Coupler) << 4 * tube << 4 * 28 << 2
                             << glm::dvec3(-250, -1675, -1675) << glm::dvec3(250, 1675, 1675)
                             << 4;
    QTest::newRow("spacer") << int(AccessoryKind::Spacer) << 4 * tube << 4 * 28 << 2
                            << glm::dvec3(-250, -1750, -1750) << glm::dvec3(250, 1750, 1750) << 4;
    QTest::newRow("gate") << int(AccessoryKind::Gate) << 12 * tube << 12 * 28 << 2
                          << glm::dvec3(-1500) << glm::dvec3(1500) << 1;
    QTest::newRow("dolly") << int(AccessoryKind::Dolly) << 12 + 4 * tube << 12 + 4 * 28 << 0
                           << glm::dvec3(-3000, -3000, 0) << glm::dvec3(3000, 3000, 1500) << 5;
    QTest::newRow("pin") << int(AccessoryKind::Pin) << tube << 28 << 0
                         << glm::dvec3(-100, -500, -100) << glm::dvec3(100, 500, 100) << 1;
    QTest::newRow("adapter") << int(AccessoryKind::Adapter) << 24 + 4 * tube << 24 + 4 * 28 << 2
                             << glm::dvec3(-500, -1750, -1750) << glm::dvec3(500, 1750, 1750)
                             << 6;
    QTest::newRow("sleeve block") << int(AccessoryKind::SleeveBlock) << 48 << 48 << 4
                                  << glm::dvec3(-2000) << glm::dvec3(2000) << 1;
}

void tst_TrussAccessoryMesh::kinds()
{
    QFETCH(int, kind);
    const AccessorySpec accessory = spec(AccessoryKind(kind));
    const std::vector<glm::dvec3> solid = buildAccessory(accessory);
    QTEST(int(solid.size() / 3), "triangles");
    QVERIFY(signedVolume(solid) > 0);
    QTEST(int(buildAccessoryEdges(accessory).size() / 2), "edges");
    QTEST(int(accessoryFaces(accessory).size()), "faces");
    const AccessoryBounds bounds = accessoryBounds(accessory);
    QFETCH(glm::dvec3, min);
    QFETCH(glm::dvec3, max);
    QVERIFY2(glm::length(bounds.min - min) < 1e-9, qPrintable(QString::number(bounds.min.x)));
    QVERIFY(glm::length(bounds.max - max) < 1e-9);
    QTEST(int(accessoryPlan(accessory).outlines.size()), "outlines");
}

void tst_TrussAccessoryMesh::gateWays_data()
{
    QTest::addColumn<int>("ways");
    QTest::addColumn<int>("faces");
    QTest::newRow("not given") << -1 << 2;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("seven") << 7 << 4;
    QTest::newRow("none") << 0 << 0;
}

void tst_TrussAccessoryMesh::gateWays()
{
    AccessorySpec gate = spec(AccessoryKind::Gate);
    QFETCH(int, ways);
    gate.ways = ways;
    const std::vector<AccessoryFace> faces = accessoryFaces(gate);
    QTEST(int(faces.size()), "faces");
    if (faces.size() >= 3) {
        QCOMPARE(faces[0].position, glm::dvec3(-1500, 0, 0));
        QCOMPARE(faces[1].position, glm::dvec3(1500, 0, 0));
        QCOMPARE(faces[2].position, glm::dvec3(0, 1500, 0));
        QCOMPARE(faces[2].normal, glm::dvec3(0, 1, 0));
    }
    // The frame's tubes sit inside the extents: axes on the box of plus or minus 1250.
    const std::vector<glm::dvec3> edges = buildAccessoryEdges(gate);
    QVERIFY(std::abs(edges.back().x - edges[edges.size() - 2].x) < 1e-9);
}

void tst_TrussAccessoryMesh::basePlate()
{
    AccessorySpec plate = spec(AccessoryKind::BasePlate);
    plate.overallDimensions = {0, 0, 1200};
    std::vector<AccessoryFace> faces = accessoryFaces(plate);
    QCOMPARE(faces.size(), size_t(1));
    QCOMPARE(faces[0].position, glm::dvec3(0, 0, 1200));
    QCOMPARE(accessoryBounds(plate).max.z, 1200.0);
    plate.overallDimensions = {};
    QCOMPARE(accessoryFaces(plate)[0].position.z, 1100.0);

    const AccessoryPlan plan = accessoryPlan(plate);
    QCOMPARE(plan.outlines.size(), size_t(1));
    QCOMPARE(plan.outlines[0].first(), QPointF(-3000, -3000));
    QCOMPARE(plan.lines.size(), 8);
    QCOMPARE(plan.lines[0], QPointF(-1750, -1750));
    QCOMPARE(plan.lines[1], QPointF(1750, -1750));
    QVERIFY(plan.holes.empty());

    // A triangular truss stands with its width along plan Y and its apex towards -X.
    plate.shape = Triangular;
    plate.height = 2000;
    const AccessoryPlan triangle = accessoryPlan(plate);
    QCOMPARE(triangle.lines[0], QPointF(-1250, -1750));
    QCOMPARE(triangle.lines[2], QPointF(1250, -1750));
}

void tst_TrussAccessoryMesh::sleeveBlockPlan()
{
    const AccessorySpec sleeve = spec(AccessoryKind::SleeveBlock);
    const std::vector<AccessoryFace> faces = accessoryFaces(sleeve);
    QCOMPARE(faces[0].position, glm::dvec3(0, 0, -2000));
    QCOMPARE(faces[1].normal, glm::dvec3(0, 0, 1));
    const AccessoryPlan plan = accessoryPlan(sleeve);
    QCOMPARE(plan.outlines[0],
             (QList<QPointF>{{-2000, -2000}, {2000, -2000}, {2000, 2000}, {-2000, 2000}}));
    QCOMPARE(plan.holes.size(), size_t(1));
    QCOMPARE(plan.holes[0].first(), QPointF(-1800, -1800));

    // Wheels of a dolly run along Y: their plan is a rectangle across the wheel.
    const AccessoryPlan dolly = accessoryPlan(spec(AccessoryKind::Dolly));
    QCOMPARE(dolly.outlines[1].size(), 4);
    QVERIFY(std::abs(dolly.outlines[1][0].x() - (-2550 - 450)) < 1e-9);
}

void tst_TrussAccessoryMesh::degenerateBox()
{
    // End plates of 0.2 L are too thin to make triangles, but their edges are still drawn.
    AccessorySpec adapter = spec(AccessoryKind::Adapter);
    adapter.bodyLength = 2e-9;
    QCOMPARE(buildAccessory(adapter).size(), size_t(4 * 16 * 12));
    QCOMPARE(buildAccessoryEdges(adapter).size(), size_t((2 * 12 + 4 * 28) * 2));
    AccessorySpec unknown = spec(AccessoryKind::Other);
    unknown.kind = 42;
    QCOMPARE(accessoryBounds(unknown).max, glm::dvec3(500));
}

QTEST_APPLESS_MAIN(tst_TrussAccessoryMesh)
#include "tst_TrussAccessoryMesh.moc"
