#include "core/AttributeBool.h"

namespace Tavrin {

void AttributeBool::setValue(bool value)
{
    if (value == m_value) {
        return;
    }
    recordBeforeChange();
    m_value = value;
    finishChange();
}

QVariant AttributeBool::toVariant() const
{
    return QVariant(m_value);
}

void AttributeBool::fromVariant(const QVariant &value)
{
    m_value = value.toBool();
}

QString AttributeBool::typeName() const
{
    return QStringLiteral("AttributeBool");
}

std::unique_ptr<Attribute> AttributeBool::clone() const
{
    return std::make_unique<AttributeBool>(m_value);
}

} // namespace Tavrin
