#pragma once

// Registration shared by the document operation tests, so undo and redo can recreate objects.

#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace OpsTest {

// Within tolerance, for values that went through matrices.
inline bool near(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance = 1e-6)
{
    return glm::length(a - b) <= tolerance;
}

inline void registerAll()
{
    Tavrin::registerSceneDataTypes();
    Tavrin::registerSceneObjectTypes();
    Tavrin::registerSceneObjectSystems();
    Tavrin::registerPrimitiveTypes();
}

} // namespace OpsTest
