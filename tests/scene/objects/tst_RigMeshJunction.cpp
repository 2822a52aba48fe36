// Protects truss junction geometry: leg frames, mitre and block chord starts, the fit check,
// leg directions from text and from a count, book hinge poses and leg paths; the chord tubes,
// node members (made once although both legs propose them), lacing, plates and pins; and the plan
// outlines and lattice drawn from them.
#include "scene/objects/other/RigMesh.h"
#include "scene/objects/other/RigMeshParts.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;
using namespace Tavrin::RigMesh;
using MeshTestShapes::signedVolume;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

bool near(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance = 1e-9)
{
    return glm::length(a - b) <= tolerance;
}

JunctionLeg leg(const glm::dvec3 &direction, double length)
{
    JunctionLeg l;
    l.direction = direction;
    l.length = length;
    return l;
}

JunctionSpec corner(std::vector<JunctionLeg> legs, int shape = Square)
{
    JunctionSpec spec;
    spec.legs = std::move(legs);
    spec.shape = shape;
    return spec;
}

JunctionSpec rightAngle(double length = 5000)
{
    return corner({leg({1, 0, 0}, length), leg({0, 1, 0}, length)});
}

JunctionSpec boxCorner(std::vector<JunctionLeg> legs)
{
    JunctionSpec spec = corner(std::move(legs));
    spec.nodeStyle = BoxCorner;
    return spec;
}

JunctionSpec pivotHinge()
{
    JunctionSpec spec = corner({leg({-1, 0, 0}, 5000), leg({1, 0, 0}, 5000)});
    spec.legs[0].sideHint = {0, -1, 0};
    spec.legs[1].sideHint = {0, 1, 0};
    spec.hinge = true;
    return spec;
}

double prismVolume(const Rail &rail, int sides = 24)
{
    return sides / 2.0 * rail.radius * rail.radius * std::sin(2 * M_PI / sides) *
           glm::length(rail.end - rail.start);
}

} // namespace

class tst_RigMeshJunction : public QObject
{
    Q_OBJECT

private slots:
    void legFrames_data();
    void legFrames();
    void chordStarts();
    void fits_data();
    void fits();
    void directionsFromText_data();
    void directionsFromText();
    void directionsFromCount();
    void bookHingePose();
    void weldedCornerMembers();
    void inLineMembers();
    void boxCornerMembers();
    void sectionsAndShortLegs();
    void hinges();
    void convexHull();
    void planOutlines();
    void planLattice();
};

void tst_RigMeshJunction::legFrames_data()
{
    QTest::addColumn<glm::dvec3>("direction");
    QTest::addColumn<glm::dvec3>("hint");
    QTest::addColumn<glm::dvec3>("side");
    QTest::addColumn<glm::dvec3>("up");
    QTest::newRow("straight up") << glm::dvec3(0, 0, 5) << glm::dvec3(0) << glm::dvec3(0, 1, 0)
                                 << glm::dvec3(-1, 0, 0);
    QTest::newRow("along X") << glm::dvec3(2, 0, 0) << glm::dvec3(0) << glm::dvec3(0, 1, 0)
                             << glm::dvec3(0, 0, 1);
    QTest::newRow("short hint ignored") << glm::dvec3(1, 0, 0) << glm::dvec3(0, 0, 0.4)
                                        << glm::dvec3(0, 1, 0) << glm::dvec3(0, 0, 1);
    QTest::newRow("parallel hint ignored") << glm::dvec3(1, 0, 0) << glm::dvec3(3, 0, 0)
                                           << glm::dvec3(0, 1, 0) << glm::dvec3(0, 0, 1);
    QTest::newRow("hint taken") << glm::dvec3(1, 0, 0) << glm::dvec3(0.5, 0, 1)
                                << glm::dvec3(0, 0, 1) << glm::dvec3(0, -1, 0);
    QTest::newRow("zero direction") << glm::dvec3(0) << glm::dvec3(0) << glm::dvec3(0, 1, 0)
                                    << glm::dvec3(0, 0, 1);
}

void tst_RigMeshJunction::legFrames()
{
    QFETCH(glm::dvec3, direction);
    QFETCH(glm::dvec3, hint);
    QFETCH(glm::dvec3, side);
    QFETCH(glm::dvec3, up);
    JunctionLeg l;
    l.direction = direction;
    l.sideHint = hint;
    const LegFrame frame = junctionLegFrame(l);
    QVERIFY(near(frame.side, side));
    QVERIFY(near(frame.up, up));
}

