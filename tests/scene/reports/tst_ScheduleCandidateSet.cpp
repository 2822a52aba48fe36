// A live table's candidate set holds exactly the ids that pass its schedule's source rule, once
// each, in order of first entry, follows additions, changes and removals with a true result
// only when it changed, and resolves to the live objects without keeping pointers.
#include "ReportTestScene.h"

#include "scene/objects/other/SceneGroup.h"
#include "scene/reports/ScheduleCandidateSet.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QtTest>

using namespace Tavrin;

class tst_ScheduleCandidateSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void seedFollowsTheSourceRule();
    void followsEdits();
    void resolveSkipsWhatIsGone();
};

void tst_ScheduleCandidateSet::seedFollowsTheSourceRule()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    schedule->sourceKind().setValue(1);
    schedule->sourceValue().setValue(QStringLiteral("Stage"));
    auto *a = scene.addEquipment(QStringLiteral("a"), nullptr, scene.stage, {});
    scene.addEquipment(QStringLiteral("b"), nullptr, scene.rig, {});
    auto *c = scene.addEquipment(QStringLiteral("c"), nullptr, scene.stage, {});
    // Nested in a group, an object is never a candidate even on the right layer.
    auto *group = scene.doc.addObject<SceneGroup>(scene.rig);
    auto *member = scene.addEquipment(QStringLiteral("m"), nullptr, scene.stage, {});
    group->children().addLink(member);
    member->parentGroup().setLink(group);

    ScheduleCandidateSet set;
    set.seed(nullptr, &scene.doc);
    QVERIFY(set.order().isEmpty());
    set.seed(schedule, nullptr);
    QVERIFY(set.order().isEmpty());
    set.seed(schedule, &scene.doc);
    QCOMPARE(set.order(), (QList<UniqueId>{a->id(), c->id()}));
    QVERIFY(!set.onAdded(schedule, member));
    QVERIFY(!set.onChanged(schedule, member));

    schedule->sourceValue().setValue(QStringLiteral("Nowhere"));
    set.seed(schedule, &scene.doc);
    QVERIFY(set.order().isEmpty());
    // An empty candidate list means no candidates, not every object.
    const QList<DocumentObject *> none = set.resolve(&scene.doc);
    QVERIFY(none.isEmpty());
    QVERIFY(ScheduleQuery::evaluateTable(schedule, &scene.doc, &none).rows.isEmpty());
}

void tst_ScheduleCandidateSet::followsEdits()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    schedule->sourceKind().setValue(1);
    schedule->sourceValue().setValue(QStringLiteral("Stage"));
    auto *a = scene.addEquipment(QStringLiteral("a"), nullptr, scene.stage, {});
    auto *b = scene.addEquipment(QStringLiteral("b"), nullptr, scene.stage, {});
    ScheduleCandidateSet set;
    set.seed(schedule, &scene.doc);

    QVERIFY(!set.onAdded(schedule, a)); // already a candidate: not duplicated
    QVERIFY(!set.onAdded(nullptr, a));
    auto *late = scene.addEquipment(QStringLiteral("late"), nullptr, scene.stage, {});
    QVERIFY(set.onAdded(schedule, late));

    a->designLayer().setLink(scene.rig);
    QVERIFY(set.onChanged(schedule, a));
    QVERIFY(!set.onChanged(schedule, a));
    a->designLayer().setLink(scene.stage);
    QVERIFY(set.onChanged(schedule, a));
    QCOMPARE(set.order(), (QList<UniqueId>{b->id(), late->id(), a->id()}));

    QVERIFY(!set.onAboutToRemove(UniqueId()));
    QVERIFY(set.onAboutToRemove(b->id()));
    QVERIFY(!set.contains(b->id()));
    QCOMPARE(set.resolve(&scene.doc), (QList<DocumentObject *>{late, a}));
    set.clear();
    QVERIFY(!set.onAboutToRemove(a->id()));
}

void tst_ScheduleCandidateSet::resolveSkipsWhatIsGone()
{
    ReportTest::Scene scene;
    auto *schedule = scene.doc.addObject<ScheduleObject>();
    auto *a = scene.addEquipment(QStringLiteral("a"), nullptr, scene.stage, {});
    auto *b = scene.addEquipment(QStringLiteral("b"), nullptr, scene.stage, {});
    auto *c = scene.addEquipment(QStringLiteral("c"), nullptr, scene.stage, {});
    ScheduleCandidateSet set;
    set.seed(schedule, &scene.doc);
    scene.doc.removeObject(b->id()); // without telling the set
    QCOMPARE(set.resolve(&scene.doc), (QList<DocumentObject *>{a, c}));
    QCOMPARE(set.order().size(), 3);
    QVERIFY(set.resolve(nullptr).isEmpty());
}

QTEST_GUILESS_MAIN(tst_ScheduleCandidateSet)
#include "tst_ScheduleCandidateSet.moc"
