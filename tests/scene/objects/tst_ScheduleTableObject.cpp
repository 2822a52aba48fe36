// A report table sizes its flow columns from MaxHeight, TextHeight and ShowHeader but never
// beyond its rows, packs rows so a group heading never ends a flow column, adopts a refreshed
// result in place only when it fits the built roster and otherwise turns out of date (signalled
// once per change), and offers its twelve editor rows.
#include "SceneTestSupport.h"
#include "core/EditableAttribute.h"
#include "scene/objects/2d/ScheduleTableObject.h"

#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <limits>

using namespace Tavrin;
using SceneTest::add;
using Table = ScheduleTableObject;

namespace Tavrin {

// Stands in for the schedule engine's class, which the table recognises by its meta-object.
class ScheduleObject : public DocumentObject
{
    Q_OBJECT

public:
    QString typeName() const override { return QStringLiteral("Schedule"); }
};

} // namespace Tavrin

namespace {

// Rows from a pattern: H heading, D detail, S subtotal, T total.
QList<Table::Row> rowsOf(const QString &pattern)
{
    QList<Table::Row> rows;
    for (const QChar kind : pattern) {
        Table::Row row;
        row.kind = kind == 'H'   ? Table::RowKind::GroupHeading
                   : kind == 'S' ? Table::RowKind::Subtotal
                   : kind == 'T' ? Table::RowKind::Total
                                 : Table::RowKind::Detail;
        row.cells = {QStringLiteral("r%1").arg(rows.size()), QStringLiteral("1")};
        row.label = QStringLiteral("Group %1").arg(rows.size());
        rows.append(row);
    }
    return rows;
}

Table::LiveResult result(const QString &pattern, const QStringList &keys = {"type", "qty"})
{
    Table::LiveResult r;
    for (const QString &key : keys) {
        r.columns.append(Table::Column{key, key.toUpper()});
    }
    r.rows = rowsOf(pattern);
    return r;
}

struct LiveTable
{
    Document doc;
    Table *table = nullptr;
    ScheduleObject *schedule = nullptr;

    LiveTable(const QString &pattern, double maxHeight)
    {
        schedule = add<ScheduleObject>(doc);
        table = add<Table>(doc);
        table->scheduleLink().setLink(schedule);
        table->maxHeight().setValue(maxHeight);
        table->setLiveResult(result(pattern));
        table->buildChildren(&doc);
    }
};

} // namespace

class tst_ScheduleTableObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void defaultsAndRows();
    void capacity_data();
    void capacity();
    void packing_data();
    void packing();
    void shapeOfANewResult();
    void refreshInPlace();
    void refreshThatNoLongerFits_data();
    void refreshThatNoLongerFits();
    void refreshWithoutLimit();
    void reloadedTableAdoptsByCount();
    void settingsChangeMakesOutOfDate();
    void schedulesAreRecognised();
    void damagedShapeIsIgnored();
};

void tst_ScheduleTableObject::defaultsAndRows()
{
    const Table table;
    QCOMPARE(table.typeName(), QStringLiteral("ScheduleTable"));
    QCOMPARE(table.label().value(), QStringLiteral("Report Table"));
    QCOMPARE(table.textHeight().value(), 30.0);
    QCOMPARE(quint32(table.headerBackground().value()), 0xFFE6E6E6u);
    QCOMPARE(quint32(table.zebraColor().value()), 0xFFF2F2F2u);
    QVERIFY(table.showHeader().value() && table.rowLines().value() && !table.zebra().value());
    QVERIFY(!table.isOutOfDate());
    const QList<EditableAttribute> rows = table.editableAttributes();
    QCOMPARE(rows.size(), 12);
    const QStringList labels = {"Text Height",    "Font",           "Text Colour",    "Line Colour",
                                "Line Thickness", "Fill Colour",    "Header Shading", "Show Header",
                                "Row Lines",      "Zebra Striping", "Zebra Colour",   "Max Height"};
    const QList<qint32> kinds = {4, 6, 1, 1, 0, 1, 1, 0, 0, 0, 1, 4};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].label, labels[i]);
        QCOMPARE(rows[i].kind, kinds[i]);
    }
    QCOMPARE(rows[11].attribute, &const_cast<Table &>(table).maxHeight());
}

