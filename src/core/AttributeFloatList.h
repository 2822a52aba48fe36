#pragma once

#include "core/Attribute.h"

#include <QString>

#include <vector>

namespace Tavrin {

// Ordered list of double values; saved as a variant list.
class AttributeFloatList : public Attribute
{
public:
    AttributeFloatList() = default;
    explicit AttributeFloatList(std::vector<double> value) : m_value(std::move(value)) {}

    const std::vector<double> &value() const { return m_value; }
    void setValue(const std::vector<double> &value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<double> m_value;
};

} // namespace Tavrin
