#pragma once

#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin::ExtrusionMesh {

// Prisms from plan outlines, for computed geometry, stage objects, plan footprints and previews.
// Pure functions: no document, no state, no failure; coordinates are the caller's (plan x and y
// with z up), neither scaled nor transformed.

// Closed triangle soup of the outline swept from baseZ by height: the walls, then the cap at
// baseZ + height, then the cap at baseZ. Every triangle faces out of the solid, whatever the
// outline's orientation and the sign of height. Outlines of fewer than three points, or with
// closed unset, give walls only. Empty when height is 0 or there are fewer than two points.
std::vector<glm::dvec3> build(const QList<QPointF> &outline, double baseZ, double height,
                              bool closed);

// Edge lines as pairs of points: top and bottom outline edges, then a vertical line at every
// corner that turns by more than 20 degrees (and at both ends of an open outline).
std::vector<glm::dvec3> buildEdges(const QList<QPointF> &outline, double baseZ, double height,
                                   bool closed);

} // namespace Tavrin::ExtrusionMesh
