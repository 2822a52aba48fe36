// A report table is the same for every surface: columns with their headers and alignment,
// summarised groups with counts and sums in natural order, individual rows sorted stably and
// split into sections with subtotals, a total when a column aggregates, cells formatted like
// attribute tags with their raw texts beside them, and stable ids only for per-object rows.
#include "ReportTestScene.h"

#include "scene/data/SceneUnits.h"
#include "scene/reports/ScheduleNaturalOrder.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QtTest>

using namespace Tavrin;

namespace {

ScheduleTableColumn col(const QString &key, int agg = 0, int sort = 0,
                        const QString &format = QString())
{
    ScheduleTableColumn column;
    column.key = key;
    column.agg = agg;
    column.sort = sort;
    column.format = format;
    return column;
}

QStringList texts(const ScheduleTableRow &row)
{
    QStringList out;
    for (const ScheduleCell &cell : row.cells) {
        out.append(cell.text);
    }
    return out;
}

// Kind letter and cell texts of every row: H heading, D detail, S subtotal, T total.
QStringList shape(const ScheduleTableResult &result)
{
    QStringList out;
    for (const ScheduleTableRow &row : result.rows) {
        const QString kind = QStringLiteral("HDST").at(int(row.kind));
        out.append(kind + QLatin1Char(':') +
                   (row.kind == ScheduleRowKind::GroupHeading ? row.label : texts(row).join(u'|')));
    }
    return out;
}

struct Table : ReportTest::Scene
{
    Table()
    {
        schedule = doc.addObject<ScheduleObject>();
        schedule->objectTypePath().setValue(QStringLiteral("Lighting"));
    }

    LightingDevice *fixture(const QString &label, const QVariantMap &values,
                            ObjectType *type = nullptr)
    {
        return addFixture(label, type ? type : movingLight, stage, values);
    }

    ScheduleTableResult evaluate() { return ScheduleQuery::evaluateTable(schedule, &doc); }

    ScheduleObject *schedule = nullptr;
};

} // namespace

class tst_ScheduleTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void naturalCompare_data();
    void naturalCompare();
    void summariseFromGroupKeys();
    void summariseWithoutKeysCountsAll();
    void summariseWithoutAggregatesHasNoTotal();
    void summariseSumsAndOrder();
    void individualSections();
    void individualSortIsStableAndDescends();
    void individualTotalWithoutSections();
    void sectionsSplitOnExactText();
    void columnsOut();
    void cellText_data();
    void cellText();
    void sumsFollowTheColumnKind();
    void failuresAndEmptiness();
    void idsAcrossEvaluations();
};

void tst_ScheduleTable::initTestCase()
{
    ReportTest::registerAll();
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ScheduleTable"));
    SceneUnits::instance()->setUnit(SceneUnits::Millimetres);
}

void tst_ScheduleTable::naturalCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("9 before 10") << "Unit 9"
                                 << "Unit 10" << -1;
    QTest::newRow("leading zeros") << "Unit 010"
                                   << "Unit 10" << 0;
    QTest::newRow("case ignored") << "apple"
                                  << "Apple" << 0;
    QTest::newRow("a before B") << "a"
                                << "B" << -1;
    QTest::newRow("Z after a") << "Z"
                               << "a" << 1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("digits before letters decide") << "9a"
                                                  << "10" << -1;
    QTest::newRow("decimals run by run") << "1.5"
                                         << "1.25" << -1;
    QTest::newRow("2.10 after 2.9") << "2.10"
                                    << "2.9" << 1;
    QTest::newRow("signs are characters") << "-5"
                                          << "-10" << -1;
    QTest::newRow("zeros") << "0"
                           << "000" << 0;
    QTest::newRow("00 before 01") << "00"
                                  << "01" << -1;
    QTest::newRow("other scripts' digits")
        << QStringLiteral("\u0663") << QStringLiteral("\u0661\u0662") << -1;
    QTest::newRow("prefix first") << "ab"
                                  << "abc" << -1;
}

void tst_ScheduleTable::naturalCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(ScheduleEngine::naturalCompare(a, b), order);
    QCOMPARE(ScheduleEngine::naturalCompare(b, a), -order);
}

