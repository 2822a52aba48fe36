#pragma once

#include "scene/objects/other/RigMesh.h"

#include <cmath>

// Building blocks that the truss generators share between their source files: tube frames and
// rings, the arc segment rule, the members of a junction and the convex hull of plan points.
// Not for use outside the generators; everything here is pure like the generators themselves.
namespace Tavrin::RigMesh {

// Chord diameters below 1 (a missing value included) still make thin tubes.
double raisedToOne(double diameter);
double braceRadius(const Bracing &bracing, double chordDiameter);

// Unit axes around the segment a-b, as the tube primitive builds its rings.
struct TubeFrame
{
    glm::dvec3 u{0.0};
    glm::dvec3 v{0.0};
};
TubeFrame tubeFrame(const glm::dvec3 &a, const glm::dvec3 &b);

// A closed 24-segment ring, segment s from angle 2 pi s / 24 to 2 pi (s + 1) / 24.
template<typename PointAt>
void appendRing(Soup &edges, PointAt pointAt)
{
    for (int s = 0; s < 24; ++s) {
        edges.push_back(pointAt(2.0 * M_PI * s / 24.0));
        edges.push_back(pointAt(2.0 * M_PI * (s + 1) / 24.0));
    }
}

// Swept angles above a full turn count as a full turn.
double cappedArcAngle(double angle);
// Largest angle of one arc segment of radius R: 10 degrees, or less where 20 mm of chord error
// asks for it.
double arcSegmentAngle(double radius);
// True when every chord of the section clears the arc centre by more than its tube radius.
bool arcChordsClear(int shape, double radius, double width, double height, double chordDiameter);

// Junction members.
using Rail = BraceInstance;

struct NodeMembers
{
    std::vector<Rail> chords;
    std::vector<BraceInstance> braces;
};

struct LegLattice
{
    std::vector<BraceInstance> braces; // straight-member coordinates, centred on 0
    double start = 0.0;
    double length = 0.0;
};

struct BookPlate
{
    glm::dvec3 direction{1.0, 0.0, 0.0};
    glm::dvec3 side{0.0, 1.0, 0.0};
    glm::dvec3 up{0.0, 0.0, 1.0};
    glm::dvec3 centre{0.0};
    double sideMin = 0.0;
    double sideMax = 0.0;
    double upMin = 0.0;
    double upMax = 0.0;
    bool pivotOnSide = false;
};

struct PlateBar
{
    glm::dvec3 centre{0.0};
    glm::dvec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::dvec3 halfSize{0.0};
};

// Full and inset half sizes of a block node's block.
struct JunctionBlock
{
    glm::dvec3 half{0.0};
    glm::dvec3 inset{0.0};
};

glm::dvec3 junctionUnitDirection(const JunctionLeg &leg);
JunctionBlock junctionBlock(const JunctionSpec &spec);
// The leg a chord mitres against: the other of two legs, else the next bearing counter-clockwise
// (x of 0 or above) or clockwise; -1 with fewer than two legs.
int junctionNeighbourLeg(const JunctionSpec &spec, int legIndex, double chordX);
glm::dvec3 legPoint(const LegFrame &frame, double t, double x, double y);

std::vector<Rail> junctionRailList(const JunctionSpec &spec);
NodeMembers junctionNodeMembers(const JunctionSpec &spec);
LegLattice legLattice(const JunctionSpec &spec, int legIndex);
std::vector<BookPlate> bookPlates(const JunctionSpec &spec);
std::vector<PlateBar> bookPlateBars(const JunctionSpec &spec);
// Corner c of a bar: bit k set puts it on the plus side of axes[k].
glm::dvec3 plateBarCorner(const PlateBar &bar, int corner);

// Monotone chain: counter-clockwise from the lowest-left point, collinear points dropped.
QList<QPointF> convexHull2D(QList<QPointF> points);

} // namespace Tavrin::RigMesh
