#include "core/AttributeVector.h"

#include <QVariantList>

namespace Tavrin {

void AttributeVector::setValue(const glm::dvec3 &value)
{
    if (value.x == m_value.x && value.y == m_value.y && value.z == m_value.z) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeVector::toVariant() const
{
    return QVariantList{m_value.x, m_value.y, m_value.z};
}

void AttributeVector::fromVariant(const QVariant &value)
{
    const QVariantList list = value.toList();
    if (list.size() < 3) {
        return;
    }
    m_value = glm::dvec3(list.at(0).toDouble(), list.at(1).toDouble(), list.at(2).toDouble());
}

QString AttributeVector::typeName() const
{
    return QStringLiteral("AttributeVector");
}

std::unique_ptr<Attribute> AttributeVector::clone() const
{
    return std::make_unique<AttributeVector>(m_value);
}

} // namespace Tavrin