void tst_ScheduleTable::summariseFromGroupKeys()
{
    Table t;
    t.fixture(QStringLiteral("1"), {});
    t.fixture(QStringLiteral("2"), {});
    t.addFixture(QStringLiteral("3"), t.lighting, t.rig, {});
    t.schedule->setGroupKeyList({QStringLiteral("@type"), QStringLiteral("@layer")});
    const ScheduleTableResult result = t.evaluate();
    QStringList headers;
    for (const ScheduleTableColumnOut &column : result.columns) {
        headers.append(column.header);
    }
    QCOMPARE(headers, (QStringList{"Object Type", "Design Layer", "Count"}));
    QCOMPARE(shape(result),
             (QStringList{"D:Lighting|Rig|1", "D:Lighting-Moving Light|Stage|2", "T:Total||3"}));
    QCOMPARE(result.objectCount, 3);
    QCOMPARE(result.rows.last().cells.at(2).value, QVariant(3));
    QCOMPARE(result.rows.last().label, QStringLiteral("Total"));

    // Individual mode shows only the group-key columns of such a schedule.
    t.schedule->rowMode().setValue(1);
    QCOMPARE(t.evaluate().columns.size(), 2);
}

void tst_ScheduleTable::summariseWithoutKeysCountsAll()
{
    Table t;
    t.fixture(QStringLiteral("1"), {});
    t.fixture(QStringLiteral("2"), {});
    const ScheduleTableResult result = t.evaluate();
    QCOMPARE(result.columns.size(), 1);
    QCOMPARE(result.columns.first().header, QStringLiteral("Count"));
    QCOMPARE(shape(result), (QStringList{"D:2", "T:2"}));
    QCOMPARE(result.rows.first().cells.first().value, QVariant(2));
}

void tst_ScheduleTable::summariseWithoutAggregatesHasNoTotal()
{
    Table t;
    t.fixture(QStringLiteral("1"), {{"purpose", "FRT"}});
    t.fixture(QStringLiteral("2"), {{"purpose", "FRT"}});
    t.schedule->setTableColumnList({col(QStringLiteral("purpose"))});
    QCOMPARE(shape(t.evaluate()), QStringList{"D:FRT"});
}

void tst_ScheduleTable::summariseSumsAndOrder()
{
    Table t;
    t.fixture(QStringLiteral("a"), {{"purpose", "Unit 10"}, {"channel", "12"}});
    t.fixture(QStringLiteral("b"), {{"purpose", "Unit 9"}, {"channel", "abc"}});
    t.fixture(QStringLiteral("c"), {{"purpose", "Unit 10"}, {"channel", "3.5"}});
    t.schedule->setTableColumnList(
        {col(QString(), 1), col(QStringLiteral("purpose")), col(QStringLiteral("channel"), 2)});
    const ScheduleTableResult result = t.evaluate();
    QCOMPARE(shape(result), (QStringList{"D:1|Unit 9|0", "D:2|Unit 10|15.5", "T:3|Total|15.5"}));
    QCOMPARE(result.rows.at(1).cells.at(2).value, QVariant(15.5));
    QCOMPARE(result.rows.at(1).cells.at(1).value, QVariant(QStringLiteral("Unit 10")));
}

void tst_ScheduleTable::individualSections()
{
    Table t;
    auto *pipe = t.addEquipment(QStringLiteral("LX1"), nullptr, t.rig, {});
    t.hang(t.fixture(QStringLiteral("b"), {{"unitNumber", "2"}}), pipe);
    t.fixture(QStringLiteral("x"), {{"unitNumber", "9"}});
    t.hang(t.fixture(QStringLiteral("a"), {{"unitNumber", "1"}}), pipe);
    t.schedule->rowMode().setValue(1);
    t.schedule->groupKey().setValue(QStringLiteral("  host "));
    t.schedule->setTableColumnList(
        {col(QStringLiteral("@name")), col(QStringLiteral("unitNumber"), 0, 1), col(QString(), 1)});
    const ScheduleTableResult result = t.evaluate();
    QVERIFY(result.grouped);
    QCOMPARE(shape(result), (QStringList{"H:(Unassigned)", "D:x|9|", "S:Subtotal||1", "H:LX1",
                                         "D:a|1|", "D:b|2|", "S:Subtotal||2", "T:Total||3"}));
    QVERIFY(!result.rows.at(1).cells.at(2).value.isValid());
    QCOMPARE(result.rows.at(2).cells.first().value, QVariant(QStringLiteral("Subtotal")));
    QCOMPARE(result.rows.at(2).cells.at(2).value, QVariant(1));
    QCOMPARE(result.rows.first().cells.size(), 3);
}

void tst_ScheduleTable::individualSortIsStableAndDescends()
{
    Table t;
    t.fixture(QStringLiteral("first"), {{"unitNumber", "9"}});
    t.fixture(QStringLiteral("second"), {{"unitNumber", "10"}});
    t.fixture(QStringLiteral("third"), {{"unitNumber", "9"}});
    t.schedule->rowMode().setValue(2); // any value but 0 lists objects
    t.schedule->setTableColumnList(
        {col(QStringLiteral("name")), col(QStringLiteral("unitNumber"), 0, -1)});
    QCOMPARE(shape(t.evaluate()), (QStringList{"D:second|10", "D:first|9", "D:third|9"}));
}

