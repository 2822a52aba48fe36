#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace Tavrin {

// One group of a grouped summary: its value of each group key, how many objects it holds and
// one aggregate per column (a text for list columns, else a number or null when no object of
// the group had one).
struct ScheduleGroupRow
{
    QStringList values;
    int count = 0;
    QList<QVariant> cells;
};

} // namespace Tavrin
