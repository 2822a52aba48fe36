#pragma once

#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// Reads the positions of one Qt Quick 3D mesh file (".mesh", as the model conversion writes
// one per part) into a triangle soup: three points per triangle, in the file's own coordinates.
// Normals, texture coordinates, morph targets and levels of detail are never looked at. The
// file comes from a converter and may be damaged, so every offset is checked against the data
// it points into. Touches only the file and locals: callable on any thread.
class MeshAssetTriangles
{
public:
    // Empty on failure, with the reason in errorText; errorText is left alone on success and
    // when a non-indexed mesh holds fewer than three vertices.
    static std::vector<glm::dvec3> loadMeshFile(const QString &path, QString *errorText = nullptr);
};

} // namespace Tavrin
