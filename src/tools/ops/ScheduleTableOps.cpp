#include "tools/ops/ScheduleTableOps.h"

#include "core/Document.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "tools/ops/OperationTransaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace Tavrin::Ops {

namespace {

using Hooks = ScheduleTableObject::ReportHooks;

bool readsAsNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = QLocale::c().toDouble(text, &ok);
    return ok;
}

// Numbers compare as numbers when both cells read completely as one, else as text.
int compareCells(const QString &a, const QString &b)
{
    double x = 0.0;
    double y = 0.0;
    if (readsAsNumber(a, &x) && readsAsNumber(b, &y)) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::localeAwareCompare(a, b);
}

void sortRows(QList<QStringList> &rows, int column, int direction)
{
    if (column < 0 || direction == 0) {
        return;
    }
    const auto cell = [column](const QStringList &row) {
        return column < row.size() ? row.at(column) : QString();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
        const int order = compareCells(cell(a), cell(b));
        return direction > 0 ? order < 0 : order > 0;
    });
}

QString gridJson(const ScheduleTableObject::FrozenGrid &grid)
{
    QJsonArray headers;
    for (const QString &header : grid.headers) {
        headers.append(header);
    }
    QJsonArray rows;
    for (const QStringList &row : grid.rows) {
        rows.append(QJsonArray::fromStringList(row));
    }
    QJsonArray widths;
    for (double width : grid.widths) {
        widths.append(width);
    }
    const QJsonObject root{{QStringLiteral("headers"), headers},
                           {QStringLiteral("rows"), rows},
                           {QStringLiteral("widths"), widths}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

ScheduleTableObject *addTable(Document *document, const QPointF &point,
                              OperationTransaction &transaction)
{
    auto *table = document->addObject<ScheduleTableObject>();
    transaction.created(table);
    table->location().setValue(glm::dvec3(point.x(), point.y(), 0.0));
    return table;
}

} // namespace

ScheduleTableObject *createScheduleTable(Document *document, const DocumentObject *schedule,
                                         const QPointF &point, bool live)
{
    const Hooks &hooks = ScheduleTableObject::reportHooks();
    if (!document || !schedule || !hooks.tableColumnCount ||
        hooks.tableColumnCount(schedule) <= 0) {
        return nullptr;
    }
    if (live) {
        OperationTransaction transaction(document, QStringLiteral("Insert Report Table"));
        ScheduleTableObject *table = addTable(document, point, transaction);
        table->scheduleLink().setLink(const_cast<DocumentObject *>(schedule));
        table->setLiveResult(hooks.evaluate ? hooks.evaluate(schedule, document)
                                            : ScheduleTableObject::LiveResult{});
        table->buildChildren(document);
        transaction.commit();
        return table;
    }
    // The grid is made before any transaction opens, so a schedule that gives no header
    // leaves no undo step.
    if (!hooks.frozenGrid) {
        return nullptr;
    }
    ScheduleTableObject::FrozenGrid grid = hooks.frozenGrid(schedule, document);
    if (grid.headers.isEmpty()) {
        return nullptr;
    }
    sortRows(grid.rows, grid.sortColumn, grid.sortDirection);
    OperationTransaction transaction(document, QStringLiteral("Insert Report Table"));
    ScheduleTableObject *table = addTable(document, point, transaction);
    table->scheduleTableGrid().setValue(gridJson(grid));
    table->buildChildren(document);
    transaction.commit();
    return table;
}

void updateScheduleTable(Document *document, ScheduleTableObject *table)
{
    if (!document || !table ||
        (!table->scheduleLink().target() && table->scheduleLink().targetId().isNull())) {
        return;
    }
    OperationTransaction transaction(document, QStringLiteral("Update Table"));
    const Hooks &hooks = ScheduleTableObject::reportHooks();
    DocumentObject *schedule = table->scheduleLink().target();
    ScheduleTableObject::LiveResult result;
    if (ScheduleTableObject::isSchedule(schedule) && table->document() && hooks.evaluate) {
        result = hooks.evaluate(schedule, table->document());
    }
    QList<UniqueId> children;
    for (const DocumentObject *child : table->children().targets()) {
        if (child) {
            children.append(child->id());
        }
    }
    if (!children.isEmpty()) {
        document->removeObjects(children);
    }
    table->setLiveResult(result);
    table->buildChildren(document);
    transaction.commit();
}

} // namespace Tavrin::Ops
