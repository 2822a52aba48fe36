#pragma once

// A cube as the model tests use it: OBJ text, a GLB written by the program's own writer, and
// the same 12 triangles as document points.

#include "importers/Model3D/GlbWriter.h"

#include <QByteArray>

#include <glm/vec3.hpp>

#include <vector>

namespace CubeFixture {

// Corners (±1, ±1, ±1) in model units; the faces wind outwards.
inline QByteArray obj()
{
    return QByteArrayLiteral("o Cube\n"
                             "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                             "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                             "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n"
                             "f 2 3 7\nf 2 7 6\nf 3 4 8\nf 3 8 7\nf 4 1 5\nf 4 5 8\n");
}

// The 12 triangles of an axis-aligned box in document units (0.1 mm), wound outwards.
inline std::vector<glm::dvec3> boxTriangles(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const auto corner = [&lo, &hi](int bits) {
        return glm::dvec3((bits & 1) ? hi.x : lo.x, (bits & 2) ? hi.y : lo.y,
                          (bits & 4) ? hi.z : lo.z);
    };
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<glm::dvec3> points;
    for (const auto &face : faces) {
        for (int c : {face[0], face[1], face[2], face[0], face[2], face[3]}) {
            points.push_back(corner(c));
        }
    }
    return points;
}

// A 2 m cube, its lowest corner at (0, 0, 0).
inline std::vector<glm::dvec3> documentTriangles()
{
    return boxTriangles(glm::dvec3(0.0), glm::dvec3(20000.0));
}

inline QByteArray glb()
{
    return Tavrin::GlbWriter::fromDocTriangles(documentTriangles(), QColor(200, 40, 40));
}

} // namespace CubeFixture
