// A schedule covers exactly the top-level scene objects that pass its source rule, column
// filters, expression and viewport scope, in walking order. Filters read a composite's values
// where its columns do (a fixture's own values on its data child), and the source rule alone is
// what a live table may track.
#include "ReportTestScene.h"

#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/reports/ScheduleMatching.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QtTest>

using namespace Tavrin;
using namespace Tavrin::ScheduleEngine;

namespace {

struct Show : ReportTest::Scene
{
    Show()
    {
        auto *rigging = static_cast<ObjectType *>(doc.addObjectType(QStringLiteral("Rigging")));
        riggingTruss = static_cast<ObjectType *>(
            doc.addObjectTypePath(QStringLiteral("Straight Truss"), rigging));
        lightingRig = static_cast<ObjectType *>(doc.addObjectType(QStringLiteral("LightingRig")));
        deepLight = static_cast<ObjectType *>(
            doc.addObjectTypePath(QStringLiteral("Profile"), movingLight));
        doc.setActiveObjectType(nullptr);

        spot = addFixture(QStringLiteral("Spot"), movingLight, stage,
                          {{"purpose", "FRT"}, {"Wattage", 750.0}});
        wash = addFixture(QStringLiteral("Wash"), lighting, rig,
                          {{"purpose", "BCK"}, {"Wattage", 500.0}});
        profile = addFixture(QStringLiteral("Profile"), deepLight, stage, {{"purpose", "frt"}});
        truss = addEquipment(QStringLiteral("Truss"), straightTruss, rig, {});
        otherTruss = addEquipment(QStringLiteral("Other"), riggingTruss, rig, {});
        rigLight = addEquipment(QStringLiteral("RigLight"), lightingRig, rig, {});
        rigLight->department().setLink(lx);
        table = doc.addObject<ScheduleTableObject>(stage, lighting);
        schedule = doc.addObject<ScheduleObject>();
    }

    QStringList covered(const QList<DocumentObject *> *candidates = nullptr)
    {
        QStringList labels;
        for (DocumentObject *object : collectMatchesImpl(schedule, &doc, candidates)) {
            labels.append(object->label().value());
        }
        return labels;
    }

    ObjectType *riggingTruss = nullptr;
    ObjectType *lightingRig = nullptr;
    ObjectType *deepLight = nullptr;
    LightingDevice *spot = nullptr;
    LightingDevice *wash = nullptr;
    LightingDevice *profile = nullptr;
    EquipmentObject *truss = nullptr;
    EquipmentObject *otherTruss = nullptr;
    EquipmentObject *rigLight = nullptr;
    ScheduleTableObject *table = nullptr;
    ScheduleObject *schedule = nullptr;
};

const QStringList kEverything = {"Spot", "Wash", "Profile", "Truss", "Other", "RigLight"};

} // namespace

class tst_ScheduleMatching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void sourceRule_data();
    void sourceRule();
    void explicitIds();
    void filters_data();
    void filters();
    void expression();
    void viewportScope();
    void candidates();
    void couldAffectIsTheSourceRuleAlone();
};

void tst_ScheduleMatching::sourceRule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("subtypes");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("everything top-level, no report tables") << 0 << "" << true << kEverything;
    QTest::newRow("type with subtypes")
        << 0 << "Lighting" << true << QStringList{"Spot", "Wash", "Profile"};
    QTest::newRow("type alone") << 0 << "Lighting" << false << QStringList{"Wash"};
    QTest::newRow("equipment group level skipped")
        << 0 << "Straight Truss" << true << QStringList{"Truss"};
    QTest::newRow("full path still matches")
        << 0 << "Truss-Straight Truss" << false << QStringList{"Truss"};
    QTest::newRow("unknown kind reads as type")
        << 9 << "LightingRig" << true << QStringList{"RigLight"};
    QTest::newRow("layer trimmed") << 1 << " Stage " << true << QStringList{"Spot", "Profile"};
    QTest::newRow("layer case-sensitive") << 1 << "stage" << true << QStringList();
    QTest::newRow("type path in source value")
        << 2 << "Lighting-Moving Light" << true << QStringList{"Spot", "Profile"};
    QTest::newRow("empty source value") << 2 << "  " << false << kEverything;
    QTest::newRow("department") << 3 << "LX" << true << QStringList{"RigLight"};
}

