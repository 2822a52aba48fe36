#pragma once

#include "scene/objects/other/SceneGroup.h"

namespace Tavrin {

// A group whose members are the parts of one object (dimensions, computed geometry, lighting
// devices, stage objects, title blocks): it behaves as a group in every operation, and other
// code treats it as one object.
class CompositeObject : public SceneGroup
{
    Q_OBJECT

public:
    CompositeObject();
    ~CompositeObject() override;

    QString typeName() const override;

    // Appends child to Children and makes this its ParentGroup. The child's Location is taken
    // as given, in this composite's coordinates. A null child is ignored.
    void addChild(SceneObject *child);
};

} // namespace Tavrin
