// Protects the LED wall layout rules (counts, rounding, caps, thresholds) and the wall geometry
// (flat/curved arc, panel grid limits, closed outward panel boxes, seams).
#include "scene/data/LedWallMesh.h"

#include <QtTest>

#include <glm/geometric.hpp>

#include <cmath>

using namespace Tavrin;
using Layout = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(LedWallMesh::Params)

namespace {

LedWallMesh::Params flatWall(double width, double height, int cols = 0, int rows = 0)
{
    LedWallMesh::Params p;
    p.width = width;
    p.height = height;
    p.panelCountH = cols;
    p.panelCountV = rows;
    return p;
}

LedWallMesh::Params curvedWall(double width, int cols, double radius, double depth = 800.0)
{
    LedWallMesh::Params p;
    p.shape = LedWallMesh::Shape::Curved;
    p.width = width;
    p.panelCountH = cols;
    p.radius = radius;
    p.depth = depth;
    return p;
}

double signedVolume(const QList<glm::dvec3> &tris)
{
    double v = 0.0;
    for (qsizetype i = 0; i + 2 < tris.size(); i += 3) {
        v += glm::dot(tris[i], glm::cross(tris[i + 1], tris[i + 2])) / 6.0;
    }
    return v;
}

} // namespace

class tst_LedWallMesh : public QObject
{
    Q_OBJECT

private slots:
    void layoutKeysInOrder();
    void normalizeLayout_data();
    void normalizeLayout();
    void reconcileLayoutEdit_data();
    void reconcileLayoutEdit();
    void flatCases_data();
    void flatCases();
    void curvedArc_data();
    void curvedArc();
    void gridCounts_data();
    void gridCounts();
    void panelsAreClosedOutwardBoxes_data();
    void panelsAreClosedOutwardBoxes();
    void seamsAndGaps();
    void noGridWithoutHeight();
    void bandAndOutline();
};

void tst_LedWallMesh::layoutKeysInOrder()
{
    QCOMPARE(
        LedWallMesh::layoutKeys(),
        QStringList({"panelCountH", "panelCountV", "panelWidth", "panelHeight", "physicalWidth",
                     "physicalHeight", "pixelPitch", "resolutionW", "resolutionH"}));
}

void tst_LedWallMesh::normalizeLayout_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<Layout>("expected");
    QTest::newRow("within tolerance") << Layout{{"panelWidth", 5000.0},
                                                {"panelCountH", 8},
                                                {"physicalWidth", 40000.0005},
                                                {"panelHeight", 0.0}}
                                      << Layout{};
    QTest::newRow("physical snaps, resolution replaced")
        << Layout{{"panelWidth", 5000.0},
                  {"panelCountH", 8},
                  {"physicalWidth", 39000.0},
                  {"pixelPitch", 26.0},
                  {"resolutionW", 77}}
        << Layout{{"physicalWidth", 40000.0}, {"resolutionW", 1538}};
    QTest::newRow("consistent keeps stored resolution") << Layout{{"panelWidth", 5000.0},
                                                                  {"panelCountH", 8},
                                                                  {"physicalWidth", 40000.0},
                                                                  {"pixelPitch", 26.0},
                                                                  {"resolutionW", 1000}}
                                                        << Layout{};
    QTest::newRow("missing resolution filled") << Layout{{"panelWidth", 5000.0},
                                                         {"panelCountH", 8},
                                                         {"physicalWidth", 40000.0},
                                                         {"pixelPitch", 26.0}}
                                               << Layout{{"resolutionW", 1538}};
    QTest::newRow("no count: physical rounds to whole panels")
        << Layout{{"panelHeight", 5000.0}, {"physicalHeight", 32600.0}}
        << Layout{{"physicalHeight", 35000.0}};
    QTest::newRow("count capped at 1000")
        << Layout{{"panelWidth", 10.0}, {"panelCountH", 5000}, {"physicalWidth", 50000.0}}
        << Layout{{"physicalWidth", 10000.0}};
}

void tst_LedWallMesh::normalizeLayout()
{
    QFETCH(Layout, layout);
    QFETCH(Layout, expected);
    QCOMPARE(LedWallMesh::normalizeLayout(layout), expected);
}