void tst_ScheduleMatching::sourceRule()
{
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(bool, subtypes);
    Show show;
    show.schedule->sourceKind().setValue(kind);
    (kind == 0 || kind == 9 ? show.schedule->objectTypePath() : show.schedule->sourceValue())
        .setValue(value);
    show.schedule->includeSubtypes().setValue(subtypes);
    QTEST(show.covered(), "labels");
}

void tst_ScheduleMatching::explicitIds()
{
    Show show;
    show.schedule->sourceKind().setValue(4);
    QVERIFY(show.covered().isEmpty());
    const QString id = show.wash->id().toString();
    show.schedule->setSourceIdList({id, show.spot->id().toString().toUpper(),
                                    QLatin1Char('{') + show.truss->id().toString() + u'}',
                                    show.table->id().toString()});
    QCOMPARE(show.covered(), QStringList{"Wash"});
    QCOMPARE(selectionIds(show.schedule).size(), 4);
    show.schedule->sourceKind().setValue(0);
    QVERIFY(selectionIds(show.schedule).isEmpty());
}

void tst_ScheduleMatching::filters_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("computed key, op in any case")
        << R"([{"key":"@type","op":"Contains","value":"MOVING"}])"
        << QStringList{"Spot", "Profile"};
    QTest::newRow("filter keys are not short forms")
        << R"([{"key":"type","op":"contains","value":"Moving"}])" << QStringList();
    QTest::newRow("a fixture's own value, on its data child")
        << R"([{"key":"purpose","op":"equals","value":"frt"}])" << QStringList{"Spot", "Profile"};
    QTest::newRow("missing op is equals")
        << R"([{"key":"purpose","value":"BCK"}])" << QStringList{"Wash"};
    QTest::newRow("not equals keeps objects without the value")
        << R"([{"key":"purpose","op":"notEquals","value":"FRT"}])"
        << QStringList{"Wash", "Truss", "Other", "RigLight"};
    QTest::newRow("greater") << R"([{"key":"Wattage","op":"greater","value":"600"}])"
                             << QStringList{"Spot"};
    QTest::newRow("greater than no number means above 0")
        << R"([{"key":"Wattage","op":" GREATER ","value":"lots"}])" << QStringList{"Spot", "Wash"};
    QTest::newRow("less, zero is a number")
        << R"([{"key":"Wattage","op":"less","value":"600"}])"
        << QStringList{"Wash", "Profile", "Truss", "Other", "RigLight"};
    QTest::newRow("less drops objects without a number")
        << R"([{"key":"@name","op":"less","value":"1e9"}])" << QStringList();
    QTest::newRow("exists on a key nobody has")
        << R"([{"key":"nothing","op":"exists"}])" << QStringList();
    QTest::newRow("empty on a key nobody has")
        << R"([{"key":"nothing","op":"empty"}])" << kEverything;
    QTest::newRow("filters combine")
        << R"([{"key":"purpose","op":"exists"},{"key":"@layer","op":"equals","value":"stage"}])"
        << QStringList{"Spot", "Profile"};
    QTest::newRow("empty key and non-objects ignored")
        << R"([{"key":"","op":"exists"},3,"x"])" << kEverything;
    QTest::newRow("not JSON gives no filters") << "[{" << kEverything;
}

void tst_ScheduleMatching::filters()
{
    QFETCH(QString, filters);
    Show show;
    show.schedule->filters().setValue(filters);
    QTEST(show.covered(), "labels");
}