void tst_RigMeshJunction::chordStarts()
{
    const JunctionSpec spec = rightAngle();
    // Leg 0's side points at leg 1 (+Y), leg 1's side away from leg 0 (-X).
    QCOMPARE(junctionChordStart(spec, 0, 1500, -1500), 1500.0);
    QCOMPARE(junctionChordStart(spec, 0, -1500, 1500), -1500.0);
    QVERIFY(std::abs(junctionChordStart(spec, 1, -1500, 1500) - 1500) < 1e-9);
    QVERIFY(std::abs(junctionChordStart(spec, 1, 1500, 1500) + 1500) < 1e-9);
    QCOMPARE(junctionChordStart(spec, 2, 1500, 1500), 0.0);

    const JunctionSpec inLine = corner({leg({1, 0, 0}, 5000), leg({-1, 0, 0}, 5000)});
    QCOMPARE(junctionChordStart(inLine, 0, 1500, 1500), 0.0);

    JunctionSpec block = boxCorner({leg({1, 0, 0}, 5000), leg({0, 0, 1}, 5000)});
    block.height = 2000;
    QCOMPARE(junctionBlockOffset(block, 0), 1500.0);
    QCOMPARE(junctionBlockOffset(block, 1), 1000.0);
    QCOMPARE(junctionChordStart(block, 1, -1500, 1000), 1000.0);
    QCOMPARE(junctionBlockOffset(rightAngle(), 0), 0.0);
    // Three legs, one leaving the plan: a welded node on a block.
    QVERIFY(junctionIsBlockNode(corner({leg({1, 0, 0}, 5000), leg({0, 1, 0}, 5000),
                                        leg({0, 0, 1}, 5000)})));
    QVERIFY(!junctionIsBlockNode(corner({leg({1, 0, 0}, 5000), leg({0, 0, 1}, 5000)})));
}

void tst_RigMeshJunction::fits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("fits");
    QTest::newRow("right angle") << 0 << true;
    QTest::newRow("seven legs") << 1 << false;
    QTest::newRow("half a degree apart") << 2 << false;
    QTest::newRow("single welded leg") << 3 << false;
    QTest::newRow("legs shorter than starts plus chord") << 4 << false;
    QTest::newRow("single box leg reaching its block") << 5 << true;
    QTest::newRow("box leg short of its block") << 6 << false;
    QTest::newRow("zero width") << 7 << false;
    QTest::newRow("NaN leg length") << 8 << false;
    QTest::newRow("legs just long enough") << 9 << true;
}

void tst_RigMeshJunction::fits()
{
    QFETCH(int, which);
    JunctionSpec spec = rightAngle();
    switch (which) {
    case 1:
        spec.legs.clear();
        for (int k = 0; k < 7; ++k) {
            spec.legs.push_back(leg({std::cos(k), std::sin(k), 0}, 5000));
        }
        break;
    case 2:
        spec.legs[1].direction = {std::cos(0.5 * M_PI / 180), std::sin(0.5 * M_PI / 180), 0};
        break;
    case 3:
        spec.legs.pop_back();
        break;
    case 4:
        spec = rightAngle(1999);
        break;
    case 5:
        spec = boxCorner({leg({1, 0, 0}, 1500)});
        break;
    case 6:
        spec = boxCorner({leg({1, 0, 0}, 1400)});
        break;
    case 7:
        spec.width = 0;
        break;
    case 8:
        spec.legs[0].length = qQNaN();
        break;
    case 9:
        spec = rightAngle(2000);
        break;
    }
    QTEST(junctionFits(spec), "fits");
}

void tst_RigMeshJunction::directionsFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("mixed separators") << "0, 90;180  down" << 4;
    QTest::newRow("within a degree") << "0 0.5" << 1;
    QTest::newRow("up twice") << "up u" << 1;
    QTest::newRow("seven bearings") << "0 30 60 90 120 150 180" << 6;
    QTest::newRow("words skipped") << "north, 45, nan" << 1;
    QTest::newRow("empty") << "" << 0;
}

