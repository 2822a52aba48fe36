#pragma once

#include "core/Attribute.h"

#include <QString>

#include <vector>

namespace Tavrin {

// Ordered list of qint32 values; saved as a variant list.
class AttributeIntList : public Attribute
{
public:
    AttributeIntList() = default;
    explicit AttributeIntList(std::vector<qint32> value) : m_value(std::move(value)) {}

    const std::vector<qint32> &value() const { return m_value; }
    void setValue(const std::vector<qint32> &value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<qint32> m_value;
};

} // namespace Tavrin
