// Polyline segments follow their bulges; splitting an arc keeps its shape, removing a vertex
// straightens the joined segment, and no edit ever writes a non-finite bulge.

#include "PrimitiveTestSupport.h"
#include "scene/objects/2d/BulgeArc.h"
#include "scene/objects/2d/PolylineObject.h"

#include <QTest>

#include <numbers>

using namespace Tavrin;
using PrimitiveTest::near;

using Vertices = std::vector<glm::dvec3>;
using Bulges = std::vector<double>;
Q_DECLARE_METATYPE(Vertices)
Q_DECLARE_METATYPE(Bulges)

namespace {

constexpr double kPi = std::numbers::pi;

void set(PolylineObject &p, const Vertices &points, const Bulges &bulges, bool closed = false)
{
    p.points().setValue(points);
    p.bulges().setValue(bulges);
    p.appearance().isClosed().setValue(closed);
}

const Vertices kSquare{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

} // namespace

class tst_PolylineObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void counts_data();
    void counts();
    void halfCircleFootprint();
    void tinyBulgeIsStraight();
    void insertOnArcKeepsItsCircle_data();
    void insertOnArcKeepsItsCircle();
    void insertOnStraightSegmentPadsBulges();
    void insertOnArcWithCoincidentEndsWritesFiniteBulges_data();
    void insertOnArcWithCoincidentEndsWritesFiniteBulges();
    void removeVertex_data();
    void removeVertex();
    void movesKeepZ();
};

void tst_PolylineObject::counts_data()
{
    QTest::addColumn<Vertices>("points");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("edges");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<bool>("footprint");
    QTest::newRow("empty") << Vertices{} << false << 0 << false << false;
    QTest::newRow("one point") << Vertices{{5, 5, 0}} << true << 0 << false << false;
    QTest::newRow("open pair") << Vertices{{0, 0, 0}, {1, 0, 0}} << false << 1 << false << true;
    QTest::newRow("closed pair") << Vertices{{0, 0, 0}, {1, 0, 0}} << true << 1 << false << true;
    QTest::newRow("open three") << Vertices{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}} << false << 2
                                << true << true;
    QTest::newRow("closed three") << Vertices{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}} << true << 3
                                  << false << true;
    QTest::newRow("closed four") << kSquare << true << 4 << true << true;
}

void tst_PolylineObject::counts()
{
    QFETCH(Vertices, points);
    QFETCH(bool, closed);
    QFETCH(int, edges);
    QFETCH(bool, removable);
    QFETCH(bool, footprint);
    PolylineObject p;
    set(p, points, {}, closed);
    QCOMPARE(p.editEdgesLocal().size(), edges);
    const QList<EditHandle> handles = p.editHandles();
    QCOMPARE(handles.size(), qsizetype(points.size()));
    for (const EditHandle &h : handles) {
        QCOMPARE(h.removable, removable);
    }
    QCOMPARE(!p.extrusionFootprintLocal(48).isEmpty(), footprint);
    if (points.empty()) {
        QCOMPARE(p.worldBounds(), QRectF());
    }
}

void tst_PolylineObject::halfCircleFootprint()
{
    PolylineObject p;
    set(p, {{0, 0, 0}, {200, 0, 0}}, {1.0});
    p.location().setValue({10, 10, 0});
    const QList<QPointF> footprint = p.extrusionFootprintLocal(48);
    QCOMPARE(footprint.size(), 25);
    QVERIFY(near(footprint.front(), QPointF(0, 0)));
    QVERIFY(near(footprint.back(), QPointF(200, 0)));
    for (int i = 1; i < 24; ++i) {
        QVERIFY(std::abs(std::hypot(footprint[i].x() - 100, footprint[i].y()) - 100) < 1e-9);
    }
    // Bounds hold the vertices only.
    QVERIFY(near(p.worldBounds(), QRectF(10, 10, 200, 0)));
}

void tst_PolylineObject::tinyBulgeIsStraight()
{
    PolylineObject p;
    set(p, {{0, 0, 0}, {200, 0, 0}}, {1e-10});
    QCOMPARE(p.extrusionFootprintLocal(48).size(), 2);
}

void tst_PolylineObject::insertOnArcKeepsItsCircle_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<double>("firstBulge");
    QTest::addColumn<double>("secondBulge");
    const double q = std::tan(std::atan(0.5) / 2);
    // Arcs from (0, 0) to (200, 0): the bulge 0.5 arc's middle lies 50 below the chord.
    QTest::newRow("middle of a shallow arc") << 0.5 << QPointF(100, -50) << q << q;
    QTest::newRow("middle, other side") << -0.5 << QPointF(100, 50) << -q << -q;
    QTest::newRow("near the top of a half circle")
        << 1.0 << QPointF(110, -103) << std::tan((kPi / 2 + std::atan2(10, 103)) / 4)
        << std::tan((kPi / 2 - std::atan2(10, 103)) / 4);
}

