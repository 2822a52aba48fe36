#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <QRegularExpression>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

constexpr double CosOneDegree = 0.9998476951563913;

bool givenSize(double v)
{
    return std::isfinite(v) && v > 1e-9;
}

glm::dvec3 effectiveBlockSize(const JunctionSpec &spec)
{
    return {givenSize(spec.blockSize.x) ? spec.blockSize.x : spec.width,
            givenSize(spec.blockSize.y) ? spec.blockSize.y : spec.width,
            givenSize(spec.blockSize.z) ? spec.blockSize.z : spec.height};
}

bool validLegIndex(const JunctionSpec &spec, int legIndex)
{
    return legIndex >= 0 && legIndex < int(spec.legs.size());
}

// Directions that point within a degree of one already listed, or a seventh, are dropped.
void addDistinct(std::vector<glm::dvec3> &directions, const glm::dvec3 &d)
{
    if (directions.size() >= size_t(MaxJunctionLegs)) {
        return;
    }
    for (const glm::dvec3 &listed : directions) {
        if (glm::dot(listed, d) > CosOneDegree) {
            return;
        }
    }
    directions.push_back(d);
}

glm::dvec3 planBearing(double degrees)
{
    const double t = degrees * M_PI / 180.0;
    return {std::cos(t), -std::sin(t), 0.0};
}

} // namespace

glm::dvec3 junctionUnitDirection(const JunctionLeg &leg)
{
    const double length = glm::length(leg.direction);
    return length > 1e-12 ? leg.direction / length : glm::dvec3(1.0, 0.0, 0.0);
}

glm::dvec3 legPoint(const LegFrame &frame, double t, double x, double y)
{
    return frame.direction * t + frame.side * x + frame.up * y;
}

LegFrame junctionLegFrame(const JunctionLeg &leg)
{
    LegFrame frame;
    frame.direction = junctionUnitDirection(leg);
    glm::dvec3 s = leg.sideHint;
    if (glm::length(s) > 0.5) {
        s -= frame.direction * glm::dot(frame.direction, s);
    } else {
        s = glm::dvec3(0.0);
    }
    if (!(glm::length(s) >= 1e-6)) {
        const double l = std::hypot(frame.direction.x, frame.direction.y);
        s = l > 1e-6 ? glm::dvec3(-frame.direction.y / l, frame.direction.x / l, 0.0)
                     : glm::dvec3(0.0, 1.0, 0.0);
    }
    frame.side = glm::normalize(s);
    frame.up = glm::cross(frame.direction, frame.side);
    return frame;
}

bool junctionIsBlockNode(const JunctionSpec &spec)
{
    if (spec.nodeStyle == BoxCorner) {
        return true;
    }
    if (spec.legs.size() < 3) {
        return false;
    }
    return std::any_of(spec.legs.begin(), spec.legs.end(), [](const JunctionLeg &leg) {
        return std::abs(junctionUnitDirection(leg).z) >= 0.001;
    });
}

JunctionBlock junctionBlock(const JunctionSpec &spec)
{
    JunctionBlock block;
    block.half = effectiveBlockSize(spec) / 2.0;
    const double r = raisedToOne(spec.chordDiameter) / 2.0;
    for (int k = 0; k < 3; ++k) {
        // A block whose size was given keeps its tubes inside that size.
        block.inset[k] =
            givenSize(spec.blockSize[k]) ? std::max(0.0, block.half[k] - r) : block.half[k];
    }
    return block;
}

double junctionBlockOffset(const JunctionSpec &spec, int legIndex)
{
    if (!validLegIndex(spec, legIndex) || !junctionIsBlockNode(spec)) {
        return 0.0;
    }
    const glm::dvec3 d = junctionUnitDirection(spec.legs[size_t(legIndex)]);
    const glm::dvec3 b = effectiveBlockSize(spec);
    return (std::abs(d.x) * b.x + std::abs(d.y) * b.y + std::abs(d.z) * b.z) / 2.0;
}

