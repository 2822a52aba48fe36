#pragma once

#include "core/UniqueId.h"

#include <glm/vec3.hpp>

namespace Tavrin {

// Where a rig point lands: the member or hoist (a null id: nothing, the point is free), the
// world point, what the hanging connection stores as its point on the host (on a chord: the
// offset from the member's middle along it and the chord's lateral and vertical place in the
// section), and the host's face index (-1 when none).
struct RigDropTarget
{
    UniqueId hostId = UniqueId::null();
    glm::dvec3 position{0.0};
    glm::dvec3 landing{0.0};
    int faceIndex = -1;
};

} // namespace Tavrin
