#pragma once

#include "core/UniqueId.h"

#include <QString>

#include <glm/vec3.hpp>

namespace Tavrin {

// One connection face of a rig member in world coordinates: which member and face, where it
// is, which way it faces, its up direction and size, whether anything is joined to it, and the
// coupler text fitted in its joint.
struct ConnectionFace
{
    UniqueId memberId = UniqueId::null();
    int faceIndex = -1;
    glm::dvec3 position{0.0};
    glm::dvec3 normal{1.0, 0.0, 0.0};
    glm::dvec3 up{0.0, 0.0, 1.0};
    double width = 0.0;
    double height = 0.0;
    bool free = true;
    QString coupler;
};

} // namespace Tavrin
