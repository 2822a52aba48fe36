#pragma once

#include "scene/reports/ScheduleTableColumnOut.h"
#include "scene/reports/ScheduleTableRow.h"

#include <QList>
#include <QString>

namespace Tavrin {

// An evaluated report table: a value that holds nothing of the document it was read from.
struct ScheduleTableResult
{
    QList<ScheduleTableColumnOut> columns;
    QList<ScheduleTableRow> rows;
    qint32 objectCount = 0; // objects matched, not rows
    QString error;          // the filter expression's parse message
    bool grouped = false;   // individual rows split into sections
};

} // namespace Tavrin
