#include "core/AttributeInt.h"

namespace Tavrin {

void AttributeInt::setValue(qint32 value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeInt::toVariant() const
{
    return QVariant(m_value);
}

void AttributeInt::fromVariant(const QVariant &value)
{
    m_value = value.toInt();
}

QString AttributeInt::typeName() const
{
    return QStringLiteral("AttributeInt");
}

std::unique_ptr<Attribute> AttributeInt::clone() const
{
    return std::make_unique<AttributeInt>(m_value);
}

} // namespace Tavrin
