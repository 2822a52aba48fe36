// The keys a schedule offers (computed keys first, then the schema leaves of the first 64
// covered objects by label, first label winning) and the grouped summary: exact grouping,
// locale order of groups, sums, minimums, maximums and averages over the numbers that exist
// (null where none), and distinct texts in order of first appearance.
#include "ReportTestScene.h"

#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QtTest>

using namespace Tavrin;
using ReportTest::leaf;

namespace {

const QList<QPair<QString, QString>> kComputed = {{"@type", "Object Type"},
                                                  {"@layer", "Design Layer"},
                                                  {"@name", "Name"},
                                                  {"@host", "Host"},
                                                  {"@couplers", "Joint Couplers"},
                                                  {"@couplerCount", "Joint Coupler Count"},
                                                  {"@totalWeight", "Total Weight"}};

EquipmentObject *item(ReportTest::Scene &scene, const QString &label, ObjectType *type,
                      DesignLayer *layer, const std::vector<AttributeDefinition> &schema,
                      const QVariantMap &values)
{
    auto *object = scene.doc.addObject<EquipmentObject>(layer, type);
    object->label().setValue(label);
    object->applySchema(schema);
    ReportTest::setValues(object, values);
    return object;
}

std::vector<AttributeDefinition> valueSchema()
{
    return {leaf("val", AttributeType::Float, "Value"), leaf("word", AttributeType::Text, "Word")};
}

} // namespace

class tst_ScheduleSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void availableKeys();
    void onlyTheFirst64ObjectsOfferKeys();
    void keyLabel();
    void emptySchedule();
    void groupsAndAggregates();
    void columnWords_data();
    void columnWords();
};

void tst_ScheduleSummary::availableKeys()
{
    QCOMPARE(ScheduleQuery::availableKeys(nullptr, nullptr), kComputed);
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    schedule->objectTypePath().setValue(QStringLiteral("Nothing"));
    QCOMPARE(ScheduleQuery::availableKeys(schedule, &scene.doc), kComputed);

    schedule->objectTypePath().setValue(QString());
    AttributeDefinition group;
    group.key = QStringLiteral("patch");
    group.children = {leaf("channel", AttributeType::Text, "Channel"),
                      leaf("shared", AttributeType::Text, "First Label")};
    item(scene, QStringLiteral("A"), nullptr, scene.stage,
         {group, leaf("addr", AttributeType::Int, "Address"), leaf("", AttributeType::Text, "X"),
          leaf("nolabel", AttributeType::Text)},
         {});
    item(scene, QStringLiteral("B"), nullptr, scene.stage,
         {leaf("shared", AttributeType::Text, "Second Label"),
          leaf("zeta", AttributeType::Text, "Beta")},
         {});
    // A fixture offers the keys of its data child, where its columns read them.
    scene.addFixture(QStringLiteral("F"), nullptr, scene.stage, {});

    const QList<QPair<QString, QString>> keys = ScheduleQuery::availableKeys(schedule, &scene.doc);
    QCOMPARE(keys.mid(0, 7), kComputed);
    QStringList labels;
    for (const auto &entry : keys.mid(7)) {
        labels.append(entry.second);
    }
    QVERIFY(labels.contains(QStringLiteral("Clamp Count")));
    QVERIFY(labels.contains(QStringLiteral("beamLength")));
    QVERIFY(!labels.contains(QStringLiteral("Second Label")));
    QVERIFY(!labels.contains(QStringLiteral("Patch")));
    QVERIFY(!labels.contains(QStringLiteral("X")));
    for (qsizetype i = 1; i < labels.size(); ++i) {
        QVERIFY2(QString::localeAwareCompare(labels.at(i - 1), labels.at(i)) <= 0,
                 qPrintable(labels.join(u',')));
    }
    QVERIFY(labels.indexOf(QStringLiteral("Address")) < labels.indexOf(QStringLiteral("Channel")));
}

