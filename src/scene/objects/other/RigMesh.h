#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

// Geometry of trusses and pipes: section shapes and where their chords sit, lacing and how a run
// is divided into bays, the tube primitive, and the builders of straight, arc and junction truss
// and of the closed sleeves of wrapped truss. Every function is pure: it takes numbers or value
// records, returns new vectors, touches no document and keeps no state, so any thread may call
// it. Degenerate input gives an empty result, never an error.
//
// Triangle soups are three points per triangle, counter-clockwise seen from outside; edge lists
// two points per segment. Lengths are scene units (0.1 mm), angles radians.
namespace Tavrin::RigMesh {

using Soup = std::vector<glm::dvec3>;

// Section shape of a truss; the codes are shared with schema readers and scripts.
enum Shape : int {
    Square = 0,
    Triangular = 1,
    Flat = 2,
    Circular = 3,
    Ladder = 4,
    SingleTube = 5,
};

// How an equipment schema describes a member; decides which generator builds it.
enum class MemberForm : int {
    Straight = 0,
    Arc = 1,
    Junction = 2,
    Accessory = 3,
};

enum BracePattern : int {
    Auto = 0,
    Zigzag = 1,
    SingleDiagonal = 2,
    Cross = 3,
    Rungs = 4,
    None = 5,
};

// One chord in the section plane: x across the width, y along the height, from the centre.
struct ChordPos
{
    double x = 0.0;
    double y = 0.0;
};

// Lacing settings. A rate not above 1e-9 means 2 bays per metre; an angle outside
// (1e-6, pi/2 - 1e-6) leaves the bays to the rate; a brace diameter not above 1e-9 means
// 0.55 chord diameters.
struct Bracing
{
    double bracesPerMetre = 2.0;
    int pattern = Auto;
    double angle = 0.0;
    double chordInset = 0.0;
    double braceDiameter = 0.0;
};

// Bays of a braced run in member coordinates; all zero when nothing can be braced.
struct BraceSpan
{
    double start = 0.0;
    double bay = 0.0;
    int count = 0;
};

// One straight brace member; the 3D view draws these as instanced tubes.
struct BraceInstance
{
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
    double radius = 0.0;
};

// No run is divided into more bays than this, whatever its length and rate.
constexpr int MaxBays = 20000;

// The whole text compared without regard to case and without trimming; anything unknown is
// a square section, which is also what the schema calls its default.
Shape shapeFromName(const QString &name);
int bracePatternFromName(const QString &name);

std::vector<ChordPos> chordLayout(int shape, double width, double height);
BraceSpan braceSpan(int shape, double length, double width, double height,
                    const Bracing &bracing);

// Straight member: along X from -length/2 to +length/2, section x on Y and section y on Z.
std::vector<BraceInstance> trussBraceInstances(int shape, double length, double width,
                                               double height, double chordDiameter,
                                               const Bracing &bracing);
// A closed prism around a-b; sides below 3, a radius not above 1e-9 or a segment shorter than
// 1e-9 add nothing.
void appendTube(Soup &soup, const glm::dvec3 &a, const glm::dvec3 &b, double radius, int sides,
                bool caps);
Soup buildTrussRails(int shape, double length, double width, double height,
                     double chordDiameter);
Soup buildTrussBraces(int shape, double length, double width, double height,
                      double chordDiameter, const Bracing &bracing);
Soup buildTruss(int shape, double length, double width, double height, double chordDiameter);
Soup buildTrussRailEdges(int shape, double length, double width, double height,
                         double chordDiameter);
Soup buildTrussEdges(int shape, double length, double width, double height);
Soup buildPipeEdges(double length, double diameter);

// Arc truss: in the XY plane about the origin, from +X counter-clockwise by the swept angle
// (capped at a full turn); section x points towards the centre, so a chord at (x, y) runs on
// radius R - x at height y.
struct ArcPlanBand
{
    QList<QPointF> outer;
    QList<QPointF> inner;
};

// Segments of an arc of radius R over the angle: at most 10 degrees and 20 mm of chord error
// each, 3 to 72 of them.
int arcSegmentCount(double radius, double angle);
Soup buildArcTrussRails(int shape, double radius, double angle, double width, double height,
                        double chordDiameter);
Soup buildArcTrussRailEdges(int shape, double radius, double angle, double width, double height,
                            double chordDiameter);
std::vector<BraceInstance> arcTrussBraceInstances(int shape, double radius, double angle,
                                                  double width, double height,
                                                  double chordDiameter, const Bracing &bracing);
Soup arcCentrePolyline(double radius, double angle);
ArcPlanBand arcPlanBand(double radius, double angle, double width);

// Junctions: corner and node pieces whose legs meet at the origin of their node frame, and
// hinges. Leg index is connection face index.
struct JunctionLeg
{
    glm::dvec3 direction{1.0, 0.0, 0.0}; // towards the connection face; any length
    glm::dvec3 sideHint{0.0};            // zero: automatic
    double length = 0.0;                 // from the origin to the face along the unit direction
    glm::dvec3 origin{0.0};              // only book hinge legs start away from the node
};

enum NodeStyle : int { Welded = 0, BoxCorner = 1 };

struct JunctionSpec
{
    std::vector<JunctionLeg> legs;
    int nodeStyle = Welded;
    int shape = Square;
    double width = 3000.0;
    double height = 3000.0;
    double chordDiameter = 500.0;
    Bracing bracing;
    glm::dvec3 blockSize{0.0}; // components not given fall back to width, width, height
    bool hinge = false;
    glm::dvec3 hingeAxis{0.0, 0.0, 1.0};
    glm::dvec3 hingePivot{0.0};
    bool bookHinge = false;
};

// Right-handed unit frame of a leg: a chord at section (x, y) runs along direction at
// side * x + up * y.
struct LegFrame
{
    glm::dvec3 direction{1.0, 0.0, 0.0};
    glm::dvec3 side{0.0, 1.0, 0.0};
    glm::dvec3 up{0.0, 0.0, 1.0};
};

constexpr int MaxJunctionLegs = 6;

LegFrame junctionLegFrame(const JunctionLeg &leg);
// Legs end on a block instead of mitring: a box corner, or a welded node of three or more legs
// that leaves the plan.
bool junctionIsBlockNode(const JunctionSpec &spec);
double junctionBlockOffset(const JunctionSpec &spec, int legIndex);
double junctionChordStart(const JunctionSpec &spec, int legIndex, double chordX, double chordY);
bool junctionFits(const JunctionSpec &spec);
std::vector<glm::dvec3> junctionDirectionsFromText(const QString &text);
std::vector<glm::dvec3> junctionDirectionsFromCount(int count, double planAngle);
void poseBookHinge(JunctionSpec &spec, double hingeAngle, bool horizontalAxis);
std::vector<glm::dvec3> junctionLegPath(const JunctionSpec &spec, int legIndex);

std::vector<BraceInstance> junctionBraceInstances(const JunctionSpec &spec);
Soup buildJunctionRails(const JunctionSpec &spec);
Soup buildJunctionRailEdges(const JunctionSpec &spec);

// Plan drawing of a junction: closed outlines (first point not repeated) and lattice lines of
// the top face of its horizontal legs, two points per line.
std::vector<QList<QPointF>> junctionPlanOutlines(const JunctionSpec &spec);
QList<QPointF> junctionPlanLattice(const JunctionSpec &spec);

// Wrapped truss: the convex section outline around the chord tubes, swept along the piece.
std::vector<ChordPos> sectionEnvelope(int shape, double width, double height,
                                      double chordDiameter);
Soup buildTrussEnvelope(int shape, double length, double width, double height,
                        double chordDiameter);
Soup buildTrussEnvelopeEdges(int shape, double length, double width, double height,
                             double chordDiameter);
Soup buildArcTrussEnvelope(int shape, double radius, double angle, double width, double height,
                           double chordDiameter);
Soup buildArcTrussEnvelopeEdges(int shape, double radius, double angle, double width,
                                double height, double chordDiameter);
Soup buildJunctionEnvelope(const JunctionSpec &spec);
Soup buildJunctionEnvelopeEdges(const JunctionSpec &spec);

} // namespace Tavrin::RigMesh
