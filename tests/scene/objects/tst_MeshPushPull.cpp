// Push/pull finds the pressed planar face and keeps solids closed, outward and self-avoiding.
#include "scene/objects/other/MeshPushPull.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <limits>
#include <map>

using namespace Tavrin;
using namespace Tavrin::MeshPushPull;
using MeshTestShapes::box;
using MeshTestShapes::signedVolume;
using MeshTestShapes::Soup;

Q_DECLARE_METATYPE(Tavrin::MeshPushPull::Mode)
Q_DECLARE_METATYPE(MeshTestShapes::Soup)

namespace {

// Box 0..100 cubed; its top face is triangles 2 and 3.
Soup cube()
{
    return box(glm::dvec3(0.0), glm::dvec3(100.0));
}

Soup sheet()
{
    return {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}, {10, 10, 0}, {0, 10, 0}};
}

// A square frustum: top face (triangles 2 and 3) smaller than the bottom, sloped sides.
Soup frustum()
{
    Soup s = box(glm::dvec3(0.0), glm::dvec3(100.0));
    for (glm::dvec3 &p : s) {
        if (p.z > 50) {
            p.x = 20 + p.x * 0.6;
            p.y = 20 + p.y * 0.6;
        }
    }
    return s;
}

// Two triangles sharing the edge along x, the second tilted by angleDeg.
Soup tilted(double angleDeg)
{
    const double a = qDegreesToRadians(angleDeg);
    return {{0, 0, 0},  {10, 0, 0}, {5, 10, 0},
            {10, 0, 0}, {0, 0, 0},  {5, -10 * std::cos(a), 10 * std::sin(a)}};
}

} // namespace

class tst_MeshPushPull : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void weldAndValidity();
    void regionAngleTolerance_data();
    void regionAngleTolerance();
    void regionFailures();
    void outlineOfFaces_data();
    void outlineOfFaces();
    void loopsThroughSharedVertex();
    void pushPull_data();
    void pushPull();
    void clampsAgainstOppositeWall();
    void zeroMoveReturnsWeldedSoup();
};

void tst_MeshPushPull::weldAndValidity()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Options options;
    options.weldTolerance = 0.1;
    const Soup soup{{0, 0, 0},    {0.05, 0, 0}, {0, 0.06, 0.02}, // all within 0.1: one vertex
                    {0, 0, 0},    {10, 0, 0},   {0, 10, 0},      // valid
                    {nan, 0, 0},  {10, 0, 0},   {0, 10, 0},      // not finite
                    {0.04, 0, 0}, {10, 0, 0},   {10, 10, 0}};    // welds onto vertex 0
    const Topology t = buildTopology(soup, options);
    QCOMPARE(t.triangles[0], 0u);
    QCOMPARE(t.triangles[1], 0u);
    QCOMPARE(t.triangles[2], 0u);
    QCOMPARE(t.valid, (std::vector<quint8>{0, 1, 0, 1}));
    QCOMPARE(t.triangleEdges[0], -1);
    QCOMPARE(t.normals[0], glm::dvec3(0.0));
    QCOMPARE(t.vertices[0], glm::dvec3(0.0)); // first position kept
    QCOMPARE(t.boundsMax, glm::dvec3(10, 10, 0.02));
    // Triangles 1 and 3 share the edge from vertex 0 to (10, 0, 0).
    const Topology::Edge &shared = t.edges[std::size_t(t.triangleEdges[3])];
    QCOMPARE(shared.triangles, (std::vector<quint32>{1, 3}));
    QVERIFY(shared.a < shared.b);
}

void tst_MeshPushPull::regionAngleTolerance_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("members");

    QTest::newRow("0.04 degrees joins") << 0.04 << 2;
    QTest::newRow("0.06 degrees stays out") << 0.06 << 1;
}

