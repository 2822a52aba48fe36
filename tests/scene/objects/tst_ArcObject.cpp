// An arc keeps passing through the handles that did not move when one is dragged, samples its
// footprint by the sweep, and refuses drags that define no circle.

#include "PrimitiveTestSupport.h"
#include "core/EditableAttribute.h"
#include "scene/objects/2d/ArcObject.h"

#include <QTest>

#include <numbers>

using namespace Tavrin;
using PrimitiveTest::near;

namespace {

constexpr double kPi = std::numbers::pi;

void quarter(ArcObject &arc)
{
    arc.radius().setValue(100);
    arc.startAngle().setValue(0);
    arc.endAngle().setValue(kPi / 2);
}

QList<QPointF> worldHandles(const ArcObject &arc)
{
    QList<QPointF> points;
    for (const EditHandle &h : arc.editHandles()) {
        points.append(arc.localToWorld(h.position));
    }
    return points;
}

// Whether a world point lies on the arc's circle.
bool onCircle(const ArcObject &arc, const QPointF &world)
{
    const QPointF local = arc.worldToLocal(world);
    return std::abs(std::hypot(local.x(), local.y()) - arc.radius().value()) < 1e-6;
}

} // namespace

class tst_ArcObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void handlesAndKeyVertices();
    void footprint_data();
    void footprint();
    void newArcRefusesEveryDrag();
    void midOntoTheChordIsRefused();
    void midAcrossTheChordFlipsTheArc();
    void centreHandleKeepsTheEnds();
    void endDragKeepsStartAndMid();
};

void tst_ArcObject::handlesAndKeyVertices()
{
    ArcObject arc;
    quarter(arc);
    arc.location().setValue({10, 20, 0});
    const QList<EditHandle> h = arc.editHandles();
    QCOMPARE(h.size(), 4);
    QVERIFY(near(h[0].position, QPointF(100, 0)));
    QVERIFY(near(h[1].position, QPointF(0, -100)));
    const double c = 100 * std::cos(kPi / 4);
    QVERIFY(near(h[2].position, QPointF(c, -c)));
    QVERIFY(near(h[3].position, QPointF(0, 0)));
    const QList<QPointF> keys = arc.keyVertices();
    QCOMPARE(keys.size(), 3);
    QVERIFY(near(keys[0], QPointF(10, 20)));
    QVERIFY(near(keys[1], QPointF(110, 20)));
    QVERIFY(near(keys[2], QPointF(10, -80)));
    QCOMPARE(arc.editableAttributes().size(), 1);
    QCOMPARE(arc.editableAttributes().front().attribute, &arc.appearance().isClosed());
}

void tst_ArcObject::footprint_data()
{
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("fillMode");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("points");
    QTest::newRow("quarter, segment") << kPi / 2 << 48 << 1 << true << 13;
    QTest::newRow("quarter, sector") << kPi / 2 << 48 << 0 << true << 14;
    QTest::newRow("quarter, sector, open") << kPi / 2 << 48 << 0 << false << 13;
    QTest::newRow("full turn, sector") << 2 * kPi << 48 << 0 << true << 49;
    QTest::newRow("half, few segments") << kPi << 4 << 1 << true << 5;
    QTest::newRow("clockwise quarter") << -kPi / 2 << 48 << 1 << true << 13;
    QTest::newRow("tiny sweep has at least two steps") << 1e-3 << 48 << 1 << true << 3;
    QTest::newRow("no sweep") << 1e-10 << 48 << 1 << true << 0;
}

