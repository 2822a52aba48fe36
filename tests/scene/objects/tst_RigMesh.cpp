// Protects the truss section and lacing rules and the straight and arc truss builders: names,
// chord layouts, bay counts (rounded, capped, never below one), brace members per pattern, the
// tube primitive's counts and outward winding, and the arc segment, clearance and plan band rules.
#include "scene/objects/other/RigMesh.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;
using namespace Tavrin::RigMesh;
using MeshTestShapes::signedVolume;

class tst_RigMesh : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void chordLayouts();
    void bays_data();
    void bays();
    void braceMembers_data();
    void braceMembers();
    void zigzagAlternates();
    void tubes();
    void straightTruss();
    void arcSegments_data();
    void arcSegments();
    void arcTruss();
    void arcClearanceAndPlanBand();
};

void tst_RigMesh::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("pattern");
    QTest::newRow("circular, lower case") << "circular" << 3 << 0;
    QTest::newRow("leading blank is not trimmed") << " Circular" << 0 << 0;
    QTest::newRow("SingleTube") << "SingleTube" << 5 << 0;
    QTest::newRow("single tube, lower case") << "single tube" << 5 << 0;
    QTest::newRow("diagonal") << "diagonal" << 0 << 2;
    QTest::newRow("single diagonal") << "SINGLE DIAGONAL" << 0 << 2;
    QTest::newRow("none") << "none" << 0 << 5;
    QTest::newRow("rungs") << "Rungs" << 0 << 4;
    QTest::newRow("empty") << "" << 0 << 0;
}

void tst_RigMesh::names()
{
    QFETCH(QString, name);
    QTEST(int(shapeFromName(name)), "shape");
    QTEST(bracePatternFromName(name), "pattern");
}

void tst_RigMesh::chordLayouts()
{
    const std::vector<ChordPos> circular = chordLayout(Circular, 3000, 2000);
    QCOMPARE(circular.size(), size_t(4));
    QVERIFY(std::abs(circular[0].x - 1060.6601717798212) < 1e-9);
    QVERIFY(std::abs(circular[0].y - 1060.6601717798212) < 1e-9);
    QVERIFY(std::abs(std::hypot(circular[2].x, circular[2].y) - 1500.0) < 1e-9);

    const std::vector<ChordPos> triangular = chordLayout(Triangular, 3000, 2000);
    QCOMPARE(triangular.size(), size_t(3));
    QCOMPARE(triangular[2].x, 0.0);
    QCOMPARE(triangular[2].y, 1000.0);
    QCOMPARE(chordLayout(Square, 3000, 2000)[2].x, 1500.0);
    QCOMPARE(chordLayout(42, 3000, 2000).size(), size_t(4));
    QCOMPARE(chordLayout(Ladder, 3000, 2000).size(), size_t(2));
    QCOMPARE(chordLayout(SingleTube, 3000, 2000).size(), size_t(1));
}

void tst_RigMesh::bays_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("bay");
    QTest::addColumn<double>("start");
    QTest::newRow("2 per metre") << 30000.0 << 0.0 << 2.0 << 0.0 << 6 << 5000.0 << -15000.0;
    QTest::newRow("rate 0 means 2") << 30000.0 << 0.0 << 0.0 << 0.0 << 6 << 5000.0 << -15000.0;
    QTest::newRow("negative inset is none") << 30000.0 << -50.0 << 2.0 << 0.0 << 6 << 5000.0
                                            << -15000.0;
    QTest::newRow("inset") << 30000.0 << 5000.0 << 2.0 << 0.0 << 4 << 5000.0 << -10000.0;
    QTest::newRow("inset of half the length") << 30000.0 << 15000.0 << 2.0 << 0.0 << 0 << 0.0
                                              << 0.0;
    QTest::newRow("45 degrees on 3000") << 10000.0 << 0.0 << 2.0 << M_PI / 4 << 3
                                        << 10000.0 / 3 << -5000.0;
    QTest::newRow("angle at the limit uses the rate") << 30000.0 << 0.0 << 2.0 << M_PI / 2 << 6
                                                      << 5000.0 << -15000.0;
    QTest::newRow("tiny run gets one bay") << 50.0 << 0.0 << 2.0 << 0.0 << 1 << 50.0 << -25.0;
    QTest::newRow("zero length") << 0.0 << 0.0 << 2.0 << 0.0 << 0 << 0.0 << 0.0;
    QTest::newRow("capped") << 1e12 << 0.0 << 2.0 << 0.0 << 20000 << 5e7 << -5e11;
    QTest::newRow("huge rate clamps before the conversion")
        << 1e300 << 0.0 << 1e300 << 0.0 << 20000 << 5e295 << -5e299;
}

