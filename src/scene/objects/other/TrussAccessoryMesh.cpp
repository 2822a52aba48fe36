#include "scene/objects/other/TrussAccessoryMesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

bool given(double v)
{
    return std::isfinite(v) && v > 1e-9;
}

double givenOr(double v, double fallback)
{
    return given(v) ? v : fallback;
}

// An AccessorySpec with every default and derived size filled in.
struct Resolved
{
    int kind = int(AccessoryKind::Other);
    double width = 3000.0;
    double height = 3000.0;
    double chordDiameter = 500.0;
    double chordRadius = 250.0;
    double length = 0.0; // never read for a dolly or an other piece
    double plateX = 0.0;
    double plateY = 0.0;
    double plateThickness = 0.0;
    double halfX = 0.0;
    double halfY = 0.0;
    double halfZ = 0.0;
    double innerHalfX = 0.0; // a sleeve block's opening
    double innerHalfY = 0.0;
    int ways = 0;
};

int resolvedWays(int ways)
{
    return ways < 0 ? 2 : std::min(ways, 4);
}

Resolved resolve(const AccessorySpec &accessory)
{
    Resolved r;
    const bool known = accessory.kind >= int(AccessoryKind::BasePlate) &&
                       accessory.kind <= int(AccessoryKind::Other);
    r.kind = known ? accessory.kind : int(AccessoryKind::Other);
    r.width = givenOr(accessory.width, 3000.0);
    r.height = givenOr(accessory.height, 3000.0);
    r.chordDiameter = givenOr(accessory.chordDiameter, 500.0);
    r.chordRadius = r.chordDiameter / 2.0;
    const glm::dvec3 &o = accessory.overallDimensions;
    const glm::dvec3 &p = accessory.plateSize;
    const double L = accessory.bodyLength;
    const double cd = r.chordDiameter;

    switch (r.kind) {
    case int(AccessoryKind::BasePlate): {
        r.plateThickness = givenOr(p.z, 100.0);
        r.plateX = given(p.x) ? p.x : givenOr(o.x, 6000.0);
        r.plateY = given(p.y) ? p.y : givenOr(o.y, 6000.0);
        if (given(L)) {
            r.length = L;
        } else {
            // The stubs reach from the plate to the overall height.
            const double stub = o.z - r.plateThickness;
            r.length = given(stub) ? stub : 1000.0;
        }
        break;
    }
    case int(AccessoryKind::Gate):
        r.halfX = std::max(0.5 * (given(L) ? L : givenOr(o.x, r.width)), cd);
        r.halfY = std::max(0.5 * givenOr(o.y, r.width), cd);
        r.halfZ = std::max(0.5 * givenOr(o.z, r.height), cd);
        r.length = 2.0 * r.halfX;
        r.ways = resolvedWays(accessory.ways);
        break;
    case int(AccessoryKind::SleeveBlock):
        r.length = given(L) ? L : givenOr(o.z, 4000.0);
        r.halfZ = r.length / 2.0;
        // The opening clears the chords of the truss it sleeves by 50 on every side.
        r.innerHalfX = r.height / 2.0 + r.chordRadius + 50.0;
        r.innerHalfY = r.width / 2.0 + r.chordRadius + 50.0;
        r.halfX = std::max(givenOr(o.x / 2.0, r.innerHalfX + 200.0), r.innerHalfX + 10.0);
        r.halfY = std::max(givenOr(o.y / 2.0, r.innerHalfY + 200.0), r.innerHalfY + 10.0);
        r.ways = resolvedWays(accessory.ways);
        break;
    case int(AccessoryKind::Dolly):
        r.halfX = given(o.x) ? o.x / 2.0 : 3000.0;
        r.halfY = given(o.y) ? o.y / 2.0 : 3000.0;
        r.halfZ = given(o.z) ? o.z / 2.0 : 750.0;
        break;
    case int(AccessoryKind::Coupler):
    case int(AccessoryKind::Spacer):
        r.length = given(L) ? L : givenOr(o.x, 500.0);
        break;
    case int(AccessoryKind::Pin):
        r.length = given(L) ? L : givenOr(o.y, 1000.0);
        break;
    case int(AccessoryKind::Adapter):
    case int(AccessoryKind::HingePart):
        r.length = given(L) ? L : givenOr(o.x, 1000.0);
        r.halfX = r.length / 2.0;
        r.halfY = 0.5 * givenOr(o.y, r.width + cd);
        r.halfZ = 0.5 * givenOr(o.z, r.height + cd);
        break;
    default:
        r.halfX = given(o.x) ? o.x / 2.0 : 500.0;
        r.halfY = given(o.y) ? o.y / 2.0 : 500.0;
        r.halfZ = given(o.z) ? o.z / 2.0 : 500.0;
        break;
    }
    return r;
}


