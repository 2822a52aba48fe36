#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin::RigMesh {

namespace {

QPointF plan(const glm::dvec3 &p)
{
    return QPointF(p.x, p.y);
}

double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

void addHull(std::vector<QList<QPointF>> &outlines, const QList<QPointF> &points)
{
    QList<QPointF> hull = convexHull2D(points);
    if (hull.size() >= 3) {
        outlines.push_back(std::move(hull));
    }
}

std::vector<QList<QPointF>> bookHingeOutlines(const JunctionSpec &spec)
{
    std::vector<QList<QPointF>> outlines;
    const std::vector<PlateBar> bars = bookPlateBars(spec);
    for (size_t first = 0; first + 5 <= bars.size(); first += 5) {
        QList<QPointF> points;
        for (size_t b = first; b < first + 5; ++b) {
            for (int c = 0; c < 8; ++c) {
                points.append(plan(plateBarCorner(bars[b], c)));
            }
        }
        addHull(outlines, points);
    }
    for (const Rail &rail : junctionRailList(spec)) {
        if (!(glm::length(rail.end - rail.start) >= 1e-9)) {
            continue;
        }
        const TubeFrame f = tubeFrame(rail.start, rail.end);
        QList<QPointF> points;
        for (const glm::dvec3 &centre : {rail.start, rail.end}) {
            for (int j = 0; j < 24; ++j) {
                const double q = 2.0 * M_PI * j / 24.0;
                points.append(plan(centre + rail.radius * (f.u * std::cos(q) + f.v * std::sin(q))));
            }
        }
        addHull(outlines, points);
    }
    return outlines;
}

} // namespace

QList<QPointF> convexHull2D(QList<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (points.size() <= 2) {
        return points;
    }
    QList<QPointF> hull;
    for (const QPointF &p : points) {
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.last(), p) <= 1e-9) {
            hull.removeLast();
        }
        hull.append(p);
    }
    const qsizetype lower = hull.size() + 1;
    for (qsizetype i = points.size() - 2; i >= 0; --i) {
        const QPointF &p = points[i];
        while (hull.size() >= lower && cross(hull[hull.size() - 2], hull.last(), p) <= 1e-9) {
            hull.removeLast();
        }
        hull.append(p);
    }
    hull.removeLast();
    return hull;
}

std::vector<QList<QPointF>> junctionPlanOutlines(const JunctionSpec &spec)
{
    if (!junctionFits(spec)) {
        return {};
    }
    if (spec.bookHinge) {
        return bookHingeOutlines(spec);
    }
    std::vector<QList<QPointF>> outlines;
    if (junctionIsBlockNode(spec)) {
        const glm::dvec3 h = junctionBlock(spec).half;
        outlines.push_back({QPointF(-h.x, -h.y), QPointF(h.x, -h.y), QPointF(h.x, h.y),
                            QPointF(-h.x, h.y)});
    }
    const double hw = spec.width / 2.0;
    const double hh = spec.height / 2.0;
    for (int i = 0; i < int(spec.legs.size()); ++i) {
        const JunctionLeg &leg = spec.legs[size_t(i)];
        const LegFrame frame = junctionLegFrame(leg);
        QList<QPointF> points;
        for (const ChordPos &c : {ChordPos{-hw, -hh}, ChordPos{hw, -hh}, ChordPos{hw, hh},
                                  ChordPos{-hw, hh}}) {
            const double s = junctionChordStart(spec, i, c.x, c.y);
            if (leg.length - s >= 1e-6) {
                points.append(plan(legPoint(frame, s, c.x, c.y)));
                points.append(plan(legPoint(frame, leg.length, c.x, c.y)));
            }
        }
        addHull(outlines, points);
    }
    return outlines;
}

QList<QPointF> junctionPlanLattice(const JunctionSpec &spec)
{
    QList<QPointF> lines;
    if (spec.bookHinge || !junctionFits(spec)) {
        return lines;
    }
    double top = -std::numeric_limits<double>::infinity();
    for (const ChordPos &c : chordLayout(spec.shape, spec.width, spec.height)) {
        top = std::max(top, c.y);
    }
    for (int i = 0; i < int(spec.legs.size()); ++i) {
        const JunctionLeg &leg = spec.legs[size_t(i)];
        const LegFrame frame = junctionLegFrame(leg);
        if (!(std::abs(frame.direction.z) < 0.001)) {
            continue;
        }
        const LegLattice lattice = legLattice(spec, i);
        const double middle = lattice.start + lattice.length / 2.0;
        for (const BraceInstance &m : lattice.braces) {
            if (std::abs(m.start.z - top) <= 1e-6 && std::abs(m.end.z - top) <= 1e-6) {
                lines.append(plan(legPoint(frame, middle + m.start.x, m.start.y, m.start.z)));
                lines.append(plan(legPoint(frame, middle + m.end.x, m.end.y, m.end.z)));
            }
        }
    }
    return lines;
}

} // namespace Tavrin::RigMesh
