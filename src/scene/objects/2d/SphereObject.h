#pragma once

#include "scene/objects/2d/CircleObject.h"

namespace Tavrin {

// A sphere shown on the plan as its circle: same attributes, queries and edits, its own type
// name so that the 3D side can treat it as a solid.
class SphereObject : public CircleObject
{
    Q_OBJECT

public:
    SphereObject();
    ~SphereObject() override;

    QString typeName() const override;
};

} // namespace Tavrin
