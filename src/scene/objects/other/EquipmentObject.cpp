#include "scene/objects/other/EquipmentObject.h"

#include "scene/data/ObjectType.h"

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

} // namespace Tavrin
