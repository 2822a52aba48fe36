#pragma once

#include "core/Attribute.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// Ordered list of three-double vectors. Saved as nested lists; also reads the packed form
// (little-endian binary64 triples) that large meshes are stored in.
class AttributeVectorList : public Attribute
{
public:
    AttributeVectorList() = default;
    explicit AttributeVectorList(std::vector<glm::dvec3> value) : m_value(std::move(value)) {}

    const std::vector<glm::dvec3> &value() const { return m_value; }
    void setValue(const std::vector<glm::dvec3> &value);

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<glm::dvec3> m_value;
};

} // namespace Tavrin
