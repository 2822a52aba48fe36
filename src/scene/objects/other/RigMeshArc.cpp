#include "scene/objects/other/RigMesh.h"

#include "scene/objects/other/RigMeshParts.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

constexpr double TenDegrees = 0.17453292519943295;
constexpr double TwoDegrees = 0.03490658503988659;

// Point of a chord tube's surface at tube angle phi, on the ring at arc angle theta.
glm::dvec3 arcTubePoint(const glm::dvec3 &centre, double theta, double r, double phi)
{
    return centre + r * (std::cos(phi) * glm::dvec3(std::cos(theta), std::sin(theta), 0.0) +
                         std::sin(phi) * glm::dvec3(0.0, 0.0, -1.0));
}

glm::dvec3 arcChordCentre(const ChordPos &c, double radius, double theta)
{
    return {(radius - c.x) * std::cos(theta), (radius - c.x) * std::sin(theta), c.y};
}

bool arcSized(double radius, double angle, double width, double height)
{
    return height > 1e-9 && width > 1e-9 && radius > 1e-9 && angle > 1e-9;
}

} // namespace

double cappedArcAngle(double angle)
{
    return angle > 2.0 * M_PI ? 2.0 * M_PI : angle;
}

double arcSegmentAngle(double radius)
{
    if (!(radius > 200.0)) {
        return TenDegrees;
    }
    return std::min(TenDegrees, 2.0 * std::acos(1.0 - 200.0 / radius));
}

int arcSegmentCount(double radius, double angle)
{
    // Clamped as a double before the conversion; NaN ends at the minimum.
    double segments = std::ceil(cappedArcAngle(angle) / arcSegmentAngle(radius) - 1e-9);
    segments = std::min(segments, 72.0);
    return segments >= 3.0 ? int(segments) : 3;
}

bool arcChordsClear(int shape, double radius, double width, double height, double chordDiameter)
{
    const double r = raisedToOne(chordDiameter) / 2.0;
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        if (!(radius - c.x > r)) {
            return false;
        }
    }
    return true;
}

Soup buildArcTrussRails(int shape, double radius, double angle, double width, double height,
                        double chordDiameter)
{
    Soup soup;
    const double a = cappedArcAngle(angle);
    if (!arcSized(radius, a, width, height) ||
        !arcChordsClear(shape, radius, width, height, chordDiameter)) {
        return soup;
    }
    const double r = raisedToOne(chordDiameter) / 2.0;
    const int segments = arcSegmentCount(radius, a);
    std::vector<glm::dvec3> centres(size_t(segments) + 1);
    std::vector<glm::dvec3> ring(size_t(segments + 1) * 24);
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        for (int i = 0; i <= segments; ++i) {
            const double theta = a * i / segments;
            centres[size_t(i)] = arcChordCentre(c, radius, theta);
            for (int j = 0; j < 24; ++j) {
                ring[size_t(i * 24 + j)] =
                    arcTubePoint(centres[size_t(i)], theta, r, 2.0 * M_PI * j / 24.0);
            }
        }
        const auto p = [&](int i, int j) { return ring[size_t(i * 24 + j)]; };
        for (int i = 0; i < segments; ++i) {
            for (int j = 0; j < 24; ++j) {
                const int k = (j + 1) % 24;
                soup.insert(soup.end(),
                            {p(i, j), p(i, k), p(i + 1, k), p(i, j), p(i + 1, k), p(i + 1, j)});
            }
        }
        for (int j = 0; j < 24; ++j) {
            const int k = (j + 1) % 24;
            soup.insert(soup.end(), {centres[size_t(segments)], p(segments, j), p(segments, k),
                                     centres[0], p(0, k), p(0, j)});
        }
    }
    return soup;
}

Soup buildArcTrussRailEdges(int shape, double radius, double angle, double width, double height,
                            double chordDiameter)
{
    Soup edges;
    const double a = cappedArcAngle(angle);
    if (!arcSized(radius, a, width, height) ||
        !arcChordsClear(shape, radius, width, height, chordDiameter)) {
        return edges;
    }
    const double r = raisedToOne(chordDiameter) / 2.0;
    const int segments = arcSegmentCount(radius, a);
    const auto thetaAt = [&](int i) { return a * i / segments; };
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        if (!(chordDiameter > 1e-9)) {
            for (int i = 0; i < segments; ++i) {
                edges.push_back(arcChordCentre(c, radius, thetaAt(i)));
                edges.push_back(arcChordCentre(c, radius, thetaAt(i + 1)));
            }
            continue;
        }
        for (int q = 0; q < 4; ++q) {
            const double phi = M_PI / 2.0 * q;
            for (int i = 0; i < segments; ++i) {
                const double t0 = thetaAt(i);
                const double t1 = thetaAt(i + 1);
                edges.push_back(arcTubePoint(arcChordCentre(c, radius, t0), t0, r, phi));
                edges.push_back(arcTubePoint(arcChordCentre(c, radius, t1), t1, r, phi));
            }
        }
        for (const double theta : {0.0, a}) {
            const glm::dvec3 centre = arcChordCentre(c, radius, theta);
            appendRing(edges, [&](double phi) { return arcTubePoint(centre, theta, r, phi); });
        }
    }
    return edges;
}

std::vector<BraceInstance> arcTrussBraceInstances(int shape, double radius, double angle,
                                                  double width, double height,
                                                  double chordDiameter, const Bracing &bracing)
{
    const double a = cappedArcAngle(angle);
    if (!(radius > 1e-9) || !(a > 1e-9) || chordLayout(shape, width, height).empty() ||
        !arcChordsClear(shape, radius, width, height, chordDiameter)) {
        return {};
    }
    const double run = a * radius;
    std::vector<BraceInstance> members =
        trussBraceInstances(shape, run, width, height, chordDiameter, bracing);
    const auto bend = [&](const glm::dvec3 &p) {
        const double theta = (run / 2.0 + p.x) / radius;
        return glm::dvec3((radius - p.y) * std::cos(theta), (radius - p.y) * std::sin(theta), p.z);
    };
    for (BraceInstance &m : members) {
        m.start = bend(m.start);
        m.end = bend(m.end);
    }
    return members;
}

Soup arcCentrePolyline(double radius, double angle)
{
    Soup points;
    const double a = cappedArcAngle(angle);
    if (!(radius > 1e-9) || !(a > 1e-9)) {
        return points;
    }
    const int segments = arcSegmentCount(radius, a);
    for (int i = 0; i <= segments; ++i) {
        const double theta = a * i / segments;
        points.push_back({radius * std::cos(theta), radius * std::sin(theta), 0.0});
    }
    return points;
}

ArcPlanBand arcPlanBand(double radius, double angle, double width)
{
    ArcPlanBand band;
    const double a = cappedArcAngle(angle);
    const double inner = radius - width / 2.0;
    if (!(width > 1e-9) || !(radius > 1e-9) || !(a > 1e-9) || !(inner > 1e-9)) {
        return band;
    }
    // The plan is drawn finer than the solid: at least one point every 2 degrees.
    const double coarse = std::min(std::ceil(a / arcSegmentAngle(radius) - 1e-9), 72.0);
    const double fine = std::ceil(a / TwoDegrees - 1e-9);
    const int n = int(std::max({coarse, fine, 3.0}));
    const double outer = radius + width / 2.0;
    for (int i = 0; i <= n; ++i) {
        const double theta = a * i / n;
        band.outer.append(QPointF(outer * std::cos(theta), outer * std::sin(theta)));
        band.inner.append(QPointF(inner * std::cos(theta), inner * std::sin(theta)));
    }
    return band;
}

} // namespace Tavrin::RigMesh
