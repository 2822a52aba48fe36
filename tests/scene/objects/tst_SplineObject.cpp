// A fit-point spline is sampled for extrusion with a bounded number of samples per span, and
// its fit points are edited like a polyline's vertices without touching the tangents.

#include "PrimitiveTestSupport.h"
#include "scene/objects/2d/SplineObject.h"

#include <QTest>

using namespace Tavrin;
using PrimitiveTest::near;

using Vertices = std::vector<glm::dvec3>;
Q_DECLARE_METATYPE(Vertices)

namespace {

Vertices row(int count)
{
    Vertices points;
    for (int i = 0; i < count; ++i) {
        points.push_back({i * 100.0, (i % 2) * 50.0, 0});
    }
    return points;
}

} // namespace

class tst_SplineObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void footprintSamples_data();
    void footprintSamples();
    void zeroSamplesGiveSpanEnds();
    void handlesAndEdges_data();
    void handlesAndEdges();
    void editsKeepZAndTangents();
};

void tst_SplineObject::footprintSamples_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("points");
    QTest::newRow("none") << 0 << false << 48 << 0;
    QTest::newRow("one") << 1 << false << 48 << 0;
    QTest::newRow("two open, samples limited to 32") << 2 << false << 48 << 33;
    QTest::newRow("five open") << 5 << false << 48 << 49;
    QTest::newRow("five closed") << 5 << true << 48 << 50;
    QTest::newRow("forty open, samples raised to 3") << 40 << false << 8 << 118;
}

void tst_SplineObject::footprintSamples()
{
    QFETCH(int, count);
    QFETCH(bool, closed);
    QFETCH(int, segments);
    QFETCH(int, points);
    SplineObject spline;
    spline.fitPoints().setValue(row(count));
    spline.appearance().isClosed().setValue(closed);
    const QList<QPointF> footprint = spline.extrusionFootprintLocal(segments);
    QCOMPARE(footprint.size(), points);
    if (points > 0) {
        QVERIFY(near(footprint.front(), QPointF(0, 0)));
        QVERIFY(closed || near(footprint.back(), QPointF((count - 1) * 100.0,
                                                         ((count - 1) % 2) * 50.0)));
        QVERIFY(!near(footprint.back(), footprint.front(), 1e-6));
    }
    if (count == 2) {
        for (const QPointF &p : footprint) {
            QVERIFY(std::abs(p.y() - p.x() / 2) < 1e-9); // along the straight line
        }
    }
}

void tst_SplineObject::zeroSamplesGiveSpanEnds()
{
    const std::vector<QPointF> points{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    const std::vector<QPointF> zero = splineFitPolyline(points, false, {}, {}, 0);
    QCOMPARE(zero, splineFitPolyline(points, false, {}, {}, 1));
    QCOMPARE(zero, points);
    QCOMPARE(splineFitPolyline(points, true, {}, {}, 1), points);
    QVERIFY(splineFitPolyline({{5, 5}}, false, {}, {}, 8).empty());
}

void tst_SplineObject::handlesAndEdges_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("edges");
    QTest::addColumn<bool>("removable");
    QTest::newRow("open three") << 3 << false << 2 << true;
    QTest::newRow("closed three") << 3 << true << 3 << false;
    QTest::newRow("closed four") << 4 << true << 4 << true;
    QTest::newRow("closed two") << 2 << true << 1 << false;
    QTest::newRow("one") << 1 << false << 0 << false;
}

void tst_SplineObject::handlesAndEdges()
{
    QFETCH(int, count);
    QFETCH(bool, closed);
    QFETCH(int, edges);
    QFETCH(bool, removable);
    SplineObject spline;
    spline.fitPoints().setValue(row(count));
    spline.appearance().isClosed().setValue(closed);
    QCOMPARE(spline.editEdgesLocal().size(), edges);
    QCOMPARE(spline.editHandles().size(), count);
    for (const EditHandle &h : spline.editHandles()) {
        QCOMPARE(h.removable, removable);
    }
    QCOMPARE(spline.removeEditVertex(0), removable);
}

void tst_SplineObject::editsKeepZAndTangents()
{
    SplineObject spline;
    spline.fitPoints().setValue({{0, 0, 1}, {10, 0, 2}, {20, 5, 3}, {30, 0, 4}});
    spline.beginTangent().setValue({1, 0, 0});
    spline.endTangent().setValue({0, 1, 0});

    QVERIFY(spline.insertEditVertex(1, QPointF(15, 8)));
    QCOMPARE(spline.fitPoints().value()[2], glm::dvec3(15, 8, 2));
    QVERIFY(spline.moveEditVertex(0, QPointF(-5, -5)));
    QCOMPARE(spline.fitPoints().value()[0], glm::dvec3(-5, -5, 1));
    QVERIFY(spline.moveEditEdge(3, QPointF(1, 1), QPointF(2, 2)));
    QCOMPARE(spline.fitPoints().value()[3], glm::dvec3(1, 1, 3));
    QCOMPARE(spline.fitPoints().value()[4], glm::dvec3(2, 2, 4));
    QVERIFY(spline.removeEditVertex(4));
    QVERIFY(!spline.insertEditVertex(3, QPointF()));
    QVERIFY(!spline.moveEditEdge(3, QPointF(), QPointF()));
    QCOMPARE(spline.beginTangent().value(), glm::dvec3(1, 0, 0));
    QCOMPARE(spline.endTangent().value(), glm::dvec3(0, 1, 0));
    QCOMPARE(spline.fitPoints().value().size(), size_t(4));
}

QTEST_GUILESS_MAIN(tst_SplineObject)
#include "tst_SplineObject.moc"
