#pragma once

#include "core/AttributeDefinition.h"
#include "scene/data/FieldOptions.h"
#include "scene/data/ParsedToken.h"

#include <QString>

namespace Tavrin {

// Reads field tokens and formats field texts the same way for data tags, title blocks and
// report cells, so a value looks alike wherever it is shown. Pure functions: they read only the
// display unit and never fail.
namespace FieldResolver {

// "key|name=value|..." with the options dp, pad, case, units and empty; unknown names and
// unreadable numbers leave an option at its default.
ParsedToken parseToken(const QString &token);

// Rewrites a numeric text for its quantity kind (lengths in the display unit, angles in
// degrees) and the options, then pads and changes case. Text that is no number is only padded
// and re-cased; empty text stays empty.
QString applyOptions(const QString &value, const FieldOptions &options, QuantityKind kind);

} // namespace FieldResolver

} // namespace Tavrin
