#pragma once

#include <QString>
#include <QVariant>

namespace Tavrin {

// One cell of an evaluated report table: the text a reader sees and the raw value behind it
// (null when the cell has none).
struct ScheduleCell
{
    QString text;
    QVariant value;
};

} // namespace Tavrin