void tst_ScheduleSummary::onlyTheFirst64ObjectsOfferKeys()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    for (int i = 0; i < 64; ++i) {
        item(scene, QStringLiteral("E%1").arg(i), nullptr, scene.stage,
             {leaf("early", AttributeType::Text)}, {});
    }
    item(scene, QStringLiteral("Late"), nullptr, scene.stage, {leaf("late", AttributeType::Text)},
         {});
    const QList<QPair<QString, QString>> keys = ScheduleQuery::availableKeys(schedule, &scene.doc);
    QCOMPARE(keys.size(), 8);
    QCOMPARE(keys.last().first, QStringLiteral("early"));
}

void tst_ScheduleSummary::keyLabel()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    item(scene, QStringLiteral("A"), nullptr, scene.stage, valueSchema(), {});
    QCOMPARE(ScheduleQuery::keyLabel(schedule, &scene.doc, QStringLiteral("@host")),
             QStringLiteral("Host"));
    QCOMPARE(ScheduleQuery::keyLabel(nullptr, nullptr, QStringLiteral("@totalWeight")),
             QStringLiteral("Total Weight"));
    QCOMPARE(ScheduleQuery::keyLabel(schedule, &scene.doc, QStringLiteral("val")),
             QStringLiteral("Value"));
    QCOMPARE(ScheduleQuery::keyLabel(schedule, &scene.doc, QStringLiteral("unknown")),
             QStringLiteral("unknown"));
    QCOMPARE(ScheduleQuery::keyLabel(schedule, &scene.doc, QStringLiteral("type")),
             QStringLiteral("type"));
}

void tst_ScheduleSummary::emptySchedule()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    schedule->objectTypePath().setValue(QStringLiteral("Nothing"));
    schedule->setGroupKeyList({QStringLiteral("@type")});
    schedule->columns().setValue(QStringLiteral(R"([{"key":"val","label":"V"}])"));
    const ScheduleResult result = ScheduleQuery::evaluate(schedule, &scene.doc);
    QCOMPARE(result.groupLabels, QStringList{QStringLiteral("Object Type")});
    QCOMPARE(result.columns.size(), 1);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.total, 0);
    QCOMPARE(ScheduleQuery::evaluate(nullptr, &scene.doc).total, 0);
    QVERIFY(ScheduleQuery::evaluate(schedule, nullptr).columns.isEmpty());
}

