#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

bool sized(double length, double width, double height)
{
    return length > 1e-9 && width > 1e-9 && height > 1e-9;
}

// Lengthwise surface lines at a quarter turn apart, then the rings at both ends: the line art of
// one chord tube of a straight member.
void appendChordTubeEdges(Soup &edges, double length, const ChordPos &chord, double r)
{
    const double x0 = -length / 2.0;
    const double x1 = length / 2.0;
    for (int q = 0; q < 4; ++q) {
        const double angle = M_PI / 2.0 * q;
        const double y = chord.x + r * std::cos(angle);
        const double z = chord.y + r * std::sin(angle);
        edges.push_back({x0, y, z});
        edges.push_back({x1, y, z});
    }
    for (const double x : {x0, x1}) {
        appendRing(edges, [&](double angle) {
            return glm::dvec3(x, chord.x + r * std::cos(angle), chord.y + r * std::sin(angle));
        });
    }
}

} // namespace

double raisedToOne(double diameter)
{
    return diameter >= 1.0 ? diameter : 1.0;
}

double braceRadius(const Bracing &bracing, double chordDiameter)
{
    if (bracing.braceDiameter > 1e-9) {
        return bracing.braceDiameter / 2.0;
    }
    return 0.55 * raisedToOne(chordDiameter) / 2.0;
}

Shape shapeFromName(const QString &name)
{
    struct Row
    {
        const char *name;
        Shape shape;
    };
    static constexpr Row rows[] = {
        {"Triangular", Triangular},  {"Flat", Flat},
        {"Circular", Circular},      {"Ladder", Ladder},
        {"Single Tube", SingleTube}, {"SingleTube", SingleTube},
    };
    for (const Row &row : rows) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.shape;
        }
    }
    return Square;
}

int bracePatternFromName(const QString &name)
{
    struct Row
    {
        const char *name;
        int pattern;
    };
    static constexpr Row rows[] = {
        {"Zigzag", Zigzag}, {"Single Diagonal", SingleDiagonal}, {"Diagonal", SingleDiagonal},
        {"Cross", Cross},   {"Rungs", Rungs},                    {"None", None},
    };
    for (const Row &row : rows) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.pattern;
        }
    }
    return Auto;
}

std::vector<ChordPos> chordLayout(int shape, double width, double height)
{
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    switch (shape) {
    case Triangular:
        return {{-hw, -hh}, {hw, -hh}, {0.0, hh}};
    case Flat:
    case Ladder:
        return {{-hw, 0.0}, {hw, 0.0}};
    case Circular: {
        const double r = std::max(hw, hh);
        std::vector<ChordPos> chords;
        for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
            const double a = degrees * M_PI / 180.0;
            chords.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return chords;
    }
    case SingleTube:
        return {{0.0, 0.0}};
    default:
        return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    }
}

BraceSpan braceSpan(int shape, double length, double width, double height, const Bracing &bracing)
{
    if (!(length > 1e-9)) {
        return {};
    }
    // A negative or unreadable inset counts as none.
    const double inset = bracing.chordInset > 0.0 ? std::min(bracing.chordInset, length / 2.0)
                                                   : 0.0;
    const double run = length - 2.0 * inset;
    if (!(run > 1e-9)) {
        return {};
    }
    double count = 0.0;
    bool fromAngle = false;
    const std::vector<ChordPos> chords = chordLayout(shape, width, height);
    if (bracing.angle > 1e-6 && bracing.angle < 1.5707953267948966 && chords.size() >= 2) {
        const double depth = std::hypot(chords[1].x - chords[0].x, chords[1].y - chords[0].y);
        const double nominal = depth / std::tan(bracing.angle);
        if (nominal > 1e-9) {
            count = std::round(run / nominal);
            fromAngle = true;
        }
    }
    if (!fromAngle) {
        const double rate = bracing.bracesPerMetre > 1e-9 ? bracing.bracesPerMetre : 2.0;
        count = std::round((run / 10000.0) * rate);
    }
    // Clamped as a double: a huge run over a tiny bay must not overflow the conversion.
    count = std::min(count, double(MaxBays));
    if (!(count > 1.0)) {
        count = 1.0;
    }
    BraceSpan span;
    span.count = int(count);
    span.bay = run / span.count;
    span.start = inset - length / 2.0;
    return span;
}

std::vector<BraceInstance> trussBraceInstances(int shape, double length, double width,
                                               double height, double chordDiameter,
                                               const Bracing &bracing)
{
    std::vector<BraceInstance> members;
    const std::vector<ChordPos> chords = chordLayout(shape, width, height);
    if (!sized(length, width, height) || chords.size() < 2) {
        return members;
    }
    int pattern = bracing.pattern;
    if (pattern < Auto || pattern > None) {
        pattern = Auto;
    }
    if (pattern == Auto) {
        pattern = shape == Ladder ? Rungs : Zigzag;
    }
    if (pattern == None) {
        return members;
    }
    const BraceSpan span = braceSpan(shape, length, width, height, bracing);
    if (span.count < 1) {
        return members;
    }
    const double radius = braceRadius(bracing, chordDiameter);
    const int n = int(chords.size());
    const int faces = n == 2 ? 1 : n;
    const int perFace = pattern == Cross ? 2 * span.count
                        : pattern == Rungs ? span.count + 1
                                           : span.count;
    members.reserve(size_t(faces) * size_t(perFace));
    const auto at = [](double p, const ChordPos &c) { return glm::dvec3(p, c.x, c.y); };
    for (int face = 0; face < faces; ++face) {
        const ChordPos &c0 = chords[size_t(face)];
        const ChordPos &c1 = chords[size_t((face + 1) % n)];
        if (pattern == Rungs) {
            for (int j = 0; j <= span.count; ++j) {
                const double p = span.start + j * span.bay;
                members.push_back({at(p, c0), at(p, c1), radius});
            }
            continue;
        }
        for (int j = 0; j < span.count; ++j) {
            const double p = span.start + j * span.bay;
            const double q = p + span.bay;
            if (pattern == Zigzag && j % 2 == 1) {
                members.push_back({at(p, c1), at(q, c0), radius});
                continue;
            }
            members.push_back({at(p, c0), at(q, c1), radius});
            if (pattern == Cross) {
                members.push_back({at(p, c1), at(q, c0), radius});
            }
        }
    }
    return members;
}

