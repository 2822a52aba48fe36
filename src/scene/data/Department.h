#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"

namespace Tavrin {

// An organisation object like a design layer or an object type: placed objects belong to a
// department through their "Department" link, and the document keeps an active one.
class Department : public DocumentObject
{
    Q_OBJECT

public:
    Department();
    ~Department() override;

    QString typeName() const override;

    AttributeString &name() { return m_name; }
    const AttributeString &name() const { return m_name; }
    AttributeString &description() { return m_description; }
    const AttributeString &description() const { return m_description; }
    // Opacity factor 0.0 (hidden) to 1.0 (fully shown).
    AttributeFloat &visibility() { return m_visibility; }
    const AttributeFloat &visibility() const { return m_visibility; }
    AttributeInt &stackOrder() { return m_stackOrder; }
    const AttributeInt &stackOrder() const { return m_stackOrder; }

private:
    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeInt m_stackOrder;
};

} // namespace Tavrin
