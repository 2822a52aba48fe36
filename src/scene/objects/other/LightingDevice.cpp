#include "scene/objects/other/LightingDevice.h"

#include "core/Document.h"

namespace Tavrin {

LightingDevice::LightingDevice()
{
    addAttribute(&m_authoredPose, QStringLiteral("AuthoredPose"));
}

LightingDevice::~LightingDevice() = default;

QString LightingDevice::typeName() const
{
    return QStringLiteral("LightingDevice");
}

bool LightingDevice::migrateLegacyBag(DeferredRemovals &removals)
{
    Q_UNUSED(removals);
    return false;
}

void LightingDevice::removeLegacyPlans(Document *document, DeferredRemovals &removals)
{
    if (document && !removals.ids.isEmpty()) {
        document->removeObjects(removals.ids);
    }
    removals.ids.clear();
}

} // namespace Tavrin
