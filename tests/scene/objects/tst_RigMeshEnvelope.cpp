// Protects the sleeves of wrapped truss: the convex section outline around the chord tubes, the
// lengthwise feature lines, and the closed, outward-wound sweeps of straight, arc and junction
// truss (leg sleeves, the block box, the hinge pin; book hinges stay as they are).
#include "scene/objects/other/RigMesh.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;
using namespace Tavrin::RigMesh;
using MeshTestShapes::signedVolume;

namespace {

JunctionLeg leg(const glm::dvec3 &direction, double length)
{
    JunctionLeg l;
    l.direction = direction;
    l.length = length;
    return l;
}

JunctionSpec junction(std::vector<JunctionLeg> legs)
{
    JunctionSpec spec;
    spec.legs = std::move(legs);
    return spec;
}

// The outline vertex indices at which the lengthwise lines of a straight sleeve start.
QList<int> featureIndices(const std::vector<ChordPos> &outline, const Soup &edges)
{
    QList<int> features;
    const size_t n = outline.size();
    for (size_t e = 2 * n; e < edges.size() / 2; ++e) {
        const glm::dvec3 &p = edges[2 * e];
        for (size_t i = 0; i < n; ++i) {
            if (p.y == outline[i].x && p.z == outline[i].y) {
                features.append(int(i));
            }
        }
    }
    return features;
}

} // namespace

class tst_RigMeshEnvelope : public QObject
{
    Q_OBJECT

private slots:
    void sectionOutlines_data();
    void sectionOutlines();
    void straightSleeve();
    void arcSleeve();
    void junctionSleeves();
};

void tst_RigMeshEnvelope::sectionOutlines_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("chordDiameter");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("features");
    QTest::newRow("square") << int(Square) << 500.0
                            << 28 << QList<int>{0, 6, 7, 13, 14, 20, 21, 27};
    QTest::newRow("square, no chord diameter") << int(Square) << 0.0 << 28
                                               << QList<int>{0, 6, 7, 13, 14, 20, 21, 27};
    QTest::newRow("single tube") << int(SingleTube) << 500.0 << 24 << QList<int>{0, 6, 12, 18};
    QTest::newRow("triangular") << int(Triangular) << 500.0 << 27 << QList<int>();
    QTest::newRow("flat") << int(Flat) << 500.0 << 26 << QList<int>();
}

void tst_RigMeshEnvelope::sectionOutlines()
{
    QFETCH(int, shape);
    QFETCH(double, chordDiameter);
    QFETCH(int, points);
    QFETCH(QList<int>, features);
    const std::vector<ChordPos> outline = sectionEnvelope(shape, 3000, 3000, chordDiameter);
    QCOMPARE(int(outline.size()), points);
    const Soup edges = buildTrussEnvelopeEdges(shape, 10000, 3000, 3000, chordDiameter);
    const QList<int> found = featureIndices(outline, edges);
    if (!features.isEmpty()) {
        QCOMPARE(found, features);
    }
    const int expectedFeatures = shape == Triangular ? 6 : shape == Flat ? 4 : int(features.size());
    QCOMPARE(int(edges.size()), 2 * (2 * points + expectedFeatures));
    QVERIFY(sectionEnvelope(shape, 0, 3000, chordDiameter).empty());
}

void tst_RigMeshEnvelope::straightSleeve()
{
    const std::vector<ChordPos> outline = sectionEnvelope(Square, 3000, 3000, 500);
    QCOMPARE(outline.front().x, -1750.0);
    QCOMPARE(outline.front().y, -1500.0);
    const Soup solid = buildTrussEnvelope(Square, 10000, 3000, 3000, 500);
    QCOMPARE(solid.size() / 3, size_t(112));
    QCOMPARE(buildTrussEnvelopeEdges(Square, 10000, 3000, 3000, 500).size() / 2, size_t(64));
    // The rounded square section times the length, wound outwards.
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const ChordPos &p = outline[i];
        const ChordPos &q = outline[(i + 1) % outline.size()];
        area += (p.x * q.y - q.x * p.y) / 2;
    }
    QVERIFY(area > 3500.0 * 3500.0 * 0.9);
    QVERIFY(std::abs(signedVolume(solid) - area * 10000) < 1e-6 * area * 10000);
    QVERIFY(buildTrussEnvelope(Square, 0, 3000, 3000, 500).empty());
    QVERIFY(buildTrussEnvelope(Square, 10000, 3000, 0, 500).empty());
}

