#include "scene/reports/ScheduleCellText.h"

#include "scene/data/FieldResolver.h"
#include "scene/reports/ScheduleFields.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleTableColumn.h"

namespace Tavrin {
namespace ScheduleEngine {

namespace {

int columnDecimals(const ScheduleTableColumn &column, const ScheduleObject *schedule)
{
    return column.dp >= 0 ? column.dp : schedule->unitPrecision().value();
}

bool columnShowsUnits(const ScheduleTableColumn &column, const ScheduleObject *schedule)
{
    return column.units >= 0 ? column.units == 1 : schedule->showUnits().value();
}

} // namespace

QString columnDisplay(const DocumentObject *object, Document *document,
                      const ScheduleTableColumn &column, const ScheduleObject *schedule,
                      QVariant *raw)
{
    const int decimals = columnDecimals(column, schedule);
    const bool units = columnShowsUnits(column, schedule);
    if (column.format.isEmpty()) {
        QuantityKind kind = QuantityKind::None;
        const QString text = fieldDisplay(object, document, column.key, &kind);
        if (raw) {
            *raw = text;
        }
        FieldOptions options;
        options.dp = decimals;
        options.units = units;
        return FieldResolver::applyOptions(text, options, kind);
    }

    static const QString objectPrefix = QStringLiteral("object.");
    const QString &format = column.format;
    QString display;
    QString rawText;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype close =
            format.at(i) == u'{' ? format.indexOf(QLatin1Char('}'), i + 1) : qsizetype(-1);
        if (close < 0) {
            display += format.at(i);
            rawText += format.at(i);
            ++i;
            continue;
        }
        ParsedToken token = FieldResolver::parseToken(format.mid(i + 1, close - i - 1));
        if (token.key.startsWith(objectPrefix)) {
            token.key.remove(0, objectPrefix.size());
        }
        QuantityKind kind = QuantityKind::None;
        const QString text = fieldDisplay(object, document, token.key, &kind);
        if (token.options.dp < 0 && decimals >= 0) {
            token.options.dp = decimals;
        }
        if (!token.options.units && units) {
            token.options.units = true;
        }
        display += FieldResolver::applyOptions(text, token.options, kind);
        rawText += text;
        i = close + 1;
    }
    if (raw) {
        *raw = rawText;
    }
    return display;
}

QString sumText(double sum, const ScheduleTableColumn &column, const ScheduleObject *schedule,
                QuantityKind kind)
{
    FieldOptions options;
    options.dp = columnDecimals(column, schedule);
    options.units = columnShowsUnits(column, schedule);
    return FieldResolver::applyOptions(formatNumber(sum), options, kind);
}

} // namespace ScheduleEngine
} // namespace Tavrin
