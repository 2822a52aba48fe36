#pragma once

#include "core/Attribute.h"

#include <QString>

namespace Tavrin {

// Text value cell.
class AttributeString : public Attribute
{
public:
    AttributeString() = default;
    explicit AttributeString(const QString &value) : m_value(value) {}

    const QString &value() const { return m_value; }
    void setValue(const QString &value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    QString m_value;
};

} // namespace Tavrin
