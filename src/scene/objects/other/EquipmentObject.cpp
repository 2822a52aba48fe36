#include "scene/objects/other/EquipmentObject.h"

#include "core/PerfStages.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/TrussValueReader.h"

#include <algorithm>

namespace Tavrin {

EquipmentObject::EquipmentObject()
{
    addAttribute(&m_schemaOverrides, QStringLiteral("SchemaOverrides"));
}

EquipmentObject::~EquipmentObject() = default;

QString EquipmentObject::typeName() const
{
    return QStringLiteral("EquipmentObject");
}

void EquipmentObject::setSchemaOverridden(const QString &key, bool overridden)
{
    std::vector<QString> keys = m_schemaOverrides.value();
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (overridden == (found != keys.end())) {
        return;
    }
    if (overridden) {
        keys.push_back(key);
    } else {
        keys.erase(found);
    }
    m_schemaOverrides.setValue(keys);
}

bool EquipmentObject::isSchemaOverridden(const QString &key) const
{
    const std::vector<QString> &keys = m_schemaOverrides.value();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

QString EquipmentObject::equipmentTypeName() const
{
    const auto *type = qobject_cast<const ObjectType *>(objectType().target());
    return type ? type->name().value() : QString();
}

namespace {

bool hasLeaf(const EquipmentObject *object, const char *key)
{
    return object->attributeByName(QLatin1String(key)) != nullptr;
}

bool isArcSchema(const EquipmentObject *object)
{
    return hasLeaf(object, "arcAngle") && hasLeaf(object, "radius");
}

} // namespace

bool EquipmentObject::isTrussJunction() const
{
    return !isArcSchema(this) && (hasLeaf(this, "legDirections") || hasLeaf(this, "hingeLengths"));
}

bool EquipmentObject::isTrussAccessory() const
{
    return hasLeaf(this, "accessoryKind") && !isArcSchema(this) && !isTrussJunction();
}

RigMesh::MemberForm EquipmentObject::memberForm() const
{
    PerfStages::count(PerfStages::MemberForm);
    if (isArcSchema(this)) {
        return RigMesh::MemberForm::Arc;
    }
    if (hasLeaf(this, "legDirections") || hasLeaf(this, "hingeLengths")) {
        return RigMesh::MemberForm::Junction;
    }
    if (hasLeaf(this, "accessoryKind")) {
        return RigMesh::MemberForm::Accessory;
    }
    return RigMesh::MemberForm::Straight;
}

RigMesh::JunctionSpec EquipmentObject::trussJunctionSpec() const
{
    if (!isTrussJunction()) {
        return RigMesh::JunctionSpec();
    }
    return trussJunctionSpecFrom(trussJunctionReaderFor(this), hasLeaf(this, "hingeLengths"));
}

RigMesh::AccessorySpec EquipmentObject::trussAccessorySpec() const
{
    if (!isTrussAccessory()) {
        return RigMesh::AccessorySpec();
    }
    return trussAccessorySpecFrom(trussJunctionReaderFor(this));
}

} // namespace Tavrin
