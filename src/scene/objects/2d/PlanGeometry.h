#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <glm/vec3.hpp>

#include <algorithm>

// Small plan-geometry helpers shared by the primitives. Geometry attributes are 3D vectors of
// which only x and y are plan coordinates; edits keep the stored z.
namespace Tavrin::PlanGeometry {

inline QPointF plan(const glm::dvec3 &v)
{
    return QPointF(v.x, v.y);
}

// The plan point p with the z of old.
inline glm::dvec3 withPlan(const glm::dvec3 &old, const QPointF &p)
{
    return glm::dvec3(p.x(), p.y(), old.z);
}

// The smallest axis-aligned rectangle holding every point; (0, 0, 0, 0) for none.
inline QRectF boundsOf(const QList<QPointF> &points)
{
    if (points.isEmpty()) {
        return QRectF();
    }
    double minX = points.front().x(), maxX = minX;
    double minY = points.front().y(), maxY = minY;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Segments a curve may use for a full turn: the request, but never fewer than 8.
inline int turnSegments(int requested)
{
    return requested > 8 ? requested : 8;
}

} // namespace Tavrin::PlanGeometry
