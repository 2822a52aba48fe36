#pragma once

// Helpers shared by the scene object tests: registration, object creation and matrix
// comparison.

#include "core/Document.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/Transform3D.h"

#include <glm/mat4x4.hpp>

#include <cmath>
#include <memory>

namespace SceneTest {

inline void registerAll()
{
    Tavrin::registerSceneDataTypes();
    Tavrin::registerSceneObjectTypes();
    Tavrin::registerSceneObjectSystems();
}

template <class T> T *add(Tavrin::Document &doc)
{
    return static_cast<T *>(doc.addObject(std::make_unique<T>()));
}

inline bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

inline bool near(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance = 1e-9)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
}

inline bool near(const glm::dmat4 &a, const glm::dmat4 &b, double tolerance = 1e-9)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!near(a[c][r], b[c][r], tolerance)) {
                return false;
            }
        }
    }
    return true;
}

inline Tavrin::Transform3D placement(glm::dvec3 location, glm::dvec3 rotation = {0, 0, 0},
                                     glm::dvec3 scale = {1, 1, 1})
{
    return Tavrin::Transform3D{location, rotation, scale};
}

} // namespace SceneTest
