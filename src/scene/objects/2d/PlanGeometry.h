#pragma once

#include "scene/objects/EditHandle.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <glm/vec3.hpp>

#include <algorithm>
#include <vector>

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

// Handles of an editable vertex list: a vertex may be removed while more than the minimum of its
// figure would stay (three when closed, two when open).
inline QList<EditHandle> vertexHandles(const std::vector<glm::dvec3> &points, bool closed)
{
    const int n = int(points.size());
    const bool removable = closed ? n > 3 : n > 2;
    QList<EditHandle> handles;
    for (int i = 0; i < n; ++i) {
        handles.append({i, plan(points[size_t(i)]), removable});
    }
    return handles;
}

// The edges between consecutive vertices, and the closing edge of a closed figure of more than
// two vertices.
inline QList<QLineF> vertexEdges(const std::vector<glm::dvec3> &points, bool closed)
{
    const int n = int(points.size());
    QList<QLineF> edges;
    if (n <= 1) {
        return edges;
    }
    for (int j = 0; j + 1 < n; ++j) {
        edges.append(QLineF(plan(points[size_t(j)]), plan(points[size_t(j + 1)])));
    }
    if (closed && n != 2) {
        edges.append(QLineF(plan(points.back()), plan(points.front())));
    }
    return edges;
}

// Moves one vertex in plan; false, with the list unchanged, for an index out of range.
inline bool moveVertex(std::vector<glm::dvec3> &points, int index, const QPointF &local)
{
    if (index < 0 || index >= int(points.size())) {
        return false;
    }
    points[size_t(index)] = withPlan(points[size_t(index)], local);
    return true;
}

// Moves both ends of edge index (the last edge of a closed figure wraps to the first vertex);
// the caller checks the index against its edge count.
inline void moveEdge(std::vector<glm::dvec3> &points, int index, const QPointF &start,
                     const QPointF &end)
{
    const size_t a = size_t(index);
    const size_t b = (a + 1) % points.size();
    points[a] = withPlan(points[a], start);
    points[b] = withPlan(points[b], end);
}

} // namespace Tavrin::PlanGeometry
