#include "core/AttributeFloat.h"

namespace Tavrin {

void AttributeFloat::setValue(double value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeFloat::toVariant() const
{
    return QVariant(m_value);
}

void AttributeFloat::fromVariant(const QVariant &value)
{
    m_value = value.toDouble();
}

QString AttributeFloat::typeName() const
{
    return QStringLiteral("AttributeFloat");
}

std::unique_ptr<Attribute> AttributeFloat::clone() const
{
    return std::make_unique<AttributeFloat>(m_value);
}

} // namespace Tavrin
