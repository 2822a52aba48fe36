#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/other/CompositeObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tavrin {

class Document;

// A report table placed on a sheet: ruled rows and columns showing a schedule's result. It
// draws nothing itself; its children (rectangles, lines and text boxes) are created once per
// roster and laid out in place, never edited on their own. Live tables (ScheduleLink set)
// keep the last evaluated result in memory and spread its rows over side-by-side flow columns
// under a height limit; frozen tables show the grid JSON written when they were inserted.
//
// The schedule engine sits above this library: the table holds the engine's result as its own
// plain values, and the engine's library installs the report hooks that evaluate schedules at
// start-up. Nothing here names a schedule class.
class ScheduleTableObject : public CompositeObject
{
    Q_OBJECT

public:
    // The numbers are the engine's row kinds.
    enum class RowKind : qint32 { GroupHeading = 0, Detail = 1, Subtotal = 2, Total = 3 };

    // One evaluated column, as far as the table uses it.
    struct Column
    {
        QString key;
        QString header;
        int alignment = 0x81; // Qt alignment flags
        bool fixedWidth = false;
        double width = 0.0; // in stored width units of 4 scene units
    };
    // One evaluated row: a display text per column.
    struct Row
    {
        RowKind kind = RowKind::Detail;
        QStringList cells;
        QString label; // the group value of a heading
    };
    struct LiveResult
    {
        QList<Column> columns;
        QList<Row> rows;
    };

    // What a frozen table is made of before it is sorted and written as grid JSON.
    struct FrozenGrid
    {
        QStringList headers;
        QList<QStringList> rows;
        QList<double> widths;
        int sortColumn = -1;   // none when negative
        int sortDirection = 0; // above 0 ascending, below 0 descending
    };

    // Installed by the schedule engine's library; empty hooks evaluate nothing.
    struct ReportHooks
    {
        // The schedule's result over every object of the document.
        std::function<LiveResult(const DocumentObject *schedule, Document *document)> evaluate;
        // How many table columns the schedule defines.
        std::function<int(const DocumentObject *schedule)> tableColumnCount;
        // The unsorted frozen grid of the schedule, with its sort column.
        std::function<FrozenGrid(const DocumentObject *schedule, Document *document)> frozenGrid;
    };

    static void setReportHooks(ReportHooks hooks);
    static const ReportHooks &reportHooks();
    // Whether the object is a schedule (the engine's class, recognised by its meta-object).
    static bool isSchedule(const DocumentObject *object);

    ScheduleTableObject();
    ~ScheduleTableObject() override;

    QString typeName() const override;
    void recompute() override;
    QList<EditableAttribute> editableAttributes() const override;

    // --- frozen grid -----------------------------------------------------------------------
    QStringList headers() const;
    QList<QStringList> bodyRows() const;

    // --- live result ----------------------------------------------------------------------
    void setLiveResult(const LiveResult &result);
    void applyLiveResult(const LiveResult &result);
    bool packRows(const QList<Row> &rows, int rowsPerColumn, int flowColumns,
                  QList<int> *slotTable) const;
    int flowColumnsFor(const QList<Row> &rows, int rowsPerColumn) const;
    // Body rows per flow column the rows ask for under MaxHeight, TextHeight and ShowHeader.
    // Never more slots than rows (a tiny text height would otherwise ask for millions of
    // children), except the minimum of 1, or 2 with a group heading.
    int rowsPerFlowColumn(const QList<Row> &rows) const;
    const QList<Column> &liveColumns() const { return m_columns; }
    const QList<Row> &liveRows() const { return m_rows; }
    bool hasLiveResult() const { return m_hasLiveResult; }

    // --- children and layout ----------------------------------------------------------------
    void buildChildren(Document *document);
    void regenerateLive();
    void regenerateSnapshot();
    static qint64 liveRosterSize(qint64 rowsPerColumn, qint64 flowColumns, qint64 columns);
    static qint64 frozenRosterSize(qint64 columns, qint64 rows);
    // A cell's rich text at a point size.
    static QString cellHtml(double fontSize, const QString &text);