void tst_ScheduleTable::individualTotalWithoutSections()
{
    Table t;
    t.fixture(QStringLiteral("a"), {{"clampCount", 2}});
    t.fixture(QStringLiteral("b"), {{"clampCount", 3}});
    t.schedule->rowMode().setValue(1);
    t.schedule->setTableColumnList(
        {col(QStringLiteral("@name")), col(QStringLiteral("clampCount"), 2)});
    const ScheduleTableResult result = t.evaluate();
    QVERIFY(!result.grouped);
    QCOMPARE(shape(result), (QStringList{"D:a|2", "D:b|3", "T:Total|5"}));
    QCOMPARE(result.rows.first().cells.at(1).value, QVariant(QStringLiteral("2")));
    QCOMPARE(result.rows.last().cells.at(1).value, QVariant(5.0));
}

void tst_ScheduleTable::sectionsSplitOnExactText()
{
    Table t;
    t.fixture(QStringLiteral("1"), {{"purpose", "A"}});
    t.fixture(QStringLiteral("2"), {{"purpose", "a"}});
    t.fixture(QStringLiteral("3"), {{"purpose", "A"}});
    t.schedule->rowMode().setValue(1);
    t.schedule->groupKey().setValue(QStringLiteral("purpose"));
    t.schedule->setTableColumnList({col(QStringLiteral("@name"))});
    QCOMPARE(shape(t.evaluate()), (QStringList{"H:A", "D:1", "H:a", "D:2", "H:A", "D:3"}));
}

void tst_ScheduleTable::columnsOut()
{
    Table t;
    t.fixture(QStringLiteral("1"), {});
    ScheduleTableColumn centred = col(QStringLiteral("Wattage"));
    centred.align = 2;
    centred.widthMode = 1;
    centred.width = 42.5;
    ScheduleTableColumn right = col(QStringLiteral("@host"));
    right.align = 3;
    ScheduleTableColumn named = col(QString(), 1);
    named.header = QStringLiteral("Qty");
    ScheduleTableColumn odd = col(QStringLiteral("nokey"));
    odd.align = 7;
    t.schedule->setTableColumnList({centred, right, col(QString(), 1), named, odd});
    const QList<ScheduleTableColumnOut> columns = t.evaluate().columns;
    QCOMPARE(columns.at(0).header, QStringLiteral("Wattage"));
    QCOMPARE(columns.at(0).alignment, 0x84);
    QVERIFY(columns.at(0).fixedWidth);
    QCOMPARE(columns.at(0).width, 42.5);
    QCOMPARE(columns.at(1).header, QStringLiteral("Host"));
    QCOMPARE(columns.at(1).alignment, 0x82);
    QCOMPARE(columns.at(2).header, QStringLiteral("Count"));
    QCOMPARE(columns.at(3).header, QStringLiteral("Qty"));
    QCOMPARE(columns.at(4).header, QStringLiteral("nokey"));
    QCOMPARE(columns.at(4).alignment, 0x81);
}

void tst_ScheduleTable::cellText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("dp");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("showUnits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("raw");

    QTest::newRow("address format")
        << ""
        << "{universe}.{address|pad=3}" << -1 << -1 << -1 << false << "2.007"
        << "2.7";
    QTest::newRow("unclosed brace")
        << ""
        << "Unit {unitNumber" << -1 << -1 << -1 << false << "Unit {unitNumber"
        << "Unit {unitNumber";
    QTest::newRow("empty token") << ""
                                 << "a{}b}" << -1 << -1 << -1 << false << "ab}"
                                 << "ab}";
    QTest::newRow("object prefix")
        << ""
        << "{object.purpose}/{purpose}" << -1 << -1 << -1 << false << "FRT/FRT"
        << "FRT/FRT";
    QTest::newRow("prefix is case-sensitive")
        << ""
        << "[{Object.purpose}]" << -1 << -1 << -1 << false << "[]"
        << "[]";
    QTest::newRow("column dp") << "clampCount"
                               << "" << 2 << -1 << -1 << false << "3.00"
                               << "3";
    QTest::newRow("no dp anywhere") << "clampCount"
                                    << "" << -1 << -1 << -1 << false << "3"
                                    << "3";
    QTest::newRow("schedule precision") << "clampCount"
                                        << "" << -1 << -1 << 1 << false << "3.0"
                                        << "3";
    QTest::newRow("length follows schedule units") << "beamLength"
                                                   << "" << -1 << -1 << -1 << true << "1234 mm"
                                                   << "12340";
    QTest::newRow("length without units") << "beamLength"
                                          << "" << -1 << -1 << -1 << false << "1234"
                                          << "12340";
    QTest::newRow("column units off wins") << "beamLength"
                                           << "" << -1 << 0 << -1 << true << "1234"
                                           << "12340";
    QTest::newRow("token dp kept, others take the column's")
        << ""
        << "{clampCount|dp=1} {clampCount}" << 3 << -1 << -1 << false << "3.0 3.000"
        << "3 3";
    QTest::newRow("format around a value") << ""
                                           << "{Wattage} W" << -1 << -1 << -1 << false << "575 W"
                                           << "575 W";
}