void tst_ScheduleTableObject::capacity_data()
{
    QTest::addColumn<double>("maxHeight");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<bool>("showHeader");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("expected");
    QTest::newRow("no rows, no limit") << 0.0 << 30.0 << true << "" << 1;
    QTest::newRow("no limit: all rows") << 0.0 << 30.0 << true << "DDDDD" << 5;
    QTest::newRow("250 with header") << 250.0 << 30.0 << true << "DDDDDDDDDD" << 3;
    QTest::newRow("250 without header") << 250.0 << 30.0 << false << "DDDDDDDDDD" << 4;
    QTest::newRow("heading raises to 2") << 100.0 << 30.0 << true << "HDDD" << 2;
    QTest::newRow("unset text height counts 30") << 250.0 << 0.0 << true << "DDDDDDDDDD" << 3;
    // A millimetre-high limit and a hair-thin text would ask for half a billion slots: the
    // roster is sized from the rows instead.
    QTest::newRow("tiny text height") << 1e9 << 1e-3 << true << "DDDDDDD" << 7;
    QTest::newRow("limit above the rows") << 5000.0 << 30.0 << true << "DD" << 2;
}

void tst_ScheduleTableObject::capacity()
{
    QFETCH(double, maxHeight);
    QFETCH(double, textHeight);
    QFETCH(bool, showHeader);
    QFETCH(QString, rows);
    QFETCH(int, expected);
    Table table;
    table.maxHeight().setValue(maxHeight);
    table.textHeight().setValue(textHeight);
    table.showHeader().setValue(showHeader);
    QCOMPARE(table.rowsPerFlowColumn(rowsOf(rows)), expected);
}

void tst_ScheduleTableObject::packing_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("perColumn");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QList<int>>("slotTable");
    QTest::addColumn<int>("needed");
    QTest::newRow("heading moves to the next column")
        << "HDHD" << 3 << 2 << true << QList<int>{0, 1, -1, 2, 3, -1} << 2;
    QTest::newRow("so one column is too few")
        << "HDHD" << 3 << 1 << false << QList<int>{0, 1, -1} << 2;
    QTest::newRow("a last heading may end a column")
        << "DDH" << 3 << 1 << true << QList<int>{0, 1, 2} << 1;
    QTest::newRow("one slot per column cannot hold a heading")
        << "HD" << 1 << 5 << false << QList<int>{-1, -1, -1, -1, -1} << 4;
    QTest::newRow("details fill in order")
        << "DDDDD" << 2 << 3 << true << QList<int>{0, 1, 2, 3, 4, -1} << 3;
    QTest::newRow("no rows") << "" << 0 << 0 << true << QList<int>{} << 1;
    QTest::newRow("rows without slots") << "D" << 0 << 3 << false << QList<int>{} << 3;
}

void tst_ScheduleTableObject::packing()
{
    QFETCH(QString, rows);
    QFETCH(int, perColumn);
    QFETCH(int, columns);
    QFETCH(bool, fits);
    QFETCH(QList<int>, slotTable);
    QFETCH(int, needed);
    const Table table;
    QList<int> placed{7, 7};
    QCOMPARE(table.packRows(rowsOf(rows), perColumn, columns, &placed), fits);
    QCOMPARE(placed, slotTable);
    QCOMPARE(table.flowColumnsFor(rowsOf(rows), perColumn), needed);
}

void tst_ScheduleTableObject::shapeOfANewResult()
{
    LiveTable live(QStringLiteral("DDDDDDDDDD"), 250);
    Table *table = live.table;
    QCOMPARE(table->builtRowsPerCol().value(), 3);
    QCOMPARE(table->builtFlowCols().value(), 4);
    QCOMPARE(table->builtColCount().value(), 2);
    QCOMPARE(qint64(table->children().targets().size()), Table::liveRosterSize(3, 4, 2));
    QCOMPARE(Table::liveRosterSize(3, 4, 2), qint64(72));
    QVERIFY(!table->isOutOfDate());
    // Building twice changes nothing.
    table->buildChildren(&live.doc);
    QCOMPARE(table->children().targets().size(), size_t(72));

    // A result without columns gets no children.
    LiveTable empty(QString(), 0);
    empty.table->setLiveResult(Table::LiveResult{});
    QCOMPARE(empty.table->builtColCount().value(), 0);
    Table fresh;
    fresh.scheduleLink().setLink(empty.schedule);
    fresh.setLiveResult(Table::LiveResult{});
    fresh.buildChildren(&empty.doc);
    QVERIFY(fresh.children().targets().empty());
}

void tst_ScheduleTableObject::refreshInPlace()
{
    LiveTable live(QStringLiteral("DDDDDDDDDD"), 250);
    QSignalSpy outOfDate(live.table, &Table::outOfDateChanged);
    live.table->applyLiveResult(result(QStringLiteral("DDDD")));
    QVERIFY(!live.table->isOutOfDate());
    QCOMPARE(outOfDate.count(), 0);
    QCOMPARE(live.table->liveRows().size(), 4);
    QCOMPARE(live.table->layoutFlowColumns(), 2);
}

