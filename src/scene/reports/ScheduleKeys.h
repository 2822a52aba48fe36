#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace Tavrin {

// Labels of report keys. Internal to the report engine.
namespace ScheduleEngine {

// The fixed label of one of the seven computed keys (exact key); empty for any other key.
QString computedKeyLabel(const QString &key);
// The label of the first entry with exactly this key, else the key itself.
QString labelIn(const QList<QPair<QString, QString>> &keys, const QString &key);

} // namespace ScheduleEngine

} // namespace Tavrin
