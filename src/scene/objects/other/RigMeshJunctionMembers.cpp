#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

double chordRadius(const JunctionSpec &spec)
{
    return raisedToOne(spec.chordDiameter) / 2.0;
}

// Both legs of a node propose the members they share; the first proposal is kept.
class SegmentSet
{
public:
    explicit SegmentSet(double tolerance)
        : m_tolerance(tolerance)
    {
    }

    bool insert(const glm::dvec3 &a, const glm::dvec3 &b)
    {
        for (const auto &[p, q] : m_segments) {
            if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) {
                return false;
            }
        }
        m_segments.emplace_back(a, b);
        return true;
    }

private:
    bool near(const glm::dvec3 &p, const glm::dvec3 &q) const
    {
        return glm::length(p - q) <= m_tolerance;
    }

    double m_tolerance;
    std::vector<std::pair<glm::dvec3, glm::dvec3>> m_segments;
};

void appendBlockFrame(std::vector<Rail> &rails, const JunctionBlock &block, double r)
{
    const glm::dvec3 &h = block.half;
    const glm::dvec3 &i = block.inset;
    const double signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto &s : signs) {
        rails.push_back({{-h.x, s[0] * i.y, s[1] * i.z}, {h.x, s[0] * i.y, s[1] * i.z}, r});
    }
    for (const auto &s : signs) {
        rails.push_back({{s[0] * i.x, -h.y, s[1] * i.z}, {s[0] * i.x, h.y, s[1] * i.z}, r});
    }
    for (const auto &s : signs) {
        rails.push_back({{s[0] * i.x, s[1] * i.y, -h.z}, {s[0] * i.x, s[1] * i.y, h.z}, r});
    }
}

void appendBlockFaceBraces(std::vector<BraceInstance> &braces, const glm::dvec3 &i, double radius)
{
    for (const double x : {-i.x, i.x}) {
        braces.push_back({{x, -i.y, -i.z}, {x, i.y, i.z}, radius});
        braces.push_back({{x, -i.y, i.z}, {x, i.y, -i.z}, radius});
    }
    for (const double y : {-i.y, i.y}) {
        braces.push_back({{-i.x, y, -i.z}, {i.x, y, i.z}, radius});
        braces.push_back({{-i.x, y, i.z}, {i.x, y, -i.z}, radius});
    }
}

// The plate's axes as U (where the pivot lies) and V, with their ranges.
struct PlateAxes
{
    glm::dvec3 u;
    glm::dvec3 v;
    double uMin, uMax, vMin, vMax;
};

PlateAxes plateAxes(const BookPlate &plate)
{
    if (plate.pivotOnSide) {
        return {plate.side, plate.up, plate.sideMin, plate.sideMax, plate.upMin, plate.upMax};
    }
    return {plate.up, plate.side, plate.upMin, plate.upMax, plate.sideMin, plate.sideMax};
}

void appendBox(Soup &soup, const PlateBar &bar)
{
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3;
        const int k2 = (k + 2) % 3;
        const auto corner = [&](double face, double s1, double s2) {
            return bar.centre + bar.axes[k] * (face * bar.halfSize[k]) +
                   bar.axes[k1] * (s1 * bar.halfSize[k1]) + bar.axes[k2] * (s2 * bar.halfSize[k2]);
        };
        soup.insert(soup.end(), {corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1),
                                 corner(1, -1, -1), corner(1, 1, 1), corner(1, -1, 1)});
        soup.insert(soup.end(), {corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1),
                                 corner(-1, -1, -1), corner(-1, 1, 1), corner(-1, 1, -1)});
    }
}

} // namespace

glm::dvec3 plateBarCorner(const PlateBar &bar, int corner)
{
    glm::dvec3 p = bar.centre;
    for (int k = 0; k < 3; ++k) {
        const double sign = (corner >> k) & 1 ? 1.0 : -1.0;
        p += bar.axes[k] * (sign * bar.halfSize[k]);
    }
    return p;
}

LegLattice legLattice(const JunctionSpec &spec, int legIndex)
{
    LegLattice lattice;
    if (legIndex < 0 || legIndex >= int(spec.legs.size())) {
        return lattice;
    }
    double start = junctionBlockOffset(spec, legIndex);
    for (const ChordPos &c : chordLayout(spec.shape, spec.width, spec.height)) {
        start = std::max(start, junctionChordStart(spec, legIndex, c.x, c.y));
    }
    const double run = spec.legs[size_t(legIndex)].length - start;
    if (!(run >= raisedToOne(spec.chordDiameter))) {
        return lattice;
    }
    lattice.start = start;
    lattice.length = run;
    lattice.braces = trussBraceInstances(spec.shape, run, spec.width, spec.height,
                                         spec.chordDiameter, spec.bracing);
    return lattice;
}

