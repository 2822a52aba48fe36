#include "scene/objects/2d/ScheduleTableObject.h"

#include "core/Document.h"
#include "core/EditableAttribute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

ScheduleTableObject::ReportHooks &hookStore()
{
    static ScheduleTableObject::ReportHooks hooks;
    return hooks;
}

QJsonObject gridObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString jsonText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// The one placement rule of rows in flow columns: rows go in order into the next free slot,
// and a group heading that would take the last slot of a flow column while another row follows
// it starts the next flow column instead. Writes each row's slot into a given slot table and
// the number of flow columns used; false when the rows do not fit.
bool placeRows(const QList<ScheduleTableObject::Row> &rows, int rowsPerColumn, int flowColumns,
               QList<int> *slotTable, int *usedColumns)
{
    if (usedColumns) {
        *usedColumns = 0;
    }
    if (rows.isEmpty()) {
        return true;
    }
    if (rowsPerColumn <= 0 || flowColumns <= 0) {
        return false;
    }
    int p = 0;
    int i = 0;
    for (qsizetype j = 0; j < rows.size(); ++j) {
        const bool heading = rows.at(j).kind == ScheduleTableObject::RowKind::GroupHeading;
        if (heading && i == rowsPerColumn - 1 && j + 1 < rows.size()) {
            if (rowsPerColumn == 1) {
                return false;
            }
            ++p;
            i = 0;
        }
        if (p >= flowColumns) {
            return false;
        }
        if (slotTable) {
            (*slotTable)[qsizetype(p) * rowsPerColumn + i] = int(j);
        }
        if (usedColumns) {
            *usedColumns = p + 1;
        }
        if (++i == rowsPerColumn) {
            ++p;
            i = 0;
        }
    }
    return true;
}

} // namespace

void ScheduleTableObject::setReportHooks(ReportHooks hooks)
{
    hookStore() = std::move(hooks);
}

const ScheduleTableObject::ReportHooks &ScheduleTableObject::reportHooks()
{
    return hookStore();
}

bool ScheduleTableObject::isSchedule(const DocumentObject *object)
{
    return object && object->inherits("Tavrin::ScheduleObject");
}

ScheduleTableObject::ScheduleTableObject()
{
    label().setValue(QStringLiteral("Report Table"));
    addAttribute(&m_scheduleTableGrid, QStringLiteral("ScheduleTableGrid"));
    addAttribute(&m_scheduleLink, QStringLiteral("ScheduleLink"));
    addAttribute(&m_textHeight, QStringLiteral("TextHeight"));
    addAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    addAttribute(&m_textColor, QStringLiteral("TextColor"));
    addAttribute(&m_lineColor, QStringLiteral("LineColor"));
    addAttribute(&m_lineWidth, QStringLiteral("LineWidth"));
    addAttribute(&m_backgroundColor, QStringLiteral("BackgroundColor"));
    addAttribute(&m_headerBackground, QStringLiteral("HeaderBackground"));
    addAttribute(&m_maxHeight, QStringLiteral("MaxHeight"));
    addAttribute(&m_showHeader, QStringLiteral("ShowHeader"));
    addAttribute(&m_rowLines, QStringLiteral("RowLines"));
    addAttribute(&m_zebra, QStringLiteral("Zebra"));
    addAttribute(&m_zebraColor, QStringLiteral("ZebraColor"));
    addAttribute(&m_builtRowsPerCol, QStringLiteral("BuiltRowsPerCol"));
    addAttribute(&m_builtFlowCols, QStringLiteral("BuiltFlowCols"));
    addAttribute(&m_builtColCount, QStringLiteral("BuiltColCount"));
    m_textHeight.setValue(30.0);
    m_textColor.setValue(qint32(0xFF000000u));
    m_lineColor.setValue(qint32(0xFF000000u));
    m_lineWidth.setValue(2.0);
    m_backgroundColor.setValue(qint32(0xFFFFFFFFu));
    m_headerBackground.setValue(qint32(0xFFE6E6E6u));
    m_maxHeight.setValue(0.0);
    m_showHeader.setValue(true);
    m_rowLines.setValue(true);
    m_zebra.setValue(false);
    m_zebraColor.setValue(qint32(0xFFF2F2F2u));
}

ScheduleTableObject::~ScheduleTableObject() = default;

QString ScheduleTableObject::typeName() const
{
    return QStringLiteral("ScheduleTable");
}

void ScheduleTableObject::recompute()
{
    compute2DGeometry();
    compute3DGeometry();
    if (m_regenerating) {
        return;
    }
    if (m_scheduleLink.target() || !m_scheduleLink.targetId().isNull()) {
        regenerateLive();
    } else {
        regenerateSnapshot();
    }
}

