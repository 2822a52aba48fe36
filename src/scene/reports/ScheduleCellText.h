#pragma once

#include "core/AttributeDefinition.h"

#include <QString>
#include <QVariant>

namespace Tavrin {

class Document;
class DocumentObject;
class ScheduleObject;
struct ScheduleTableColumn;

// The texts of report table cells, formatted the way attribute tags format their fields.
// Internal to the report engine.
namespace ScheduleEngine {

// The column's text for one object: its key's value, or its format with every braced token
// replaced. raw, when given, receives the unformatted text as a string.
QString columnDisplay(const DocumentObject *object, Document *document,
                      const ScheduleTableColumn &column, const ScheduleObject *schedule,
                      QVariant *raw = nullptr);

// A column's sum as summary cells show it: never its format string, only the formatted number
// in the column's decimals and units for the kind of the column's values.
QString sumText(double sum, const ScheduleTableColumn &column, const ScheduleObject *schedule,
                QuantityKind kind);

} // namespace ScheduleEngine

} // namespace Tavrin
