// A schedule keeps its definition in ordinary attributes: defaults as documented, list and
// column texts written compactly and read back tolerantly (malformed text gives nothing, columns
// without anything to show are dropped), presets writing exactly their settings, undoably.
#include "ReportTestScene.h"

#include "core/DocumentObjectFactory.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/SchedulePresets.h"

#include <QtTest>

using namespace Tavrin;

namespace {

// The definition a schedule holds: its label and its own attributes, not its stamps.
QVariantMap definitionOf(const ScheduleObject *schedule)
{
    QVariantMap map;
    for (const Attribute *attribute : schedule->attributes()) {
        const QString name = attribute->name();
        if (name == QLatin1String("Label") || name.startsWith(QLatin1String("Schedule"))) {
            map.insert(name, attribute->toVariant());
        }
    }
    return map;
}

} // namespace

class tst_ScheduleObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void defaultsAndAttributeOrder();
    void listText_data();
    void listText();
    void columnWriting_data();
    void columnWriting();
    void columnReading_data();
    void columnReading();
    void allInDocumentOrder();
    void presetsWriteTheirSettings();
    void presetInOneTransactionIsUndoneWhole();
};

void tst_ScheduleObject::defaultsAndAttributeOrder()
{
    std::unique_ptr<DocumentObject> created(
        DocumentObjectFactory::create(QStringLiteral("Schedule")));
    auto *schedule = qobject_cast<ScheduleObject *>(created.get());
    QVERIFY(schedule);
    QCOMPARE(schedule->typeName(), QStringLiteral("Schedule"));
    QCOMPARE(schedule->label().value(), QStringLiteral("Report"));
    QCOMPARE(schedule->includeSubtypes().value(), true);
    QCOMPARE(schedule->rowMode().value(), 0);
    QCOMPARE(schedule->sourceKind().value(), 0);
    QCOMPARE(schedule->objectTypePath().value(), QString());
    QCOMPARE(schedule->unitPrecision().value(), -1);
    QCOMPARE(schedule->showUnits().value(), false);

    QStringList names;
    for (const Attribute *attribute : schedule->attributes()) {
        if (attribute->name().startsWith(QLatin1String("Schedule"))) {
            names.append(attribute->name());
        }
    }
    const QStringList expected = {
        "ScheduleObjectType",   "ScheduleIncludeSubtypes", "ScheduleGroupKeys",
        "ScheduleColumns",      "ScheduleFilters",         "ScheduleViewport",
        "ScheduleTableColumns", "ScheduleRowMode",         "ScheduleSourceKind",
        "ScheduleSourceValue",  "ScheduleSourceIds",       "ScheduleFilterExpr",
        "ScheduleGroupKey",     "ScheduleUnitPrecision",   "ScheduleShowUnits"};
    QCOMPARE(names, expected);
}

void tst_ScheduleObject::listText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("empty array") << "[]" << QStringList();
    QTest::newRow("object, not array") << R"({"a":1})" << QStringList();
    QTest::newRow("not JSON") << "[a," << QStringList();
    QTest::newRow("non-strings and empties dropped")
        << R"(["a","",3,"b",null])" << QStringList{"a", "b"};
}

void tst_ScheduleObject::listText()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, read);
    ScheduleObject schedule;
    schedule.groupKeys().setValue(stored);
    schedule.sourceIds().setValue(stored);
    QCOMPARE(schedule.groupKeyList(), read);
    QCOMPARE(schedule.sourceIdList(), read);

    schedule.setSourceIdList(read);
    QCOMPARE(schedule.sourceIdList(), read);
}

void tst_ScheduleObject::columnWriting_data()
{
    QTest::addColumn<ScheduleTableColumn>("column");
    QTest::addColumn<QString>("json");

    ScheduleTableColumn plain;
    plain.key = QStringLiteral("model");
    QTest::newRow("defaults give the key alone") << plain << R"([{"key":"model"}])";

    ScheduleTableColumn filterless = plain;
    filterless.filterValue = QStringLiteral("ignored");
    QTest::newRow("value without op is not written") << filterless << R"([{"key":"model"}])";

    ScheduleTableColumn full;
    full.key = QStringLiteral("k");
    full.width = 80.5;
    full.sort = -1;
    full.filterOp = QStringLiteral("contains");
    full.filterValue = QStringLiteral("x");
    full.format = QStringLiteral("{a}");
    full.header = QStringLiteral("H");
    full.align = 3;
    full.widthMode = 1;
    full.agg = 2;
    full.dp = 0;
    full.units = 0;
    QTest::newRow("every field set, members sorted")
        << full
        << R"([{"agg":2,"align":3,"dp":0,"filterOp":"contains","filterValue":"x","format":"{a}",)"
           R"("header":"H","key":"k","sort":-1,"units":0,"width":80.5,"widthMode":1}])";
}

void tst_ScheduleObject::columnWriting()
{
    QFETCH(ScheduleTableColumn, column);
    QFETCH(QString, json);
    ScheduleObject schedule;
    schedule.setTableColumnList({column});
    QCOMPARE(schedule.tableColumns().value(), json);
    if (!column.filterOp.isEmpty() || column.filterValue.isEmpty()) {
        QCOMPARE(schedule.tableColumnList(), QList<ScheduleTableColumn>{column});
    }
}