void tst_ScheduleMatching::expression()
{
    Show show;
    show.schedule->filterExpr().setValue(QStringLiteral("purpose = 'frt' and Wattage > 500"));
    QCOMPARE(show.covered(), QStringList{"Spot"});
    show.schedule->filterExpr().setValue(QStringLiteral("type contains 'truss'"));
    QCOMPARE(show.covered(), (QStringList{"Truss", "Other"}));
    show.schedule->filterExpr().setValue(QStringLiteral("purpose = "));
    QVERIFY(show.covered().isEmpty());
}

void tst_ScheduleMatching::viewportScope()
{
    Show show;
    auto *viewport = show.doc.addObject<Viewport>();
    viewport->label().setValue(QStringLiteral("VP"));
    show.schedule->viewport().setLink(viewport);
    QVERIFY(show.covered().isEmpty()); // no completed render yet

    viewport->completedScopeSnapshot().setValue(
        QStringLiteral(R"({"version":1,"records":[{"objectId":"%1"},{"objectId":"%2"},)"
                       R"({"objectId":"not an id"},{"featureId":"x"}]})")
            .arg(show.truss->id().toString(), show.spot->id().toString()));
    QCOMPARE(viewport->scopeSnapshot().records.size(), 2);
    QCOMPARE(viewport->scopeSnapshot().version, 1);
    QCOMPARE(show.covered(), (QStringList{"Spot", "Truss"}));

    // Revisions no 64-bit integer holds read as 0 instead of converting out of range.
    viewport->completedScopeSnapshot().setValue(
        QStringLiteral(R"({"version":3,"cameraRevision":1e300,"cropRevision":12})"));
    QCOMPARE(viewport->scopeSnapshot().version, 3);
    QCOMPARE(viewport->scopeSnapshot().cameraRevision, 0);
    QCOMPARE(viewport->scopeSnapshot().cropRevision, 12);

    viewport->completedScopeSnapshot().setValue(QStringLiteral("not json"));
    QVERIFY(viewport->scopeSnapshot().records.isEmpty());
    QVERIFY(show.covered().isEmpty());

    // A link that resolves to no viewport imposes no scope.
    show.schedule->viewport().setLink(show.truss);
    QCOMPARE(show.covered(), kEverything + QStringList{"VP"});
}

void tst_ScheduleMatching::candidates()
{
    Show show;
    const QList<DocumentObject *> some = {show.truss, nullptr, show.wash, show.table};
    QCOMPARE(show.covered(&some), (QStringList{"Truss", "Wash"}));
    const QList<DocumentObject *> none;
    QVERIFY(show.covered(&none).isEmpty());
    QVERIFY(collectMatchesImpl(nullptr, &show.doc).isEmpty());
    QVERIFY(collectMatchesImpl(show.schedule, nullptr).isEmpty());
}

void tst_ScheduleMatching::couldAffectIsTheSourceRuleAlone()
{
    Show show;
    show.schedule->objectTypePath().setValue(QStringLiteral("Lighting"));
    show.schedule->filterExpr().setValue(QStringLiteral("purpose = 'none'"));
    show.schedule->filters().setValue(QStringLiteral(R"([{"key":"nothing","op":"exists"}])"));
    QVERIFY(ScheduleQuery::couldAffect(show.schedule, show.spot));
    QVERIFY(!ScheduleQuery::couldAffect(show.schedule, show.truss));
    QVERIFY(!ScheduleQuery::couldAffect(show.schedule, show.table));
    QVERIFY(!ScheduleQuery::couldAffect(show.schedule, show.spot->children().targets().front()));
    QVERIFY(!ScheduleQuery::couldAffect(nullptr, show.spot));
    QVERIFY(!ScheduleQuery::couldAffect(show.schedule, nullptr));
}

QTEST_GUILESS_MAIN(tst_ScheduleMatching)
#include "tst_ScheduleMatching.moc"
