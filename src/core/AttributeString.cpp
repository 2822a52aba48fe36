#include "core/AttributeString.h"

namespace Tavrin {

void AttributeString::setValue(const QString &value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeString::toVariant() const
{
    return QVariant(m_value);
}

void AttributeString::fromVariant(const QVariant &value)
{
    m_value = value.toString();
}

QString AttributeString::typeName() const
{
    return QStringLiteral("AttributeString");
}

std::unique_ptr<Attribute> AttributeString::clone() const
{
    return std::make_unique<AttributeString>(m_value);
}

} // namespace Tavrin