void tst_ArcObject::footprint()
{
    QFETCH(double, sweep);
    QFETCH(int, segments);
    QFETCH(int, fillMode);
    QFETCH(bool, closed);
    QFETCH(int, points);
    ArcObject arc;
    arc.radius().setValue(100);
    arc.startAngle().setValue(0.0);
    arc.endAngle().setValue(sweep);
    arc.fillMode().setValue(fillMode);
    arc.appearance().isClosed().setValue(closed);
    const QList<QPointF> footprint = arc.extrusionFootprintLocal(segments);
    QCOMPARE(footprint.size(), points);
    if (points > 0) {
        QVERIFY(near(footprint.front(), arc.pointAt(0.0)));
        const int last = fillMode == 0 && closed && sweep < 2 * kPi - 1e-6 ? points - 2
                                                                            : points - 1;
        QVERIFY(near(footprint[last], arc.pointAt(sweep)));
    }
    ArcObject fresh;
    QVERIFY(fresh.extrusionFootprintLocal(48).isEmpty());
}

void tst_ArcObject::newArcRefusesEveryDrag()
{
    ArcObject arc;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!arc.moveEditVertex(i, QPointF(50, 50)));
    }
    QCOMPARE(arc.radius().value(), 0.0);
}

void tst_ArcObject::midOntoTheChordIsRefused()
{
    Document doc;
    auto *arc = SceneTest::add<ArcObject>(doc);
    quarter(*arc);
    QVERIFY(!arc->moveEditVertex(2, QPointF(50, -50)));
    QCOMPARE(arc->radius().value(), 100.0);
    QCOMPARE(arc->endAngle().value(), kPi / 2);
    QCOMPARE(arc->location().value(), glm::dvec3(0, 0, 0));
}

void tst_ArcObject::midAcrossTheChordFlipsTheArc()
{
    Document doc;
    auto *arc = SceneTest::add<ArcObject>(doc);
    quarter(*arc);
    arc->location().setValue({500, 500, 0});
    const QList<QPointF> before = worldHandles(*arc);
    const double oldSweep = arc->endAngle().value() - arc->startAngle().value();

    const QPointF target(20, -20); // the centre's side of the chord
    QVERIFY(arc->moveEditVertex(2, target));
    const double sweep = arc->endAngle().value() - arc->startAngle().value();
    QVERIFY(sweep * oldSweep < 0);
    QVERIFY(arc->startAngle().value() >= 0 && arc->startAngle().value() < 2 * kPi);
    const QList<QPointF> after = worldHandles(*arc);
    QVERIFY(near(after[0], before[0], 1e-6));
    QVERIFY(near(after[1], before[1], 1e-6));
    QVERIFY(onCircle(*arc, QPointF(520, 480)));
    QVERIFY(near(after[3], arc->localToWorld(QPointF(0, 0))));
    QVERIFY(!near(after[3], QPointF(500, 500), 1e-3)); // the origin moved to the new centre
}

void tst_ArcObject::centreHandleKeepsTheEnds()
{
    Document doc;
    auto *arc = SceneTest::add<ArcObject>(doc);
    quarter(*arc);
    const QList<QPointF> before = worldHandles(*arc);
    // Move the centre along the chord's bisector, away from the arc.
    QVERIFY(arc->moveEditVertex(3, QPointF(-50, 50)));
    const QList<QPointF> after = worldHandles(*arc);
    QVERIFY(near(after[0], before[0], 1e-6));
    QVERIFY(near(after[1], before[1], 1e-6));
    QVERIFY(std::abs(arc->radius().value() - std::hypot(150, 50)) < 1e-6);
    QVERIFY(near(after[3], QPointF(-50, 50), 1e-6));
}

void tst_ArcObject::endDragKeepsStartAndMid()
{
    Document doc;
    auto *arc = SceneTest::add<ArcObject>(doc);
    quarter(*arc);
    const QList<QPointF> before = worldHandles(*arc);
    QVERIFY(arc->moveEditVertex(1, QPointF(-100, 0)));
    const QList<QPointF> after = worldHandles(*arc);
    QVERIFY(near(after[0], before[0], 1e-6));
    QVERIFY(near(after[1], QPointF(-100, 0), 1e-6));
    QVERIFY(onCircle(*arc, before[2]));
    QVERIFY(arc->midParam().value() > 0 && arc->midParam().value() < 1);
}

QTEST_GUILESS_MAIN(tst_ArcObject)
#include "tst_ArcObject.moc"
