#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

using Ring = std::vector<glm::dvec3>;
using Sweep = std::vector<Ring>;

double envelopeRadius(double chordDiameter)
{
    return raisedToOne(chordDiameter) / 2.0;
}

void appendSweep(Soup &soup, const Sweep &sweep)
{
    if (sweep.size() < 2 || sweep.front().size() <= 2) {
        return;
    }
    const size_t n = sweep.front().size();
    for (const Ring &ring : sweep) {
        if (ring.size() != n) {
            return;
        }
    }
    for (size_t i = 0; i + 1 < sweep.size(); ++i) {
        const Ring &a = sweep[i];
        const Ring &b = sweep[i + 1];
        for (size_t j = 0; j < n; ++j) {
            const size_t k = (j + 1) % n;
            soup.insert(soup.end(), {a[j], a[k], b[k], a[j], b[k], b[j]});
        }
    }
    const Ring &first = sweep.front();
    const Ring &last = sweep.back();
    glm::dvec3 firstCentre(0.0);
    glm::dvec3 lastCentre(0.0);
    for (size_t j = 0; j < n; ++j) {
        firstCentre += first[j];
        lastCentre += last[j];
    }
    firstCentre /= double(n);
    lastCentre /= double(n);
    for (size_t j = 0; j < n; ++j) {
        const size_t k = (j + 1) % n;
        soup.insert(soup.end(), {lastCentre, last[j], last[k], firstCentre, first[k], first[j]});
    }
}

void appendSweepEdges(Soup &edges, const Sweep &sweep, const std::vector<int> &features)
{
    if (sweep.size() < 2 || sweep.front().size() < 3) {
        return;
    }
    const size_t n = sweep.front().size();
    for (const Ring *ring : {&sweep.front(), &sweep.back()}) {
        for (size_t j = 0; j < n; ++j) {
            edges.push_back((*ring)[j]);
            edges.push_back((*ring)[(j + 1) % n]);
        }
    }
    for (const int g : features) {
        if (g < 0 || size_t(g) >= n) {
            continue;
        }
        for (size_t i = 0; i + 1 < sweep.size(); ++i) {
            edges.push_back(sweep[i][size_t(g)]);
            edges.push_back(sweep[i + 1][size_t(g)]);
        }
    }
}

// Ends of the straight stretches where the sleeve runs from one chord to the next; four evenly
// spaced vertices when there are none.
std::vector<int> envelopeFeatures(const std::vector<ChordPos> &outline, double threshold)
{
    std::vector<int> features;
    const int n = int(outline.size());
    if (n <= 2) {
        return features;
    }
    for (int i = 0; i < n; ++i) {
        const int k = (i + 1) % n;
        if (std::hypot(outline[size_t(k)].x - outline[size_t(i)].x,
                       outline[size_t(k)].y - outline[size_t(i)].y) > threshold) {
            features.push_back(i);
            features.push_back(k);
        }
    }
    if (features.empty()) {
        features = {0, n / 4, n / 2, 3 * n / 4};
    }
    std::sort(features.begin(), features.end());
    features.erase(std::unique(features.begin(), features.end()), features.end());
    return features;
}

Sweep straightEnvelopeRings(const std::vector<ChordPos> &outline, double length)
{
    Sweep sweep(2);
    for (const ChordPos &p : outline) {
        sweep[0].push_back({-length / 2.0, p.x, p.y});
        sweep[1].push_back({length / 2.0, p.x, p.y});
    }
    return sweep;
}

Sweep arcEnvelopeRings(int shape, double radius, double angle, double width, double height,
                       double chordDiameter, const std::vector<ChordPos> &outline)
{
    const double a = cappedArcAngle(angle);
    if (!(a > 1e-9) || !(radius > 1e-9) || outline.size() <= 2 ||
        !arcChordsClear(shape, radius, width, height, chordDiameter)) {
        return {};
    }
    const int m = arcSegmentCount(radius, a);
    Sweep sweep(size_t(m) + 1);
    for (int i = 0; i <= m; ++i) {
        const double theta = a * i / m;
        for (const ChordPos &p : outline) {
            sweep[size_t(i)].push_back(
                {(radius - p.x) * std::cos(theta), (radius - p.x) * std::sin(theta), p.y});
        }
    }
    return sweep;
}

