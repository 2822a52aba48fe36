// Points, construction lines and hatches report bounds and snap points that neither widen
// the drawing with endless lines nor count hatch points as snap targets.

#include "PrimitiveTestSupport.h"
#include "core/EditableAttribute.h"
#include "scene/objects/2d/ConstructionLineObject.h"
#include "scene/objects/2d/HatchObject.h"
#include "scene/objects/2d/PointObject.h"

#include <QTest>

using namespace Tavrin;
using PrimitiveTest::near;

using Vertices = std::vector<glm::dvec3>;
using Sizes = std::vector<double>;
Q_DECLARE_METATYPE(Sizes)

class tst_MarkerPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void pointMarkerIgnoresPlacement_data();
    void pointMarkerIgnoresPlacement();
    void constructionLineIsAPoint();
    void hatchBounds();
    void hatchLoops_data();
    void hatchLoops();
};

void tst_MarkerPrimitives::pointMarkerIgnoresPlacement_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("turn");
    QTest::newRow("plain") << 1.0 << 0.0;
    QTest::newRow("scaled") << 2.0 << 0.0;
    QTest::newRow("turned") << 1.0 << 0.5235987755982988;
}

void tst_MarkerPrimitives::pointMarkerIgnoresPlacement()
{
    QFETCH(double, scale);
    QFETCH(double, turn);
    PointObject point;
    point.location().setValue({1000, -500, 0});
    point.scale().setValue({scale, scale, 1});
    point.rotation().setValue({0, 0, turn});
    QVERIFY(near(point.worldBounds(), QRectF(875, -625, 250, 250)));
    QCOMPARE(point.keyVertices(), QList<QPointF>{QPointF(1000, -500)});
    const QList<EditableAttribute> rows = point.editableAttributes();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].label, QStringLiteral("Marker Size"));
    QCOMPARE(rows[0].attribute, &point.markerSize());
    QCOMPARE(rows[0].kind, 4);
}

void tst_MarkerPrimitives::constructionLineIsAPoint()
{
    ConstructionLineObject line;
    QCOMPARE(line.direction().value(), glm::dvec3(1, 0, 0));
    QVERIFY(line.infinite().value());
    line.location().setValue({30, 40, 0});
    line.direction().setValue({0.3, 0.9, 0});
    QCOMPARE(line.worldBounds(), QRectF(30, 40, 0, 0));
    QCOMPARE(line.keyVertices(), QList<QPointF>{QPointF(30, 40)});
    QVERIFY(line.editHandles().isEmpty());
}

void tst_MarkerPrimitives::hatchBounds()
{
    HatchObject hatch;
    hatch.location().setValue({7, 8, 0});
    QCOMPARE(hatch.worldBounds(), QRectF(7, 8, 0, 0));
    QVERIFY(hatch.keyVertices().isEmpty());
    hatch.points().setValue(
        {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {2, 2, 0}, {-4, 3, 0}, {3, 20, 0}});
    hatch.loopSizes().setValue({4, 3});
    QVERIFY(near(hatch.worldBounds(), QRectF(3, 8, 14, 20)));
    QVERIFY(hatch.keyVertices().isEmpty());
}

void tst_MarkerPrimitives::hatchLoops_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<QList<int>>("loops");
    QTest::newRow("short first loop") << Sizes{2.0, 4.0} << QList<int>{4};
    QTest::newRow("two loops") << Sizes{3.0, 3.0} << QList<int>{3, 3};
    QTest::newRow("fractional and negative sizes") << Sizes{-2.0, 3.9, 3.2} << QList<int>{3, 3};
    QTest::newRow("second loop past the end") << Sizes{4.0, 4.0} << QList<int>{4};
    QTest::newRow("huge size") << Sizes{1e300, 3.0} << QList<int>{};
}

void tst_MarkerPrimitives::hatchLoops()
{
    QFETCH(Sizes, sizes);
    QFETCH(QList<int>, loops);
    HatchObject hatch;
    hatch.points().setValue(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}});
    hatch.loopSizes().setValue(sizes);
    QList<int> got;
    for (const auto &loop : hatch.regionLoops()) {
        got.append(int(loop.size()));
    }
    QCOMPARE(got, loops);
}

QTEST_GUILESS_MAIN(tst_MarkerPrimitives)
#include "tst_MarkerPrimitives.moc"
