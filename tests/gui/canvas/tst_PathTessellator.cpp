// Protects the canvas meshes: fan fills, exact solid fills, and zoom-independent stroke quads
// with joins only at real turns, in the 28-byte vertex layout the stroke shader reads.
#include "gui/canvas/PathTessellator.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;

class tst_PathTessellator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strokeCounts_data();
    void strokeCounts();
    void strokeVertexLayout();
    void closedSquareFillFan();
    void solidFillCoversArea_data();
    void solidFillCoversArea();
    void emptyPath();
};

namespace {

QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    return path;
}

QPointF polar(double length, double degrees)
{
    return QPointF(length * std::cos(degrees * M_PI / 180), length * std::sin(degrees * M_PI / 180));
}

} // namespace

void tst_PathTessellator::strokeCounts_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<int>("quads");
    QTest::addColumn<int>("joins");

    QPainterPath square;
    square.addRect(0, 0, 100, 100);
    QTest::newRow("closed square: joins at every corner") << square << 4 << 4;
    QTest::newRow("collinear points collapse") << polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}})
                                               << 1 << 0;
    QTest::newRow("turn of 5 degrees: no join")
        << polyline({{0, 0}, {1000, 0}, QPointF(1000, 0) + polar(1000, 5)}) << 2 << 0;
    QTest::newRow("turn of 10 degrees: one join")
        << polyline({{0, 0}, {1000, 0}, QPointF(1000, 0) + polar(1000, 10)}) << 2 << 1;
    QTest::newRow("two points") << polyline({{0, 0}, {5, 5}}) << 1 << 0;
    QTest::newRow("one point") << polyline({{3, 3}}) << 0 << 0;
    QTest::newRow("coincident points") << polyline({{3, 3}, {3, 3}, {3, 3}}) << 0 << 0;
    // Deviations of 1 unit over a 1000-unit run stay below min(0.003 * diagonal, 2).
    QTest::newRow("noise below tolerance")
        << polyline({{0, 0}, {250, 1}, {500, -1}, {750, 1}, {1000, 0}}) << 1 << 0;
    QTest::newRow("noise above tolerance")
        << polyline({{0, 0}, {250, 40}, {500, 0}}) << 2 << 1;
}

void tst_PathTessellator::strokeCounts()
{
    QFETCH(QPainterPath, path);
    QFETCH(int, quads);
    QFETCH(int, joins);
    const StrokeMesh mesh = PathTessellator::tessellateStroke(path);
    QCOMPARE(mesh.vertices.size(), quads * 4 + joins * 8);
    QCOMPARE(mesh.indices.size(), quads * 6 + joins * 18);
    for (quint32 index : mesh.indices) {
        QVERIFY(index < quint32(mesh.vertices.size()));
    }
}

void tst_PathTessellator::strokeVertexLayout()
{
    QCOMPARE(sizeof(StrokeVertex), size_t(28));
    QCOMPARE(offsetof(StrokeVertex, segB), size_t(8));
    QCOMPARE(offsetof(StrokeVertex, endSel), size_t(16));
    QCOMPARE(offsetof(StrokeVertex, side), size_t(20));
    QCOMPARE(offsetof(StrokeVertex, arc), size_t(24));

    // An L: quad, join, quad. Arc lengths run along the subpath; joins sit at the corner.
    const StrokeMesh mesh = PathTessellator::tessellateStroke(polyline({{0, 0}, {30, 0}, {30, 40}}));
    QCOMPARE(mesh.vertices.size(), 16);
    const StrokeVertex &endOfFirst = mesh.vertices[3];
    QCOMPARE(endOfFirst.endSel, 1.0f);
    QCOMPARE(endOfFirst.side, 1.0f);
    QCOMPARE(endOfFirst.arc, 30.0f);
    const StrokeVertex &centre = mesh.vertices[4];
    QCOMPARE(centre.side, 0.0f);
    QCOMPARE(centre.segA[0], 30.0f);
    QCOMPARE(centre.segB[0], 30.0f);
    const StrokeVertex &firstRim = mesh.vertices[5];
    QCOMPARE(firstRim.segB[1], -1.0f); // -90 degrees: one unit along -y
    QCOMPARE(mesh.vertices[11].segB[1], -1.0f); // the seventh rim vertex closes the fan
    QCOMPARE(mesh.vertices[15].arc, 70.0f);
}

void tst_PathTessellator::closedSquareFillFan()
{
    QPainterPath square;
    square.addRect(0, 0, 100, 50);
    const FillMesh mesh = PathTessellator::tessellateFill(square);
    QCOMPARE(mesh.vertices.size(), 8);
    QCOMPARE(mesh.indices, (QList<quint32>{0, 1, 2, 0, 2, 3}));
    QCOMPARE(mesh.bounds, QRectF(0, 0, 100, 50));
}

void tst_PathTessellator::solidFillCoversArea_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<double>("area");

    QPainterPath square;
    square.addRect(10, 10, 100, 100);
    QTest::newRow("square") << square << 10000.0;
    // Wider than 8192: triangulated in a normalised frame and mapped back.
    QPainterPath wide;
    wide.addRect(-5000, 0, 20000, 100);
    QTest::newRow("20000 wide") << wide << 2000000.0;
    QPainterPath holed; // odd-even: the inner square is a hole
    holed.addRect(0, 0, 100, 100);
    holed.addRect(25, 25, 50, 50);
    QTest::newRow("hole") << holed << 7500.0;
}

void tst_PathTessellator::solidFillCoversArea()
{
    QFETCH(QPainterPath, path);
    QFETCH(double, area);
    const SolidFillMesh mesh = PathTessellator::tessellateFillSolid(path);
    double sum = 0;
    QRectF covered;
    for (qsizetype i = 0; i + 2 < mesh.indices.size(); i += 3) {
        auto p = [&](int k) {
            const quint32 v = mesh.indices[i + k];
            return QPointF(mesh.vertices[2 * v], mesh.vertices[2 * v + 1]);
        };
        const QPointF a = p(0), b = p(1), c = p(2);
        sum += std::abs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
        covered |= QRectF(a, b).normalized() | QRectF(b, c).normalized();
    }
    QVERIFY2(std::abs(sum - area) <= area * 1e-3, qPrintable(QString::number(sum)));
    const QRectF expected = path.boundingRect();
    QVERIFY(std::abs(covered.left() - expected.left()) < 1);
    QVERIFY(std::abs(covered.right() - expected.right()) < 1);
}

void tst_PathTessellator::emptyPath()
{
    const QPainterPath empty;
    QVERIFY(PathTessellator::tessellateFill(empty).vertices.isEmpty());
    QVERIFY(PathTessellator::tessellateFill(empty).bounds.isNull());
    QVERIFY(PathTessellator::tessellateFillSolid(empty).indices.isEmpty());
    QVERIFY(PathTessellator::tessellateStroke(empty).indices.isEmpty());
}

QTEST_GUILESS_MAIN(tst_PathTessellator)
#include "tst_PathTessellator.moc"