std::vector<Sweep> junctionEnvelopeSweeps(const JunctionSpec &spec,
                                          const std::vector<ChordPos> &outline)
{
    std::vector<Sweep> sweeps;
    if (outline.size() <= 2 || !junctionFits(spec)) {
        return sweeps;
    }
    for (int i = 0; i < int(spec.legs.size()); ++i) {
        const JunctionLeg &leg = spec.legs[size_t(i)];
        const LegFrame frame = junctionLegFrame(leg);
        Sweep sweep(2);
        bool reaches = false;
        for (const ChordPos &p : outline) {
            const double s = std::min(leg.length, junctionChordStart(spec, i, p.x, p.y));
            reaches = reaches || leg.length - s > 1e-6;
            sweep[0].push_back(legPoint(frame, s, p.x, p.y));
            sweep[1].push_back(legPoint(frame, leg.length, p.x, p.y));
        }
        if (reaches) {
            sweeps.push_back(std::move(sweep));
        }
    }
    if (junctionIsBlockNode(spec)) {
        const double r = envelopeRadius(spec.chordDiameter);
        const glm::dvec3 h = junctionBlock(spec).half + glm::dvec3(r);
        Sweep block(2);
        for (const double x : {-h.x, h.x}) {
            block[x < 0.0 ? 0 : 1] = {
                {x, -h.y, -h.z}, {x, h.y, -h.z}, {x, h.y, h.z}, {x, -h.y, h.z}};
        }
        sweeps.push_back(std::move(block));
    }
    return sweeps;
}

} // namespace

std::vector<ChordPos> sectionEnvelope(int shape, double width, double height, double chordDiameter)
{
    if (!(width > 1e-9) || !(height > 1e-9)) {
        return {};
    }
    const double r = envelopeRadius(chordDiameter);
    QList<QPointF> points;
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        for (int i = 0; i < 24; ++i) {
            const double t = 2.0 * M_PI * i / 24.0;
            points.append(QPointF(c.x + r * std::cos(t), c.y + r * std::sin(t)));
        }
    }
    const QList<QPointF> hull = convexHull2D(points);
    std::vector<ChordPos> outline;
    if (hull.size() <= 2) {
        return outline;
    }
    outline.reserve(size_t(hull.size()));
    for (const QPointF &p : hull) {
        outline.push_back({p.x(), p.y()});
    }
    return outline;
}

Soup buildTrussEnvelope(int shape, double length, double width, double height,
                        double chordDiameter)
{
    Soup soup;
    if (!(length > 1e-9)) {
        return soup;
    }
    appendSweep(soup, straightEnvelopeRings(sectionEnvelope(shape, width, height, chordDiameter),
                                            length));
    return soup;
}

Soup buildTrussEnvelopeEdges(int shape, double length, double width, double height,
                             double chordDiameter)
{
    Soup edges;
    if (!(length > 1e-9)) {
        return edges;
    }
    const std::vector<ChordPos> outline = sectionEnvelope(shape, width, height, chordDiameter);
    appendSweepEdges(edges, straightEnvelopeRings(outline, length),
                     envelopeFeatures(outline, envelopeRadius(chordDiameter)));
    return edges;
}

Soup buildArcTrussEnvelope(int shape, double radius, double angle, double width, double height,
                           double chordDiameter)
{
    Soup soup;
    const std::vector<ChordPos> outline = sectionEnvelope(shape, width, height, chordDiameter);
    appendSweep(soup,
                arcEnvelopeRings(shape, radius, angle, width, height, chordDiameter, outline));
    return soup;
}

Soup buildArcTrussEnvelopeEdges(int shape, double radius, double angle, double width,
                                double height, double chordDiameter)
{
    Soup edges;
    const std::vector<ChordPos> outline = sectionEnvelope(shape, width, height, chordDiameter);
    appendSweepEdges(edges,
                     arcEnvelopeRings(shape, radius, angle, width, height, chordDiameter, outline),
                     envelopeFeatures(outline, envelopeRadius(chordDiameter)));
    return edges;
}

Soup buildJunctionEnvelope(const JunctionSpec &spec)
{
    // A book hinge is plates and a pin; there is no sleeve to wrap it in.
    if (spec.bookHinge) {
        return buildJunctionRails(spec);
    }
    Soup soup;
    const std::vector<ChordPos> outline =
        sectionEnvelope(spec.shape, spec.width, spec.height, spec.chordDiameter);
    for (const Sweep &sweep : junctionEnvelopeSweeps(spec, outline)) {
        appendSweep(soup, sweep);
    }
    if (spec.hinge) {
        const double r = envelopeRadius(spec.chordDiameter);
        for (const Rail &rail : junctionRailList(spec)) {
            if (rail.radius > 1.2 * r) {
                appendTube(soup, rail.start, rail.end, rail.radius, 24, true);
            }
        }
    }
    return soup;
}

Soup buildJunctionEnvelopeEdges(const JunctionSpec &spec)
{
    if (spec.bookHinge) {
        return buildJunctionRailEdges(spec);
    }
    Soup edges;
    const std::vector<ChordPos> outline =
        sectionEnvelope(spec.shape, spec.width, spec.height, spec.chordDiameter);
    const std::vector<int> features = envelopeFeatures(outline, envelopeRadius(spec.chordDiameter));
    static const std::vector<int> boxEdges = {0, 1, 2, 3};
    for (const Sweep &sweep : junctionEnvelopeSweeps(spec, outline)) {
        appendSweepEdges(edges, sweep, sweep.front().size() == 4 ? boxEdges : features);
    }
    return edges;
}

} // namespace Tavrin::RigMesh
