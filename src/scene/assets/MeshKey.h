#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// Identity of a piece of mesh geometry that several 3D objects may share: a mesh stored among
// the document's assets (id and part), or inline vertices named by their content hash.
struct MeshKey
{
    QString meshAssetId;
    QString meshPartKey;
    quint64 contentHash = 0;

    bool isEmpty() const
    {
        return meshAssetId.isEmpty() && meshPartKey.isEmpty() && contentHash == 0;
    }
    bool operator==(const MeshKey &other) const = default;

    // The content hash of a vertex list (also used for brace soups). Views, solids and the
    // cache all compare keys, so this formula must never change without a file migration.
    static quint64 vertexHash(const std::vector<glm::dvec3> &points);
};

inline size_t qHash(const MeshKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.meshAssetId, key.meshPartKey, key.contentHash);
}

} // namespace Tavrin
