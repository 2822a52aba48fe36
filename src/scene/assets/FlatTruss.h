#pragma once

#include "scene/assets/FlatMesh.h"

#include <glm/mat4x4.hpp>

namespace Tavrin {

class RigMemberObject;

// One truss member reached through an asset's content. world carries the member's own
// matrix into the asset frame (no pivot: members have none).
struct FlatTruss
{
    const RigMemberObject *member = nullptr;
    glm::dmat4 world{1.0};
    ActorChain actorChain; // null for members of the asset's own content
};

} // namespace Tavrin