void tst_MeshPushPull::regionAngleTolerance()
{
    QFETCH(double, angle);
    QFETCH(int, members);
    const Soup soup = tilted(angle);
    const Region r = coplanarRegion(buildTopology(soup, Options()), 0, Options());
    QVERIFY(r.ok);
    QCOMPARE(int(r.triangles.size()), members);
}

void tst_MeshPushPull::regionFailures()
{
    const Soup soup = MeshTestShapes::concat(cube(), Soup{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    const Topology t = buildTopology(soup, Options());
    QVERIFY(!coplanarRegion(t, 12, Options()).ok); // degenerate
    QVERIFY(!coplanarRegion(t, 13, Options()).ok); // out of range
    QVERIFY(!pushPullFace(soup, 12, 10.0, Mode::Auto, Options()).ok);
    const Result r = pushPullFace(soup, 99, 10.0, Mode::Move, Options());
    QVERIFY(!r.ok);
    QVERIFY(r.mesh.empty());
    QCOMPARE(r.applied, Mode::Extrude);
    QCOMPARE(r.distance, 0.0);
}

void tst_MeshPushPull::outlineOfFaces_data()
{
    QTest::addColumn<Soup>("soup");
    QTest::addColumn<quint32>("triangle");
    QTest::addColumn<bool>("open");

    QTest::newRow("top of a box") << cube() << 2u << false;
    QTest::newRow("lone sheet") << sheet() << 1u << true;
}

void tst_MeshPushPull::outlineOfFaces()
{
    QFETCH(Soup, soup);
    QFETCH(quint32, triangle);
    QFETCH(bool, open);

    const Topology t = buildTopology(soup, Options());
    const Region r = coplanarRegion(t, triangle, Options());
    QVERIFY(r.ok);
    QCOMPARE(r.triangles.size(), std::size_t(2));
    QVERIFY(std::abs(glm::dot(r.normal, glm::dvec3(0, 0, 1)) - 1.0) < 1e-12);
    const auto loops = boundaryLoops(t, r);
    QCOMPARE(loops.size(), std::size_t(1));
    QCOMPARE(loops[0].size(), std::size_t(4));
    std::vector<quint8> in(t.triangleCount(), 0);
    for (const quint32 m : r.triangles) {
        in[m] = 1;
    }
    const auto edges = boundaryEdges(t, in);
    QCOMPARE(edges.size(), std::size_t(4));
    for (const BoundaryEdge &e : edges) {
        QCOMPARE(e.open, open);
    }
}

void tst_MeshPushPull::loopsThroughSharedVertex()
{
    // A ring of seven cells around a missing centre, with one more cell missing next to it, so
    // that two cells touch only at the corner (10, 20): the outline passes there twice.
    Soup soup;
    const int cells[7][2] = {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}};
    for (const auto &c : cells) {
        for (const glm::dvec3 &p : sheet()) {
            soup.push_back(p + glm::dvec3(10.0 * c[0], 10.0 * c[1], 0));
        }
    }
    const Topology t = buildTopology(soup, Options());
    const Region r = coplanarRegion(t, 0, Options());
    QCOMPARE(r.triangles.size(), std::size_t(14));
    std::vector<quint8> in(t.triangleCount(), 1);
    const std::size_t boundary = boundaryEdges(t, in).size();
    QCOMPARE(boundary, std::size_t(16));
    std::size_t total = 0;
    std::map<quint32, int> visits;
    for (const auto &loop : boundaryLoops(t, r)) {
        QVERIFY(loop.size() >= 3);
        total += loop.size();
        for (const quint32 v : loop) {
            ++visits[v];
        }
    }
    QCOMPARE(total, boundary); // every boundary edge walked once
    const auto pinch = std::find_if(t.vertices.begin(), t.vertices.end(),
                                    [](const glm::dvec3 &p) { return p == glm::dvec3(10, 20, 0); });
    QCOMPARE(visits[quint32(pinch - t.vertices.begin())], 2);
}

void tst_MeshPushPull::pushPull_data()
{
    QTest::addColumn<Soup>("soup");
    QTest::addColumn<double>("distance");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Mode>("applied");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<double>("appliedDistance");
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<double>("volume");

    const double frustumVolume = signedVolume(frustum());
    QTest::newRow("pull box top") << cube() << 100.0 << Mode::Auto << Mode::Move << 12 << 100.0
                                  << false << 2e6;
    QTest::newRow("push box top through") << cube() << -150.0 << Mode::Auto << Mode::Move << 12
                                          << -99.9 << true << 100.0 * 100.0 * 0.1;
    QTest::newRow("extrude box top")
        << cube() << 50.0 << Mode::Extrude << Mode::Extrude << 10 + 2 + 8 << 50.0 << false << 1.5e6;
    QTest::newRow("pull sheet") << sheet() << 5.0 << Mode::Auto << Mode::Extrude << 2 + 2 + 8 << 5.0
                                << false << 500.0;
    // Pushed backwards the slab must still face outwards.
    QTest::newRow("push sheet") << sheet() << -5.0 << Mode::Auto << Mode::Extrude << 2 + 2 + 8
                                << -5.0 << false << 500.0;
    QTest::newRow("sloped neighbours extrude")
        << frustum() << 10.0 << Mode::Auto << Mode::Extrude << 10 + 2 + 8 << 10.0 << false
        << frustumVolume + 60.0 * 60.0 * 10.0;
    QTest::newRow("unknown mode extrudes")
        << cube() << 10.0 << Mode(7) << Mode::Extrude << 10 + 2 + 8 << 10.0 << false << 1.1e6;
}

void tst_MeshPushPull::pushPull()
{
    QFETCH(Soup, soup);
    QFETCH(double, distance);
    QFETCH(Mode, mode);
    QFETCH(Mode, applied);
    QFETCH(int, triangles);
    QFETCH(double, appliedDistance);
    QFETCH(bool, clamped);
    QFETCH(double, volume);

    const quint32 face = soup.size() == 6 ? 0u : 2u;
    const Result r = pushPullFace(soup, face, distance, mode, Options());
    QVERIFY(r.ok);
    QCOMPARE(r.applied, applied);
    QCOMPARE(int(r.mesh.size() / 3), triangles);
    QVERIFY(std::abs(r.distance - appliedDistance) < 1e-9);
    QCOMPARE(r.clamped, clamped);
    QVERIFY2(std::abs(signedVolume(r.mesh) - volume) < 1e-6 * std::abs(volume),
             qPrintable(QString::number(signedVolume(r.mesh))));
}

void tst_MeshPushPull::clampsAgainstOppositeWall()
{
    // A slab 0..100 with a block below: pushing the top face down in Extrude mode meets the
    // slab's own floor 50 below once the top sits at 50 (box 0..50 high).
    const Soup soup = box(glm::dvec3(0.0), glm::dvec3(100.0, 100.0, 50.0));
    const Result pushed = pushPullFace(soup, 2, -80.0, Mode::Extrude, Options());
    QVERIFY(pushed.ok);
    QVERIFY(std::abs(pushed.distance + 49.95) < 1e-9);
    QVERIFY(pushed.clamped);
    const Result pulled = pushPullFace(soup, 2, 500.0, Mode::Extrude, Options());
    QCOMPARE(pulled.distance, 500.0);
    QVERIFY(!pulled.clamped);
}

void tst_MeshPushPull::zeroMoveReturnsWeldedSoup()
{
    Soup soup = cube();
    soup[3].x += 1e-6; // within the weld distance: comes back at the welded position
    soup.insert(soup.end(), {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}); // invalid: dropped
    const Result r = pushPullFace(soup, 2, 0.0, Mode::Move, Options());
    QVERIFY(r.ok);
    QCOMPARE(r.applied, Mode::Move);
    QCOMPARE(r.distance, 0.0);
    Soup expected = cube();
    QCOMPARE(r.mesh, expected);
}

QTEST_GUILESS_MAIN(tst_MeshPushPull)
#include "tst_MeshPushPull.moc"