void tst_LedWallMesh::reconcileLayoutEdit_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<Layout>("expected");
    const Layout wall{{"panelWidth", 5000.0},
                      {"panelCountH", 8},
                      {"physicalWidth", 40000.0},
                      {"pixelPitch", 26.0},
                      {"resolutionW", 1538}};
    Layout countTen = wall;
    countTen["panelCountH"] = 10;
    QTest::newRow("count 8 to 10") << countTen << "panelCountH" << QVariant(8)
                                   << Layout{{"physicalWidth", 50000.0}, {"resolutionW", 1923}};
    Layout typed = wall;
    typed["physicalWidth"] = 43000.0;
    QTest::newRow("physical snaps")
        << typed << "physicalWidth" << QVariant(40000.0)
        << Layout{{"panelCountH", 9}, {"physicalWidth", 45000.0}, {"resolutionW", 1731}};
    QTest::newRow("resolution edit touches nothing")
        << wall << "resolutionW" << QVariant(1) << Layout{};
    Layout pitch = wall;
    pitch["pixelPitch"] = 39.0;
    pitch["panelHeight"] = 5000.0;
    pitch["panelCountV"] = 6;
    pitch["physicalHeight"] = 30000.0;
    QTest::newRow("pitch recomputes both resolutions")
        << pitch << "pixelPitch" << QVariant(26.0)
        << Layout{{"resolutionW", 1026}, {"resolutionH", 769}};
    Layout huge = wall;
    huge["panelCountH"] = 2000;
    QTest::newRow("count capped") << huge << "panelCountH" << QVariant(8)
                                  << Layout{{"panelCountH", 1000},
                                            {"physicalWidth", 5000000.0},
                                            {"resolutionW", 192308}};
    const Layout noSize{{"panelCountH", 8}, {"physicalWidth", 36000.0}};
    QTest::newRow("size from previous count")
        << noSize << "panelCountH" << QVariant(6)
        << Layout{{"panelWidth", 6000.0}, {"physicalWidth", 48000.0}};
    QTest::newRow("size from default panels")
        << noSize << "panelCountH" << QVariant()
        << Layout{{"panelWidth", 36000.0 / 7}, {"physicalWidth", 36000.0 / 7 * 8}};
    Layout zero = wall;
    zero["panelCountH"] = 0;
    QTest::newRow("count zero keeps values") << zero << "panelCountH" << QVariant(8) << Layout{};
}

void tst_LedWallMesh::reconcileLayoutEdit()
{
    QFETCH(Layout, layout);
    QFETCH(QString, key);
    QFETCH(QVariant, previous);
    QFETCH(Layout, expected);
    const Layout result = LedWallMesh::reconcileLayoutEdit(layout, key, previous);
    QCOMPARE(result.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(result.value(it.key()).typeId(), it.value().typeId());
        if (it.value().typeId() == QMetaType::Double) {
            QVERIFY2(std::abs(result.value(it.key()).toDouble() - it.value().toDouble()) < 1e-6,
                     qPrintable(it.key()));
        } else {
            QCOMPARE(result.value(it.key()), it.value());
        }
    }
}

void tst_LedWallMesh::flatCases_data()
{
    QTest::addColumn<LedWallMesh::Params>("params");
    QTest::newRow("flat shape") << flatWall(20000, 3000, 4);
    QTest::newRow("curved radius 0") << curvedWall(20000, 4, 0.0);
    QTest::newRow("curved radius 1e-6") << curvedWall(20000, 4, 1e-6);
    QTest::newRow("curved one panel") << curvedWall(20000, 1, 5000.0);
    QTest::newRow("curved derived one panel") << curvedWall(7000, 0, 5000.0);
}

void tst_LedWallMesh::flatCases()
{
    QFETCH(LedWallMesh::Params, params);
    const QList<QPointF> arc = LedWallMesh::centreArcXY(params);
    QCOMPARE(arc.size(), 2);
    QCOMPARE(arc[0], QPointF(-params.width / 2, 0));
    QCOMPARE(arc[1], QPointF(params.width / 2, 0));
    // A single panel is never bent, so the half-angle and depth limits do not hold for it: a
    // radius request is raised only to the panel's own width.
    if (params.panelCountH == 1) {
        QCOMPARE(LedWallMesh::minimumCurveRadius(params.width, params.depth, 1), params.width);
    }
}

void tst_LedWallMesh::curvedArc_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("expectedRadius");
    // 4 x 5000 panels asking for 1000: raised to the 37.5 degree per-panel minimum.
    QTest::newRow("raised radius") << 4 << 1000.0 << 5000.0 / (2 * std::sin(37.5 * M_PI / 180));
    QTest::newRow("requested radius") << 4 << 20000.0 << 20000.0;
    QTest::newRow("odd count") << 5 << 30000.0 << 30000.0;
    QTest::newRow("derived count") << 0 << 30000.0 << 30000.0;
}

