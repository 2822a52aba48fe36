#pragma once

#include "core/Attribute.h"

#include <QString>

namespace Tavrin {

// Signed 32-bit value cell; it also holds packed ARGB colours.
class AttributeInt : public Attribute
{
public:
    AttributeInt() = default;
    explicit AttributeInt(qint32 value) : m_value(value) {}

    qint32 value() const { return m_value; }
    void setValue(qint32 value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    qint32 m_value{0};
};

} // namespace Tavrin
