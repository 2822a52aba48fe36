// Protects the parts under and around a stage deck: where legs go (corners, edges, grid,
// fallback), which edges get railings and how many posts, capped post counts, the facade boards,
// and that the outline's winding changes none of it.
#include "scene/objects/other/StageMesh.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace Tavrin;
using namespace Tavrin::StageMesh;
using MeshTestShapes::signedVolume;

namespace {

constexpr size_t TubePoints = 144;

QList<QPointF> rectangle(double width, double depth)
{
    return {{-width / 2, -depth / 2}, {width / 2, -depth / 2}, {width / 2, depth / 2},
            {-width / 2, depth / 2}};
}

Params stage(const QList<QPointF> &outline)
{
    Params params;
    params.outline = outline;
    return params;
}

// Plan centres of the legs, sorted.
QList<QPointF> legCentres(const std::vector<glm::dvec3> &soup)
{
    QList<QPointF> centres;
    for (size_t t = 0; t + TubePoints <= soup.size(); t += TubePoints) {
        // The first cap fan starts at the tube's bottom centre.
        const glm::dvec3 &centre = soup[t + 72];
        centres.append(QPointF(centre.x, centre.y));
    }
    std::sort(centres.begin(), centres.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    return centres;
}

QList<QPointF> reversed(QList<QPointF> outline)
{
    std::reverse(outline.begin(), outline.end());
    return outline;
}

} // namespace

class tst_StageMesh : public QObject
{
    Q_OBJECT

private slots:
    void smallDeck();
    void legLayouts_data();
    void legLayouts();
    void fallbackLegs();
    void railings();
    void postCounts_data();
    void postCounts();
    void facade();
};

void tst_StageMesh::smallDeck()
{
    const std::vector<glm::dvec3> legs = buildLegs(stage(rectangle(10000, 5000)));
    QCOMPARE(legs.size(), 4 * TubePoints);
    QCOMPARE(legCentres(legs),
             (QList<QPointF>{{-4508.5, -2008.5}, {-4508.5, 2008.5}, {4508.5, -2008.5},
                             {4508.5, 2008.5}}));
    double top = 0;
    for (const glm::dvec3 &p : legs) {
        top = std::max(top, p.z);
    }
    QCOMPARE(top, 5500.0);
    const double area = 6 * 241.5 * 241.5 * std::sin(2 * M_PI / 12);
    QVERIFY(std::abs(signedVolume(legs) - 4 * area * 5500) < 1e-6 * area * 22000);

    Params low = stage(rectangle(10000, 5000));
    low.height = 500;
    QVERIFY(buildLegs(low).empty());
    low.height = 6000;
    low.legs = false;
    QVERIFY(buildLegs(low).empty());
}

void tst_StageMesh::legLayouts_data()
{
    QTest::addColumn<QList<QPointF>>("outline");
    QTest::addColumn<int>("legs");
    QTest::addColumn<QList<QPointF>>("present");
    QTest::newRow("30 by 10 m") << rectangle(30000, 10000) << 8
                                << QList<QPointF>{{-3000, -4508.5}, {9000, -4508.5},
                                                  {3000, 4508.5}, {-9000, 4508.5}};
    QTest::newRow("30 by 10 m, clockwise") << reversed(rectangle(30000, 10000)) << 8
                                           << QList<QPointF>{{3000, -4508.5}, {-3000, 4508.5}};
    QTest::newRow("30 m square") << rectangle(30000, 30000) << 16
                                 << QList<QPointF>{{-3000, -3000}, {9000, 9000}};
    // Only the square where the arms meet holds a leg; the box centre lies outside the L.
    QTest::newRow("thin L: no fallback")
        << QList<QPointF>{{0, 0}, {20000, 0}, {20000, 900}, {900, 900}, {900, 20000},
                          {0, 20000}}
        << 1 << QList<QPointF>{{491.5, 491.5}};
}

void tst_StageMesh::legLayouts()
{
    QFETCH(QList<QPointF>, outline);
    QFETCH(QList<QPointF>, present);
    const QList<QPointF> centres = legCentres(buildLegs(stage(outline)));
    QTEST(int(centres.size()), "legs");
    for (const QPointF &p : present) {
        QVERIFY2(centres.contains(p), qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
    }
}

void tst_StageMesh::fallbackLegs()
{
    // Three corners, edges shorter than the spacing, no grid point: the fallback slides the box
    // corners towards the centre until they fit.
    const QList<QPointF> triangle = {{-4000, 0}, {4000, 0}, {0, 6000}};
    const QList<QPointF> centres = legCentres(buildLegs(stage(triangle)));
    QVERIFY(centres.size() > 3);
    for (int i = 0; i < centres.size(); ++i) {
        for (int j = i + 1; j < centres.size(); ++j) {
            QVERIFY(QLineF(centres[i], centres[j]).length() >= 1.5 * 483);
        }
    }
    // A rotated square keeps its corner legs although no corner is axis-aligned.
    QList<QPointF> turned;
    for (const QPointF &p : rectangle(10000, 5000)) {
        const double a = 0.3;
        turned.append(QPointF(p.x() * std::cos(a) - p.y() * std::sin(a),
                              p.x() * std::sin(a) + p.y() * std::cos(a)));
    }
    QCOMPARE(buildLegs(stage(turned)).size(), 4 * TubePoints);
}

void tst_StageMesh::railings()
{
    Params params = stage(rectangle(10000, 5000));
    QVERIFY(buildRailings(params).empty());
    params.railingFront = true;
    const std::vector<glm::dvec3> front = buildRailings(params);
    // Two rails and two end posts along the +Y edge, 500 inside it.
    QCOMPARE(front.size(), 4 * TubePoints);
    double minY = 1e9;
    double maxZ = 0;
    for (const glm::dvec3 &p : front) {
        minY = std::min(minY, p.y);
        maxZ = std::max(maxZ, p.z);
    }
    QVERIFY(std::abs(minY - (2000 - 210)) < 1e-9);
    QVERIFY(std::abs(maxZ - (17000 + 210)) < 1e-9);
    Params mirrored = params;
    mirrored.outline = reversed(params.outline);
    QCOMPARE(buildRailings(mirrored).size(), front.size());

    // A diamond's edges all lie at 45 degrees: front or back, never left or right.
    Params diamond = stage({{0, -10000}, {10000, 0}, {0, 10000}, {-10000, 0}});
    diamond.railingLeft = true;
    diamond.railingRight = true;
    QVERIFY(buildRailings(diamond).empty());
    diamond.railingFront = true;
    QCOMPARE(buildRailings(diamond).size(), 2 * 4 * TubePoints);
}

void tst_StageMesh::postCounts_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("tubes");
    QTest::newRow("10 m: end posts only") << 10000.0 << 15000.0 << 4;
    QTest::newRow("40 m: posts at 15 and 30 m") << 40000.0 << 15000.0 << 6;
    QTest::newRow("no spacing: 15 m") << 40000.0 << 0.0 << 6;
    QTest::newRow("tiny spacing is capped") << 10000.0 << 1e-5 << 4 + MaxPostsPerEdge;
}

void tst_StageMesh::postCounts()
{
    QFETCH(double, length);
    QFETCH(double, spacing);
    // Only the base faces -Y; the inset moves it 500 inwards without shortening it.
    Params params = stage({{-length / 2, 0}, {length / 2, 0}, {0, 5000}});
    params.railingBack = true;
    params.postSpacing = spacing;
    QTEST(int(buildRailings(params).size() / TubePoints), "tubes");
}

void tst_StageMesh::facade()
{
    Params params = stage(rectangle(10000, 5000));
    QVERIFY(buildFacade(params).empty());
    params.facade = true;
    const std::vector<glm::dvec3> boards = buildFacade(params);
    QCOMPARE(boards.size(), size_t(4 * 36));
    const double volume = 2 * (10000 + 5000) * 180 * 5500.0;
    QVERIFY(std::abs(signedVolume(boards) - volume) < 1e-9 * volume);
    QCOMPARE(buildFacadeEdges(params).size(), size_t(4 * 12 * 2));
    Params mirrored = params;
    mirrored.outline = reversed(params.outline);
    QVERIFY(std::abs(signedVolume(buildFacade(mirrored)) - volume) < 1e-9 * volume);
    double minZ = 1e9;
    double maxZ = -1e9;
    for (const glm::dvec3 &p : boards) {
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    QCOMPARE(minZ, 0.0);
    QCOMPARE(maxZ, 5500.0);
}

QTEST_APPLESS_MAIN(tst_StageMesh)
#include "tst_StageMesh.moc"
