#include "scene/reports/ScheduleObject.h"

#include "core/Document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {

namespace {

QJsonArray arrayOf(const QString &text)
{
    if (text.isEmpty()) {
        return {};
    }
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    return json.isArray() ? json.array() : QJsonArray();
}

QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QStringList readList(const QString &text)
{
    QStringList list;
    for (const QJsonValue &value : arrayOf(text)) {
        const QString entry = value.toString();
        if (!entry.isEmpty()) {
            list.append(entry);
        }
    }
    return list;
}

QString writeList(const QStringList &list)
{
    QJsonArray array;
    for (const QString &entry : list) {
        array.append(entry);
    }
    return compact(array);
}

QJsonObject columnToJson(const ScheduleTableColumn &column)
{
    QJsonObject object;
    object.insert(QLatin1String("key"), column.key);
    if (column.width > 0.0) {
        object.insert(QLatin1String("width"), column.width);
    }
    if (column.sort != 0) {
        object.insert(QLatin1String("sort"), column.sort);
    }
    if (!column.filterOp.isEmpty()) {
        object.insert(QLatin1String("filterOp"), column.filterOp);
        object.insert(QLatin1String("filterValue"), column.filterValue);
    }
    if (!column.format.isEmpty()) {
        object.insert(QLatin1String("format"), column.format);
    }
    if (!column.header.isEmpty()) {
        object.insert(QLatin1String("header"), column.header);
    }
    if (column.align != 0) {
        object.insert(QLatin1String("align"), column.align);
    }
    if (column.widthMode != 0) {
        object.insert(QLatin1String("widthMode"), column.widthMode);
    }
    if (column.agg != 0) {
        object.insert(QLatin1String("agg"), column.agg);
    }
    if (column.dp >= 0) {
        object.insert(QLatin1String("dp"), column.dp);
    }
    if (column.units >= 0) {
        object.insert(QLatin1String("units"), column.units);
    }
    return object;
}

ScheduleTableColumn columnFromJson(const QJsonObject &object)
{
    ScheduleTableColumn column;
    column.key = object.value(QLatin1String("key")).toString();
    column.width = object.value(QLatin1String("width")).toDouble(0.0);
    column.sort = object.value(QLatin1String("sort")).toInt(0);
    column.filterOp = object.value(QLatin1String("filterOp")).toString();
    column.filterValue = object.value(QLatin1String("filterValue")).toString();
    column.format = object.value(QLatin1String("format")).toString();
    column.header = object.value(QLatin1String("header")).toString();
    column.align = object.value(QLatin1String("align")).toInt(0);
    column.widthMode = object.value(QLatin1String("widthMode")).toInt(0);
    column.agg = object.value(QLatin1String("agg")).toInt(0);
    column.dp = object.value(QLatin1String("dp")).toInt(-1);
    column.units = object.value(QLatin1String("units")).toInt(-1);
    return column;
}

} // namespace

ScheduleObject::ScheduleObject()
{
    label().setValue(QStringLiteral("Report"));
    addAttribute(&m_objectType, QStringLiteral("ScheduleObjectType"));
    addAttribute(&m_includeSubtypes, QStringLiteral("ScheduleIncludeSubtypes"));
    addAttribute(&m_groupKeys, QStringLiteral("ScheduleGroupKeys"));
    addAttribute(&m_columns, QStringLiteral("ScheduleColumns"));
    addAttribute(&m_filters, QStringLiteral("ScheduleFilters"));
    addAttribute(&m_viewport, QStringLiteral("ScheduleViewport"));
    addAttribute(&m_tableColumns, QStringLiteral("ScheduleTableColumns"));
    addAttribute(&m_rowMode, QStringLiteral("ScheduleRowMode"));
    addAttribute(&m_sourceKind, QStringLiteral("ScheduleSourceKind"));
    addAttribute(&m_sourceValue, QStringLiteral("ScheduleSourceValue"));
    addAttribute(&m_sourceIds, QStringLiteral("ScheduleSourceIds"));
    addAttribute(&m_filterExpr, QStringLiteral("ScheduleFilterExpr"));
    addAttribute(&m_groupKey, QStringLiteral("ScheduleGroupKey"));
    addAttribute(&m_unitPrecision, QStringLiteral("ScheduleUnitPrecision"));
    addAttribute(&m_showUnits, QStringLiteral("ScheduleShowUnits"));
}

ScheduleObject::~ScheduleObject() = default;

QString ScheduleObject::typeName() const
{
    return QStringLiteral("Schedule");
}

QStringList ScheduleObject::sourceIdList() const
{
    return readList(m_sourceIds.value());
}

void ScheduleObject::setSourceIdList(const QStringList &ids)
{
    m_sourceIds.setValue(writeList(ids));
}

QStringList ScheduleObject::groupKeyList() const
{
    return readList(m_groupKeys.value());
}

void ScheduleObject::setGroupKeyList(const QStringList &keys)
{
    m_groupKeys.setValue(writeList(keys));
}

QList<ScheduleTableColumn> ScheduleObject::tableColumnList() const
{
    QList<ScheduleTableColumn> columns;
    for (const QJsonValue &value : arrayOf(m_tableColumns.value())) {
        if (!value.isObject()) {
            continue;
        }
        ScheduleTableColumn column = columnFromJson(value.toObject());
        // A column shows a key, a format or a count; anything else has nothing to show.
        if (!column.key.isEmpty() || column.agg == 1 || !column.format.isEmpty()) {
            columns.append(std::move(column));
        }
    }
    return columns;
}

void ScheduleObject::setTableColumnList(const QList<ScheduleTableColumn> &columns)
{
    QJsonArray array;
    for (const ScheduleTableColumn &column : columns) {
        array.append(columnToJson(column));
    }
    m_tableColumns.setValue(compact(array));
}

QList<ScheduleObject *> ScheduleObject::all(const Document *document)
{
    QList<ScheduleObject *> schedules;
    if (!document) {
        return schedules;
    }
    for (const auto &object : document->objects()) {
        if (auto *schedule = qobject_cast<ScheduleObject *>(object.get())) {
            schedules.append(schedule);
        }
    }
    return schedules;
}

} // namespace Tavrin