void appendTube(Soup &soup, const glm::dvec3 &a, const glm::dvec3 &b, double radius, int sides,
                bool caps)
{
    const double length = glm::length(b - a);
    if (sides < 3 || !(radius > 1e-9) || !(length >= 1e-9)) {
        return;
    }
    const TubeFrame frame = tubeFrame(a, b);
    // Brace tubes come by the hundred thousand: keep their rings off the heap.
    glm::dvec3 ring[32];
    std::vector<glm::dvec3> largeRing;
    glm::dvec3 *offsets = ring;
    if (sides > 32) {
        largeRing.resize(size_t(sides));
        offsets = largeRing.data();
    }
    for (int k = 0; k < sides; ++k) {
        const double t = 2.0 * M_PI * k / sides;
        offsets[k] = radius * (frame.u * std::cos(t) + frame.v * std::sin(t));
    }
    for (int k = 0; k < sides; ++k) {
        const glm::dvec3 &ok = offsets[k];
        const glm::dvec3 &on = offsets[(k + 1) % sides];
        soup.insert(soup.end(), {a + ok, a + on, b + on, a + ok, b + on, b + ok});
    }
    if (!caps) {
        return;
    }
    for (int k = 0; k < sides; ++k) {
        const glm::dvec3 &ok = offsets[k];
        const glm::dvec3 &on = offsets[(k + 1) % sides];
        soup.insert(soup.end(), {b, b + ok, b + on, a, a + on, a + ok});
    }
}

TubeFrame tubeFrame(const glm::dvec3 &a, const glm::dvec3 &b)
{
    TubeFrame frame;
    const glm::dvec3 d = glm::normalize(b - a);
    const glm::dvec3 reference = std::abs(d.z) < 0.9 ? glm::dvec3(0, 0, 1) : glm::dvec3(1, 0, 0);
    frame.u = glm::normalize(glm::cross(reference, d));
    frame.v = glm::cross(d, frame.u);
    return frame;
}

Soup buildTrussRails(int shape, double length, double width, double height, double chordDiameter)
{
    Soup soup;
    if (!sized(length, width, height)) {
        return soup;
    }
    const double r = raisedToOne(chordDiameter) / 2.0;
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        appendTube(soup, {-length / 2.0, c.x, c.y}, {length / 2.0, c.x, c.y}, r, 24, true);
    }
    return soup;
}

Soup buildTrussBraces(int shape, double length, double width, double height, double chordDiameter,
                      const Bracing &bracing)
{
    Soup soup;
    const std::vector<BraceInstance> members =
        trussBraceInstances(shape, length, width, height, chordDiameter, bracing);
    soup.reserve(members.size() * 48);
    for (const BraceInstance &m : members) {
        appendTube(soup, m.start, m.end, m.radius, 4, true);
    }
    return soup;
}

Soup buildTruss(int shape, double length, double width, double height, double chordDiameter)
{
    Soup soup = buildTrussRails(shape, length, width, height, chordDiameter);
    if (soup.empty()) {
        return soup;
    }
    const Soup braces = buildTrussBraces(shape, length, width, height, chordDiameter, Bracing());
    soup.insert(soup.end(), braces.begin(), braces.end());
    return soup;
}

Soup buildTrussRailEdges(int shape, double length, double width, double height,
                         double chordDiameter)
{
    Soup edges;
    if (!sized(length, width, height)) {
        return edges;
    }
    const std::vector<ChordPos> chords = chordLayout(shape, width, height);
    if (!(chordDiameter > 1e-9)) {
        for (const ChordPos &c : chords) {
            edges.push_back({-length / 2.0, c.x, c.y});
            edges.push_back({length / 2.0, c.x, c.y});
        }
        return edges;
    }
    const double r = raisedToOne(chordDiameter) / 2.0;
    for (const ChordPos &c : chords) {
        appendChordTubeEdges(edges, length, c, r);
    }
    return edges;
}

Soup buildTrussEdges(int shape, double length, double width, double height)
{
    Soup edges = buildTrussRailEdges(shape, length, width, height, 0.0);
    if (edges.empty()) {
        return edges;
    }
    for (const BraceInstance &m :
         trussBraceInstances(shape, length, width, height, 1.0, Bracing())) {
        edges.push_back(m.start);
        edges.push_back(m.end);
    }
    return edges;
}

Soup buildPipeEdges(double length, double diameter)
{
    Soup edges;
    if (!(length > 1e-9) || !(diameter > 1e-9)) {
        return edges;
    }
    const double r = diameter / 2.0;
    edges.push_back({-length / 2.0, 0.0, 0.0});
    edges.push_back({length / 2.0, 0.0, 0.0});
    for (const double x : {-length / 2.0, length / 2.0}) {
        appendRing(edges, [&](double angle) {
            return glm::dvec3(x, r * std::cos(angle), r * std::sin(angle));
        });
    }
    return edges;
}

} // namespace Tavrin::RigMesh