// One primitive of an accessory: an axis-aligned box from a to b, or a cylinder along a-b.
struct Part
{
    bool tube = false;
    glm::dvec3 a{0.0};
    glm::dvec3 b{0.0};
    double radius = 0.0;
};

Part box(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    return {false, lo, hi, 0.0};
}

Part cylinder(const glm::dvec3 &a, const glm::dvec3 &b, double radius)
{
    return {true, a, b, radius};
}

// The chord layout of a truss standing upright, turned a quarter so its width runs along plan Y.
std::vector<QPointF> uprightChords(int shape, double width, double height)
{
    std::vector<QPointF> points;
    for (const ChordPos &c : chordLayout(shape, width, height)) {
        points.emplace_back(-c.y, c.x);
    }
    return points;
}

void appendGateFrame(std::vector<Part> &out, const Resolved &r)
{
    const double a = r.halfX - r.chordRadius;
    const double b = r.halfY - r.chordRadius;
    const double c = r.halfZ - r.chordRadius;
    if (!(a > 1e-9) || !(b > 1e-9) || !(c > 1e-9)) {
        return;
    }
    const double ring[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    const auto corner = [&](int i) {
        return glm::dvec3(ring[i % 4][0], ring[i % 4][1], i < 4 ? -c : c);
    };
    for (int i = 1; i <= 4; ++i) {
        out.push_back(cylinder(corner(i - 1), corner(i % 4), r.chordRadius));
        out.push_back(cylinder(corner(i + 3), corner(4 + i % 4), r.chordRadius));
        out.push_back(cylinder(corner(i - 1), corner(i + 3), r.chordRadius));
    }
}

std::vector<Part> parts(const AccessorySpec &accessory)
{
    const Resolved r = resolve(accessory);
    const double L = r.length;
    const double cr = r.chordRadius;
    std::vector<Part> out;
    switch (r.kind) {
    case int(AccessoryKind::BasePlate):
        out.push_back(box({-r.plateX / 2.0, -r.plateY / 2.0, 0.0},
                          {r.plateX / 2.0, r.plateY / 2.0, r.plateThickness}));
        for (const QPointF &p : uprightChords(accessory.shape, r.width, r.height)) {
            out.push_back(cylinder({p.x(), p.y(), r.plateThickness},
                                   {p.x(), p.y(), r.plateThickness + L}, cr));
        }
        break;
    case int(AccessoryKind::Gate):
        appendGateFrame(out, r);
        break;
    case int(AccessoryKind::SleeveBlock):
        out.push_back(box({-r.halfX, -r.halfY, -r.halfZ}, {-r.innerHalfX, r.halfY, r.halfZ}));
        out.push_back(box({r.innerHalfX, -r.halfY, -r.halfZ}, {r.halfX, r.halfY, r.halfZ}));
        out.push_back(
            box({-r.innerHalfX, -r.halfY, -r.halfZ}, {r.innerHalfX, -r.innerHalfY, r.halfZ}));
        out.push_back(box({-r.innerHalfX, r.innerHalfY, -r.halfZ}, {r.innerHalfX, r.halfY, r.halfZ}));
        break;
    case int(AccessoryKind::Dolly): {
        const double w = std::min(0.6 * r.halfZ, 500.0);
        out.push_back(box({-r.halfX, -r.halfY, 2.0 * w}, {r.halfX, r.halfY, 2.0 * r.halfZ}));
        for (const double sx : {-1.0, 1.0}) {
            for (const double sy : {-1.0, 1.0}) {
                const double xc = sx * (r.halfX - w);
                const double yc = sy * (r.halfY - 0.6 * w);
                out.push_back(cylinder({xc, yc - 0.3 * w, w}, {xc, yc + 0.3 * w, w}, w));
            }
        }
        break;
    }
    case int(AccessoryKind::Coupler):
    case int(AccessoryKind::Spacer): {
        const double radius =
            r.kind == int(AccessoryKind::Coupler) ? 0.35 * r.chordDiameter : cr;
        for (const ChordPos &c : chordLayout(accessory.shape, r.width, r.height)) {
            out.push_back(cylinder({-L / 2.0, c.x, c.y}, {L / 2.0, c.x, c.y}, radius));
        }
        break;
    }
    case int(AccessoryKind::Pin): {
        const double half = accessory.overallDimensions.x / 2.0;
        const double radius = given(half) ? half : std::max(0.2 * r.chordDiameter, 50.0);
        out.push_back(cylinder({0.0, -L / 2.0, 0.0}, {0.0, L / 2.0, 0.0}, radius));
        break;
    }
    case int(AccessoryKind::Adapter):
    case int(AccessoryKind::HingePart): {
        const double t = std::min(0.2 * L, 100.0);
        out.push_back(box({-r.halfX, -r.halfY, -r.halfZ}, {-r.halfX + t, r.halfY, r.halfZ}));
        out.push_back(box({r.halfX - t, -r.halfY, -r.halfZ}, {r.halfX, r.halfY, r.halfZ}));
        for (const ChordPos &c : chordLayout(accessory.shape, r.width, r.height)) {
            out.push_back(cylinder({-r.halfX + t, c.x, c.y}, {r.halfX - t, c.x, c.y}, cr));
        }
        break;
    }
    default:
        out.push_back(box({-r.halfX, -r.halfY, -r.halfZ}, {r.halfX, r.halfY, r.halfZ}));
        break;
    }
    return out;
}

glm::dvec3 unitAxis(const Part &part, double floor)
{
    const glm::dvec3 d = part.b - part.a;
    const double length = glm::length(d);
    return length > floor ? d / length : glm::dvec3(0.0);
}

void appendBoxSolid(std::vector<glm::dvec3> &soup, const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    soup.insert(soup.end(), {
        {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}, {x1, y1, z0}, {x1, y0, z0}, // -Z
        {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, // +Z
        {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, // -Y
        {x0, y1, z0}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, // +Y
        {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y0, z0}, {x0, y1, z1}, {x0, y1, z0}, // -X
        {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y1, z1}, {x1, y0, z1}, // +X
    });
}

void appendCylinderEdges(std::vector<glm::dvec3> &edges, const Part &part)
{
    const glm::dvec3 u = unitAxis(part, 0.0);
    const glm::dvec3 reference = std::abs(u.z) < 0.9 ? glm::dvec3(0, 0, 1) : glm::dvec3(1, 0, 0);
    const glm::dvec3 e1 = glm::normalize(glm::cross(reference, u));
    const glm::dvec3 e2 = glm::cross(u, e1);
    const auto ring = [&](const glm::dvec3 &centre, int degrees) {
        const double t = degrees * M_PI / 180.0;
        return centre + part.radius * (e1 * std::cos(t) + e2 * std::sin(t));
    };
    for (int k = 1; k <= 12; ++k) {
        edges.push_back(ring(part.a, (k - 1) * 30));
        edges.push_back(ring(part.a, k * 30));
        edges.push_back(ring(part.b, (k - 1) * 30));
        edges.push_back(ring(part.b, k * 30));
    }
    for (const int degrees : {0, 90, 180, 270}) {
        edges.push_back(ring(part.a, degrees));
        edges.push_back(ring(part.b, degrees));
    }
}

void appendBoxEdges(std::vector<glm::dvec3> &edges, const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const QPointF corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) {
        const QPointF &p = corners[i];
        const QPointF &q = corners[(i + 1) % 4];
        edges.push_back({p.x(), p.y(), lo.z});
        edges.push_back({q.x(), q.y(), lo.z});
        edges.push_back({p.x(), p.y(), hi.z});
        edges.push_back({q.x(), q.y(), hi.z});
        edges.push_back({p.x(), p.y(), lo.z});
        edges.push_back({p.x(), p.y(), hi.z});
    }
}

QList<QPointF> rectangle(double x0, double y0, double x1, double y1)
{
    return {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
}

QList<QPointF> partPlan(const Part &part)
{
    if (!part.tube) {
        return rectangle(part.a.x, part.a.y, part.b.x, part.b.y);
    }
    const QPointF a(part.a.x, part.a.y);
    const QPointF b(part.b.x, part.b.y);
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double planLength = std::hypot(dx, dy);
    if (!(planLength >= 1e-6)) {
        QList<QPointF> circle;
        for (int k = 0; k < 12; ++k) {
            const double t = k * 30.0 * M_PI / 180.0;
            circle.append(a + QPointF(part.radius * std::cos(t), part.radius * std::sin(t)));
        }
        return circle;
    }
    const QPointF n(-dy / planLength * part.radius, dx / planLength * part.radius);
    return {a + n, b + n, b - n, a - n};
}

} // namespace

const QStringList &accessoryKindNames()
{
    static const QStringList names = {
        QStringLiteral("Base Plate"), QStringLiteral("Gate"),    QStringLiteral("Sleeve Block"),
        QStringLiteral("Dolly"),      QStringLiteral("Coupler"), QStringLiteral("Spacer"),
        QStringLiteral("Pin"),        QStringLiteral("Adapter"), QStringLiteral("Hinge Part"),
        QStringLiteral("Other"),
    };
    return names;
}

AccessoryKind accessoryKindFromName(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QStringList &names = accessoryKindNames();
    for (int code = int(AccessoryKind::BasePlate); code < int(AccessoryKind::Other); ++code) {
        if (trimmed.compare(names.at(code), Qt::CaseInsensitive) == 0) {
            return AccessoryKind(code);
        }
    }
    return AccessoryKind::Other;
}

double accessoryDefaultBodyLength(const AccessorySpec &accessory)
{
    if (accessory.kind == int(AccessoryKind::Dolly) ||
        accessory.kind == int(AccessoryKind::Other)) {
        return 0.0;
    }
    AccessorySpec unset = accessory;
    unset.bodyLength = 0.0;
    return resolve(unset).length;
}

std::vector<AccessoryFace> accessoryFaces(const AccessorySpec &accessory)
{
    const Resolved r = resolve(accessory);
    std::vector<AccessoryFace> faces;
    switch (r.kind) {
    case int(AccessoryKind::Coupler):
    case int(AccessoryKind::Spacer):
    case int(AccessoryKind::Adapter):
    case int(AccessoryKind::HingePart):
        faces.push_back({{-r.length / 2.0, 0.0, 0.0}, {-1.0, 0.0, 0.0}});
        faces.push_back({{r.length / 2.0, 0.0, 0.0}, {1.0, 0.0, 0.0}});
        return faces;
    case int(AccessoryKind::SleeveBlock):
        faces.push_back({{0.0, 0.0, -r.halfZ}, {0.0, 0.0, -1.0}});
        faces.push_back({{0.0, 0.0, r.halfZ}, {0.0, 0.0, 1.0}});
        break;
    case int(AccessoryKind::Gate):
        break;
    case int(AccessoryKind::BasePlate):
        faces.push_back({{0.0, 0.0, r.plateThickness + r.length}, {0.0, 0.0, 1.0}});
        return faces;
    default:
        return faces;
    }
    static const glm::dvec3 sides[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < r.ways; ++i) {
        const glm::dvec3 &d = sides[i];
        faces.push_back({{r.halfX * d.x, r.halfY * d.y, 0.0}, d});
    }
    return faces;
}

AccessoryBounds accessoryBounds(const AccessorySpec &accessory)
{
    AccessoryBounds bounds;
    bool any = false;
    for (const Part &part : parts(accessory)) {
        glm::dvec3 lo = glm::min(part.a, part.b);
        glm::dvec3 hi = glm::max(part.a, part.b);
        if (part.tube) {
            // A cylinder reaches beyond its axis only across it.
            const glm::dvec3 u = unitAxis(part, 1e-12);
            for (int k = 0; k < 3; ++k) {
                const double reach = part.radius * std::sqrt(std::max(0.0, 1.0 - u[k] * u[k]));
                lo[k] -= reach;
                hi[k] += reach;
            }
        } else {
            lo = part.a;
            hi = part.b;
        }
        bounds.min = any ? glm::min(bounds.min, lo) : lo;
        bounds.max = any ? glm::max(bounds.max, hi) : hi;
        any = true;
    }
    return bounds;
}

std::vector<glm::dvec3> buildAccessory(const AccessorySpec &accessory)
{
    std::vector<glm::dvec3> soup;
    for (const Part &part : parts(accessory)) {
        if (part.tube) {
            appendTube(soup, part.a, part.b, part.radius, 16, true);
            continue;
        }
        const glm::dvec3 size = part.b - part.a;
        if (size.x > 1e-9 && size.y > 1e-9 && size.z > 1e-9) {
            appendBoxSolid(soup, part.a, part.b);
        }
    }
    return soup;
}

std::vector<glm::dvec3> buildAccessoryEdges(const AccessorySpec &accessory)
{
    std::vector<glm::dvec3> edges;
    for (const Part &part : parts(accessory)) {
        if (!part.tube) {
            appendBoxEdges(edges, part.a, part.b);
        } else if (part.radius > 1e-9 && glm::length(part.b - part.a) >= 1e-9) {
            appendCylinderEdges(edges, part);
        }
    }
    return edges;
}

AccessoryPlan accessoryPlan(const AccessorySpec &accessory)
{
    const Resolved r = resolve(accessory);
    AccessoryPlan plan;
    switch (r.kind) {
    case int(AccessoryKind::BasePlate): {
        plan.outlines.push_back(
            rectangle(-r.plateX / 2.0, -r.plateY / 2.0, r.plateX / 2.0, r.plateY / 2.0));
        const std::vector<QPointF> chords = uprightChords(accessory.shape, r.width, r.height);
        if (chords.empty()) {
            break;
        }
        double x0 = chords.front().x(), x1 = x0, y0 = chords.front().y(), y1 = y0;
        for (const QPointF &p : chords) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        const QList<QPointF> footprint =
            rectangle(x0 - r.chordRadius, y0 - r.chordRadius, x1 + r.chordRadius,
                      y1 + r.chordRadius);
        for (int i = 0; i < 4; ++i) {
            plan.lines << footprint.at(i) << footprint.at((i + 1) % 4);
        }
        break;
    }
    case int(AccessoryKind::Gate):
        plan.outlines.push_back(rectangle(-r.halfX, -r.halfY, r.halfX, r.halfY));
        break;
    case int(AccessoryKind::SleeveBlock):
        plan.outlines.push_back(rectangle(-r.halfX, -r.halfY, r.halfX, r.halfY));
        plan.holes.push_back(
            rectangle(-r.innerHalfX, -r.innerHalfY, r.innerHalfX, r.innerHalfY));
        break;
    default:
        for (const Part &part : parts(accessory)) {
            plan.outlines.push_back(partPlan(part));
        }
        break;
    }
    return plan;
}

} // namespace Tavrin::RigMesh
