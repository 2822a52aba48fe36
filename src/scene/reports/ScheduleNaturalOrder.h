#pragma once

#include <QString>
#include <QStringList>

namespace Tavrin {

// The order in which report tables sort texts as people read them: 'Unit 9' before 'Unit 10',
// 'A' with 'a'. Everything is compared as displayed text. Internal to the report engine.
namespace ScheduleEngine {

// -1, 0 or 1: digit runs compare by value (leading zeros skipped), every other unit
// lower-cased by code unit; a text that runs out first orders first.
int naturalCompare(const QString &a, const QString &b);

// The order of summarised groups: their key texts position by position, a shorter list first
// when it is a prefix of the other.
int compareKeyTexts(const QStringList &a, const QStringList &b);

} // namespace ScheduleEngine

} // namespace Tavrin
