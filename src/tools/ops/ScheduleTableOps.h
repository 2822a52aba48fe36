#pragma once

#include <QPointF>

namespace Tavrin {

class Document;
class DocumentObject;
class ScheduleTableObject;

// The operations that place and refresh report tables. Schedules are evaluated through the
// report hooks of ScheduleTableObject, which the schedule engine installs at start-up.
namespace Ops {

// "Insert Report Table" (or the open transaction): a live table linked to the schedule, or a
// frozen grid of its current values, at the paper point. Null, with no undo step, without a
// document or schedule, when the schedule has no table columns or (frozen) no header.
ScheduleTableObject *createScheduleTable(Document *document, const DocumentObject *schedule,
                                         const QPointF &point, bool live);
// "Update Table" (or the open transaction): re-evaluates a live table's schedule and builds
// its children anew; a link that no longer resolves to a schedule leaves the table empty.
// Nothing happens for a frozen table.
void updateScheduleTable(Document *document, ScheduleTableObject *table);

} // namespace Ops
} // namespace Tavrin