NodeMembers junctionNodeMembers(const JunctionSpec &spec)
{
    NodeMembers members;
    const std::vector<ChordPos> chords = chordLayout(spec.shape, spec.width, spec.height);
    if (chords.size() < 2 || spec.bookHinge || !junctionFits(spec)) {
        return members;
    }
    const double r = chordRadius(spec);
    const double braceR = braceRadius(spec.bracing, spec.chordDiameter);
    const double e = std::max(0.001 * r, 1e-6);
    const bool block = junctionIsBlockNode(spec);
    const int n = int(chords.size());
    const int pairs = n == 2 ? 1 : n;
    SegmentSet made(e);
    for (int i = 0; i < int(spec.legs.size()); ++i) {
        const JunctionLeg &leg = spec.legs[size_t(i)];
        const LegFrame frame = junctionLegFrame(leg);
        const bool endFrame = !legLattice(spec, i).braces.empty();
        for (int k = 0; k < pairs; ++k) {
            const ChordPos &a = chords[size_t(k)];
            const ChordPos &b = chords[size_t((k + 1) % n)];
            if (endFrame) {
                const glm::dvec3 p = legPoint(frame, leg.length, a.x, a.y);
                const glm::dvec3 q = legPoint(frame, leg.length, b.x, b.y);
                if (made.insert(p, q)) {
                    members.braces.push_back({p, q, braceR});
                }
            }
            if (block) {
                continue;
            }
            const double sa = junctionChordStart(spec, i, a.x, a.y);
            const double sb = junctionChordStart(spec, i, b.x, b.y);
            if (!(std::abs(sa - sb) <= e)) {
                continue;
            }
            const glm::dvec3 p = legPoint(frame, sa, a.x, a.y);
            const glm::dvec3 q = legPoint(frame, sb, b.x, b.y);
            if (!made.insert(p, q)) {
                continue;
            }
            if (std::abs(a.y - b.y) <= e && sa > r) {
                members.chords.push_back({p, q, r});
            } else {
                members.braces.push_back({p, q, braceR});
            }
        }
    }
    if (block) {
        appendBlockFaceBraces(members.braces, junctionBlock(spec).inset, braceR);
    }
    return members;
}

std::vector<BookPlate> bookPlates(const JunctionSpec &spec)
{
    std::vector<BookPlate> plates;
    const double r = chordRadius(spec);
    for (const JunctionLeg &leg : spec.legs) {
        const LegFrame frame = junctionLegFrame(leg);
        const glm::dvec3 q = spec.hingePivot - leg.origin;
        BookPlate plate;
        plate.direction = frame.direction;
        plate.side = frame.side;
        plate.up = frame.up;
        const double qs = glm::dot(frame.side, q);
        const double qu = glm::dot(frame.up, q);
        plate.pivotOnSide = std::abs(qs) >= std::abs(qu);
        plate.sideMin = std::min(qs, -(r + spec.width / 2.0));
        plate.sideMax = std::max(r + spec.width / 2.0, qs);
        plate.upMin = std::min(qu, -(r + spec.height / 2.0));
        plate.upMax = std::max(r + spec.height / 2.0, qu);
        plate.centre = leg.origin + frame.direction * (leg.length - r / 2.0);
        plates.push_back(plate);
    }
    return plates;
}

std::vector<PlateBar> bookPlateBars(const JunctionSpec &spec)
{
    std::vector<PlateBar> bars;
    const double r = chordRadius(spec);
    for (const BookPlate &plate : bookPlates(spec)) {
        const PlateAxes ax = plateAxes(plate);
        const double w = std::min(0.25 * std::min(ax.uMax - ax.uMin, ax.vMax - ax.vMin), 2.0 * r);
        const double uc = (ax.uMin + ax.uMax) / 2.0;
        const double vc = (ax.vMin + ax.vMax) / 2.0;
        const double hu = (ax.uMax - ax.uMin) / 2.0;
        const double hv = (ax.vMax - ax.vMin) / 2.0;
        const auto bar = [&](double u, double v, double du, double dv) {
            PlateBar b;
            b.centre = plate.centre + ax.u * u + ax.v * v;
            b.axes[0] = plate.direction;
            b.axes[1] = plate.side;
            b.axes[2] = plate.up;
            b.halfSize = plate.pivotOnSide ? glm::dvec3(r / 2.0, du, dv)
                                           : glm::dvec3(r / 2.0, dv, du);
            bars.push_back(b);
        };
        bar(ax.uMin + w / 2.0, vc, w / 2.0, hv);
        bar(ax.uMax - w / 2.0, vc, w / 2.0, hv);
        bar(uc, ax.vMin + w / 2.0, hu - w, w / 2.0);
        bar(uc, ax.vMax - w / 2.0, hu - w, w / 2.0);
        bar(uc, vc, w / 2.0, hv - w);
    }
    return bars;
}