void tst_PolylineObject::insertOnArcKeepsItsCircle()
{
    QFETCH(double, bulge);
    QFETCH(QPointF, pointer);
    QFETCH(double, firstBulge);
    QFETCH(double, secondBulge);

    Document doc;
    auto *p = SceneTest::add<PolylineObject>(doc);
    set(*p, {{0, 0, 4}, {200, 0, 4}}, {bulge});
    double cx, cy, r, a0, a1;
    arcFromBulge(0, 0, 200, 0, bulge, cx, cy, r, a0, a1);
    const QList<QPointF> before = p->extrusionFootprintLocal(720);

    QVERIFY(p->insertEditVertex(0, pointer));
    const Vertices points = p->points().value();
    const Bulges bulges = p->bulges().value();
    QCOMPARE(points.size(), size_t(3));
    QCOMPARE(bulges.size(), size_t(2));
    QCOMPARE(points[1].z, 4.0);
    QVERIFY(std::abs(std::hypot(points[1].x - cx, points[1].y - cy) - r) < 1e-9);
    QVERIFY2(std::abs(bulges[0] - firstBulge) < 1e-9, qPrintable(QString::number(bulges[0])));
    QVERIFY2(std::abs(bulges[1] - secondBulge) < 1e-9, qPrintable(QString::number(bulges[1])));
    const double included = 4 * std::atan(std::abs(bulge));
    QVERIFY(std::abs(4 * std::atan(std::abs(bulges[0])) + 4 * std::atan(std::abs(bulges[1]))
                     - included)
            < 1e-9);
    // The shape does not change: every sampled point still lies on the old circle.
    for (const QPointF &s : p->extrusionFootprintLocal(720)) {
        QVERIFY(std::abs(std::hypot(s.x() - cx, s.y() - cy) - r) < 1e-6);
    }
    QVERIFY(!before.isEmpty());
}

void tst_PolylineObject::insertOnStraightSegmentPadsBulges()
{
    PolylineObject p;
    set(p, kSquare, {}, true);
    QVERIFY(p.insertEditVertex(3, QPointF(-3, 40)));
    QCOMPARE(p.bulges().value(), Bulges({0, 0, 0, 0, 0}));
    QCOMPARE(p.points().value()[4], glm::dvec3(-3, 40, 0)); // the pointer position, unprojected
    QVERIFY(!p.insertEditVertex(5, QPointF(0, 0)));
    QVERIFY(!p.insertEditVertex(-1, QPointF(0, 0)));
}

void tst_PolylineObject::insertOnArcWithCoincidentEndsWritesFiniteBulges_data()
{
    QTest::addColumn<Vertices>("points");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("segment");
    QTest::newRow("open, repeated vertex")
        << Vertices{{0, 0, 0}, {50, 50, 0}, {50, 50, 0}} << false << 1;
    QTest::newRow("closed, last on first")
        << Vertices{{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 0, 0}} << true << 3;
}

void tst_PolylineObject::insertOnArcWithCoincidentEndsWritesFiniteBulges()
{
    QFETCH(Vertices, points);
    QFETCH(bool, closed);
    QFETCH(int, segment);
    PolylineObject p;
    set(p, points, Bulges(points.size(), 0.7), closed);
    QVERIFY(p.insertEditVertex(segment, QPointF(60, 70)));
    const Bulges bulges = p.bulges().value();
    QVERIFY(PrimitiveTest::allFinite(bulges));
    QCOMPARE(bulges[size_t(segment)], 0.0);
    QCOMPARE(bulges[size_t(segment) + 1], 0.0);
    QCOMPARE(p.points().value()[size_t(segment) + 1], glm::dvec3(60, 70, 0));
    for (const QPointF &s : p.extrusionFootprintLocal(48)) {
        QVERIFY(std::isfinite(s.x()) && std::isfinite(s.y()));
    }
}

void tst_PolylineObject::removeVertex_data()
{
    QTest::addColumn<Vertices>("points");
    QTest::addColumn<Bulges>("bulges");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<Bulges>("result");
    const Vertices three{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    QTest::newRow("middle of open three")
        << three << Bulges{0.5, 0.5} << false << 1 << true << Bulges{0};
    QTest::newRow("first of closed square")
        << kSquare << Bulges{0.1, 0.2, 0.3, 0.4} << true << 0 << true << Bulges{0.2, 0.3, 0};
    QTest::newRow("last of closed square")
        << kSquare << Bulges{0.1, 0.2, 0.3, 0.4} << true << 3 << true << Bulges{0.1, 0.2, 0};
    QTest::newRow("short bulge list") << kSquare << Bulges{0.1} << false << 2 << true
                                      << Bulges{0.1};
    QTest::newRow("closed three refused")
        << three << Bulges{0.5} << true << 0 << false << Bulges{0.5};
    QTest::newRow("open pair refused") << Vertices{{0, 0, 0}, {1, 1, 0}} << Bulges{} << false << 0
                                       << false << Bulges{};
    QTest::newRow("index out of range") << kSquare << Bulges{} << true << 4 << false << Bulges{};
}

void tst_PolylineObject::removeVertex()
{
    QFETCH(Vertices, points);
    QFETCH(Bulges, bulges);
    QFETCH(bool, closed);
    QFETCH(int, index);
    QFETCH(bool, removed);
    QFETCH(Bulges, result);
    PolylineObject p;
    set(p, points, bulges, closed);
    QCOMPARE(p.removeEditVertex(index), removed);
    QCOMPARE(p.points().value().size(), points.size() - (removed ? 1 : 0));
    QCOMPARE(p.bulges().value(), result);
}

void tst_PolylineObject::movesKeepZ()
{
    PolylineObject p;
    set(p, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}, {0.5}, true);
    QVERIFY(p.moveEditVertex(1, QPointF(20, 5)));
    QCOMPARE(p.points().value()[1], glm::dvec3(20, 5, 2));
    QVERIFY(p.moveEditEdge(2, QPointF(7, 7), QPointF(-1, -1)));
    QCOMPARE(p.points().value()[2], glm::dvec3(7, 7, 3));
    QCOMPARE(p.points().value()[0], glm::dvec3(-1, -1, 1));
    QCOMPARE(p.bulges().value(), Bulges{0.5});
    QVERIFY(!p.moveEditVertex(3, QPointF()));
    QVERIFY(!p.moveEditEdge(3, QPointF(), QPointF()));
}

QTEST_GUILESS_MAIN(tst_PolylineObject)
#include "tst_PolylineObject.moc"