void tst_ScheduleObject::columnReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstAgg");
    QTest::newRow("count column without key") << R"([{"agg":1}])" << 1 << 1;
    QTest::newRow("sum column without key dropped") << R"([{"agg":2}])" << 0 << 0;
    QTest::newRow("nothing to show dropped") << R"([{"header":"H"}])" << 0 << 0;
    QTest::newRow("format alone kept") << R"([{"format":"{a}"}])" << 1 << 0;
    QTest::newRow("non-objects skipped") << R"([3,"x",{"key":"a"}])" << 1 << 0;
    QTest::newRow("not an array") << R"({"key":"a"})" << 0 << 0;
}

void tst_ScheduleObject::columnReading()
{
    QFETCH(QString, stored);
    QFETCH(int, count);
    QFETCH(int, firstAgg);
    ScheduleObject schedule;
    schedule.tableColumns().setValue(stored);
    const QList<ScheduleTableColumn> columns = schedule.tableColumnList();
    QCOMPARE(columns.size(), count);
    if (count > 0) {
        QCOMPARE(columns.first().agg, firstAgg);
        QCOMPARE(columns.first().dp, -1);
        QCOMPARE(columns.first().units, -1);
    }
}

void tst_ScheduleObject::allInDocumentOrder()
{
    QVERIFY(ScheduleObject::all(nullptr).isEmpty());
    ReportTest::Scene scene;
    QVERIFY(ScheduleObject::all(&scene.doc).isEmpty());
    auto *first = scene.doc.addObject<ScheduleObject>();
    scene.addEquipment(QStringLiteral("E"), scene.lighting, scene.stage, {});
    auto *second = scene.doc.addObject<ScheduleObject>();
    QCOMPARE(ScheduleObject::all(&scene.doc), (QList<ScheduleObject *>{first, second}));
}

void tst_ScheduleObject::presetsWriteTheirSettings()
{
    SchedulePresets::applyInstrumentSchedule(nullptr);
    SchedulePresets::applyEquipmentSummary(nullptr);

    ScheduleObject schedule;
    schedule.sourceKind().setValue(3);
    schedule.sourceValue().setValue(QStringLiteral("LX"));
    schedule.filterExpr().setValue(QStringLiteral("a = 1"));
    schedule.setGroupKeyList({QStringLiteral("@type")});
    schedule.columns().setValue(QStringLiteral(R"([{"key":"weight"}])"));

    SchedulePresets::applyInstrumentSchedule(&schedule);
    QCOMPARE(schedule.label().value(), QStringLiteral("Instrument Report"));
    QCOMPARE(schedule.sourceKind().value(), 0);
    QCOMPARE(schedule.sourceValue().value(), QString());
    QCOMPARE(schedule.filterExpr().value(), QString());
    QCOMPARE(schedule.objectTypePath().value(), QStringLiteral("Lighting Device"));
    QCOMPARE(schedule.rowMode().value(), 1);
    QCOMPARE(schedule.groupKey().value(), QStringLiteral("@host"));
    QCOMPARE(schedule.groupKeyList(), QStringList{QStringLiteral("@type")});
    QCOMPARE(schedule.columns().value(), QStringLiteral(R"([{"key":"weight"}])"));

    const QList<ScheduleTableColumn> instrument = schedule.tableColumnList();
    QCOMPARE(instrument.size(), 9);
    QStringList headers;
    for (const ScheduleTableColumn &column : instrument) {
        headers.append(column.header);
    }
    QCOMPARE(headers, (QStringList{"Position", "Unit", "Make", "Model", "Purpose", "Channel",
                                   "Address", "Mode", "Colour"}));
    QCOMPARE(instrument.at(1).sort, 1);
    QCOMPARE(instrument.at(6).key, QString());
    QCOMPARE(instrument.at(6).format, QStringLiteral("{universe}.{address|pad=3}"));

    SchedulePresets::applyEquipmentSummary(&schedule);
    QCOMPARE(schedule.label().value(), QStringLiteral("Equipment Summary"));
    QCOMPARE(schedule.objectTypePath().value(), QString());
    QCOMPARE(schedule.rowMode().value(), 0);
    QCOMPARE(schedule.groupKey().value(), QString());
    const QList<ScheduleTableColumn> summary = schedule.tableColumnList();
    QCOMPARE(summary.size(), 5);
    QCOMPARE(summary.at(3).key, QString());
    QCOMPARE(summary.at(3).format, QString());
    QCOMPARE(summary.at(3).agg, 1);
    QCOMPARE(summary.at(4).key, QStringLiteral("clampCount"));
    QCOMPARE(summary.at(4).agg, 2);
}

void tst_ScheduleObject::presetInOneTransactionIsUndoneWhole()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    const QVariantMap before = definitionOf(schedule);

    scene.doc.openTransaction(QStringLiteral("New Report from Preset"));
    SchedulePresets::applyInstrumentSchedule(schedule);
    const QVariantMap once = definitionOf(schedule);
    SchedulePresets::applyInstrumentSchedule(schedule);
    QCOMPARE(definitionOf(schedule), once);
    scene.doc.commitTransaction();

    scene.doc.undo();
    QCOMPARE(definitionOf(schedule), before);
}

QTEST_GUILESS_MAIN(tst_ScheduleObject)
#include "tst_ScheduleObject.moc"