void tst_RigMeshJunction::directionsFromText()
{
    QFETCH(QString, text);
    QTEST(int(junctionDirectionsFromText(text).size()), "count");
    const std::vector<glm::dvec3> mixed = junctionDirectionsFromText("0, 90;180  down");
    QVERIFY(near(mixed[1], {0, -1, 0}, 1e-12));
    QVERIFY(near(mixed[3], {0, 0, -1}));
}

void tst_RigMeshJunction::directionsFromCount()
{
    QCOMPARE(junctionDirectionsFromCount(4, M_PI / 2).size(), size_t(4));
    const std::vector<glm::dvec3> six = junctionDirectionsFromCount(6, M_PI / 2);
    QCOMPARE(six.size(), size_t(6));
    QVERIFY(near(six[4], {0, 0, -1}));
    QVERIFY(near(six[5], {0, 0, 1}));
    QCOMPARE(junctionDirectionsFromCount(6, 2 * M_PI / 3).size(), size_t(5));
    const std::vector<glm::dvec3> small = junctionDirectionsFromCount(3, 0.5 * M_PI / 180);
    QCOMPARE(small.size(), size_t(3));
    QVERIFY(near(small[2], {-1, 0, 0}, 1e-12));
    QCOMPARE(junctionDirectionsFromCount(1, M_PI / 2).size(), size_t(2));
    QCOMPARE(junctionDirectionsFromCount(99, qQNaN()).size(), size_t(6));
}

void tst_RigMeshJunction::bookHingePose()
{
    JunctionSpec spec = rightAngle();
    poseBookHinge(spec, 0.0, true);
    // p = height / 2 + r + 0.6 r
    QCOMPARE(spec.hingePivot, glm::dvec3(0, 0, 1900));
    QCOMPARE(spec.hingeAxis, glm::dvec3(0, 1, 0));
    QVERIFY(spec.bookHinge && spec.hinge);
    QCOMPARE(spec.legs.size(), size_t(2));
    QCOMPARE(spec.legs[0].direction, glm::dvec3(-1, 0, 0));
    QCOMPARE(spec.legs[1].direction, glm::dvec3(1, 0, 0));
    QCOMPARE(spec.legs[1].origin, glm::dvec3(0));
    QCOMPARE(spec.legs[1].length, 1.15 * 250);
    QCOMPARE(junctionLegPath(spec, 1).size(), size_t(2));

    poseBookHinge(spec, 0.0, false);
    QCOMPARE(spec.hingePivot, glm::dvec3(0, -1900, 0));
    poseBookHinge(spec, -0.5, true);
    QCOMPARE(spec.hingePivot, glm::dvec3(0, 0, -1900));
    poseBookHinge(spec, M_PI / 2, true);
    QVERIFY(near(spec.legs[1].direction, {0, 0, 1}, 1e-12));
    QVERIFY(near(spec.legs[1].origin, {1900, 0, 1900}, 1e-9));
    const std::vector<glm::dvec3> path = junctionLegPath(spec, 1);
    QCOMPARE(path.size(), size_t(4));
    QCOMPARE(path[1], spec.hingePivot);
    QVERIFY(junctionLegPath(spec, 5).empty());
    QVERIFY(junctionFits(spec));
}

void tst_RigMeshJunction::weldedCornerMembers()
{
    const JunctionSpec spec = rightAngle();
    const std::vector<Rail> rails = junctionRailList(spec);
    QCOMPARE(rails.size(), size_t(8));
    // Inner chords start at width/2 - r, outer ones at -width/2 - r.
    QVERIFY(near(rails[1].start, {1250, 1500, -1500}));
    QVERIFY(near(rails[0].start, {-1750, -1500, -1500}));
    QVERIFY(near(rails[0].end, {5000, -1500, -1500}));
    QCOMPARE(rails[0].radius, 250.0);

    const NodeMembers node = junctionNodeMembers(spec);
    QVERIFY(node.chords.empty());
    // Two vertical mitre members (made once each) and an end frame of four on each leg.
    QCOMPARE(node.braces.size(), size_t(2 + 8));
    int inner = 0;
    int outer = 0;
    for (const BraceInstance &b : node.braces) {
        const bool vertical = near({b.start.x, b.start.y, 0}, {b.end.x, b.end.y, 0});
        inner += vertical && near({b.start.x, b.start.y, 0}, {1500, 1500, 0});
        outer += vertical && near({b.start.x, b.start.y, 0}, {-1500, -1500, 0});
    }
    QCOMPARE(inner, 1);
    QCOMPARE(outer, 1);
    // Leg lattices (3500 long: one bay of one member per face) come first.
    const std::vector<BraceInstance> braces = junctionBraceInstances(spec);
    QCOMPARE(braces.size(), size_t(8 + 10));
    QVERIFY(near(braces[0].start, {1500, -1500, -1500}));
    QVERIFY(near(braces[0].end, {5000, 1500, -1500}));

    const Soup solid = buildJunctionRails(spec);
    QCOMPARE(solid.size(), size_t(8 * 24 * 12));
    double volume = 0;
    for (const Rail &rail : rails) {
        volume += prismVolume(rail);
    }
    QVERIFY(std::abs(signedVolume(solid) - volume) < 1e-6 * volume);
    QCOMPARE(buildJunctionRailEdges(spec).size(), size_t(8 * (4 + 24 + 24) * 2));
}