QList<EditableAttribute> ScheduleTableObject::editableAttributes() const
{
    auto *self = const_cast<ScheduleTableObject *>(this);
    const auto row = [](const char *label, Attribute *attribute, qint32 kind) {
        return EditableAttribute{
            .label = QString::fromUtf8(label), .attribute = attribute, .kind = kind};
    };
    return {
        row("Text Height", &self->m_textHeight, EditableAttribute::Length),
        row("Font", &self->m_fontFamily, EditableAttribute::FontFamily),
        row("Text Colour", &self->m_textColor, EditableAttribute::Colour),
        row("Line Colour", &self->m_lineColor, EditableAttribute::Colour),
        row("Line Thickness", &self->m_lineWidth, EditableAttribute::Auto),
        row("Fill Colour", &self->m_backgroundColor, EditableAttribute::Colour),
        row("Header Shading", &self->m_headerBackground, EditableAttribute::Colour),
        row("Show Header", &self->m_showHeader, EditableAttribute::Auto),
        row("Row Lines", &self->m_rowLines, EditableAttribute::Auto),
        row("Zebra Striping", &self->m_zebra, EditableAttribute::Auto),
        row("Zebra Colour", &self->m_zebraColor, EditableAttribute::Colour),
        row("Max Height", &self->m_maxHeight, EditableAttribute::Length),
    };
}

QStringList ScheduleTableObject::headers() const
{
    QStringList headers;
    for (const QJsonValue &value :
         gridObject(m_scheduleTableGrid.value()).value(QLatin1String("headers")).toArray()) {
        headers.append(jsonText(value));
    }
    return headers;
}