int junctionNeighbourLeg(const JunctionSpec &spec, int legIndex, double chordX)
{
    const int count = int(spec.legs.size());
    if (count < 2 || !validLegIndex(spec, legIndex)) {
        return -1;
    }
    if (count == 2) {
        return 1 - legIndex;
    }
    const auto bearing = [&](int i) {
        const glm::dvec3 &d = spec.legs[size_t(i)].direction;
        return std::atan2(d.y, d.x);
    };
    const double from = bearing(legIndex);
    int best = -1;
    double bestStep = 0.0;
    for (int j = 0; j < count; ++j) {
        if (j == legIndex) {
            continue;
        }
        double step = chordX >= 0.0 ? bearing(j) - from : from - bearing(j);
        step = std::fmod(step, 2.0 * M_PI);
        if (step < 0.0) {
            step += 2.0 * M_PI;
        }
        if (step <= 1e-9) {
            step = 2.0 * M_PI;
        }
        if (best < 0 || step < bestStep) {
            best = j;
            bestStep = step;
        }
    }
    return best;
}

double junctionChordStart(const JunctionSpec &spec, int legIndex, double chordX, double chordY)
{
    if (!validLegIndex(spec, legIndex)) {
        return 0.0;
    }
    if (junctionIsBlockNode(spec)) {
        return junctionBlockOffset(spec, legIndex);
    }
    const int other = junctionNeighbourLeg(spec, legIndex, chordX);
    if (other < 0) {
        return 0.0;
    }
    const JunctionLeg &leg = spec.legs[size_t(legIndex)];
    const glm::dvec3 di = junctionUnitDirection(leg);
    const glm::dvec3 h = di - junctionUnitDirection(spec.legs[size_t(other)]);
    const double hl = glm::length(h);
    if (!(hl >= 1e-9)) {
        return 0.0;
    }
    const glm::dvec3 n = h / hl;
    const double g = glm::dot(di, n);
    if (!(g >= 1e-9)) {
        return 0.0;
    }
    // Where the chord line meets the mitre plane that bisects the two legs at the node.
    const LegFrame frame = junctionLegFrame(leg);
    return -glm::dot(n, frame.side * chordX + frame.up * chordY) / g;
}

bool junctionFits(const JunctionSpec &spec)
{
    const int count = int(spec.legs.size());
    if (count < 1 || count > MaxJunctionLegs || !(spec.width > 1e-9) || !(spec.height > 1e-9)) {
        return false;
    }
    const auto legUsable = [](const JunctionLeg &leg) {
        return std::isfinite(leg.length) && glm::length(leg.direction) > 1e-9;
    };
    if (spec.bookHinge) {
        return count == 2 && std::all_of(spec.legs.begin(), spec.legs.end(), [&](const auto &leg) {
                   return legUsable(leg) && leg.length > 1e-9;
               });
    }
    const bool block = junctionIsBlockNode(spec);
    if (spec.nodeStyle == Welded && !block && count < 2) {
        return false;
    }
    if (!std::all_of(spec.legs.begin(), spec.legs.end(), legUsable)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (!(glm::dot(junctionUnitDirection(spec.legs[size_t(i)]),
                           junctionUnitDirection(spec.legs[size_t(j)])) <= CosOneDegree)) {
                return false;
            }
        }
    }
    const double hw = spec.width / 2.0;
    const double hh = spec.height / 2.0;
    const double minimumRun = raisedToOne(spec.chordDiameter);
    for (int i = 0; i < count; ++i) {
        const double length = spec.legs[size_t(i)].length;
        if (block) {
            if (!(length >= junctionBlockOffset(spec, i) - 1e-6)) {
                return false;
            }
            continue;
        }
        double start = 0.0;
        for (const ChordPos &c : {ChordPos{-hw, -hh}, ChordPos{hw, -hh}, ChordPos{hw, hh},
                                  ChordPos{-hw, hh}}) {
            start = std::max(start, junctionChordStart(spec, i, c.x, c.y));
        }
        if (!(length - start >= minimumRun)) {
            return false;
        }
    }
    return true;
}