void tst_ScheduleTableObject::refreshThatNoLongerFits_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("keys");
    const QStringList keys{"type", "qty"};
    QTest::newRow("one row more") << "DDDDDDDDDD"
                                  << "DDDDDDDDDDD" << keys;
    QTest::newRow("another key") << "DDDDDDDDDD"
                                 << "DDDD" << QStringList{"type", "weight"};
    QTest::newRow("another column count") << "DDDDDDDDDD"
                                          << "DDDD" << QStringList{"type"};
    // Six rows in 3 x 2 slots; a heading in third place moves and the last row has no room.
    QTest::newRow("rows that do not pack") << "DDDDDD"
                                           << "DDHDDD" << keys;
}

void tst_ScheduleTableObject::refreshThatNoLongerFits()
{
    QFETCH(QString, built);
    QFETCH(QString, rows);
    QFETCH(QStringList, keys);
    LiveTable live(built, 250);
    QSignalSpy outOfDate(live.table, &Table::outOfDateChanged);
    live.table->applyLiveResult(result(rows, keys));
    QVERIFY(live.table->isOutOfDate());
    QCOMPARE(live.table->liveRows().size(), built.size());
    live.table->applyLiveResult(result(rows, keys));
    QCOMPARE(outOfDate.count(), 1);
    // A later pass keeps it out of date while the refresh is pending; a rebuild clears it.
    live.table->regenerateLive();
    QVERIFY(live.table->isOutOfDate());
    live.table->setLiveResult(result(rows, keys));
    QVERIFY(!live.table->isOutOfDate());
    QCOMPARE(outOfDate.count(), 2);
}

void tst_ScheduleTableObject::refreshWithoutLimit()
{
    // Without MaxHeight every row count is its own capacity: a shorter result is shown, but
    // the table asks for a rebuild.
    LiveTable live(QStringLiteral("DDD"), 0);
    live.table->applyLiveResult(result(QStringLiteral("DD")));
    QCOMPARE(live.table->liveRows().size(), 2);
    QVERIFY(live.table->isOutOfDate());
}

void tst_ScheduleTableObject::reloadedTableAdoptsByCount()
{
    // What a reopened document holds: the built shape, the link, no cached result.
    LiveTable live(QStringLiteral("DDD"), 0);
    auto *reloaded = add<Table>(live.doc);
    reloaded->scheduleLink().setLink(live.schedule);
    reloaded->builtRowsPerCol().setValue(3);
    reloaded->builtFlowCols().setValue(1);
    reloaded->builtColCount().setValue(2);
    QVERIFY(!reloaded->hasLiveResult());
    // An equal column count is enough, whatever the keys.
    reloaded->applyLiveResult(result(QStringLiteral("DDD"), {"a", "b"}));
    QVERIFY(reloaded->hasLiveResult());
    QVERIFY(!reloaded->isOutOfDate());
}

void tst_ScheduleTableObject::settingsChangeMakesOutOfDate()
{
    LiveTable live(QStringLiteral("DDDDDDDDDD"), 250);
    QSignalSpy outOfDate(live.table, &Table::outOfDateChanged);
    live.table->showHeader().setValue(false);
    live.table->regenerateLive();
    QVERIFY(live.table->isOutOfDate());
    live.table->showHeader().setValue(true);
    live.table->regenerateLive();
    QVERIFY(!live.table->isOutOfDate());
    QCOMPARE(outOfDate.count(), 2);
}

void tst_ScheduleTableObject::schedulesAreRecognised()
{
    LiveTable live(QStringLiteral("D"), 0);
    QVERIFY(live.table->editsInReportsPanel());
    live.table->scheduleLink().setLink(live.table);
    QVERIFY(!live.table->editsInReportsPanel());
    Table frozen;
    QVERIFY(!frozen.editsInReportsPanel());
}

void tst_ScheduleTableObject::damagedShapeIsIgnored()
{
    // Built sizes from a damaged file: the roster they name is too large to count in 64 bits,
    // so it matches no table, and passes and refreshes leave the table alone.
    QCOMPARE(Table::liveRosterSize(INT_MAX, INT_MAX, INT_MAX), std::numeric_limits<qint64>::max());
    LiveTable live(QStringLiteral("DDD"), 0);
    live.table->builtRowsPerCol().setValue(INT_MAX);
    live.table->builtFlowCols().setValue(INT_MAX);
    live.table->regenerateLive();
    live.table->applyLiveResult(result(QStringLiteral("DD")));
    QCOMPARE(live.table->children().targets().size(), size_t(Table::liveRosterSize(3, 1, 2)));
}

QTEST_GUILESS_MAIN(tst_ScheduleTableObject)
#include "tst_ScheduleTableObject.moc"
