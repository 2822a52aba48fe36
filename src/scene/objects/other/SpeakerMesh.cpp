#include "scene/objects/other/SpeakerMesh.h"

#include "core/Attribute.h"
#include "scene/objects/other/EquipmentObject.h"

#include <algorithm>

namespace Tavrin {
namespace SpeakerMesh {

ArrayParams arrayFromPlan(const EquipmentObject *plan)
{
    ArrayParams params;
    if (!plan) {
        return params;
    }
    if (const Attribute *count = plan->attributeByName(QStringLiteral("cabinetCount"))) {
        params.cabinetCount = std::max(count->toVariant().toInt(), 0);
    }
    if (const Attribute *flybar = plan->attributeByName(QStringLiteral("flybarModel"))) {
        params.hasFlybar = !flybar->toVariant().toString().isEmpty();
    }
    return params;
}

} // namespace SpeakerMesh
} // namespace Tavrin
