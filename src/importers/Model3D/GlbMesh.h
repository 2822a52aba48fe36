#pragma once

#include "importers/Model3D/GlbMeshData.h"

#include <QByteArray>

namespace Tavrin {

// Reads the triangles of a glTF 2.0 binary file into one flat list. A pure function of its
// input: no file access, no logging, no state. Only five conditions fail the whole file;
// anything else that is wrong inside it leaves the affected node, mesh or primitive out.
// The result is bounded: at most 2,097,152 triangles and 6,291,456 vertices.
class GlbMesh
{
public:
    static constexpr double kMaxAccessorCount = 6291456.0;
    static constexpr std::size_t kMaxTriangles = 2097152;
    static constexpr std::size_t kMaxVertices = 6291456;
    static constexpr int kMaxDepth = 64;

    static GlbMeshData parse(const QByteArray &bytes);
};

} // namespace Tavrin
