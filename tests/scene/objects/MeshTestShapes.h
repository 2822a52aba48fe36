#pragma once

// Small closed and open solids shared by the mesh geometry tests. Every closed shape is wound
// counter-clockwise seen from outside.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <vector>

namespace MeshTestShapes {

using Soup = std::vector<glm::dvec3>;

inline Soup box(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const auto p = [&](int x, int y, int z) {
        return glm::dvec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    return {
        p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(0, 0, 0), p(1, 1, 0), p(1, 0, 0), // -z
        p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 0, 1), p(1, 1, 1), p(0, 1, 1), // +z
        p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 0), p(1, 0, 1), p(0, 0, 1), // -y
        p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(0, 1, 0), p(1, 1, 1), p(1, 1, 0), // +y
        p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 0, 0), p(0, 1, 1), p(0, 1, 0), // -x
        p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 0), p(1, 1, 1), p(1, 0, 1), // +x
    };
}

// Latitude-longitude sphere; pole rows are single triangles.
inline Soup sphere(const glm::dvec3 &centre, double radius, int slices, int stacks)
{
    Soup soup;
    const auto at = [&](int i, int j) {
        const double theta = M_PI * j / stacks;
        const double phi = 2.0 * M_PI * i / slices;
        return centre + radius * glm::dvec3(std::sin(theta) * std::cos(phi),
                                            std::sin(theta) * std::sin(phi), std::cos(theta));
    };
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const glm::dvec3 a = at(i, j);
            const glm::dvec3 b = at(i, j + 1);
            const glm::dvec3 c = at(i + 1, j + 1);
            const glm::dvec3 d = at(i + 1, j);
            if (j != 0) {
                soup.insert(soup.end(), {a, b, d});
            }
            if (j != stacks - 1) {
                soup.insert(soup.end(), {b, c, d});
            }
        }
    }
    return soup;
}

// Open cylinder wall around z, facing outwards.
inline Soup tube(int sides, double radius, double height)
{
    Soup soup;
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2.0 * M_PI * i / sides;
        const double a1 = 2.0 * M_PI * (i + 1) / sides;
        const glm::dvec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0.0);
        const glm::dvec3 p1(radius * std::cos(a1), radius * std::sin(a1), 0.0);
        const glm::dvec3 up(0.0, 0.0, height);
        soup.insert(soup.end(), {p0, p1, p1 + up, p0, p1 + up, p0 + up});
    }
    return soup;
}

// Flat caps for tube(): a fan around the axis at both ends.
inline Soup tubeCaps(int sides, double radius, double height)
{
    Soup soup;
    const glm::dvec3 up(0.0, 0.0, height);
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2.0 * M_PI * i / sides;
        const double a1 = 2.0 * M_PI * (i + 1) / sides;
        const glm::dvec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0.0);
        const glm::dvec3 p1(radius * std::cos(a1), radius * std::sin(a1), 0.0);
        soup.insert(soup.end(), {glm::dvec3(0.0), p1, p0, up, p0 + up, p1 + up});
    }
    return soup;
}

inline double signedVolume(const Soup &soup)
{
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
        v += glm::dot(soup[i], glm::cross(soup[i + 1], soup[i + 2]));
    }
    return v / 6.0;
}

inline Soup concat(Soup a, const Soup &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace MeshTestShapes
