#include "scene/objects/other/FixtureAccessories.h"

#include "core/AttributeLinkList.h"
#include "scene/objects/other/LightingDevice.h"

namespace Tavrin {

QList<DocumentObject *> accessoriesOf(const LightingDevice *device)
{
    QList<DocumentObject *> out;
    if (!device) {
        return out;
    }
    const auto *list = dynamic_cast<const AttributeLinkList *>(
        device->attributeByName(QStringLiteral("Accessories")));
    if (!list) {
        return out;
    }
    for (DocumentObject *target : list->targets()) {
        if (target) {
            out.append(target);
        }
    }
    return out;
}

} // namespace Tavrin
