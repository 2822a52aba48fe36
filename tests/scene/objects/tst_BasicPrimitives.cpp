// Lines, circles, spheres, ellipses and rectangles answer bounds, handles and footprints from
// their attributes, edit only x and y, and keep their world outline when an edit is tidied up.

#include "PrimitiveTestSupport.h"
#include "core/Transaction.h"
#include "scene/objects/2d/CircleObject.h"
#include "scene/objects/2d/EllipseObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/SphereObject.h"

#include <QTest>

#include <numbers>

using namespace Tavrin;
using PrimitiveTest::near;
using SceneTest::add;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

constexpr double kPi = std::numbers::pi;

QList<QPointF> worldOutline(const RectangleObject &r)
{
    return r.keyVertices();
}

} // namespace

class tst_BasicPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void circleFootprint_data();
    void circleFootprint();
    void circleHandles();
    void sphereAnswersLikeItsCircle();
    void boundsUnderTurnAndScale();
    void ellipseHandleSetsOneRadius();
    void lineEditsKeepZ();
    void lineNormalizeCentresTheOrigin_data();
    void lineNormalizeCentresTheOrigin();
    void rectangleCornerDragAndNormalize();
    void rectangleEdges_data();
    void rectangleEdges();
    void unknownIndicesAreRefused();
};

void tst_BasicPrimitives::circleFootprint_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("points");
    QTest::newRow("new circle") << 0.0 << 48 << 0;
    QTest::newRow("few segments use eight") << 10.0 << 5 << 8;
    QTest::newRow("forty-eight") << 10.0 << 48 << 48;
}

void tst_BasicPrimitives::circleFootprint()
{
    QFETCH(double, radius);
    QFETCH(int, segments);
    QFETCH(int, points);
    CircleObject circle;
    circle.radius().setValue(radius);
    const QList<QPointF> footprint = circle.extrusionFootprintLocal(segments);
    QCOMPARE(footprint.size(), points);
    for (const QPointF &p : footprint) {
        QVERIFY(std::abs(std::hypot(p.x(), p.y()) - radius) < 1e-9);
    }
    if (points > 2) {
        QVERIFY(near(footprint[0], QPointF(radius, 0)));
        QVERIFY(footprint[points / 4].y() > 0); // counter-clockwise in the local plane
    }
}

void tst_BasicPrimitives::circleHandles()
{
    Document doc;
    auto *circle = add<CircleObject>(doc);
    for (const EditHandle &h : circle->editHandles()) {
        QVERIFY(near(h.position, QPointF(0, 0)));
    }
    QVERIFY(!circle->moveEditVertex(2, QPointF(5e-7, 0)));
    QCOMPARE(circle->radius().value(), 0.0);

    QVERIFY(circle->moveEditVertex(1, QPointF(30, 40)));
    QCOMPARE(circle->radius().value(), 50.0);
    const QList<EditHandle> handles = circle->editHandles();
    QCOMPARE(handles.size(), 4);
    QVERIFY(near(handles[1].position, QPointF(0, -50)));
    QVERIFY(near(handles[3].position, QPointF(0, 50)));
}

void tst_BasicPrimitives::sphereAnswersLikeItsCircle()
{
    SphereObject sphere;
    CircleObject circle;
    for (CircleObject *c : {static_cast<CircleObject *>(&sphere), &circle}) {
        c->radius().setValue(25);
        c->location().setValue({100, 50, 0});
    }
    QCOMPARE(sphere.typeName(), QStringLiteral("SphereObject"));
    QCOMPARE(sphere.label().value(), QStringLiteral("Sphere"));
    QCOMPARE(sphere.worldBounds(), circle.worldBounds());
    QCOMPARE(sphere.extrusionFootprintLocal(16), circle.extrusionFootprintLocal(16));
    QCOMPARE(sphere.editHandles(), circle.editHandles());
    QCOMPARE(sphere.keyVertices(), circle.keyVertices());
}