void tst_RigMeshJunction::inLineMembers()
{
    const JunctionSpec spec = corner({leg({1, 0, 0}, 5000), leg({-1, 0, 0}, 5000)});
    const std::vector<Rail> rails = junctionRailList(spec);
    QCOMPARE(rails.size(), size_t(8));
    QVERIFY(near(rails[0].start, {0, -1500, -1500}));
    // Every neighbouring chord pair meets at the centre once; end frames on both legs.
    const NodeMembers node = junctionNodeMembers(spec);
    QCOMPARE(node.braces.size(), size_t(4 + 8));
    QVERIFY(node.chords.empty());
}

void tst_RigMeshJunction::boxCornerMembers()
{
    JunctionSpec spec = boxCorner({leg({1, 0, 0}, 5000)});
    std::vector<Rail> rails = junctionRailList(spec);
    QCOMPARE(rails.size(), size_t(4 + 12));
    QVERIFY(near(rails[0].start, {1500, -1500, -1500}));
    QVERIFY(near(rails[4].start, {-1500, -1500, -1500}));
    QVERIFY(near(rails[4].end, {1500, -1500, -1500}));
    const NodeMembers node = junctionNodeMembers(spec);
    QCOMPARE(node.braces.size(), size_t(4 + 8));
    QVERIFY(near(node.braces.back().start, {-1500, 1500, 1500}));

    spec.blockSize = {4000, 4000, 4000};
    rails = junctionRailList(spec);
    QVERIFY(near(rails[4].start, {-2000, -1750, -1750}));
    QVERIFY(near(rails[4].end, {2000, -1750, -1750}));
    QVERIFY(near(rails[15].start, {1750, 1750, -2000}));
    QVERIFY(near(rails[0].start, {2000, -1500, -1500}));
}

void tst_RigMeshJunction::sectionsAndShortLegs()
{
    const JunctionSpec flat = corner({leg({1, 0, 0}, 5000), leg({0, 1, 0}, 5000)}, Flat);
    // One end frame member per leg; the two chords' mitre members are not level with each other.
    const NodeMembers flatNode = junctionNodeMembers(flat);
    int endFrames = 0;
    for (const BraceInstance &b : flatNode.braces) {
        endFrames += std::abs(glm::length(b.start) - std::hypot(5000.0, 1500.0)) < 1e-6;
    }
    QCOMPARE(endFrames, 2);
    const JunctionSpec single = corner({leg({1, 0, 0}, 5000), leg({0, 1, 0}, 5000)}, SingleTube);
    QVERIFY(junctionNodeMembers(single).braces.empty());
    QCOMPARE(junctionRailList(single).size(), size_t(2));

    // 300 beyond the block: too short for lacing, but its chords are still made.
    const JunctionSpec shortLeg = boxCorner({leg({1, 0, 0}, 1800)});
    QVERIFY(legLattice(shortLeg, 0).braces.empty());
    QCOMPARE(junctionNodeMembers(shortLeg).braces.size(), size_t(8));
    QCOMPARE(junctionRailList(shortLeg).size(), size_t(4 + 12));
}

