#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace Tavrin {

class AttributeDefinition;

// A schema as already carried by an object: its interned definitions together with their
// JSON text, so that the schema can be given to further objects without serialising or
// parsing it again. Empty when the object has no schema.
struct SchemaRef
{
    std::shared_ptr<const std::vector<AttributeDefinition>> definitions;
    QString json;

    bool isEmpty() const { return !definitions; }
};

} // namespace Tavrin
