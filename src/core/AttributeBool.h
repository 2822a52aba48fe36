#pragma once

#include "core/Attribute.h"

#include <QString>

namespace Tavrin {

// Boolean value cell.
class AttributeBool : public Attribute
{
public:
    AttributeBool() = default;
    explicit AttributeBool(bool value) : m_value(value) {}

    bool value() const { return m_value; }
    void setValue(bool value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    bool m_value{false};
};

} // namespace Tavrin