void tst_ScheduleTable::cellText()
{
    QFETCH(QString, key);
    QFETCH(QString, format);
    QFETCH(int, dp);
    QFETCH(int, units);
    QFETCH(int, precision);
    QFETCH(bool, showUnits);
    Table t;
    t.fixture(QStringLiteral("1"), {{"universe", 2},
                                    {"address", 7},
                                    {"purpose", "FRT"},
                                    {"unitNumber", "5"},
                                    {"clampCount", 3},
                                    {"beamLength", 12340.0},
                                    {"Wattage", 575.0}});
    ScheduleTableColumn column = col(key, 0, 0, format);
    column.dp = dp;
    column.units = units;
    t.schedule->unitPrecision().setValue(precision);
    t.schedule->showUnits().setValue(showUnits);
    t.schedule->rowMode().setValue(1);
    t.schedule->setTableColumnList({column});
    const ScheduleTableResult result = t.evaluate();
    QCOMPARE(result.rows.size(), 1);
    QTEST(result.rows.first().cells.first().text, "text");
    QTEST(result.rows.first().cells.first().value.toString(), "raw");
}

void tst_ScheduleTable::sumsFollowTheColumnKind()
{
    Table t;
    t.fixture(QStringLiteral("1"), {{"clampCount", 12}, {"beamLength", 10000.0}});
    t.fixture(QStringLiteral("2"), {{"clampCount", 3}, {"beamLength", 2340.0}});
    ScheduleTableColumn wattage =
        col(QStringLiteral("clampCount"), 2, 0, QStringLiteral("{clampCount} x"));
    ScheduleTableColumn length = col(QStringLiteral("beamLength"), 2);
    length.units = 1;
    t.schedule->rowMode().setValue(1);
    t.schedule->setTableColumnList({col(QStringLiteral("@name")), wattage, length});
    QCOMPARE(shape(t.evaluate()),
             (QStringList{"D:1|12 x|1000 mm", "D:2|3 x|234 mm", "T:Total|15|1234 mm"}));
}

void tst_ScheduleTable::failuresAndEmptiness()
{
    Table t;
    t.fixture(QStringLiteral("1"), {});
    t.schedule->setTableColumnList({col(QStringLiteral("@name")), col(QString(), 1)});
    t.schedule->filterExpr().setValue(QStringLiteral("a ! b"));
    ScheduleTableResult result = t.evaluate();
    QCOMPARE(result.error, QStringLiteral("Expected '=' after '!'."));
    QCOMPARE(result.columns.size(), 2);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.objectCount, 0);

    t.schedule->filterExpr().setValue(QStringLiteral("@name = 'nobody'"));
    for (int mode : {0, 1}) {
        t.schedule->rowMode().setValue(mode);
        result = t.evaluate();
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.columns.size(), 2);
        QVERIFY(result.rows.isEmpty());
    }
    QVERIFY(ScheduleQuery::evaluateTable(nullptr, &t.doc).columns.isEmpty());
    QVERIFY(ScheduleQuery::evaluateTable(t.schedule, nullptr).columns.isEmpty());
}

void tst_ScheduleTable::idsAcrossEvaluations()
{
    Table t;
    LightingDevice *a = t.fixture(QStringLiteral("a"), {{"purpose", "X"}});
    t.fixture(QStringLiteral("b"), {{"purpose", "Y"}});
    t.schedule->rowMode().setValue(1);
    t.schedule->groupKey().setValue(QStringLiteral("purpose"));
    t.schedule->setTableColumnList({col(QStringLiteral("@name")), col(QString(), 1)});
    const ScheduleTableResult first = t.evaluate();
    const ScheduleTableResult second = t.evaluate();
    QCOMPARE(shape(first), shape(second));
    QCOMPARE(first.rows.at(1).id, a->id());
    for (qsizetype i = 0; i < first.rows.size(); ++i) {
        const bool detail = first.rows.at(i).kind == ScheduleRowKind::Detail;
        QCOMPARE(first.rows.at(i).id == second.rows.at(i).id, detail);
    }
}

QTEST_GUILESS_MAIN(tst_ScheduleTable)
#include "tst_ScheduleTable.moc"