void tst_BasicPrimitives::boundsUnderTurnAndScale()
{
    const glm::dvec3 turn(0, 0, kPi / 4);
    const glm::dvec3 scale(2, 1, 1);
    CircleObject circle;
    circle.radius().setValue(10);
    circle.location().setValue({100, 200, 0});
    circle.rotation().setValue(turn);
    circle.scale().setValue(scale);
    // The circle's box ignores the rotation.
    QVERIFY(near(circle.worldBounds(), QRectF(80, 190, 40, 20)));

    EllipseObject ellipse;
    ellipse.semiMajor().setValue(10);
    ellipse.semiMinor().setValue(10);
    ellipse.location().setValue({100, 200, 0});
    ellipse.rotation().setValue(turn);
    ellipse.scale().setValue(scale);
    const double half = std::hypot(20 * std::cos(kPi / 4), 10 * std::sin(kPi / 4));
    QVERIFY(near(ellipse.worldBounds(), QRectF(100 - half, 200 - half, 2 * half, 2 * half)));
    // The exact box holds every turned footprint point and touches it.
    const QRectF box = ellipse.worldBounds();
    double maxX = -1e300;
    for (const QPointF &p : ellipse.extrusionFootprintLocal(720)) {
        const QPointF w = ellipse.localToWorld(p);
        QVERIFY(box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(w));
        maxX = std::max(maxX, w.x());
    }
    QVERIFY(std::abs(maxX - box.right()) < 1e-3);
}

void tst_BasicPrimitives::ellipseHandleSetsOneRadius()
{
    EllipseObject ellipse;
    ellipse.semiMajor().setValue(10);
    ellipse.semiMinor().setValue(5);
    QVERIFY(ellipse.moveEditVertex(1, QPointF(-30, 7)));
    QCOMPARE(ellipse.semiMajor().value(), 30.0);
    QCOMPARE(ellipse.semiMinor().value(), 5.0);
    QVERIFY(ellipse.moveEditVertex(3, QPointF(4, -8)));
    QCOMPARE(ellipse.semiMinor().value(), 8.0);
    QVERIFY(!ellipse.moveEditVertex(2, QPointF(9, 1e-7)));
    QCOMPARE(ellipse.semiMinor().value(), 8.0);
}

void tst_BasicPrimitives::lineEditsKeepZ()
{
    LineObject line;
    line.startPoint().setValue({0, 0, 7});
    line.endPoint().setValue({10, 0, -3});
    QVERIFY(line.moveEditEdge(0, QPointF(1, 2), QPointF(3, 4)));
    QCOMPARE(line.startPoint().value(), glm::dvec3(1, 2, 7));
    QCOMPARE(line.endPoint().value(), glm::dvec3(3, 4, -3));
    QVERIFY(line.moveEditVertex(1, QPointF(9, 9)));
    QCOMPARE(line.endPoint().value(), glm::dvec3(9, 9, -3));

    RectangleObject rect;
    rect.corner1().setValue({0, 0, 5});
    rect.corner2().setValue({10, 10, 6});
    QVERIFY(rect.moveEditVertex(1, QPointF(20, -5)));
    QCOMPARE(rect.corner1().value(), glm::dvec3(0, -5, 5));
    QCOMPARE(rect.corner2().value(), glm::dvec3(20, 10, 6));
}

void tst_BasicPrimitives::lineNormalizeCentresTheOrigin_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<glm::dvec3>("location");
    QTest::addColumn<bool>("changes");
    QTest::newRow("off centre") << QPointF(0, 0) << QPointF(100, 0) << glm::dvec3(50, 0, 0)
                                << true;
    QTest::newRow("already centred") << QPointF(-20, 5) << QPointF(20, -5) << glm::dvec3(0, 0, 0)
                                     << false;
}

void tst_BasicPrimitives::lineNormalizeCentresTheOrigin()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(glm::dvec3, location);
    QFETCH(bool, changes);

    Document doc;
    auto *line = add<LineObject>(doc);
    line->startPoint().setValue({start.x(), start.y(), 0});
    line->endPoint().setValue({end.x(), end.y(), 0});
    const QList<QPointF> before = line->keyVertices();

    doc.openTransaction(QStringLiteral("Edit"));
    line->normalizeAfterEdit();
    QCOMPARE(!doc.currentTransaction()->snapshots().empty(), changes);
    doc.commitTransaction();

    QVERIFY(SceneTest::near(line->location().value(), location));
    const QPointF half = (end - start) / 2.0;
    QVERIFY(near(QPointF(line->startPoint().value().x, line->startPoint().value().y), -half));
    QVERIFY(near(QPointF(line->endPoint().value().x, line->endPoint().value().y), half));
    const QList<QPointF> after = line->keyVertices();
    QVERIFY(near(after[0], before[0]) && near(after[1], before[1]));
}

