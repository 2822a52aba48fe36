#pragma once

#include "core/UniqueId.h"
#include "scene/reports/ScheduleCell.h"

#include <QList>
#include <QString>

namespace Tavrin {

// The numbers are part of the interface: the CSV writer and the report tables on sheets
// select rows by them.
enum class ScheduleRowKind { GroupHeading = 0, Detail = 1, Subtotal = 2, Total = 3 };

// One row of an evaluated report table, with exactly one cell per column. A detail row of an
// individual table carries its object's id; every other row gets a new id at each evaluation.
struct ScheduleTableRow
{
    ScheduleRowKind kind = ScheduleRowKind::Detail;
    QList<ScheduleCell> cells;
    QString label; // the section text of a heading, "Subtotal" or "Total"; empty for details
    UniqueId id;
};

} // namespace Tavrin
