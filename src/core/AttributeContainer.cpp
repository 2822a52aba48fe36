#include "core/AttributeContainer.h"

#include "core/Attribute.h"

namespace Tavrin {

AttributeContainer::~AttributeContainer() = default;

DocumentObject *AttributeContainer::asDocumentObject()
{
    return nullptr;
}

void AttributeContainer::addAttribute(Attribute *attribute, const QString &name)
{
    if (!attribute) {
        return;
    }
    attribute->setName(name);
    attribute->m_owner = this;
    m_attributes.push_back(attribute);
    if (attribute->isLinkAttribute()) {
        m_linkAttributes.push_back(attribute);
    }
}

Attribute *AttributeContainer::attributeByName(const QString &name) const
{
    for (Attribute *attribute : m_attributes) {
        const QString *n = attribute->internedName();
        if (n ? *n == name : name.isEmpty()) {
            return attribute;
        }
    }
    return nullptr;
}

QVariantMap AttributeContainer::attributesToVariantMap() const
{
    QVariantMap map;
    for (const Attribute *attribute : m_attributes) {
        map.insert(attribute->name(), attribute->toVariant());
    }
    return map;
}

void AttributeContainer::attributesFromVariantMap(const QVariantMap &map)
{
    for (Attribute *attribute : m_attributes) {
        const auto it = map.constFind(attribute->name());
        if (it != map.cend()) {
            attribute->fromVariant(it.value());
        }
    }
}

QVariantMap AttributeContainer::attributeModifiedTimesToMap() const
{
    QVariantMap map;
    for (const Attribute *attribute : m_attributes) {
        if (attribute->modifiedTime() != 0) {
            map.insert(attribute->name(), QVariant::fromValue<quint32>(attribute->modifiedTime()));
        }
    }
    return map;
}

void AttributeContainer::attributeModifiedTimesFromMap(const QVariantMap &map)
{
    if (map.isEmpty()) {
        return;
    }
    for (Attribute *attribute : m_attributes) {
        const auto it = map.constFind(attribute->name());
        if (it != map.cend()) {
            attribute->setModifiedTime(it.value().toUInt());
        }
    }
}

} // namespace Tavrin
