#pragma once

#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/ComputedGeometryOwner.h"

namespace Tavrin {

// A stage deck or piece: a composite that owns derived geometry like a computed-geometry
// object. For now only its kind is here (its meshes are left out of the file and the
// computed-geometry system treats it as an owner); the deck, leg, railing and facade meshes
// are built with the equipment objects.
class StageObject : public CompositeObject, public ComputedGeometryOwner
{
    Q_OBJECT

public:
    StageObject();
    ~StageObject() override;

    QString typeName() const override;
    void regenerateDerivedGeometry() override;
};

} // namespace Tavrin
