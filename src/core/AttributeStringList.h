#pragma once

#include "core/Attribute.h"

#include <QString>

#include <vector>

namespace Tavrin {

// Ordered list of QString values; saved as a variant list.
class AttributeStringList : public Attribute
{
public:
    AttributeStringList() = default;
    explicit AttributeStringList(std::vector<QString> value) : m_value(std::move(value)) {}

    const std::vector<QString> &value() const { return m_value; }
    void setValue(const std::vector<QString> &value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<QString> m_value;
};

} // namespace Tavrin