void tst_RigMesh::bays()
{
    QFETCH(double, length);
    QFETCH(double, bay);
    QFETCH(double, start);
    Bracing bracing;
    QFETCH(double, inset);
    QFETCH(double, rate);
    QFETCH(double, angle);
    bracing.chordInset = inset;
    bracing.bracesPerMetre = rate;
    bracing.angle = angle;
    const BraceSpan span = braceSpan(Square, length, 3000, 3000, bracing);
    QTEST(span.count, "count");
    QVERIFY(std::abs(span.bay - bay) <= 1e-9 * std::max(1.0, std::abs(bay)));
    QVERIFY(std::abs(span.start - start) <= 1e-9 * std::max(1.0, std::abs(start)));
}

void tst_RigMesh::braceMembers_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("members");
    // 20000 long at 2 bays per metre: 4 bays.
    QTest::newRow("ladder, auto: rungs") << int(Ladder) << int(Auto) << 5;
    QTest::newRow("square, zigzag") << int(Square) << int(Zigzag) << 16;
    QTest::newRow("square, auto") << int(Square) << int(Auto) << 16;
    QTest::newRow("square, cross") << int(Square) << int(Cross) << 32;
    QTest::newRow("triangular, diagonal") << int(Triangular) << int(SingleDiagonal) << 12;
    QTest::newRow("flat, zigzag: one face") << int(Flat) << int(Zigzag) << 4;
    QTest::newRow("square, rungs") << int(Square) << int(Rungs) << 20;
    QTest::newRow("square, none") << int(Square) << int(None) << 0;
    QTest::newRow("single tube") << int(SingleTube) << int(Zigzag) << 0;
}

void tst_RigMesh::braceMembers()
{
    QFETCH(int, shape);
    QFETCH(int, pattern);
    Bracing bracing;
    bracing.pattern = pattern;
    const std::vector<BraceInstance> members =
        trussBraceInstances(shape, 20000, 3000, 3000, 500, bracing);
    QTEST(int(members.size()), "members");
    for (const BraceInstance &m : members) {
        QCOMPARE(m.radius, 0.55 * 500 / 2);
    }
    QCOMPARE(buildTrussBraces(shape, 20000, 3000, 3000, 500, bracing).size(),
             members.size() * 48);
}

void tst_RigMesh::zigzagAlternates()
{
    Bracing bracing;
    bracing.braceDiameter = 100;
    const std::vector<BraceInstance> m = trussBraceInstances(Square, 20000, 3000, 3000, 0, bracing);
    QCOMPARE(m.size(), size_t(16));
    QCOMPARE(m[0].radius, 50.0);
    QCOMPARE(m[0].start, glm::dvec3(-10000, -1500, -1500));
    QCOMPARE(m[0].end, glm::dvec3(-5000, 1500, -1500));
    QCOMPARE(m[1].start, glm::dvec3(-5000, 1500, -1500));
    QCOMPARE(m[1].end, glm::dvec3(0, -1500, -1500));
    // The last face closes the ring: chord 3 back to chord 0.
    QCOMPARE(m[12].start, glm::dvec3(-10000, -1500, 1500));
    QCOMPARE(m[12].end, glm::dvec3(-5000, -1500, -1500));
    QVERIFY(trussBraceInstances(Square, 20000, 0, 3000, 500, bracing).empty());
}

