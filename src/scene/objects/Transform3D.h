#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

// A placement: translation, rotation about X, Y and Z (radians) and scale. Gestures capture
// one of these when they start and apply their whole displacement to it at every step, so
// repeated steps never accumulate rounding.
struct Transform3D
{
    glm::dvec3 location{0.0, 0.0, 0.0};
    glm::dvec3 rotation{0.0, 0.0, 0.0};
    glm::dvec3 scale{1.0, 1.0, 1.0};

    // translate(location) * rotZ * rotY * rotX * scale(scale), for column vectors: X turns
    // first, then Y, then Z, then the translation.
    glm::dmat4 toMatrix() const;

    friend bool operator==(const Transform3D &, const Transform3D &) = default;
};

// The inverse of Transform3D::toMatrix for matrices without shear; shear is lost. A mirror
// comes out as a negative X scale, and the Y rotation lies in [-pi/2, pi/2], so the values may
// differ from the ones the matrix was built from while the matrix they rebuild is the same.
Transform3D decomposeTransform(const glm::dmat4 &matrix);

// The right-handed rotation matrices the placement is built from.
glm::dmat4 rotationX(double angle);
glm::dmat4 rotationY(double angle);
glm::dmat4 rotationZ(double angle);

} // namespace Tavrin
