#pragma once

#include <QString>

namespace Tavrin {

// One column of a grouped summary: the key it aggregates, its heading and how.
struct ScheduleColumnSpec
{
    enum Agg { Sum = 0, Min = 1, Max = 2, Avg = 3, List = 4 };

    QString key;
    QString label;
    Agg agg = Sum;
};

} // namespace Tavrin