void tst_RigMesh::tubes()
{
    Soup soup;
    appendTube(soup, {0, 0, 0}, {100, 0, 0}, 10, 3, true);
    QCOMPARE(soup.size(), size_t(36));
    appendTube(soup, {0, 0, 0}, {100, 0, 0}, 10, 2, true);
    appendTube(soup, {0, 0, 0}, {0, 0, 1e-10}, 10, 8, true);
    appendTube(soup, {0, 0, 0}, {100, 0, 0}, 0, 8, true);
    QCOMPARE(soup.size(), size_t(36));

    // A closed prism wound outwards: positive volume of the inscribed polygon times the length.
    Soup prism;
    appendTube(prism, {10, 20, 30}, {110, 70, -20}, 10, 24, true);
    const double length = glm::length(glm::dvec3(100, 50, -50));
    const double area = 24 / 2.0 * 100 * std::sin(2 * M_PI / 24);
    QVERIFY(std::abs(signedVolume(prism) - area * length) < 1e-6 * area * length);
    Soup open;
    appendTube(open, {0, 0, 0}, {100, 0, 0}, 10, 5, false);
    QCOMPARE(open.size(), size_t(30));

    // A vertical tube builds its ring from the X axis: u = X x d.
    Soup vertical;
    appendTube(vertical, {0, 0, 0}, {0, 0, 100}, 10, 4, false);
    QVERIFY(glm::length(vertical[0] - glm::dvec3(0, -10, 0)) < 1e-12);
}

void tst_RigMesh::straightTruss()
{
    const Soup rails = buildTrussRails(Square, 10000, 3000, 3000, 500);
    QCOMPARE(rails.size(), size_t(4 * 24 * 12));
    const double area = 12 * 250.0 * 250.0 * std::sin(2 * M_PI / 24);
    QVERIFY(std::abs(signedVolume(rails) - 4 * area * 10000) < 1e-6 * area * 40000);
    // A missing chord diameter still makes thin tubes.
    QCOMPARE(buildTrussRails(Square, 10000, 3000, 3000, 0).size(), size_t(4 * 24 * 12));

    QVERIFY(buildTruss(Square, 0, 3000, 3000, 500).empty());
    // 10000 long: 2 bays, 4 faces of one zigzag member each.
    QCOMPARE(buildTruss(Square, 10000, 3000, 3000, 500).size(), rails.size() + 8 * 48);

    const Soup railEdges = buildTrussRailEdges(Triangular, 10000, 3000, 3000, 500);
    QCOMPARE(railEdges.size(), size_t(3 * (4 + 24 + 24) * 2));
    QCOMPARE(railEdges[0], glm::dvec3(-5000, -1250, -1500));
    QVERIFY(glm::length(railEdges[8] - glm::dvec3(-5000, -1250, -1500)) < 1e-9);
    QCOMPARE(buildTrussRailEdges(Triangular, 10000, 3000, 3000, 0).size(), size_t(6));
    // Centre lines, then one line per brace member of the default lacing.
    QCOMPARE(buildTrussEdges(Flat, 10000, 3000, 3000).size(), size_t(2 * 2 + 2 * 2));
    QVERIFY(buildTrussEdges(Flat, 10000, 0, 3000).empty());

    const Soup pipe = buildPipeEdges(10000, 500);
    QCOMPARE(pipe.size(), size_t((1 + 24 + 24) * 2));
    QCOMPARE(pipe[2], glm::dvec3(-5000, 250, 0));
    QVERIFY(buildPipeEdges(10000, 0).empty());
}

void tst_RigMesh::arcSegments_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("segments");
    QTest::newRow("small radius, quarter") << 100.0 << M_PI / 2 << 9;
    QTest::newRow("R 20000, quarter") << 20000.0 << M_PI / 2 << 9;
    QTest::newRow("R 5 m, full circle") << 50000.0 << 2 * M_PI << 36;
    QTest::newRow("above a full turn") << 50000.0 << 7.0 << 36;
    QTest::newRow("tiny angle") << 50000.0 << 0.01 << 3;
    // Above about 5.3 m the 20 mm chord tolerance asks for finer steps; 72 is the cap.
    QTest::newRow("huge radius, capped") << 1e9 << 2 * M_PI << 72;
    QTest::newRow("NaN angle") << 50000.0 << qQNaN() << 3;
}