void tst_RigMeshJunction::hinges()
{
    JunctionSpec book = rightAngle();
    poseBookHinge(book, 0.3, false);
    const std::vector<Rail> rails = junctionRailList(book);
    QCOMPARE(rails.size(), size_t(3));
    QCOMPARE(rails[2].radius, 0.6 * 250);
    QCOMPARE(bookPlateBars(book).size(), size_t(10));
    QVERIFY(junctionBraceInstances(book).empty());
    const Soup solid = buildJunctionRails(book);
    QCOMPARE(solid.size(), size_t(3 * 24 * 12 + 10 * 36));
    double volume = 0;
    for (const Rail &rail : rails) {
        volume += prismVolume(rail);
    }
    for (const PlateBar &bar : bookPlateBars(book)) {
        volume += 8 * bar.halfSize.x * bar.halfSize.y * bar.halfSize.z;
    }
    QVERIFY(std::abs(signedVolume(solid) - volume) < 1e-6 * volume);
    QCOMPARE(buildJunctionRailEdges(book).size(), size_t((3 * 52 + 10 * 12) * 2));

    const JunctionSpec pivot = pivotHinge();
    const Rail pin = junctionRailList(pivot).back();
    QCOMPARE(pin.radius, 1.25 * 250);
    QVERIFY(near(pin.start, {0, 0, -1750}));
    QVERIFY(near(pin.end, {0, 0, 1750}));
}

void tst_RigMeshJunction::convexHull()
{
    const QList<QPointF> square = convexHull2D(
        {QPointF(1, 1), QPointF(0, 0), QPointF(0.5, 0.5), QPointF(1, 0), QPointF(0, 1)});
    QCOMPARE(square, (QList<QPointF>{QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}));
    QCOMPARE(convexHull2D({QPointF(2, 2), QPointF(0, 0), QPointF(1, 1)}),
             (QList<QPointF>{QPointF(0, 0), QPointF(2, 2)}));
    QCOMPARE(convexHull2D({QPointF(3, 0), QPointF(1, 5)}),
             (QList<QPointF>{QPointF(1, 5), QPointF(3, 0)}));
}

void tst_RigMeshJunction::planOutlines()
{
    const std::vector<QList<QPointF>> welded = junctionPlanOutlines(rightAngle());
    QCOMPARE(welded.size(), size_t(2));
    QCOMPARE(welded[0].size(), 4);
    QVERIFY(welded[0].contains(QPointF(1500, 1500)));
    QVERIFY(welded[0].contains(QPointF(-1500, -1500)));
    QVERIFY(welded[0].contains(QPointF(5000, 1500)));

    const std::vector<QList<QPointF>> box =
        junctionPlanOutlines(boxCorner({leg({1, 0, 0}, 5000), leg({0, 0, 1}, 5000)}));
    QCOMPARE(box.size(), size_t(3));
    QCOMPARE(box[0], (QList<QPointF>{QPointF(-1500, -1500), QPointF(1500, -1500),
                                     QPointF(1500, 1500), QPointF(-1500, 1500)}));
    QCOMPARE(box[2].size(), 4);

    JunctionSpec book = rightAngle();
    poseBookHinge(book, 0.4, true);
    QCOMPARE(junctionPlanOutlines(book).size(), size_t(5));
    QVERIFY(junctionPlanOutlines(rightAngle(100)).empty());
}

void tst_RigMeshJunction::planLattice()
{
    QVERIFY(junctionPlanLattice(
                corner({leg({1, 0, 0}, 20000), leg({0, 1, 0}, 20000)}, Triangular))
                .isEmpty());
    // Flat: the whole single face; 18500 after the mitre at 2 per metre is 4 bays.
    const QList<QPointF> flat =
        junctionPlanLattice(corner({leg({1, 0, 0}, 20000), leg({0, 1, 0}, 20000)}, Flat));
    QCOMPARE(flat.size(), 2 * 2 * 4);
    // Square: the top face only, one member per bay.
    const QList<QPointF> square = junctionPlanLattice(rightAngle(20000));
    QCOMPARE(square.size(), 2 * 2 * 4);
    QVERIFY(std::abs(std::abs(square[0].y()) - 1500) < 1e-9);
    // A leg straight up adds no lattice.
    const QList<QPointF> up =
        junctionPlanLattice(boxCorner({leg({1, 0, 0}, 20000), leg({0, 0, 1}, 20000)}));
    QCOMPARE(up.size(), 2 * 4);
    JunctionSpec book = rightAngle();
    poseBookHinge(book, 0.4, true);
    QVERIFY(junctionPlanLattice(book).isEmpty());
}

QTEST_APPLESS_MAIN(tst_RigMeshJunction)
#include "tst_RigMeshJunction.moc"