void tst_LedWallMesh::curvedArc()
{
    QFETCH(int, count);
    QFETCH(double, radius);
    QFETCH(double, expectedRadius);
    const int n = count > 0 ? count : 4;
    const LedWallMesh::Params p = curvedWall(5000.0 * n, count, radius);
    const QList<QPointF> arc = LedWallMesh::centreArcXY(p);
    QCOMPARE(arc.size(), n + 1);
    for (int i = 0; i + 1 < arc.size(); ++i) {
        const QPointF d = arc[i + 1] - arc[i];
        QVERIFY(std::abs(std::hypot(d.x(), d.y()) - 5000.0) < 1e-6);
        QVERIFY(std::abs(arc[i].x() + arc[n - i].x()) < 1e-6);
        QVERIFY(std::abs(arc[i].y() - arc[n - i].y()) < 1e-6);
    }
    if (n % 2 == 0) {
        QVERIFY(std::abs(arc[n / 2].x()) < 1e-9 && std::abs(arc[n / 2].y()) < 1e-9);
    } else {
        QVERIFY(std::abs(arc[n / 2].y()) < 1e-6 && std::abs(arc[n / 2 + 1].y()) < 1e-6);
    }
    QVERIFY(arc.front().y() > 0.0); // ends bend towards +y
    if (radius < expectedRadius) {
        QVERIFY(std::abs(LedWallMesh::minimumCurveRadius(p.width, p.depth, n) - expectedRadius) <
                1e-6);
    }
    // Every edge point lies on the circle whose centre the arc implies.
    const QPointF a = arc.front();
    const QPointF m = arc[n / 2];
    const double offset =
        (n % 2) ? expectedRadius * (1 - std::cos(std::asin(2500.0 / expectedRadius))) : 0.0;
    const QPointF centre(0.0, expectedRadius - offset);
    QVERIFY(std::abs(std::hypot(a.x() - centre.x(), a.y() - centre.y()) - expectedRadius) < 1e-6);
    QVERIFY(std::abs(std::hypot(m.x() - centre.x(), m.y() - centre.y()) - expectedRadius) < 1e-6);
}

void tst_LedWallMesh::gridCounts_data()
{
    QTest::addColumn<LedWallMesh::Params>("params");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("derived 8 x 6") << flatWall(40000, 30000) << 8 << 6;
    QTest::newRow("explicit") << flatWall(40000, 30000, 3, 2) << 3 << 2;
    QTest::newRow("100 x 100 collapses rows") << flatWall(40000, 30000, 100, 100) << 100 << 1;
    QTest::newRow("64 x 64 keeps rows") << flatWall(40000, 30000, 64, 64) << 64 << 64;
    QTest::newRow("count capped") << flatWall(40000, 30000, 5000, 1) << 1000 << 1;
    QTest::newRow("tiny width one column") << flatWall(100, 30000) << 1 << 6;
    QTest::newRow("curved uses arc points") << [] {
        auto p = curvedWall(30000, 6, 20000.0);
        p.height = 10000;
        return p;
    }() << 6 << 2;
}

void tst_LedWallMesh::gridCounts()
{
    QFETCH(LedWallMesh::Params, params);
    QFETCH(int, columns);
    QFETCH(int, rows);
    LedWallMesh::PanelGrid grid;
    QVERIFY(LedWallMesh::panelGrid(params, grid));
    QCOMPARE(grid.columns, columns);
    QCOMPARE(grid.rows, rows);
    QCOMPARE(grid.front.size(), columns + 1);
    QCOMPARE(grid.back.size(), columns + 1);
    QCOMPARE(grid.rowHeight, params.height / rows);
    QCOMPARE(LedWallMesh::panelSolids(params).size(), qsizetype(36) * columns * rows);
}

void tst_LedWallMesh::panelsAreClosedOutwardBoxes_data()
{
    QTest::addColumn<LedWallMesh::Params>("params");
    QTest::addColumn<double>("volume");
    // Two columns: each inner edge gives up 5 units; two rows of 2500: each inner edge 5.
    QTest::newRow("2 x 2 flat") << flatWall(10000, 5000, 2, 2) << 2 * 4995.0 * 800 * 4990.0;
    QTest::newRow("single panel") << flatWall(5000, 5000, 1, 1) << 5000.0 * 800 * 5000;
    QTest::newRow("thin rows get no vertical gap") << flatWall(5000, 40, 1, 2) << 5000.0 * 800 * 40;
}

