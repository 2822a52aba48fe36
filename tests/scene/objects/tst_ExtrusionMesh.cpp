// Extrusions are closed outward solids with caps inside the outline and edges only at corners.
#include "scene/objects/other/ExtrusionMesh.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <algorithm>

using namespace Tavrin;
using MeshTestShapes::signedVolume;

namespace {

QList<QPointF> square()
{
    return {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
}

QList<QPointF> lShape()
{
    return {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
}

QList<QPointF> reversed(QList<QPointF> pts)
{
    std::reverse(pts.begin(), pts.end());
    return pts;
}

double polygonArea(const QList<QPointF> &pts)
{
    double a = 0.0;
    for (int i = 0; i < pts.size(); ++i) {
        const QPointF &p = pts[i];
        const QPointF &q = pts[(i + 1) % pts.size()];
        a += p.x() * q.y() - q.x() * p.y();
    }
    return std::abs(a) / 2.0;
}

} // namespace

class tst_ExtrusionMesh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counts_data();
    void counts();
    void closedSolidFacesOutward_data();
    void closedSolidFacesOutward();
    void clockwiseRingMatchesReversedRing();
    void concaveCapStaysInsideOutline();
    void collinearRingFallsBackToFan();
    void verticalEdgesOnlyAtCorners_data();
    void verticalEdgesOnlyAtCorners();
};

void tst_ExtrusionMesh::counts_data()
{
    QTest::addColumn<QList<QPointF>>("outline");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("segments");

    QTest::newRow("zero height") << square() << 0.0 << true << 0 << 0;
    QTest::newRow("single point") << QList<QPointF>{{1, 1}} << 5.0 << true << 0 << 0;
    // Walls only; top + bottom segment and a vertical at each end.
    QTest::newRow("two points open") << QList<QPointF>{{0, 0}, {3, 0}} << 2.0 << false << 2 << 4;
    QTest::newRow("two points closed") << QList<QPointF>{{0, 0}, {3, 0}} << 2.0 << true << 2 << 4;
    // 8 wall + 2 top + 2 bottom; 4 top + 4 bottom + 4 vertical segments.
    QTest::newRow("square") << square() << 3.0 << true << 12 << 12;
    QTest::newRow("open three points")
        << QList<QPointF>{{0, 0}, {2, 0}, {2, 2}} << 1.0 << false << 4 << 4 + 3;
}

void tst_ExtrusionMesh::counts()
{
    QFETCH(QList<QPointF>, outline);
    QFETCH(double, height);
    QFETCH(bool, closed);
    QFETCH(int, triangles);
    QFETCH(int, segments);

    QCOMPARE(int(ExtrusionMesh::build(outline, 1.0, height, closed).size()), triangles * 3);
    QCOMPARE(int(ExtrusionMesh::buildEdges(outline, 1.0, height, closed).size()), segments * 2);
}

void tst_ExtrusionMesh::closedSolidFacesOutward_data()
{
    QTest::addColumn<QList<QPointF>>("outline");
    QTest::addColumn<double>("height");

    QTest::newRow("ccw square up") << square() << 3.0;
    QTest::newRow("cw square up") << reversed(square()) << 3.0;
    QTest::newRow("L up") << lShape() << 2.0;
    QTest::newRow("ccw square down") << square() << -3.0;
    QTest::newRow("cw L down") << reversed(lShape()) << -2.0;
}

void tst_ExtrusionMesh::closedSolidFacesOutward()
{
    QFETCH(QList<QPointF>, outline);
    QFETCH(double, height);

    const double baseZ = 10.0;
    const auto soup = ExtrusionMesh::build(outline, baseZ, height, true);
    // A positive signed volume equal to area x |height| means a closed, outward solid.
    QVERIFY(qFuzzyCompare(signedVolume(soup), polygonArea(outline) * std::abs(height)));
    // Every cap faces away from the solid: up at the higher cap, down at the lower one.
    const double topZ = std::max(baseZ, baseZ + height);
    for (std::size_t i = 0; i < soup.size(); i += 3) {
        const glm::dvec3 n = glm::cross(soup[i + 1] - soup[i], soup[i + 2] - soup[i]);
        const bool cap = soup[i].z == soup[i + 1].z && soup[i].z == soup[i + 2].z;
        if (cap) {
            QVERIFY((n.z > 0.0) == (soup[i].z == topZ));
        }
    }
}

void tst_ExtrusionMesh::clockwiseRingMatchesReversedRing()
{
    // The clockwise ring is turned round, so it yields exactly the counter-clockwise soup.
    QCOMPARE(ExtrusionMesh::build(reversed(square()), 0.0, 1.0, true),
             ExtrusionMesh::build(square(), 0.0, 1.0, true));
}

void tst_ExtrusionMesh::concaveCapStaysInsideOutline()
{
    const QList<QPointF> outline = lShape();
    const auto soup = ExtrusionMesh::build(outline, 0.0, 1.0, true);
    const std::size_t wallVertices = std::size_t(outline.size()) * 6;
    const std::size_t capVertices = (soup.size() - wallVertices) / 2;
    QPolygonF polygon(outline);
    double area = 0.0;
    for (std::size_t i = wallVertices; i < wallVertices + capVertices; i += 3) {
        const glm::dvec3 c = (soup[i] + soup[i + 1] + soup[i + 2]) / 3.0;
        QVERIFY2(polygon.containsPoint(QPointF(c.x, c.y), Qt::OddEvenFill), "cap outside outline");
        area += glm::cross(soup[i + 1] - soup[i], soup[i + 2] - soup[i]).z / 2.0;
    }
    QVERIFY(qFuzzyCompare(area, polygonArea(outline)));
}

void tst_ExtrusionMesh::collinearRingFallsBackToFan()
{
    const QList<QPointF> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const auto soup = ExtrusionMesh::build(line, 0.0, 1.0, true);
    const std::size_t caps = soup.size() - 4 * 6;
    QCOMPARE(caps, std::size_t(2 * 2 * 3)); // (0,1,2) and (0,2,3), top and bottom
    const std::size_t top = 4 * 6;
    QCOMPARE(soup[top], glm::dvec3(0, 0, 1));
    QCOMPARE(soup[top + 3], glm::dvec3(0, 0, 1));
    QCOMPARE(soup[top + 5], glm::dvec3(3, 0, 1));
}

void tst_ExtrusionMesh::verticalEdgesOnlyAtCorners_data()
{
    QTest::addColumn<QList<QPointF>>("outline");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("outlineSegments");
    QTest::addColumn<int>("verticals");

    QList<QPointF> circle;
    for (int i = 0; i < 64; ++i) {
        circle << QPointF(100 * std::cos(2 * M_PI * i / 64), 100 * std::sin(2 * M_PI * i / 64));
    }
    QTest::newRow("circle") << circle << true << 128 << 0;
    QTest::newRow("square") << square() << true << 8 << 4;
    QTest::newRow("closed two points") << QList<QPointF>{{0, 0}, {5, 0}} << true << 2 << 2;
    QTest::newRow("open with straight joint")
        << QList<QPointF>{{0, 0}, {1, 0}, {2, 0}, {2, 1}} << false << 6 << 3;
    QTest::newRow("zero-length edge")
        << QList<QPointF>{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}} << true << 10 << 3;
}

void tst_ExtrusionMesh::verticalEdgesOnlyAtCorners()
{
    QFETCH(QList<QPointF>, outline);
    QFETCH(bool, closed);
    QFETCH(int, outlineSegments);
    QFETCH(int, verticals);

    const auto lines = ExtrusionMesh::buildEdges(outline, 0.0, 7.0, closed);
    int vertical = 0;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        if (lines[i].z != lines[i + 1].z) {
            QCOMPARE(lines[i].z, 0.0);
            QCOMPARE(lines[i + 1].z, 7.0);
            ++vertical;
        }
    }
    QCOMPARE(vertical, verticals);
    QCOMPARE(int(lines.size() / 2) - vertical, outlineSegments);
}

QTEST_GUILESS_MAIN(tst_ExtrusionMesh)
#include "tst_ExtrusionMesh.moc"
