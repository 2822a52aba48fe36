#include "scene/reports/ScheduleCsv.h"

#include "scene/reports/ScheduleTableResult.h"

#include <QStringList>

#include <cmath>

namespace Tavrin {

namespace {

// Whether the double is a whole number a 64-bit integer holds exactly. NaN, infinities and
// magnitudes of 2^63 and more are not: converting them would be undefined.
bool isWholeInt64(double value, qint64 &out)
{
    if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0) {
        return false;
    }
    const auto whole = static_cast<qint64>(value);
    if (static_cast<double>(whole) != value) {
        return false;
    }
    out = whole;
    return true;
}

QString rawText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QString();
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        qint64 whole = 0;
        if (isWholeInt64(number, whole)) {
            return QString::number(whole);
        }
        return QString::number(number, 'g', 10);
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}

QString quoted(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString out = field;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void appendRow(QString &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += QLatin1Char(',');
        }
        out += quoted(fields.at(i));
    }
    out += QLatin1String("\r\n");
}

} // namespace

QByteArray ScheduleCsv::write(const ScheduleTableResult &result, const Options &options)
{
    const qsizetype columnCount = result.columns.size();
    QString out;
    if (options.includeHeader) {
        QStringList headers;
        for (const ScheduleTableColumnOut &column : result.columns) {
            headers.append(column.header);
        }
        appendRow(out, headers);
    }
    for (const ScheduleTableRow &row : result.rows) {
        const bool isTotal =
            row.kind == ScheduleRowKind::Subtotal || row.kind == ScheduleRowKind::Total;
        if ((row.kind == ScheduleRowKind::GroupHeading && !options.includeGroupHeadings) ||
            (isTotal && !options.includeTotals)) {
            continue;
        }
        QStringList fields;
        fields.reserve(columnCount);
        for (qsizetype c = 0; c < columnCount; ++c) {
            if (row.kind == ScheduleRowKind::GroupHeading) {
                fields.append(c == 0 ? row.label : QString());
            } else if (c >= row.cells.size()) {
                fields.append(QString());
            } else {
                const ScheduleCell &cell = row.cells.at(c);
                fields.append(options.rawValues ? rawText(cell.value) : cell.text);
            }
        }
        appendRow(out, fields);
    }
    return out.toUtf8();
}

} // namespace Tavrin
