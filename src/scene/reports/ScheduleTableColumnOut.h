#pragma once

#include <QString>

namespace Tavrin {

// One column of an evaluated report table as every report surface shows it.
struct ScheduleTableColumnOut
{
    QString key;
    QString header;
    int alignment = 0x81; // Qt alignment flags, horizontal and vertical
    bool fixedWidth = false;
    double width = 0.0; // 0 or less: not set
    int agg = 0;        // 0 none, 1 count, 2 sum
};

} // namespace Tavrin
