#pragma once

#include "core/AttributeString.h"
#include "scene/objects/2d/TextObject.h"

namespace Tavrin {

// The older single-attribute tag: a text object showing one attribute of a target object. No
// tool creates new ones; they come from older documents. So far only what loading needs: the
// type itself and the attribute name it shows (its text size is the text object's FontSize).
class DataTag : public TextObject
{
    Q_OBJECT

public:
    DataTag();
    ~DataTag() override;

    QString typeName() const override;

    AttributeString &attributeName() { return m_attributeName; }
    const AttributeString &attributeName() const { return m_attributeName; }

private:
    AttributeString m_attributeName;
};

} // namespace Tavrin