void tst_LedWallMesh::panelsAreClosedOutwardBoxes()
{
    QFETCH(LedWallMesh::Params, params);
    QFETCH(double, volume);
    const QList<glm::dvec3> tris = LedWallMesh::panelSolids(params);
    QVERIFY(std::abs(signedVolume(tris) - volume) < 1e-3 * volume);

    // A curved wall's boxes are outward too: positive volume of each box.
    const LedWallMesh::Params curved = curvedWall(20000, 4, 1000.0);
    const QList<glm::dvec3> ctris = LedWallMesh::panelSolids(curved);
    QCOMPARE(ctris.size(), qsizetype(4 * 6 * 36));
    for (qsizetype box = 0; box < ctris.size(); box += 36) {
        QVERIFY(signedVolume(ctris.mid(box, 36)) > 0.0);
    }
}

void tst_LedWallMesh::seamsAndGaps()
{
    QVERIFY(LedWallMesh::panelSeamLines(flatWall(5000, 5000, 1, 1)).isEmpty());

    const QList<glm::dvec3> two = LedWallMesh::panelSeamLines(flatWall(10000, 5000, 2, 1));
    QCOMPARE(two.size(), 4); // one vertical seam on the front and one on the back
    QCOMPARE(two[0], glm::dvec3(0, 400, 0));
    QCOMPARE(two[1], glm::dvec3(0, 400, 5000));
    QCOMPARE(two[2], glm::dvec3(0, -400, 0));

    const QList<glm::dvec3> grid = LedWallMesh::panelSeamLines(flatWall(15000, 10000, 3, 2));
    // Per face: 2 vertical + 3 horizontal pieces, two points each, front and back.
    QCOMPARE(grid.size(), 2 * 2 * (2 + 3));

    const QList<glm::dvec3> solids = LedWallMesh::panelSolids(flatWall(10000, 5000, 2, 1));
    double leftMaxX = -1e9;
    double rightMinX = 1e9;
    for (qsizetype i = 0; i < 36; ++i) {
        leftMaxX = std::max(leftMaxX, solids[i].x);
    }
    for (qsizetype i = 36; i < 72; ++i) {
        rightMinX = std::min(rightMinX, solids[i].x);
    }
    QCOMPARE(rightMinX - leftMaxX, 10.0);
}

void tst_LedWallMesh::noGridWithoutHeight()
{
    LedWallMesh::PanelGrid grid;
    QVERIFY(!LedWallMesh::panelGrid(flatWall(10000, 1e-6), grid));
    QVERIFY(LedWallMesh::panelSolids(flatWall(10000, 0)).isEmpty());
    QVERIFY(LedWallMesh::panelSeamLines(flatWall(10000, -5)).isEmpty());
    QCOMPARE(LedWallMesh::centreArcXY(flatWall(0, 0)).size(), 2);
}

void tst_LedWallMesh::bandAndOutline()
{
    const LedWallMesh::PlanBand flat = LedWallMesh::planBandLocal(flatWall(10000, 3000));
    QCOMPARE(flat.front, QList<QPointF>({QPointF(-5000, 400), QPointF(5000, 400)}));
    QCOMPARE(flat.back, QList<QPointF>({QPointF(-5000, -400), QPointF(5000, -400)}));
    QCOMPARE(LedWallMesh::planOutlineLocal(flatWall(10000, 3000)),
             QList<QPointF>({QPointF(-5000, 400), QPointF(5000, 400), QPointF(5000, -400),
                             QPointF(-5000, -400)}));

    // Curved: the front lies on the concave side, the mitred offset keeps the depth.
    const LedWallMesh::Params p = curvedWall(20000, 4, 20000.0);
    const LedWallMesh::PlanBand band = LedWallMesh::planBandLocal(p);
    const QList<QPointF> centre = LedWallMesh::centreArcXY(p);
    QCOMPARE(band.front.size(), 5);
    QVERIFY(band.front[2].y() > centre[2].y());
    const QPointF d = band.front[1] - band.back[1];
    const QPointF seg = centre[2] - centre[1];
    const double across =
        std::abs(d.x() * seg.y() - d.y() * seg.x()) / std::hypot(seg.x(), seg.y());
    QVERIFY(std::abs(across - 800.0) < 1e-6);
}

QTEST_GUILESS_MAIN(tst_LedWallMesh)
#include "tst_LedWallMesh.moc"
