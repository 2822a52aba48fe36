#pragma once

#include <QString>

namespace Tavrin {

// One column of a report table as a schedule stores it: which key or format it shows, how it
// is sorted, aligned, aggregated and formatted. Defaults mean "not set".
struct ScheduleTableColumn
{
    QString key;
    double width = 0.0; // 0 or less: not set
    int sort = 0;       // 0 unsorted, 1 ascending, -1 descending
    QString filterOp;   // the Reports dock's own column filter; empty: none
    QString filterValue;
    QString format;    // braces hold field tokens, e.g. "{universe}.{address|pad=3}"
    QString header;    // empty: the key's label
    int align = 0;     // 0 automatic, 1 left, 2 centre, 3 right
    int widthMode = 0; // 0 automatic, 1 fixed
    int agg = 0;       // 0 none, 1 count, 2 sum
    int dp = -1;       // -1: the schedule's precision
    int units = -1;    // 1 shown, 0 not shown, -1: the schedule's choice

    friend bool operator==(const ScheduleTableColumn &, const ScheduleTableColumn &) = default;
};

} // namespace Tavrin
