#pragma once

#include "core/AttributeStringList.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/RigMesh.h"
#include "scene/objects/other/TrussAccessoryMesh.h"

namespace Tavrin {

// A placed piece of equipment: an asset instance whose schema (from its object type) gives it
// one attribute per schema leaf. SchemaOverrides lists, in order and without repeats, the
// editable leaves in which this copy departs from its definition asset.
class EquipmentObject : public AssetInstance
{
    Q_OBJECT

public:
    EquipmentObject();
    ~EquipmentObject() override;

    QString typeName() const override;

    // Appends a missing key (true) or removes a present one keeping the order of the rest
    // (false); does nothing when the list is already so. Recorded for undo.
    void setSchemaOverridden(const QString &key, bool overridden);
    bool isSchemaOverridden(const QString &key) const;

    // The Name of the object's type; empty without one.
    QString equipmentTypeName() const;

    // What the schema describes, told by which leaves it has (whatever their kind): an arc has
    // both "arcAngle" and "radius"; a junction or hinge "legDirections" or "hingeLengths"; an
    // accessory "accessoryKind".
    bool isTrussJunction() const;
    bool isTrussAccessory() const;
    RigMesh::MemberForm memberForm() const;
    // The junction or hinge the schema describes (a hinge when it has a "hingeLengths" leaf); a
    // newly made spec when this is no junction.
    RigMesh::JunctionSpec trussJunctionSpec() const;
    // The accessory the schema describes; the defaults (an Other piece) when this is no accessory.
    RigMesh::AccessorySpec trussAccessorySpec() const;

    AttributeStringList &schemaOverrides() { return m_schemaOverrides; }
    const AttributeStringList &schemaOverrides() const { return m_schemaOverrides; }

private:
    AttributeStringList m_schemaOverrides;
};

} // namespace Tavrin