void tst_RigMeshEnvelope::arcSleeve()
{
    const Soup solid = buildArcTrussEnvelope(Square, 20000, M_PI / 2, 3000, 3000, 500);
    // 9 segments: 10 rings of 28 points.
    QCOMPARE(solid.size() / 3, size_t(2 * 28 * 9 + 2 * 28));
    QVERIFY(signedVolume(solid) > 0);
    QCOMPARE(buildArcTrussEnvelopeEdges(Square, 20000, M_PI / 2, 3000, 3000, 500).size() / 2,
             size_t(2 * 28 + 8 * 9));
    QVERIFY(buildArcTrussEnvelope(Square, 1000, M_PI / 2, 3000, 3000, 500).empty());
    QVERIFY(buildArcTrussEnvelopeEdges(Square, 1000, M_PI / 2, 3000, 3000, 500).empty());
    QVERIFY(buildArcTrussEnvelope(Square, 20000, M_PI / 2, 0, 3000, 500).empty());
}

void tst_RigMeshEnvelope::junctionSleeves()
{
    const Soup sleeve = buildTrussEnvelope(Square, 10000, 3000, 3000, 500);
    const JunctionSpec welded = junction({leg({1, 0, 0}, 5000), leg({0, 1, 0}, 5000)});
    const Soup corner = buildJunctionEnvelope(welded);
    QCOMPARE(corner.size(), 2 * sleeve.size());
    QVERIFY(signedVolume(corner) > 0);
    QCOMPARE(buildJunctionEnvelopeEdges(welded).size() / 2, size_t(2 * 64));

    // A leg leaving the plan puts a three-leg node on a block: four more sides and two caps.
    const JunctionSpec node =
        junction({leg({1, 0, 0}, 5000), leg({0, 1, 0}, 5000), leg({0, 0, 1}, 5000)});
    QCOMPARE(buildJunctionEnvelope(node).size(), 3 * sleeve.size() + 16 * 3);
    QCOMPARE(buildJunctionEnvelopeEdges(node).size() / 2, size_t(3 * 64 + 4 * 2 + 4));
    JunctionSpec box = junction({leg({1, 0, 0}, 5000)});
    box.nodeStyle = BoxCorner;
    QCOMPARE(buildJunctionEnvelope(box).size(), sleeve.size() + 16 * 3);

    JunctionSpec pivot = junction({leg({-1, 0, 0}, 5000), leg({1, 0, 0}, 5000)});
    pivot.hinge = true;
    QCOMPARE(buildJunctionEnvelope(pivot).size(), 2 * sleeve.size() + 24 * 12);
    QCOMPARE(buildJunctionEnvelopeEdges(pivot).size() / 2, size_t(2 * 64));

    JunctionSpec book = welded;
    poseBookHinge(book, 0.4, true);
    QCOMPARE(buildJunctionEnvelope(book), buildJunctionRails(book));
    QCOMPARE(buildJunctionEnvelopeEdges(book), buildJunctionRailEdges(book));
    QVERIFY(!buildJunctionEnvelope(book).empty());

    JunctionSpec flat = welded;
    flat.width = 0;
    QVERIFY(buildJunctionEnvelope(flat).empty());
    QVERIFY(buildJunctionEnvelopeEdges(flat).empty());
}

QTEST_APPLESS_MAIN(tst_RigMeshEnvelope)
#include "tst_RigMeshEnvelope.moc"
