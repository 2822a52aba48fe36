#pragma once

#include "core/AttributeDefinition.h"

#include <vector>

namespace Tavrin::TestSupport {

inline AttributeDefinition leaf(const QString &key, AttributeType type, AttributeScope scope)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.type = type;
    definition.scope = scope;
    return definition;
}

// Five leaves: model, weight and count belong to the asset, colour and note to each copy.
inline std::vector<AttributeDefinition> speakerSchema()
{
    AttributeDefinition group;
    group.key = QStringLiteral("general");
    group.children = {
        leaf(QStringLiteral("model"), AttributeType::Text, AttributeScope::Uneditable),
        leaf(QStringLiteral("weight"), AttributeType::Float, AttributeScope::Uneditable),
        leaf(QStringLiteral("colour"), AttributeType::Text, AttributeScope::Editable)};
    return {group, leaf(QStringLiteral("count"), AttributeType::Int, AttributeScope::Hidden),
            leaf(QStringLiteral("note"), AttributeType::Text, AttributeScope::Editable)};
}

} // namespace Tavrin::TestSupport
