#pragma once

#include <QString>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace Tavrin {

// One merged, transformed, indexed triangle list read from a GLB file, in the file's own space
// (glTF: metres, Y up). Geometry only: no normals, materials, names or hierarchy.
struct GlbMeshData
{
    bool ok = false;                    // at least one triangle was read
    QString error;                      // empty on success
    QString generator;                  // "asset"/"generator", also on failure once the JSON parsed
    std::vector<float> positions;       // x, y, z per vertex, node transforms applied
    std::vector<std::uint32_t> indices; // three vertex numbers per triangle
    QVector3D boundsMin;                // over the finite positions; set only when ok
    QVector3D boundsMax;
};

} // namespace Tavrin
