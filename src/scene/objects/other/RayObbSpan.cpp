#include "scene/objects/other/RayObbSpan.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

bool isFinite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool rayObbSpan(const glm::dvec3 &origin, const glm::dvec3 &direction, const glm::dvec3 &boxMin,
                const glm::dvec3 &boxMax, const glm::dmat4 &boxToWorld, double &tEnter,
                double &tExit)
{
    if (boxMin.x > boxMax.x || boxMin.y > boxMax.y || boxMin.z > boxMax.z) {
        return false;
    }
    glm::dvec3 o = origin;
    glm::dvec3 d = direction;
    // Axis-aligned callers pass the identity; skip the inverse for them.
    if (boxToWorld != glm::dmat4(1.0)) {
        const glm::dmat4 toBox = glm::inverse(boxToWorld);
        o = glm::dvec3(toBox * glm::dvec4(origin, 1.0));
        d = glm::dvec3(toBox * glm::dvec4(direction, 0.0));
        // A singular placement gives no usable box frame.
        if (!isFinite(o) || !isFinite(d)) {
            return false;
        }
    }
    double enter = -std::numeric_limits<double>::max();
    double exit = std::numeric_limits<double>::max();
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12) {
            if (o[a] < boxMin[a] || o[a] > boxMax[a]) {
                return false;
            }
            continue;
        }
        const double t1 = (boxMin[a] - o[a]) / d[a];
        const double t2 = (boxMax[a] - o[a]) / d[a];
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
        if (enter > exit) {
            return false;
        }
    }
    if (exit < 0.0) {
        return false;
    }
    tEnter = std::max(enter, 0.0);
    tExit = exit;
    return true;
}

} // namespace Tavrin
