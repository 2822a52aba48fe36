#pragma once

#include "core/Attribute.h"

#include <glm/vec3.hpp>

namespace Tavrin {

// Three doubles x, y, z (a location, rotation or scale); saved as a three-element list.
class AttributeVector : public Attribute
{
public:
    AttributeVector() = default;
    explicit AttributeVector(const glm::dvec3 &value) : m_value(value) {}

    const glm::dvec3 &value() const { return m_value; }
    void setValue(const glm::dvec3 &value);

    QVariant toVariant() const override;
    // A list shorter than three elements leaves the value as it was.
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    glm::dvec3 m_value{0.0, 0.0, 0.0};
};

} // namespace Tavrin
