#pragma once

#include "core/UniqueId.h"

namespace Tavrin {

class DocumentObject;

// An object whose solid is derived from other data and rebuilt when that data changes. The
// computed-geometry system tells an owner when the object it follows is edited or restored,
// so derived geometry follows its input without the editing code knowing about it.
class ComputedGeometryOwner
{
public:
    enum InputChange { InputEdited = 0, InputRestored = 1 };

    virtual ~ComputedGeometryOwner() = default;

    // The object whose changes the owner follows; null for none.
    virtual UniqueId computedGeometryInputId() const { return UniqueId::null(); }
    virtual void onComputedGeometryInputChanged(InputChange change) { Q_UNUSED(change); }
    virtual void regenerateDerivedGeometry() = 0;

    // The owner part of an object that is a computed-geometry object or a stage object, else
    // null: only those two kinds are owners.
    static ComputedGeometryOwner *ownerOf(DocumentObject *object);
};

} // namespace Tavrin
