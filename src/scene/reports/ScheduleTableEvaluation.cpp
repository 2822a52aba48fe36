#include "core/DocumentObject.h"
#include "scene/reports/ScheduleCellText.h"
#include "scene/reports/ScheduleExpr.h"
#include "scene/reports/ScheduleFields.h"
#include "scene/reports/ScheduleKeys.h"
#include "scene/reports/ScheduleMatching.h"
#include "scene/reports/ScheduleNaturalOrder.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace Tavrin {

using namespace ScheduleEngine;

namespace {

constexpr int kAggCount = 1;
constexpr int kAggSum = 2;
const QChar kUnitSeparator(0x1F);

// What one evaluation shares between its steps.
struct TableContext
{
    const ScheduleObject *schedule = nullptr;
    Document *document = nullptr;
    QList<ScheduleTableColumn> columns;
    std::vector<QuantityKind> kinds;
    bool hasAggregates = false;
};

struct RowData
{
    DocumentObject *object = nullptr;
    QString group;
    QList<ScheduleCell> cells;
};

struct Acc
{
    QStringList keyTexts;
    int count = 0;
    std::vector<double> sums;
};

QList<ScheduleTableColumn> columnDefinitions(const ScheduleObject *schedule)
{
    QList<ScheduleTableColumn> columns = schedule->tableColumnList();
    if (!columns.isEmpty()) {
        return columns;
    }
    for (const QString &key : schedule->groupKeyList()) {
        ScheduleTableColumn column;
        column.key = key;
        columns.append(column);
    }
    if (schedule->rowMode().value() == 0) {
        ScheduleTableColumn count;
        count.header = QStringLiteral("Count");
        count.agg = kAggCount;
        columns.append(count);
    }
    return columns;
}

int alignmentOf(int align)
{
    switch (align) {
    case 2:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case 3:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QList<ScheduleTableColumnOut> evaluatedColumns(const TableContext &context)
{
    // Labels of schema keys need the covered objects' schemas: listed once per evaluation.
    std::optional<QList<QPair<QString, QString>>> keys;
    auto labelOf = [&](const QString &key) {
        if (const QString fixed = computedKeyLabel(key); !fixed.isEmpty()) {
            return fixed;
        }
        if (!keys) {
            keys = ScheduleQuery::availableKeys(context.schedule, context.document);
        }
        return labelIn(*keys, key);
    };
    QList<ScheduleTableColumnOut> out;
    for (const ScheduleTableColumn &column : context.columns) {
        ScheduleTableColumnOut evaluated;
        evaluated.key = column.key;
        evaluated.alignment = alignmentOf(column.align);
        evaluated.fixedWidth = column.widthMode == 1;
        evaluated.width = column.width;
        evaluated.agg = column.agg;
        if (!column.header.isEmpty()) {
            evaluated.header = column.header;
        } else if (column.agg == kAggCount && column.key.isEmpty()) {
            evaluated.header = QStringLiteral("Count");
        } else {
            evaluated.header = labelOf(column.key);
        }
        out.append(evaluated);
    }
    return out;
}

// Sums are formatted for the kind of the column's values, taken once from the first object.
std::vector<QuantityKind> columnKinds(const TableContext &context,
                                      const QList<DocumentObject *> &objects)
{
    std::vector<QuantityKind> kinds(context.columns.size(), QuantityKind::None);
    if (objects.isEmpty()) {
        return kinds;
    }
    for (qsizetype c = 0; c < context.columns.size(); ++c) {
        if (!context.columns.at(c).key.isEmpty()) {
            fieldDisplay(objects.constFirst(), context.document, context.columns.at(c).key,
                         &kinds[c]);
        }
    }
    return kinds;
}

ScheduleCell sumCell(const TableContext &context, qsizetype column, double sum)
{
    return {sumText(sum, context.columns.at(column), context.schedule, context.kinds[column]), sum};
}

ScheduleCell countCell(int count)
{
    return {QString::number(count), count};
}

// A subtotal or total over rows [first, last) of individual mode; sums are read afresh.
ScheduleTableRow summaryRow(const TableContext &context, const std::vector<RowData> &rows,
                            size_t first, size_t last, ScheduleRowKind kind, const QString &label)
{
    ScheduleTableRow row;
    row.kind = kind;
    row.label = label;
    bool labelPlaced = false;
    for (qsizetype c = 0; c < context.columns.size(); ++c) {
        const ScheduleTableColumn &column = context.columns.at(c);
        if (column.agg == kAggCount) {
            row.cells.append(countCell(int(last - first)));
        } else if (column.agg == kAggSum) {
            double sum = 0.0;
            for (size_t r = first; r < last; ++r) {
                bool ok = false;
                const double number =
                    fieldNumber(rows[r].object, context.document, column.key, &ok);
                if (ok) {
                    sum += number;
                }
            }
            row.cells.append(sumCell(context, c, sum));
        } else if (!labelPlaced && !label.isEmpty()) {
            row.cells.append({label, label});
            labelPlaced = true;
        } else {
            row.cells.append(ScheduleCell());
        }
    }
    return row;
}

void evaluateIndividual(const TableContext &context, const QList<DocumentObject *> &objects,
                        ScheduleTableResult &result)
{
    const QString groupKey = context.schedule->groupKey().value().trimmed();
    result.grouped = !groupKey.isEmpty();
    std::vector<qsizetype> sortColumns;
    for (qsizetype c = 0; c < context.columns.size(); ++c) {
        if (context.columns.at(c).sort != 0) {
            sortColumns.push_back(c);
        }
    }

    std::vector<RowData> rows;
    rows.reserve(objects.size());
    for (DocumentObject *object : objects) {
        RowData row;
        row.object = object;
        if (result.grouped) {
            row.group = fieldDisplay(object, context.document, groupKey);
        }
        row.cells.reserve(context.columns.size());
        for (const ScheduleTableColumn &column : context.columns) {
            ScheduleCell cell;
            if (column.agg != kAggCount) {
                cell.text =
                    columnDisplay(object, context.document, column, context.schedule, &cell.value);
            }
            row.cells.append(std::move(cell));
        }
        rows.push_back(std::move(row));
    }

    const bool grouped = result.grouped;
    std::stable_sort(rows.begin(), rows.end(), [&](const RowData &a, const RowData &b) {
        if (grouped) {
            if (const int order = naturalCompare(a.group, b.group)) {
                return order < 0;
            }
        }
        for (qsizetype c : sortColumns) {
            const QString textA = c < a.cells.size() ? a.cells.at(c).text : QString();
            const QString textB = c < b.cells.size() ? b.cells.at(c).text : QString();
            if (const int order = naturalCompare(textA, textB)) {
                return context.columns.at(c).sort > 0 ? order < 0 : order > 0;
            }
        }
        return false;
    });

    size_t first = 0;
    while (first < rows.size()) {
        size_t last = first + 1;
        if (grouped) {
            while (last < rows.size() && rows[last].group == rows[first].group) {
                ++last;
            }
            ScheduleTableRow heading;
            heading.kind = ScheduleRowKind::GroupHeading;
            heading.label =
                rows[first].group.isEmpty() ? QStringLiteral("(Unassigned)") : rows[first].group;
            heading.cells.resize(context.columns.size());
            result.rows.append(std::move(heading));
        } else {
            last = rows.size();
        }
        for (size_t r = first; r < last; ++r) {
            ScheduleTableRow detail;
            detail.cells = std::move(rows[r].cells);
            detail.id = rows[r].object->id();
            result.rows.append(std::move(detail));
        }
        if (grouped && context.hasAggregates) {
            result.rows.append(summaryRow(context, rows, first, last, ScheduleRowKind::Subtotal,
                                          QStringLiteral("Subtotal")));
        }
        first = last;
    }
    if (!rows.empty() && context.hasAggregates) {
        result.rows.append(summaryRow(context, rows, 0, rows.size(), ScheduleRowKind::Total,
                                      QStringLiteral("Total")));
    }
}

void evaluateSummarised(const TableContext &context, const QList<DocumentObject *> &objects,
                        ScheduleTableResult &result)
{
    std::vector<qsizetype> keyColumns;
    std::vector<qsizetype> sumColumns;
    for (qsizetype c = 0; c < context.columns.size(); ++c) {
        const int agg = context.columns.at(c).agg;
        if (agg == kAggSum) {
            sumColumns.push_back(c);
        } else if (agg != kAggCount) {
            keyColumns.push_back(c);
        }
    }

    const size_t columnCount = size_t(context.columns.size());
    std::vector<double> grandSums(columnCount, 0.0);
    QHash<QString, Acc> groups;
    QStringList order;
    for (DocumentObject *object : objects) {
        QStringList keyTexts;
        keyTexts.reserve(qsizetype(keyColumns.size()));
        for (qsizetype c : keyColumns) {
            keyTexts.append(
                columnDisplay(object, context.document, context.columns.at(c), context.schedule));
        }
        const QString groupKey = keyTexts.join(kUnitSeparator);
        auto it = groups.find(groupKey);
        if (it == groups.end()) {
            it = groups.insert(groupKey, Acc{keyTexts, 0, std::vector<double>(columnCount, 0.0)});
            order.append(groupKey);
        }
        ++it->count;
        for (qsizetype c : sumColumns) {
            bool ok = false;
            const double number =
                fieldNumber(object, context.document, context.columns.at(c).key, &ok);
            if (ok) {
                it->sums[size_t(c)] += number;
                grandSums[size_t(c)] += number;
            }
        }
    }

    std::vector<const Acc *> sorted;
    sorted.reserve(size_t(order.size()));
    for (const QString &groupKey : std::as_const(order)) {
        sorted.push_back(&*groups.constFind(groupKey));
    }
    std::sort(sorted.begin(), sorted.end(), [](const Acc *a, const Acc *b) {
        return compareKeyTexts(a->keyTexts, b->keyTexts) < 0;
    });

    for (const Acc *group : sorted) {
        const Acc &acc = *group;
        ScheduleTableRow row;
        qsizetype nextKey = 0;
        for (qsizetype c = 0; c < context.columns.size(); ++c) {
            const int agg = context.columns.at(c).agg;
            if (agg == kAggCount) {
                row.cells.append(countCell(acc.count));
            } else if (agg == kAggSum) {
                row.cells.append(sumCell(context, c, acc.sums[size_t(c)]));
            } else {
                const QString text = acc.keyTexts.value(nextKey++);
                row.cells.append({text, text});
            }
        }
        result.rows.append(std::move(row));
    }

    if (context.hasAggregates && !order.isEmpty()) {
        ScheduleTableRow total;
        total.kind = ScheduleRowKind::Total;
        total.label = QStringLiteral("Total");
        bool labelPlaced = false;
        for (qsizetype c = 0; c < context.columns.size(); ++c) {
            const int agg = context.columns.at(c).agg;
            if (agg == kAggCount) {
                total.cells.append(countCell(result.objectCount));
            } else if (agg == kAggSum) {
                total.cells.append(sumCell(context, c, grandSums[size_t(c)]));
            } else if (!labelPlaced) {
                total.cells.append({total.label, total.label});
                labelPlaced = true;
            } else {
                total.cells.append(ScheduleCell());
            }
        }
        result.rows.append(std::move(total));
    }
}

} // namespace

ScheduleTableResult ScheduleQuery::evaluateTable(const ScheduleObject *schedule, Document *document,
                                                 const QList<DocumentObject *> *candidates)
{
    ScheduleTableResult result;
    if (!schedule || !document) {
        return result;
    }
    ScheduleExpr::parse(schedule->filterExpr().value(), &result.error);

    TableContext context;
    context.schedule = schedule;
    context.document = document;
    context.columns = columnDefinitions(schedule);
    result.columns = evaluatedColumns(context);

    const QList<DocumentObject *> objects = collectMatchesImpl(schedule, document, candidates);
    result.objectCount = qint32(objects.size());
    context.kinds = columnKinds(context, objects);
    context.hasAggregates = std::any_of(
        context.columns.cbegin(), context.columns.cend(),
        [](const ScheduleTableColumn &c) { return c.agg == kAggCount || c.agg == kAggSum; });

    if (schedule->rowMode().value() == 0) {
        evaluateSummarised(context, objects, result);
    } else {
        evaluateIndividual(context, objects, result);
    }
    return result;
}

} // namespace Tavrin