void tst_BasicPrimitives::rectangleCornerDragAndNormalize()
{
    Document doc;
    auto *rect = add<RectangleObject>(doc);
    rect->location().setValue({1000, 500, 0});
    rect->rotation().setValue({0, 0, kPi / 6});
    rect->scale().setValue({2, 1, 1});
    rect->corner1().setValue({0, 0, 0});
    rect->corner2().setValue({40, 20, 0});

    QVERIFY(rect->moveEditVertex(2, QPointF(-10, -30)));
    QCOMPARE(rect->corner2().value(), glm::dvec3(-10, -30, 0)); // inverted until tidied
    const QList<QPointF> dragged = worldOutline(*rect);

    rect->normalizeAfterEdit();
    const glm::dvec3 c1 = rect->corner1().value();
    const glm::dvec3 c2 = rect->corner2().value();
    QCOMPARE(c1, glm::dvec3(-5, -15, 0));
    QCOMPARE(c2, glm::dvec3(5, 15, 0));
    // The origin moved to the centre; the outline stayed where it was in the world.
    QVERIFY(near(rect->localToWorld(QPointF(0, 0)),
                 (dragged[0] + dragged[2]) / 2.0, 1e-9));
    const QList<QPointF> after = worldOutline(*rect);
    for (const QPointF &corner : dragged) {
        bool found = false;
        for (const QPointF &p : after) {
            found = found || near(p, corner, 1e-9);
        }
        QVERIFY(found);
    }
}

void tst_BasicPrimitives::rectangleEdges_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<glm::dvec3>("corner1");
    QTest::addColumn<glm::dvec3>("corner2");
    // Only the coordinate across the edge follows a; b is not used.
    QTest::newRow("bottom") << 0 << glm::dvec3(0, -7, 1) << glm::dvec3(40, 20, 2);
    QTest::newRow("right") << 1 << glm::dvec3(0, 0, 1) << glm::dvec3(55, 20, 2);
    QTest::newRow("top") << 2 << glm::dvec3(0, 0, 1) << glm::dvec3(40, -7, 2);
    QTest::newRow("left") << 3 << glm::dvec3(55, 0, 1) << glm::dvec3(40, 20, 2);
}

void tst_BasicPrimitives::rectangleEdges()
{
    QFETCH(int, edge);
    QFETCH(glm::dvec3, corner1);
    QFETCH(glm::dvec3, corner2);
    RectangleObject rect;
    rect.corner1().setValue({0, 0, 1});
    rect.corner2().setValue({40, 20, 2});
    QCOMPARE(rect.editEdgesLocal().size(), 4);
    QVERIFY(rect.moveEditEdge(edge, QPointF(55, -7), QPointF(999, 999)));
    QCOMPARE(rect.corner1().value(), corner1);
    QCOMPARE(rect.corner2().value(), corner2);
}

void tst_BasicPrimitives::unknownIndicesAreRefused()
{
    LineObject line;
    CircleObject circle;
    circle.radius().setValue(5);
    EllipseObject ellipse;
    RectangleObject rect;
    QVERIFY(!line.moveEditVertex(2, QPointF(1, 1)));
    QVERIFY(!line.moveEditEdge(1, QPointF(), QPointF()));
    QVERIFY(!circle.moveEditVertex(4, QPointF(10, 0)));
    QVERIFY(!circle.moveEditVertex(-1, QPointF(10, 0)));
    QVERIFY(!ellipse.moveEditVertex(4, QPointF(10, 10)));
    QVERIFY(!rect.moveEditVertex(4, QPointF(1, 1)));
    QVERIFY(!rect.moveEditEdge(4, QPointF(1, 1), QPointF()));
    QCOMPARE(circle.radius().value(), 5.0);
    QVERIFY(line.extrusionFootprintLocal(48).isEmpty());
    QVERIFY(circle.editEdgesLocal().isEmpty());
}

QTEST_GUILESS_MAIN(tst_BasicPrimitives)
#include "tst_BasicPrimitives.moc"
