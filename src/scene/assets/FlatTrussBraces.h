#pragma once

#include "scene/assets/FlatMesh.h"

#include <QtGlobal>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Tavrin {

class RigMemberObject;

// One truss member of an asset with its brace tubes, for drawing braces as shared instances:
// members with equal soupHash share one brace mesh.
struct FlatTrussBraces
{
    const RigMemberObject *member = nullptr;
    glm::dmat4 world{1.0};
    ActorChain actorChain;
    // Triangle soup in member coordinates, shared with the member; never changed.
    std::shared_ptr<const std::vector<glm::dvec3>> soup;
    // MeshKey::vertexHash of the soup.
    quint64 soupHash = 0;
};

} // namespace Tavrin
