// Inserting a report table evaluates its schedule through the installed report hooks: a live
// table links the schedule and builds its roster, a frozen one stores its grid sorted by the
// sort column (numbers as numbers, the rest as text); refusals leave no undo step. Updating
// rebuilds a live table from a new evaluation and leaves a frozen one alone.
#include "OpsTestSupport.h"
#include "core/Document.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "tools/ops/ScheduleTableOps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavrin;
using Table = ScheduleTableObject;

namespace Tavrin {

// Stands in for the schedule engine's class; its rows come from the test's hooks.
class ScheduleObject : public DocumentObject
{
    Q_OBJECT

public:
    QString typeName() const override { return QStringLiteral("Schedule"); }
    int columns = 2;
    int rows = 3;
    Table::FrozenGrid grid;
};

} // namespace Tavrin

namespace {

Table::LiveResult evaluate(const DocumentObject *schedule, Document *)
{
    const auto *s = static_cast<const ScheduleObject *>(schedule);
    Table::LiveResult result;
    for (int c = 0; c < s->columns; ++c) {
        result.columns.append(Table::Column{QStringLiteral("k%1").arg(c), QStringLiteral("H")});
    }
    for (int r = 0; r < s->rows; ++r) {
        result.rows.append(Table::Row{Table::RowKind::Detail, {QString::number(r)}, QString()});
    }
    return result;
}

void installHooks()
{
    Table::setReportHooks({evaluate,
                           [](const DocumentObject *schedule) {
                               return static_cast<const ScheduleObject *>(schedule)->columns;
                           },
                           [](const DocumentObject *schedule, Document *) {
                               return static_cast<const ScheduleObject *>(schedule)->grid;
                           }});
}

QStringList firstColumn(const Table *table)
{
    QStringList cells;
    for (const QStringList &row : table->bodyRows()) {
        cells.append(row.value(0));
    }
    return cells;
}

} // namespace

class tst_ScheduleTableOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { OpsTest::registerAll(); }
    void refusals();
    void live();
    void frozenSorting_data();
    void frozenSorting();
    void update();
};

void tst_ScheduleTableOps::refusals()
{
    Document doc;
    auto *schedule =
        static_cast<ScheduleObject *>(doc.addObject(std::make_unique<ScheduleObject>()));
    Table::setReportHooks({});
    QCOMPARE(Ops::createScheduleTable(&doc, schedule, {}, true), nullptr);
    installHooks();
    QCOMPARE(Ops::createScheduleTable(nullptr, schedule, {}, true), nullptr);
    QCOMPARE(Ops::createScheduleTable(&doc, nullptr, {}, true), nullptr);
    schedule->columns = 0;
    QCOMPARE(Ops::createScheduleTable(&doc, schedule, {}, true), nullptr);
    QCOMPARE(Ops::createScheduleTable(&doc, schedule, {}, false), nullptr);
    schedule->columns = 2;
    // A frozen grid without headers.
    QCOMPARE(Ops::createScheduleTable(&doc, schedule, {}, false), nullptr);
    QVERIFY(doc.undoStackNames().isEmpty());
    QCOMPARE(doc.objects().size(), size_t(1));
}

void tst_ScheduleTableOps::live()
{
    installHooks();
    Document doc;
    auto *schedule =
        static_cast<ScheduleObject *>(doc.addObject(std::make_unique<ScheduleObject>()));
    Table *table = Ops::createScheduleTable(&doc, schedule, QPointF(100, 200), true);
    QVERIFY(table);
    QCOMPARE(table->scheduleLink().target(), schedule);
    QCOMPARE(table->location().value(), glm::dvec3(100, 200, 0));
    QCOMPARE(table->builtColCount().value(), 2);
    QCOMPARE(qint64(table->children().targets().size()), Table::liveRosterSize(3, 1, 2));
    QVERIFY(table->editsInReportsPanel());
    QCOMPARE(doc.undoStackNames(), QStringList{QStringLiteral("Insert Report Table")});
    doc.undo();
    QCOMPARE(doc.objects().size(), size_t(1));
}

void tst_ScheduleTableOps::frozenSorting_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("unsorted") << 0 << QStringList{"10", "word", "9"};
    QTest::newRow("ascending") << 1 << QStringList{"9", "10", "word"};
    QTest::newRow("descending") << -1 << QStringList{"word", "10", "9"};
}

void tst_ScheduleTableOps::frozenSorting()
{
    QFETCH(int, direction);
    QFETCH(QStringList, expected);
    installHooks();
    Document doc;
    auto *schedule =
        static_cast<ScheduleObject *>(doc.addObject(std::make_unique<ScheduleObject>()));
    schedule->grid.headers = {QStringLiteral("Qty"), QStringLiteral("Count")};
    schedule->grid.rows = {{"10", "a"}, {"word", "b"}, {"9", "c"}};
    schedule->grid.widths = {20, 0};
    schedule->grid.sortColumn = 0;
    schedule->grid.sortDirection = direction;
    Table *table = Ops::createScheduleTable(&doc, schedule, QPointF(5, 5), false);
    QVERIFY(table);
    QVERIFY(table->scheduleLink().targetId().isNull());
    QCOMPARE(firstColumn(table), expected);
    const QJsonObject grid =
        QJsonDocument::fromJson(table->scheduleTableGrid().value().toUtf8()).object();
    QCOMPARE(grid.value("widths").toArray(), (QJsonArray{20, 0}));
    QCOMPARE(qint64(table->children().targets().size()), Table::frozenRosterSize(2, 3));
    QVERIFY(!table->editsInReportsPanel());
}

void tst_ScheduleTableOps::update()
{
    installHooks();
    Document doc;
    auto *schedule =
        static_cast<ScheduleObject *>(doc.addObject(std::make_unique<ScheduleObject>()));
    schedule->grid.headers = {QStringLiteral("Qty")};
    Table *frozen = Ops::createScheduleTable(&doc, schedule, {}, false);
    Table *live = Ops::createScheduleTable(&doc, schedule, {}, true);
    const QStringList before = doc.undoStackNames();

    Ops::updateScheduleTable(&doc, frozen);
    Ops::updateScheduleTable(nullptr, live);
    QCOMPARE(doc.undoStackNames(), before);

    schedule->rows = 7;
    live->applyLiveResult(evaluate(schedule, &doc));
    QVERIFY(live->isOutOfDate());
    Ops::updateScheduleTable(&doc, live);
    QVERIFY(!live->isOutOfDate());
    QCOMPARE(live->builtRowsPerCol().value(), 7);
    QCOMPARE(qint64(live->children().targets().size()), Table::liveRosterSize(7, 1, 2));
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Update Table"));

    // A link that no longer names a schedule rebuilds the table empty.
    live->scheduleLink().setLink(frozen);
    Ops::updateScheduleTable(&doc, live);
    QVERIFY(live->children().targets().empty());
    QCOMPARE(live->builtColCount().value(), 0);
}

QTEST_GUILESS_MAIN(tst_ScheduleTableOps)
#include "tst_ScheduleTableOps.moc"
