#pragma once

#include "core/Attribute.h"

#include <QString>

namespace Tavrin {

// Double-precision value cell. The setter compares as IEEE does, so a NaN never equals
// anything and setting one always counts as a change.
class AttributeFloat : public Attribute
{
public:
    AttributeFloat() = default;
    explicit AttributeFloat(double value) : m_value(value) {}

    double value() const { return m_value; }
    void setValue(double value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    double m_value{0.0};
};

} // namespace Tavrin
