#pragma once

#include "core/UniqueId.h"
#include "scene/assets/MeshKey.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace Tavrin {

class Actor;
class SceneObject3D;

// The actors through which flattened content was reached, outermost first. Shared by every
// record reached through the same actors; never changed once made.
using ActorChain = std::shared_ptr<const std::vector<const Actor *>>;

// One 3D mesh object reached while flattening an asset. world maps the object's mesh
// coordinates into the asset frame, pivot offset included.
struct FlatMesh
{
    const SceneObject3D *object = nullptr;
    MeshKey key;
    glm::dmat4 world{1.0};
    UniqueId ownerAssetId;
    ActorChain actorChain; // null for meshes of the asset's own content
};

} // namespace Tavrin
