#include "scene/objects/2d/SplineObject.h"

#include "core/EditableAttribute.h"
#include "scene/objects/2d/FitSpline.h"
#include "scene/objects/2d/PlanGeometry.h"

#include <algorithm>

namespace Tavrin {

using namespace PlanGeometry;

std::vector<QPointF> splineFitPolyline(const std::vector<QPointF> &points, bool closed,
                                       const QPointF &beginTangent, const QPointF &endTangent,
                                       int samplesPerSpan)
{
    const std::vector<SplineSpan> spans =
        buildFitSplineBeziers(points, closed, beginTangent, endTangent);
    std::vector<QPointF> result;
    if (spans.empty()) {
        return result;
    }
    const int s = std::max(samplesPerSpan, 1);
    result.reserve(size_t(s) * spans.size() + 1);
    result.push_back(spans.front().start);
    for (const SplineSpan &span : spans) {
        for (int k = 1; k <= s; ++k) {
            const double u = double(k) / s;
            const double v = 1.0 - u;
            result.push_back(v * v * v * span.start + 3.0 * u * v * v * span.control1
                             + 3.0 * u * u * v * span.control2 + u * u * u * span.end);
        }
    }
    // A closed curve ends where it began; a closed pair of points has a single span whose end
    // is the second point, which must stay.
    if (closed && result.size() > 1 && result.back() == result.front()) {
        result.pop_back();
    }
    return result;
}

SplineObject::SplineObject()
{
    label().setValue(QStringLiteral("Spline"));
    addAttribute(&m_fitPoints, QStringLiteral("FitPts"));
    addAttribute(&m_beginTangent, QStringLiteral("BegTanVec"));
    addAttribute(&m_endTangent, QStringLiteral("EndTanVec"));
}

SplineObject::~SplineObject() = default;

QString SplineObject::typeName() const
{
    return QStringLiteral("SplineObject");
}

void SplineObject::compute2DGeometry() {}

QList<EditableAttribute> SplineObject::editableAttributes() const
{
    auto *closed = const_cast<AttributeBool *>(&appearance().isClosed());
    return {EditableAttribute{.label = QStringLiteral("Closed"), .attribute = closed, .kind = 0}};
}

int SplineObject::edgeCount() const
{
    const int n = int(m_fitPoints.value().size());
    if (appearance().isClosed().value() && n > 2) {
        return n;
    }
    return std::max(n - 1, 0);
}

std::vector<QPointF> SplineObject::fitPointsPlan() const
{
    std::vector<QPointF> result;
    result.reserve(m_fitPoints.value().size());
    for (const glm::dvec3 &p : m_fitPoints.value()) {
        result.push_back(plan(p));
    }
    return result;
}

QRectF SplineObject::worldBounds() const
{
    return boundsOf(keyVertices());
}

QList<QPointF> SplineObject::keyVertices() const
{
    QList<QPointF> result;
    for (const glm::dvec3 &p : m_fitPoints.value()) {
        result.append(localToWorld(plan(p)));
    }
    return result;
}

QList<QPointF> SplineObject::extrusionFootprintLocal(int segments) const
{
    const int n = int(m_fitPoints.value().size());
    if (n <= 1) {
        return {};
    }
    const bool closed = appearance().isClosed().value();
    const int spans = std::max(closed ? n : n - 1, 1);
    const int m = turnSegments(segments);
    const int samples = std::clamp((spans + m - 1) / spans, 3, 32);
    const std::vector<QPointF> polyline =
        splineFitPolyline(fitPointsPlan(), closed, plan(m_beginTangent.value()),
                          plan(m_endTangent.value()), samples);
    return QList<QPointF>(polyline.begin(), polyline.end());
}

QList<EditHandle> SplineObject::editHandles() const
{
    return vertexHandles(m_fitPoints.value(), appearance().isClosed().value());
}

QList<QLineF> SplineObject::editEdgesLocal() const
{
    return vertexEdges(m_fitPoints.value(), appearance().isClosed().value());
}

bool SplineObject::moveEditVertex(int index, const QPointF &local)
{
    std::vector<glm::dvec3> pts = m_fitPoints.value();
    if (!moveVertex(pts, index, local)) {
        return false;
    }
    m_fitPoints.setValue(pts);
    return true;
}

bool SplineObject::moveEditEdge(int index, const QPointF &start, const QPointF &end)
{
    if (index < 0 || index >= edgeCount()) {
        return false;
    }
    std::vector<glm::dvec3> pts = m_fitPoints.value();
    moveEdge(pts, index, start, end);
    m_fitPoints.setValue(pts);
    return true;
}

bool SplineObject::insertEditVertex(int index, const QPointF &local)
{
    if (index < 0 || index >= edgeCount()) {
        return false;
    }
    std::vector<glm::dvec3> pts = m_fitPoints.value();
    pts.insert(pts.begin() + index + 1,
               glm::dvec3(local.x(), local.y(), pts[size_t(index)].z));
    m_fitPoints.setValue(pts);
    return true;
}

bool SplineObject::removeEditVertex(int index)
{
    std::vector<glm::dvec3> pts = m_fitPoints.value();
    const int n = int(pts.size());
    const bool allowed = appearance().isClosed().value() ? n > 3 : n > 2;
    if (!allowed || index < 0 || index >= n) {
        return false;
    }
    pts.erase(pts.begin() + index);
    m_fitPoints.setValue(pts);
    return true;
}

} // namespace Tavrin