void tst_ScheduleSummary::groupsAndAggregates()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    auto *spot = static_cast<ObjectType *>(scene.doc.addObjectType(QStringLiteral("Spot")));
    auto *lowerSpot = static_cast<ObjectType *>(scene.doc.addObjectType(QStringLiteral("spot")));
    // Spot on Stage: 5, 3 and one without a number; spot on Rig: 2 and 4 with texts.
    item(scene, QStringLiteral("1"), spot, scene.stage, valueSchema(),
         {{"val", 5.0}, {"word", "B"}});
    item(scene, QStringLiteral("2"), spot, scene.stage, valueSchema(),
         {{"val", 3.0}, {"word", "A"}});
    item(scene, QStringLiteral("3"), spot, scene.stage, {}, {});
    item(scene, QStringLiteral("4"), lowerSpot, scene.rig, valueSchema(),
         {{"val", 2.0}, {"word", "B"}});
    item(scene, QStringLiteral("5"), lowerSpot, scene.rig, valueSchema(), {{"val", 4.0}});
    item(scene, QStringLiteral("6"), spot, scene.rig, {}, {});

    schedule->setGroupKeyList(
        {QStringLiteral("@type"), QStringLiteral("@layer"), QStringLiteral("@host")});
    schedule->columns().setValue(QStringLiteral(
        R"([{"key":"val","agg":"sum"},{"key":"val","label":"Lowest","agg":"min"},)"
        R"({"key":"val","agg":"max"},{"key":"val","agg":"avg"},{"key":"word","agg":"list"},)"
        R"({"key":"@totalWeight","agg":"sum"},{"key":"","agg":"sum"},{"key":"unknown"}])"));
    const ScheduleResult result = ScheduleQuery::evaluate(schedule, &scene.doc);

    QCOMPARE(result.groupLabels, (QStringList{"Object Type", "Design Layer", "Host"}));
    QStringList labels;
    for (const ScheduleColumnSpec &column : result.columns) {
        labels.append(column.label);
    }
    QCOMPARE(labels,
             (QStringList{"Value", "Lowest", "Value", "Value", "Word", "Total Weight", "unknown"}));
    QCOMPARE(result.total, 6);
    QCOMPARE(result.rows.size(), 3); // Spot/Stage, Spot/Rig and spot/Rig: grouping is exact

    const ScheduleGroupRow *stage = nullptr;
    const ScheduleGroupRow *lower = nullptr;
    for (const ScheduleGroupRow &row : result.rows) {
        QCOMPARE(row.values.at(2), QString()); // "@host" needs the document
        if (row.values.at(0) == QLatin1String("Spot") &&
            row.values.at(1) == QLatin1String("Stage")) {
            stage = &row;
        } else if (row.values.at(0) == QLatin1String("spot")) {
            lower = &row;
        }
    }
    QVERIFY(stage && lower);
    QCOMPARE(stage->count, 3);
    QCOMPARE(stage->cells.at(0).toDouble(), 8.0);
    QCOMPARE(stage->cells.at(1).toDouble(), 3.0); // the first number is taken, not compared to 0
    QCOMPARE(stage->cells.at(2).toDouble(), 5.0);
    QCOMPARE(stage->cells.at(3).toDouble(), 4.0); // over the two numbers, not the three objects
    QCOMPARE(stage->cells.at(4).toString(), QStringLiteral("B, A"));
    QVERIFY(stage->cells.at(5).isNull());
    QVERIFY(stage->cells.at(6).isNull());
    QCOMPARE(lower->cells.at(3).toDouble(), 3.0);
    QCOMPARE(lower->cells.at(4).toString(), QStringLiteral("B"));

    // Groups follow the locale order of their values, position by position.
    for (qsizetype i = 1; i < result.rows.size(); ++i) {
        const QStringList &a = result.rows.at(i - 1).values;
        const QStringList &b = result.rows.at(i).values;
        const int first = QString::localeAwareCompare(a.at(0), b.at(0));
        QVERIFY(first < 0 || (first == 0 && QString::localeAwareCompare(a.at(1), b.at(1)) <= 0));
    }

    schedule->setGroupKeyList({});
    const ScheduleResult single = ScheduleQuery::evaluate(schedule, &scene.doc);
    QCOMPARE(single.rows.size(), 1);
    QCOMPARE(single.rows.first().count, 6);
    QVERIFY(single.rows.first().values.isEmpty());
}

void tst_ScheduleSummary::columnWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("agg");
    QTest::newRow("Concat") << "Concat" << int(ScheduleColumnSpec::List);
    QTest::newRow("LIST") << " LIST " << int(ScheduleColumnSpec::List);
    QTest::newRow("count is a sum") << "count" << int(ScheduleColumnSpec::Sum);
    QTest::newRow("missing") << "" << int(ScheduleColumnSpec::Sum);
    QTest::newRow("Max") << "Max" << int(ScheduleColumnSpec::Max);
    QTest::newRow("avg") << "avg" << int(ScheduleColumnSpec::Avg);
}

void tst_ScheduleSummary::columnWords()
{
    QFETCH(QString, word);
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    schedule->columns().setValue(QStringLiteral(R"([{"key":"val","agg":"%1"},7])").arg(word));
    const ScheduleResult result = ScheduleQuery::evaluate(schedule, &scene.doc);
    QCOMPARE(result.columns.size(), 1);
    QTEST(int(result.columns.first().agg), "agg");
}

QTEST_GUILESS_MAIN(tst_ScheduleSummary)
#include "tst_ScheduleSummary.moc"
