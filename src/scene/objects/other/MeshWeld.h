#pragma once

#include <QtGlobal>

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace Tavrin::MeshWeld {

// The weld rule shared by every consumer that turns a triangle soup into shared vertices, so
// that line art and push/pull agree on which points are the same point.

// Grid cell of a point at the weld tolerance.
struct QuantKey
{
    qint64 x = 0;
    qint64 y = 0;
    qint64 z = 0;

    friend bool operator==(const QuantKey &, const QuantKey &) = default;
};

struct QuantHash
{
    std::size_t operator()(const QuantKey &key) const noexcept;
};

// Nearest integer with halves away from zero; non-finite values give 0 and values beyond the
// 64-bit range saturate.
qint64 roundToCell(double value);

// Cell of a point: each coordinate divided by the tolerance and rounded.
QuantKey quantize(const glm::dvec3 &point, double eps);

// Weld tolerance for the first triangleCount triangles of the soup: a thousandth of the median
// edge length, never below 1e-4.
double weldEpsFor(const std::vector<glm::dvec3> &soup, std::size_t triangleCount);

// Bounds of the finite vertices; both zero when there is none.
void finiteBounds(const std::vector<glm::dvec3> &soup, glm::dvec3 &min, glm::dvec3 &max);

} // namespace Tavrin::MeshWeld
