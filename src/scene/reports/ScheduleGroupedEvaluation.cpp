#include "core/DocumentObject.h"
#include "scene/reports/ScheduleKeys.h"
#include "scene/reports/ScheduleMatching.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <vector>

namespace Tavrin {

using namespace ScheduleEngine;

namespace {

const QChar kUnitSeparator(0x1F);

// One group while objects are counted: per column a running value, how many numbers it took
// and, for list columns, the distinct texts in order of first appearance.
struct Accum
{
    QStringList values;
    int count = 0;
    std::vector<double> running;
    std::vector<int> numbers;
    std::vector<QStringList> texts;
};

ScheduleColumnSpec::Agg aggFromWord(const QString &word)
{
    const QString normal = word.trimmed().toLower();
    if (normal == QLatin1String("min")) {
        return ScheduleColumnSpec::Min;
    }
    if (normal == QLatin1String("max")) {
        return ScheduleColumnSpec::Max;
    }
    if (normal == QLatin1String("avg")) {
        return ScheduleColumnSpec::Avg;
    }
    if (normal == QLatin1String("list") || normal == QLatin1String("concat")) {
        return ScheduleColumnSpec::List;
    }
    return ScheduleColumnSpec::Sum;
}

QList<ScheduleColumnSpec> summaryColumns(const QString &text,
                                         const std::function<QString(const QString &)> &labelOf)
{
    QList<ScheduleColumnSpec> columns;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject object = value.toObject();
        ScheduleColumnSpec column;
        column.key = object.value(QLatin1String("key")).toString();
        column.agg = aggFromWord(object.value(QLatin1String("agg")).toString());
        column.label = object.value(QLatin1String("label")).toString();
        if (column.key.isEmpty()) {
            continue;
        }
        if (column.label.isEmpty()) {
            column.label = labelOf(column.key);
        }
        columns.append(column);
    }
    return columns;
}

void accumulate(Accum &group, const QList<ScheduleColumnSpec> &columns,
                const DocumentObject *object)
{
    ++group.count;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const ScheduleColumnSpec &column = columns.at(c);
        if (column.agg == ScheduleColumnSpec::List) {
            const QString text = ScheduleQuery::attributeDisplay(object, column.key);
            if (!text.isEmpty() && !group.texts[c].contains(text)) {
                group.texts[c].append(text);
            }
            continue;
        }
        bool ok = false;
        const double number = ScheduleQuery::attributeNumber(object, column.key, &ok);
        if (!ok) {
            continue;
        }
        double &running = group.running[c];
        if (group.numbers[c] == 0) {
            running = number;
        } else if (column.agg == ScheduleColumnSpec::Min) {
            running = std::min(running, number);
        } else if (column.agg == ScheduleColumnSpec::Max) {
            running = std::max(running, number);
        } else {
            running += number;
        }
        ++group.numbers[c];
    }
}

QVariant cellOf(const Accum &group, const ScheduleColumnSpec &column, qsizetype c)
{
    if (column.agg == ScheduleColumnSpec::List) {
        return group.texts[c].join(QLatin1String(", "));
    }
    if (group.numbers[c] == 0) {
        return QVariant();
    }
    if (column.agg == ScheduleColumnSpec::Avg) {
        return group.running[c] / group.numbers[c];
    }
    return group.running[c];
}

} // namespace

ScheduleResult ScheduleQuery::evaluate(const ScheduleObject *schedule, Document *document)
{
    ScheduleResult result;
    if (!schedule || !document) {
        return result;
    }
    std::optional<QList<QPair<QString, QString>>> keys;
    const auto labelOf = [&](const QString &key) {
        if (const QString fixed = computedKeyLabel(key); !fixed.isEmpty()) {
            return fixed;
        }
        if (!keys) {
            keys = availableKeys(schedule, document);
        }
        return labelIn(*keys, key);
    };

    result.groupKeys = schedule->groupKeyList();
    for (const QString &key : std::as_const(result.groupKeys)) {
        result.groupLabels.append(labelOf(key));
    }
    result.columns = summaryColumns(schedule->columns().value(), labelOf);

    const QList<DocumentObject *> objects = collectMatchesImpl(schedule, document);
    result.total = int(objects.size());

    const size_t columnCount = size_t(result.columns.size());
    QHash<QString, Accum> groups;
    QStringList order;
    for (const DocumentObject *object : objects) {
        QStringList values;
        for (const QString &key : std::as_const(result.groupKeys)) {
            values.append(attributeDisplay(object, key));
        }
        const QString id = values.join(kUnitSeparator);
        auto it = groups.find(id);
        if (it == groups.end()) {
            it = groups.insert(id, Accum{values, 0, std::vector<double>(columnCount, 0.0),
                                         std::vector<int>(columnCount, 0),
                                         std::vector<QStringList>(columnCount)});
            order.append(id);
        }
        accumulate(*it, result.columns, object);
    }

    std::vector<const Accum *> sorted;
    sorted.reserve(size_t(order.size()));
    for (const QString &id : std::as_const(order)) {
        sorted.push_back(&*groups.constFind(id));
    }
    std::sort(sorted.begin(), sorted.end(), [](const Accum *a, const Accum *b) {
        const qsizetype common = std::min(a->values.size(), b->values.size());
        for (qsizetype k = 0; k < common; ++k) {
            if (const int order = QString::localeAwareCompare(a->values.at(k), b->values.at(k))) {
                return order < 0;
            }
        }
        return a->values.size() < b->values.size();
    });

    for (const Accum *group : sorted) {
        ScheduleGroupRow row;
        row.values = group->values;
        row.count = group->count;
        for (qsizetype c = 0; c < result.columns.size(); ++c) {
            row.cells.append(cellOf(*group, result.columns.at(c), c));
        }
        result.rows.append(std::move(row));
    }
    return result;
}

} // namespace Tavrin