std::vector<Rail> junctionRailList(const JunctionSpec &spec)
{
    std::vector<Rail> rails;
    if (!junctionFits(spec)) {
        return rails;
    }
    const double r = chordRadius(spec);
    const bool block = junctionIsBlockNode(spec);
    const int legCount = int(spec.legs.size());
    if (!spec.bookHinge) {
        const std::vector<ChordPos> chords = chordLayout(spec.shape, spec.width, spec.height);
        for (int i = 0; i < legCount; ++i) {
            const JunctionLeg &leg = spec.legs[size_t(i)];
            const LegFrame frame = junctionLegFrame(leg);
            for (const ChordPos &c : chords) {
                double s = junctionChordStart(spec, i, c.x, c.y);
                if (!block && legCount >= 2) {
                    // Pull the tube back so its end stays inside the neighbour's tube.
                    const int w = junctionNeighbourLeg(spec, i, c.x);
                    const double cosine =
                        glm::dot(junctionUnitDirection(spec.legs[size_t(w)]), frame.direction);
                    const double theta = std::acos(std::clamp(cosine, -1.0, 1.0));
                    s -= r * std::min(std::tan((M_PI - theta) / 2.0), 1.0);
                }
                if (leg.length - s > 1e-6) {
                    rails.push_back({legPoint(frame, s, c.x, c.y),
                                     legPoint(frame, leg.length, c.x, c.y), r});
                }
            }
        }
    }
    if (block) {
        appendBlockFrame(rails, junctionBlock(spec), r);
    }
    const NodeMembers node = junctionNodeMembers(spec);
    rails.insert(rails.end(), node.chords.begin(), node.chords.end());
    if (spec.bookHinge) {
        for (const BookPlate &plate : bookPlates(spec)) {
            const PlateAxes ax = plateAxes(plate);
            const double t = glm::dot(ax.u, spec.hingePivot - plate.centre);
            const double u = std::abs(t - ax.uMin) <= std::abs(t - ax.uMax) ? ax.uMax - r
                                                                              : ax.uMin + r;
            rails.push_back({plate.centre + ax.u * u + ax.v * (ax.vMin - r / 2.0),
                             plate.centre + ax.u * u + ax.v * (ax.vMax + r / 2.0), r});
        }
    }
    if (spec.hinge) {
        const double axisLength = glm::length(spec.hingeAxis);
        const glm::dvec3 a =
            axisLength > 1e-9 ? spec.hingeAxis / axisLength : glm::dvec3(0.0, 0.0, 1.0);
        const double half = std::abs(a.z) <= 0.5 ? r + spec.width / 2.0 : r + spec.height / 2.0;
        rails.push_back({spec.hingePivot - a * half, spec.hingePivot + a * half,
                         spec.bookHinge ? 0.6 * r : 1.25 * r});
    }
    return rails;
}

std::vector<BraceInstance> junctionBraceInstances(const JunctionSpec &spec)
{
    std::vector<BraceInstance> braces;
    if (spec.bookHinge || !junctionFits(spec)) {
        return braces;
    }
    for (int i = 0; i < int(spec.legs.size()); ++i) {
        const LegFrame frame = junctionLegFrame(spec.legs[size_t(i)]);
        const LegLattice lattice = legLattice(spec, i);
        const double middle = lattice.start + lattice.length / 2.0;
        for (const BraceInstance &m : lattice.braces) {
            braces.push_back({legPoint(frame, middle + m.start.x, m.start.y, m.start.z),
                              legPoint(frame, middle + m.end.x, m.end.y, m.end.z), m.radius});
        }
    }
    const NodeMembers node = junctionNodeMembers(spec);
    braces.insert(braces.end(), node.braces.begin(), node.braces.end());
    return braces;
}

Soup buildJunctionRails(const JunctionSpec &spec)
{
    Soup soup;
    for (const Rail &rail : junctionRailList(spec)) {
        appendTube(soup, rail.start, rail.end, rail.radius, 24, true);
    }
    if (spec.bookHinge && junctionFits(spec)) {
        for (const PlateBar &bar : bookPlateBars(spec)) {
            appendBox(soup, bar);
        }
    }
    return soup;
}

Soup buildJunctionRailEdges(const JunctionSpec &spec)
{
    Soup edges;
    for (const Rail &rail : junctionRailList(spec)) {
        if (!(glm::length(rail.end - rail.start) >= 1e-9)) {
            continue;
        }
        const TubeFrame f = tubeFrame(rail.start, rail.end);
        const auto offset = [&](double q) {
            return rail.radius * (f.u * std::cos(q) + f.v * std::sin(q));
        };
        for (int q = 0; q < 4; ++q) {
            const glm::dvec3 o = offset(M_PI / 2.0 * q);
            edges.push_back(rail.start + o);
            edges.push_back(rail.end + o);
        }
        appendRing(edges, [&](double q) { return rail.start + offset(q); });
        appendRing(edges, [&](double q) { return rail.end + offset(q); });
    }
    if (spec.bookHinge && junctionFits(spec)) {
        for (const PlateBar &bar : bookPlateBars(spec)) {
            for (int c = 0; c < 8; ++c) {
                for (int k = 0; k < 3; ++k) {
                    if (!(c & (1 << k))) {
                        edges.push_back(plateBarCorner(bar, c));
                        edges.push_back(plateBarCorner(bar, c | (1 << k)));
                    }
                }
            }
        }
    }
    return edges;
}

} // namespace Tavrin::RigMesh
