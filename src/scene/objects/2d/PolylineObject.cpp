#include "scene/objects/2d/PolylineObject.h"

#include "core/EditableAttribute.h"
#include "scene/objects/2d/BulgeArc.h"
#include "scene/objects/2d/PlanGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {

using namespace PlanGeometry;

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kStraightBulge = 1e-9;

struct SegmentArc
{
    double cx = 0.0, cy = 0.0, radius = 0.0, a0 = 0.0, a1 = 0.0;
};

// The arc of a bulged segment, or false when the segment is drawn straight (no bulge, or
// ends too close together for a circle).
bool segmentArc(const QPointF &a, const QPointF &b, double bulge, SegmentArc &arc)
{
    if (!(std::abs(bulge) > kStraightBulge)) {
        return false;
    }
    arcFromBulge(a.x(), a.y(), b.x(), b.y(), bulge, arc.cx, arc.cy, arc.radius, arc.a0, arc.a1);
    return std::isfinite(arc.radius) && arc.radius > 1e-9 && std::isfinite(arc.cx)
           && std::isfinite(arc.cy);
}

} // namespace

PolylineObject::PolylineObject()
{
    label().setValue(QStringLiteral("Polyline"));
    addAttribute(&m_points, QStringLiteral("Points"));
    addAttribute(&m_bulges, QStringLiteral("Bulges"));
}

PolylineObject::~PolylineObject() = default;

QString PolylineObject::typeName() const
{
    return QStringLiteral("PolylineObject");
}

void PolylineObject::compute2DGeometry() {}

QList<EditableAttribute> PolylineObject::editableAttributes() const
{
    auto *closed = const_cast<AttributeBool *>(&appearance().isClosed());
    return {EditableAttribute{.label = QStringLiteral("Closed"), .attribute = closed, .kind = 0}};
}

int PolylineObject::segmentCount() const
{
    const int n = int(m_points.value().size());
    if (appearance().isClosed().value() && n > 2) {
        return n;
    }
    return std::max(n - 1, 0);
}

double PolylineObject::bulgeAt(int segment) const
{
    const std::vector<double> &b = m_bulges.value();
    return segment >= 0 && segment < int(b.size()) ? b[size_t(segment)] : 0.0;
}

QRectF PolylineObject::worldBounds() const
{
    return boundsOf(keyVertices());
}

QList<QPointF> PolylineObject::keyVertices() const
{
    QList<QPointF> result;
    for (const glm::dvec3 &p : m_points.value()) {
        result.append(localToWorld(plan(p)));
    }
    return result;
}

QList<QPointF> PolylineObject::extrusionFootprintLocal(int segments) const
{
    const std::vector<glm::dvec3> &pts = m_points.value();
    const int n = int(pts.size());
    if (n <= 1) {
        return {};
    }
    const bool closed = appearance().isClosed().value();
    const int last = closed ? n - 1 : n - 2;
    const int m = turnSegments(segments);
    QList<QPointF> result;
    for (int j = 0; j <= last; ++j) {
        const QPointF a = plan(pts[size_t(j)]);
        const QPointF b = plan(pts[size_t((j + 1) % n)]);
        result.append(a);
        SegmentArc arc;
        if (!segmentArc(a, b, bulgeAt(j), arc)) {
            continue;
        }
        const double sweep = arc.a1 - arc.a0;
        const int k = std::max(2, int(std::ceil(std::abs(sweep) / kTwoPi * m)));
        for (int i = 1; i < k; ++i) {
            const double angle = arc.a0 + sweep * i / k;
            result.append(QPointF(arc.cx + arc.radius * std::cos(angle),
                                  arc.cy - arc.radius * std::sin(angle)));
        }
    }
    if (!closed) {
        result.append(plan(pts.back()));
    }
    return result;
}

QList<EditHandle> PolylineObject::editHandles() const
{
    return vertexHandles(m_points.value(), appearance().isClosed().value());
}

QList<QLineF> PolylineObject::editEdgesLocal() const
{
    return vertexEdges(m_points.value(), appearance().isClosed().value());
}

bool PolylineObject::moveEditVertex(int index, const QPointF &local)
{
    std::vector<glm::dvec3> pts = m_points.value();
    if (!moveVertex(pts, index, local)) {
        return false;
    }
    m_points.setValue(pts);
    return true;
}

bool PolylineObject::moveEditEdge(int index, const QPointF &start, const QPointF &end)
{
    if (index < 0 || index >= segmentCount()) {
        return false;
    }
    std::vector<glm::dvec3> pts = m_points.value();
    moveEdge(pts, index, start, end);
    m_points.setValue(pts);
    return true;
}

bool PolylineObject::insertEditVertex(int index, const QPointF &local)
{
    const int segmentTotal = segmentCount();
    if (index < 0 || index >= segmentTotal) {
        return false;
    }
    std::vector<glm::dvec3> pts = m_points.value();
    const int n = int(pts.size());
    const double b = bulgeAt(index);
    QPointF q = local;
    double firstBulge = 0.0;
    double secondBulge = 0.0;

    SegmentArc arc;
    // A bulged segment whose ends coincide has no circle to split: both halves are written
    // straight instead of with the non-finite bulges the arc would give.
    if (segmentArc(plan(pts[size_t(index)]), plan(pts[size_t((index + 1) % n)]), b, arc)) {
        const QPointF c(arc.cx, arc.cy);
        const double d = std::hypot(q.x() - c.x(), q.y() - c.y());
        if (d > 1e-9) {
            q = c + (q - c) * (arc.radius / d);
        }
        const double included = 4.0 * std::atan(std::abs(b));
        double alpha = std::atan2(-(q.y() - c.y()), q.x() - c.x());
        if (alpha < 0.0) {
            alpha += kTwoPi;
        }
        double along = arc.a1 > arc.a0 ? alpha - arc.a0 : arc.a0 - alpha;
        along = std::fmod(along, kTwoPi);
        if (along < 0.0) {
            along += kTwoPi;
        }
        along = std::clamp(along, 0.0, included);
        const double sign = b < 0.0 ? -1.0 : 1.0;
        firstBulge = sign * std::tan(along / 4.0);
        secondBulge = sign * std::tan((included - along) / 4.0);
    }

    std::vector<double> bulges = m_bulges.value();
    if (int(bulges.size()) < segmentTotal) {
        bulges.resize(size_t(segmentTotal), 0.0);
    }
    pts.insert(pts.begin() + index + 1, glm::dvec3(q.x(), q.y(), pts[size_t(index)].z));
    bulges[size_t(index)] = firstBulge;
    bulges.insert(bulges.begin() + index + 1, secondBulge);
    m_points.setValue(pts);
    m_bulges.setValue(bulges);
    return true;
}

bool PolylineObject::removeEditVertex(int index)
{
    std::vector<glm::dvec3> pts = m_points.value();
    const int n = int(pts.size());
    const bool closed = appearance().isClosed().value();
    const bool allowed = closed ? n >= 4 : n >= 3;
    if (!allowed || index < 0 || index >= n) {
        return false;
    }
    std::vector<double> bulges = m_bulges.value();
    if (index < int(bulges.size())) {
        bulges.erase(bulges.begin() + index);
    }
    // The segment that now joins the neighbours of the removed vertex is straight.
    if (index > 0 && int(bulges.size()) >= index) {
        bulges[size_t(index - 1)] = 0.0;
    } else if (index == 0 && closed && !bulges.empty()) {
        bulges.back() = 0.0;
    }
    pts.erase(pts.begin() + index);
    m_points.setValue(pts);
    m_bulges.setValue(bulges);
    return true;
}

} // namespace Tavrin
