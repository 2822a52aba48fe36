#include "scene/objects/Transform3D.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Tavrin {

glm::dmat4 rotationX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    glm::dmat4 m(1.0);
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return m;
}

glm::dmat4 rotationY(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    glm::dmat4 m(1.0);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return m;
}

glm::dmat4 rotationZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    glm::dmat4 m(1.0);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

glm::dmat4 Transform3D::toMatrix() const
{
    glm::dmat4 scaling(1.0);
    scaling[0][0] = scale.x;
    scaling[1][1] = scale.y;
    scaling[2][2] = scale.z;
    glm::dmat4 m = rotationZ(rotation.z) * rotationY(rotation.y) * rotationX(rotation.x) * scaling;
    m[3] = glm::dvec4(location, 1.0);
    return m;
}

Transform3D decomposeTransform(const glm::dmat4 &matrix)
{
    Transform3D t;
    t.location = glm::dvec3(matrix[3]);
    glm::dvec3 c0(matrix[0]);
    glm::dvec3 c1(matrix[1]);
    glm::dvec3 c2(matrix[2]);
    double sx = glm::length(c0);
    const double sy = glm::length(c1);
    const double sz = glm::length(c2);
    if (sx > 1e-12) {
        c0 /= sx;
    }
    if (sy > 1e-12) {
        c1 /= sy;
    }
    if (sz > 1e-12) {
        c2 /= sz;
    }
    if (glm::determinant(glm::dmat3(c0, c1, c2)) < 0.0) {
        c0 = -c0;
        sx = -sx;
    }
    const double rz = std::atan2(c0.y, c0.x);
    const double ry = std::atan2(-c0.z, std::sqrt(c1.z * c1.z + c2.z * c2.z));
    const double s = std::sin(rz);
    const double c = std::cos(rz);
    const double rx = std::atan2(c2.x * s - c2.y * c, c1.y * c - c1.x * s);
    t.rotation = glm::dvec3(rx, ry, rz);
    t.scale = glm::dvec3(sx, sy, sz);
    return t;
}

} // namespace Tavrin