QList<QStringList> ScheduleTableObject::bodyRows() const
{
    QList<QStringList> rows;
    for (const QJsonValue &row :
         gridObject(m_scheduleTableGrid.value()).value(QLatin1String("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray()) {
            cells.append(jsonText(cell));
        }
        rows.append(cells);
    }
    return rows;
}

double ScheduleTableObject::effectiveTextHeight() const
{
    const double h = m_textHeight.value();
    return h > 0.0 ? h : 30.0;
}

int ScheduleTableObject::rowsPerFlowColumn(const QList<Row> &rows) const
{
    return rowsPerFlowColumnCapped(rows, rows.size());
}

int ScheduleTableObject::rowsPerFlowColumnCapped(const QList<Row> &rows, qint64 rowCap) const
{
    const double rowHeight = 2.0 * effectiveTextHeight();
    const double limit = m_maxHeight.value();
    // In double until it is bounded: MaxHeight over a tiny text height asks for more slots
    // than any int holds.
    double wanted = double(rows.size());
    if (limit > 0.0) {
        wanted = std::floor(limit / rowHeight) - (m_showHeader.value() ? 1.0 : 0.0);
    }
    wanted = std::min(wanted, double(std::clamp<qint64>(rowCap, 0, INT_MAX)));
    const bool heading = std::any_of(rows.cbegin(), rows.cend(), [](const Row &row) {
        return row.kind == RowKind::GroupHeading;
    });
    const int minimum = heading ? 2 : 1;
    return wanted < minimum ? minimum : int(wanted);
}

bool ScheduleTableObject::packRows(const QList<Row> &rows, int rowsPerColumn, int flowColumns,
                                   QList<int> *slotTable) const
{
    const qint64 count =
        rowsPerColumn > 0 && flowColumns > 0 ? qint64(rowsPerColumn) * qint64(flowColumns) : 0;
    const bool fill = slotTable && count <= qint64(INT_MAX);
    if (slotTable) {
        slotTable->clear();
        if (fill) {
            slotTable->fill(-1, qsizetype(count));
        }
    }
    return placeRows(rows, rowsPerColumn, flowColumns, fill ? slotTable : nullptr, nullptr);
}

int ScheduleTableObject::flowColumnsFor(const QList<Row> &rows, int rowsPerColumn) const
{
    if (rows.isEmpty()) {
        return 1;
    }
    // Placement does not depend on how many flow columns exist until it runs out of them, so
    // the columns one unbounded placement uses are the fewest that fit.
    int used = 0;
    if (placeRows(rows, rowsPerColumn, INT_MAX, nullptr, &used)) {
        return std::max(used, 1);
    }
    return int(std::min<qint64>(qint64(rows.size()) + 2, INT_MAX));
}

void ScheduleTableObject::setOutOfDate(bool outOfDate)
{
    if (m_outOfDate == outOfDate) {
        return;
    }
    m_outOfDate = outOfDate;
    Q_EMIT outOfDateChanged();
}

void ScheduleTableObject::setLiveResult(const LiveResult &result)
{
    const int rowsPerColumn = rowsPerFlowColumn(result.rows);
    const int flowColumns = flowColumnsFor(result.rows, rowsPerColumn);
    m_builtRowsPerCol.setValue(rowsPerColumn);
    m_builtFlowCols.setValue(flowColumns);
    m_builtColCount.setValue(qint32(std::min<qsizetype>(result.columns.size(), INT_MAX)));
    m_columns = result.columns;
    m_rows = result.rows;
    m_hasLiveResult = true;
    m_rebuildPending = false;
    setOutOfDate(false);
}

void ScheduleTableObject::applyLiveResult(const LiveResult &result)
{
    bool changed = result.columns.size() != m_builtColCount.value();
    const qsizetype paired = std::min(result.columns.size(), m_columns.size());
    for (qsizetype i = 0; !changed && i < paired; ++i) {
        changed = result.columns.at(i).key != m_columns.at(i).key;
    }
    if (m_hasLiveResult && result.rows.size() > m_rows.size()) {
        changed = true;
    }
    const bool fits = !changed && placeRows(result.rows, m_builtRowsPerCol.value(),
                                            m_builtFlowCols.value(), nullptr, nullptr);
    if (changed || !fits) {
        m_rebuildPending = true;
        setOutOfDate(true);
        return;
    }
    m_columns = result.columns;
    m_rows = result.rows;
    m_hasLiveResult = true;
    m_rebuildPending = false;
    if (m_regenerating) {
        return;
    }
    if (m_scheduleLink.target() || !m_scheduleLink.targetId().isNull()) {
        regenerateLive();
    } else {
        regenerateSnapshot();
    }
}

void ScheduleTableObject::regenerateLive()
{
    const int rowsPerColumn = m_builtRowsPerCol.value();
    const int flowColumns = m_builtFlowCols.value();
    const int columns = m_builtColCount.value();
    if (!m_hasLiveResult || rowsPerColumn <= 0 || flowColumns <= 0 || columns <= 0 ||
        qint64(children().targets().size()) !=
            liveRosterSize(rowsPerColumn, flowColumns, columns)) {
        return;
    }
    const int wantedRows =
        rowsPerFlowColumnCapped(m_rows, std::max<qint64>(m_rows.size(), rowsPerColumn));
    const int wantedColumns = flowColumnsFor(m_rows, wantedRows);
    const bool before = m_outOfDate;
    m_outOfDate = wantedRows != rowsPerColumn || wantedColumns > flowColumns || m_rebuildPending;
    {
        const QScopedValueRollback<bool> guard(m_regenerating, true);
        // A refresh outside any user action leaves no undo step and no modified mark.
        Document *doc = document();
        const bool quiet = doc && !doc->currentTransaction();
        const bool wasSilent = doc && doc->isSilent();
        if (quiet) {
            doc->setSilent(true);
        }
        layoutLive();
        if (quiet) {
            doc->setSilent(wasSilent);
        }
    }
    if (before != m_outOfDate) {
        Q_EMIT outOfDateChanged();
    }
}

bool ScheduleTableObject::editsInReportsPanel() const
{
    return isSchedule(m_scheduleLink.target());
}

qint64 ScheduleTableObject::liveRosterSize(qint64 rowsPerColumn, qint64 flowColumns, qint64 columns)
{
    // A damaged file can store built sizes whose roster no 64-bit count holds; such a roster
    // reads as larger than any table can be, never as a wrapped-around small one.
    qint64 perColumn = 0;
    qint64 total = 0;
    if (__builtin_mul_overflow(columns, rowsPerColumn + 2, &perColumn) ||
        __builtin_add_overflow(perColumn, 2 * rowsPerColumn + 2, &perColumn) ||
        __builtin_mul_overflow(flowColumns, perColumn, &total)) {
        return std::numeric_limits<qint64>::max();
    }
    return total;
}

qint64 ScheduleTableObject::frozenRosterSize(qint64 columns, qint64 rows)
{
    return rows + 1 + columns * (rows + 2);
}

QString ScheduleTableObject::cellHtml(double fontSize, const QString &text)
{
    return QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:%1pt;\">%2</span></p>")
        .arg(QString::number(fontSize, 'f', 3), text.toHtmlEscaped());
}

} // namespace Tavrin

#include "moc_ScheduleTableObject.cpp"
