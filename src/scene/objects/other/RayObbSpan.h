#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

// Where a ray passes through an oriented box: the box is [boxMin, boxMax] in its own frame and
// boxToWorld places it. On a hit, tEnter (clamped at 0) and tExit are ray parameters in world
// terms. False for an inverted box, a miss, a box wholly behind the origin, or a matrix that
// cannot be inverted; the out-arguments are then left untouched.
bool rayObbSpan(const glm::dvec3 &origin, const glm::dvec3 &direction, const glm::dvec3 &boxMin,
                const glm::dvec3 &boxMax, const glm::dmat4 &boxToWorld, double &tEnter,
                double &tExit);

} // namespace Tavrin