    bool editsInReportsPanel() const;
    bool isOutOfDate() const { return m_outOfDate; }
    double layoutWidth() const { return m_layoutWidth; }
    double layoutHeight() const { return m_layoutHeight; }
    int layoutFlowColumns() const { return m_layoutFlowColumns; }

    AttributeString &scheduleTableGrid() { return m_scheduleTableGrid; }
    const AttributeString &scheduleTableGrid() const { return m_scheduleTableGrid; }
    AttributeLink &scheduleLink() { return m_scheduleLink; }
    const AttributeLink &scheduleLink() const { return m_scheduleLink; }
    AttributeFloat &textHeight() { return m_textHeight; }
    const AttributeFloat &textHeight() const { return m_textHeight; }
    AttributeString &fontFamily() { return m_fontFamily; }
    const AttributeString &fontFamily() const { return m_fontFamily; }
    AttributeInt &textColor() { return m_textColor; }
    const AttributeInt &textColor() const { return m_textColor; }
    AttributeInt &lineColor() { return m_lineColor; }
    const AttributeInt &lineColor() const { return m_lineColor; }
    AttributeFloat &lineWidth() { return m_lineWidth; }
    const AttributeFloat &lineWidth() const { return m_lineWidth; }
    AttributeInt &backgroundColor() { return m_backgroundColor; }
    const AttributeInt &backgroundColor() const { return m_backgroundColor; }
    AttributeInt &headerBackground() { return m_headerBackground; }
    const AttributeInt &headerBackground() const { return m_headerBackground; }
    AttributeFloat &maxHeight() { return m_maxHeight; }
    const AttributeFloat &maxHeight() const { return m_maxHeight; }
    AttributeBool &showHeader() { return m_showHeader; }
    const AttributeBool &showHeader() const { return m_showHeader; }
    AttributeBool &rowLines() { return m_rowLines; }
    const AttributeBool &rowLines() const { return m_rowLines; }
    AttributeBool &zebra() { return m_zebra; }
    const AttributeBool &zebra() const { return m_zebra; }
    AttributeInt &zebraColor() { return m_zebraColor; }
    const AttributeInt &zebraColor() const { return m_zebraColor; }
    AttributeInt &builtRowsPerCol() { return m_builtRowsPerCol; }
    const AttributeInt &builtRowsPerCol() const { return m_builtRowsPerCol; }
    AttributeInt &builtFlowCols() { return m_builtFlowCols; }
    const AttributeInt &builtFlowCols() const { return m_builtFlowCols; }
    AttributeInt &builtColCount() { return m_builtColCount; }
    const AttributeInt &builtColCount() const { return m_builtColCount; }

Q_SIGNALS:
    void outOfDateChanged();

private:
    int rowsPerFlowColumnCapped(const QList<Row> &rows, qint64 rowCap) const;
    void setOutOfDate(bool outOfDate);
    double effectiveTextHeight() const;
    double fontSizeForCells() const;
    void layoutLive();

    AttributeString m_scheduleTableGrid;
    AttributeLink m_scheduleLink;
    AttributeFloat m_textHeight;
    AttributeString m_fontFamily;
    AttributeInt m_textColor;
    AttributeInt m_lineColor;
    AttributeFloat m_lineWidth;
    AttributeInt m_backgroundColor;
    AttributeInt m_headerBackground;
    AttributeFloat m_maxHeight;
    AttributeBool m_showHeader;
    AttributeBool m_rowLines;
    AttributeBool m_zebra;
    AttributeInt m_zebraColor;
    AttributeInt m_builtRowsPerCol;
    AttributeInt m_builtFlowCols;
    AttributeInt m_builtColCount;

    QList<Column> m_columns;
    QList<Row> m_rows;
    bool m_hasLiveResult = false;
    bool m_rebuildPending = false;
    bool m_outOfDate = false;
    bool m_regenerating = false;
    double m_layoutWidth = 0.0;
    double m_layoutHeight = 0.0;
    int m_layoutFlowColumns = 0;
};

} // namespace Tavrin
