#pragma once

#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/other/EquipmentObject.h"

namespace Tavrin {

// An accessory fitted to one lighting device: its mount clamp or bracket, a gel frame, a
// barndoor and the like. It fills one of the device's accessory slots ("mount", "gel", ...)
// and names its owner; the device lists its fitted accessories itself. Removing the owner
// clears the owner link but never deletes the accessory: that is the deleting operation's job.
class LightingAccessory : public EquipmentObject
{
    Q_OBJECT

public:
    LightingAccessory();
    ~LightingAccessory() override;

    QString typeName() const override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;

    AttributeLink &accessoryOwner() { return m_accessoryOwner; }
    const AttributeLink &accessoryOwner() const { return m_accessoryOwner; }
    AttributeString &accessorySlot() { return m_accessorySlot; }
    const AttributeString &accessorySlot() const { return m_accessorySlot; }
    AttributeString &accessoryFamily() { return m_accessoryFamily; }
    const AttributeString &accessoryFamily() const { return m_accessoryFamily; }

private:
    AttributeLink m_accessoryOwner;
    AttributeString m_accessorySlot;
    AttributeString m_accessoryFamily;
};

} // namespace Tavrin
