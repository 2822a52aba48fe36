#pragma once

#include <QString>

#include <functional>

namespace Tavrin {

// How a filter expression reads one object: the display text of a key and its number (ok
// false when the key has none). A missing callback reads as empty text and no number.
struct ScheduleExprResolver
{
    std::function<QString(const QString &key)> textOf;
    std::function<double(const QString &key, bool *ok)> numberOf;
};

} // namespace Tavrin
