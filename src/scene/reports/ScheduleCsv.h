#pragma once

#include <QByteArray>

namespace Tavrin {

struct ScheduleTableResult;

// Writes an evaluated report table as CSV for spreadsheets: UTF-8 without a byte-order mark,
// fields quoted only when they must be, every row ending in CR LF. It writes no file itself.
class ScheduleCsv
{
public:
    struct Options
    {
        bool includeHeader = true;
        bool rawValues = false;
        bool includeGroupHeadings = true;
        bool includeTotals = true;
    };

    ScheduleCsv() = delete;

    static QByteArray write(const ScheduleTableResult &result, const Options &options);
};

} // namespace Tavrin
