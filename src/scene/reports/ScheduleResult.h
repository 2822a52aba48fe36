#pragma once

#include "scene/reports/ScheduleColumnSpec.h"
#include "scene/reports/ScheduleGroupRow.h"

#include <QList>
#include <QStringList>

namespace Tavrin {

// A schedule evaluated as a grouped summary; a value that holds no pointers into the document.
struct ScheduleResult
{
    QStringList groupKeys;
    QStringList groupLabels;
    QList<ScheduleColumnSpec> columns;
    QList<ScheduleGroupRow> rows;
    int total = 0;
};

} // namespace Tavrin
