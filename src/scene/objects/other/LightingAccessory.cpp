#include "scene/objects/other/LightingAccessory.h"

namespace Tavrin {

LightingAccessory::LightingAccessory()
{
    addAttribute(&m_accessoryOwner, QStringLiteral("AccessoryOwner"));
    addAttribute(&m_accessorySlot, QStringLiteral("AccessorySlot"));
    addAttribute(&m_accessoryFamily, QStringLiteral("AccessoryFamily"));
}

LightingAccessory::~LightingAccessory() = default;

QString LightingAccessory::typeName() const
{
    return QStringLiteral("LightingAccessory");
}

void LightingAccessory::onReferencedObjectRemoved(DocumentObject *removed)
{
    SceneObject::onReferencedObjectRemoved(removed);
    if (!removed) {
        return;
    }
    // Cleared through the setter, not just nulled, so that undo of the removal puts the
    // links back together with the object.
    if (definitionAsset().targetId() == removed->id()) {
        definitionAsset().setLink(nullptr);
    }
    if (m_accessoryOwner.targetId() == removed->id()) {
        m_accessoryOwner.setLink(nullptr);
    }
}

} // namespace Tavrin