void tst_RigMesh::arcSegments()
{
    QFETCH(double, radius);
    QFETCH(double, angle);
    QTEST(arcSegmentCount(radius, angle), "segments");
}

void tst_RigMesh::arcTruss()
{
    // R 100 with a single 50 tube: 9 segments, 10 rings, both ends capped.
    const Soup single = buildArcTrussRails(SingleTube, 100, M_PI / 2, 50, 50, 50);
    QCOMPARE(single.size(), size_t(9 * 24 * 6 + 24 * 6));
    QVERIFY(signedVolume(single) > 0);
    QCOMPARE(arcCentrePolyline(100, M_PI / 2).size(), size_t(10));
    QVERIFY(arcCentrePolyline(0, M_PI / 2).empty());

    const double R = 20000;
    const Soup rails = buildArcTrussRails(Square, R, M_PI / 2, 3000, 3000, 500);
    QCOMPARE(rails.size(), size_t(4 * (9 * 24 * 6 + 24 * 6)));
    QVERIFY(signedVolume(rails) > 0);
    const Soup full = buildArcTrussRails(Square, R, 7.0, 3000, 3000, 500);
    QCOMPARE(full.size(), size_t(4 * (36 * 24 * 6 + 24 * 6)));

    const Soup edges = buildArcTrussRailEdges(Square, R, M_PI / 2, 3000, 3000, 500);
    QCOMPARE(edges.size(), size_t(4 * (4 * 9 + 24 + 24) * 2));
    const Soup centres = buildArcTrussRailEdges(Square, R, M_PI / 2, 3000, 3000, 0);
    QCOMPARE(centres.size(), size_t(4 * 9 * 2));
    QVERIFY(glm::length(centres[0] - glm::dvec3(R + 1500, 0, -1500)) < 1e-9);

    // A centre line of 31416 at 2 bays per metre: 6 bays; the first member of face 0 starts at
    // angle 0 on the outer chord circle.
    const std::vector<BraceInstance> braces =
        arcTrussBraceInstances(Square, 10000, 3.1416, 3000, 3000, 500, Bracing());
    QCOMPARE(braces.size(), size_t(4 * 6));
    QVERIFY(glm::length(braces[0].start - glm::dvec3(11500, 0, -1500)) < 1e-6);
    QVERIFY(std::abs(std::hypot(braces[0].end.x, braces[0].end.y) - 8500) < 1e-6);
}

void tst_RigMesh::arcClearanceAndPlanBand()
{
    // Inner chords at x = 1500 on R 1400 would lie inside their own tube radius.
    QVERIFY(buildArcTrussRails(Square, 1400, 1.0, 3000, 3000, 500).empty());
    QVERIFY(buildArcTrussRailEdges(Square, 1400, 1.0, 3000, 3000, 500).empty());
    QVERIFY(arcTrussBraceInstances(Square, 1400, 1.0, 3000, 3000, 500, Bracing()).empty());
    QVERIFY(!buildArcTrussRails(Square, 1800, 1.0, 3000, 3000, 500).empty());

    const ArcPlanBand fullCircle = arcPlanBand(50000, 2 * M_PI, 3000);
    QCOMPARE(fullCircle.outer.size(), 181);
    QCOMPARE(fullCircle.inner.size(), 181);
    QCOMPARE(fullCircle.outer[0], QPointF(51500, 0));
    QCOMPARE(fullCircle.inner[0], QPointF(48500, 0));
    QCOMPARE(arcPlanBand(50000, 0.01, 3000).outer.size(), 4);
    QVERIFY(arcPlanBand(1500, 1.0, 3000).outer.isEmpty());
    QVERIFY(arcPlanBand(1500, 1.0, 3000).inner.isEmpty());
}

QTEST_APPLESS_MAIN(tst_RigMesh)
#include "tst_RigMesh.moc"