std::vector<glm::dvec3> junctionDirectionsFromText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    std::vector<glm::dvec3> directions;
    for (const QString &raw : text.split(separators, Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed().toLower();
        if (part == QLatin1String("u") || part == QLatin1String("up")) {
            addDistinct(directions, {0.0, 0.0, 1.0});
            continue;
        }
        if (part == QLatin1String("d") || part == QLatin1String("down")) {
            addDistinct(directions, {0.0, 0.0, -1.0});
            continue;
        }
        bool ok = false;
        const double degrees = part.toDouble(&ok);
        if (ok && std::isfinite(degrees)) {
            addDistinct(directions, planBearing(degrees));
        }
    }
    return directions;
}

std::vector<glm::dvec3> junctionDirectionsFromCount(int count, double planAngle)
{
    double degrees = planAngle * 180.0 / M_PI;
    if (!(degrees >= 1.0 && degrees <= 359.0)) {
        degrees = 90.0;
    }
    const size_t wanted = size_t(std::clamp(count, 2, MaxJunctionLegs));
    std::vector<glm::dvec3> directions;
    bool ranOut = true;
    for (int k = 0; degrees * k < 359.999999; ++k) {
        addDistinct(directions, planBearing(degrees * k));
        if (directions.size() >= wanted) {
            ranOut = false;
            break;
        }
    }
    if (ranOut) {
        addDistinct(directions, {0.0, 0.0, -1.0});
        if (directions.size() < wanted) {
            addDistinct(directions, {0.0, 0.0, 1.0});
        }
    }
    return directions;
}

void poseBookHinge(JunctionSpec &spec, double hingeAngle, bool horizontalAxis)
{
    const double r = raisedToOne(spec.chordDiameter) / 2.0;
    const double size = horizontalAxis ? spec.height : spec.width;
    double p = size / 2.0 + r + 0.6 * r;
    if (hingeAngle < 0.0) {
        p = -p;
    }
    spec.nodeStyle = Welded;
    spec.hinge = true;
    spec.bookHinge = true;
    const double c = std::cos(hingeAngle);
    const double s = std::sin(hingeAngle);
    JunctionLeg a;
    a.direction = {-1.0, 0.0, 0.0};
    a.sideHint = {0.0, -1.0, 0.0};
    a.length = 1.15 * r;
    JunctionLeg b;
    b.length = 1.15 * r;
    if (horizontalAxis) {
        spec.hingeAxis = {0.0, 1.0, 0.0};
        spec.hingePivot = {0.0, 0.0, p};
        b.direction = {c, 0.0, s};
        b.sideHint = {0.0, 1.0, 0.0};
        b.origin = {p * s, 0.0, p - p * c};
    } else {
        spec.hingeAxis = {0.0, 0.0, 1.0};
        spec.hingePivot = {0.0, -p, 0.0};
        b.direction = {c, -s, 0.0};
        b.sideHint = {s, c, 0.0};
        b.origin = {p * s, p * c - p, 0.0};
    }
    spec.legs = {a, b};
}

std::vector<glm::dvec3> junctionLegPath(const JunctionSpec &spec, int legIndex)
{
    if (!validLegIndex(spec, legIndex)) {
        return {};
    }
    const JunctionLeg &leg = spec.legs[size_t(legIndex)];
    std::vector<glm::dvec3> path{glm::dvec3(0.0)};
    if (glm::length(leg.origin) > 1e-9) {
        if (spec.bookHinge) {
            path.push_back(spec.hingePivot);
        }
        path.push_back(leg.origin);
    }
    path.push_back(leg.origin + junctionUnitDirection(leg) * leg.length);
    return path;
}

} // namespace Tavrin::RigMesh
