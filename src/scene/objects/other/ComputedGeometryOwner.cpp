#include "scene/objects/other/ComputedGeometryOwner.h"

#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/StageObject.h"

namespace Tavrin {

ComputedGeometryOwner *ComputedGeometryOwner::ownerOf(DocumentObject *object)
{
    if (auto *computed = qobject_cast<ComputedGeometryObject *>(object)) {
        return computed;
    }
    if (auto *stage = qobject_cast<StageObject *>(object)) {
        return stage;
    }
    return nullptr;
}

} // namespace Tavrin
