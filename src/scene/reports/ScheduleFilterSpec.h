#pragma once

#include <QString>

namespace Tavrin {

// One column filter of a schedule, as stored in its filters list.
struct ScheduleFilterSpec
{
    enum Op { Equals, NotEquals, Contains, Exists, Empty, Greater, Less };

    QString key; // as written, not normalised
    Op op = Equals;
    QString value;
};

} // namespace Tavrin
