// Protects the scene object base: the effective parent rule, world placement through parent
// chains, the bounded walks over cyclic chains, the attach relay and stacking-key minting.

#include "scene/objects/SceneObject.h"

#include "SceneTestSupport.h"
#include "core/AttributeDefinition.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <numbers>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;

class TestSceneObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void freshObjectHasDefaultsAndReportsItsOwnValues();
    void effectiveParent_data();
    void effectiveParent();
    void worldPlacementComposesTheChain();
    void cyclicChainsEndAndStopAtTheObject();
    void wouldCreateParentCycle_data();
    void wouldCreateParentCycle();
    void ridesAnyOf();
    void planConversions();
    void attachRelayFollowsTheCurrentParent();
    void attachRelayEndsOnACycle();
    void sortKeyMinting();
    void lockedDesignLayer_data();
    void lockedDesignLayer();
    void attributeDescriptionsStartWithPlacementAndOrganisation();
};

void TestSceneObject::freshObjectHasDefaultsAndReportsItsOwnValues()
{
    SceneObject object;
    QCOMPARE(object.scale().value(), glm::dvec3(1, 1, 1));
    QVERIFY(object.visible().value());
    QVERIFY(!object.locked().value());
    for (const AttributeLink *link :
         {&object.designLayer(), &object.objectType(), &object.department(), &object.parentGroup(),
          &object.attachParent(), &object.parentAsset()}) {
        QVERIFY(link->targetId().isNull());
    }
    const QStringList names = [&] {
        QStringList list;
        for (const Attribute *a : object.attributes()) {
            list << a->name();
        }
        return list;
    }();
    QCOMPARE(names.mid(3), QStringList({"Location", "Rotation", "Scale", "Visible", "Locked",
                                        "DesignLayer", "ObjectType", "Department", "ParentGroup",
                                        "AttachParent", "ParentAsset", "SourceFile"}));

    // Values that would not survive a matrix round trip bit for bit come back exactly.
    const Transform3D entered{{0.1, 0.2, 0.3}, {0.7, 3.0, -2.9}, {3, -0.3, 7}};
    object.setLocalTransform(entered);
    QVERIFY(object.worldTransform() == entered);
}

void TestSceneObject::effectiveParent_data()
{
    QTest::addColumn<int>("attach"); // 0 none, 1 a scene object, 2 a design layer
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<int>("expected"); // 0 none, 1 the attach parent, 2 the group

    QTest::newRow("attach wins over group") << 1 << true << 1;
    QTest::newRow("attach to a non-scene object falls back to the group") << 2 << true << 2;
    QTest::newRow("attach to a non-scene object without group") << 2 << false << 0;
    QTest::newRow("group only") << 0 << true << 2;
    QTest::newRow("neither") << 0 << false << 0;
}

void TestSceneObject::effectiveParent()
{
    QFETCH(int, attach);
    QFETCH(bool, grouped);
    QFETCH(int, expected);

    Document doc;
    auto *object = add<SceneObject3D>(doc);
    auto *carrier = add<SceneObject3D>(doc);
    auto *group = add<SceneGroup>(doc);
    auto *layer = add<DesignLayer>(doc);
    carrier->location().setValue({100, 0, 0});
    group->location().setValue({0, 200, 0});
    if (attach == 1) {
        object->attachParent().setLink(carrier);
    } else if (attach == 2) {
        object->attachParent().setLink(layer);
    }
    if (grouped) {
        object->parentGroup().setLink(group);
    }

    SceneObject *const parents[] = {nullptr, carrier, group};
    QCOMPARE(object->effectiveParent(), parents[expected]);
    const glm::dvec3 world = object->worldTransform().location;
    const glm::dvec3 expectedWorld[] = {{0, 0, 0}, {100, 0, 0}, {0, 200, 0}};
    QCOMPARE(world, expectedWorld[expected]);
}

void TestSceneObject::worldPlacementComposesTheChain()
{
    Document doc;
    auto *outer = add<SceneGroup>(doc);
    auto *inner = add<SceneGroup>(doc);
    auto *object = add<SceneObject3D>(doc);
    outer->setLocalTransform(SceneTest::placement({1000, 0, 0}, {0, 0, std::numbers::pi / 2}));
    inner->setLocalTransform(SceneTest::placement({100, 0, 0}, {0, 0, 0}, {2, 2, 2}));
    object->location().setValue({10, 0, 5});
    inner->parentGroup().setLink(outer);
    object->parentGroup().setLink(inner);

    const Transform3D world = object->worldTransform();
    QVERIFY(near(world.location, {1000, 120, 10}));
    QVERIFY(near(world.rotation, {0, 0, std::numbers::pi / 2}));
    QVERIFY(near(world.scale, {2, 2, 2}));
    QVERIFY(near(object->worldDeltaToParentLocal({0, 100, 0}), {50, 0, 0}));
    QVERIFY(near(object->worldPointToParentLocal({1000, 120, 10}), {10, 0, 5}));
    QVERIFY(near(object->baselineWorldLocation(object->localTransform()), world.location));
}

void TestSceneObject::cyclicChainsEndAndStopAtTheObject()
{
    Document doc;
    auto *a = add<SceneGroup>(doc);
    auto *b = add<SceneGroup>(doc);
    auto *c = add<SceneObject3D>(doc);
    a->location().setValue({1, 0, 0});
    b->location().setValue({0, 10, 0});
    a->parentGroup().setLink(b);
    b->attachParent().setLink(a);
    c->parentGroup().setLink(a);

    // A's walk stops when it comes back to A: only B is composed on top.
    QVERIFY(near(glm::dvec3(a->worldMatrix()[3]), {1, 10, 0}));

    QElapsedTimer timer;
    timer.start();
    c->worldMatrix();
    QVERIFY(!c->wouldCreateParentCycle(nullptr));
    QVERIFY(!c->ridesAnyOf({c}));
    QVERIFY(c->ridesAnyOf({b}));
    QVERIFY(a->wouldCreateParentCycle(c));
    QVERIFY(timer.elapsed() < 2000);
}

void TestSceneObject::wouldCreateParentCycle_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("expected");
    QTest::newRow("itself") << "self" << true;
    QTest::newRow("null") << "null" << false;
    QTest::newRow("not a scene object") << "layer" << false;
    QTest::newRow("its own descendant") << "grandchild" << true;
    QTest::newRow("an unrelated object") << "other" << false;
    QTest::newRow("its own parent") << "parent" << false;
}

void TestSceneObject::wouldCreateParentCycle()
{
    QFETCH(QString, candidate);
    QFETCH(bool, expected);

    Document doc;
    auto *parent = add<SceneGroup>(doc);
    auto *object = add<SceneGroup>(doc);
    auto *child = add<SceneGroup>(doc);
    auto *grandchild = add<SceneObject3D>(doc);
    auto *other = add<SceneObject3D>(doc);
    auto *layer = add<DesignLayer>(doc);
    object->parentGroup().setLink(parent);
    child->parentGroup().setLink(object);
    grandchild->attachParent().setLink(child);

    const QHash<QString, DocumentObject *> candidates = {
        {"self", object},           {"null", nullptr}, {"layer", layer},
        {"grandchild", grandchild}, {"other", other},  {"parent", parent}};
    QCOMPARE(object->wouldCreateParentCycle(candidates.value(candidate)), expected);
}

void TestSceneObject::ridesAnyOf()
{
    Document doc;
    auto *top = add<SceneGroup>(doc);
    auto *middle = add<SceneGroup>(doc);
    auto *object = add<SceneObject3D>(doc);
    middle->parentGroup().setLink(top);
    object->parentGroup().setLink(middle);

    QVERIFY(!object->ridesAnyOf({}));
    QVERIFY(!object->ridesAnyOf({object}));
    QVERIFY(object->ridesAnyOf({top}));
    QVERIFY(object->ridesAnyOf({middle, object}));
    QVERIFY(!top->ridesAnyOf({top, middle, object}));
}

void TestSceneObject::planConversions()
{
    SceneObject object;
    object.setLocalTransform(
        SceneTest::placement({100, 50, 0}, {0, 0, std::numbers::pi / 2}, {2, 3, 1}));
    const QPointF world = object.localToWorld(QPointF(10, 0));
    QVERIFY(near(world.x(), 100) && near(world.y(), 70));
    const QPointF back = object.worldToLocal(world);
    QVERIFY(near(back.x(), 10) && near(back.y(), 0));

    // A zero X scale counts as 1 instead of dividing by zero.
    object.setLocalTransform(SceneTest::placement({0, 0, 0}, {0, 0, 0}, {0, 2, 1}));
    const QPointF local = object.worldToLocal(QPointF(5, 8));
    QVERIFY(near(local.x(), 5) && near(local.y(), 4));

    // Only the full plan mapping sees a turn about X: local y then points up, not along y.
    object.setLocalTransform(SceneTest::placement({0, 0, 0}, {std::numbers::pi / 2, 0, 0}));
    QVERIFY(near(object.localToWorld(QPointF(0, 10)).y(), 10));
    QVERIFY(near(object.localToWorldPlan(QPointF(0, 10)).y(), 0));
}

void TestSceneObject::attachRelayFollowsTheCurrentParent()
{
    Document doc;
    auto *first = add<SceneObject3D>(doc);
    auto *second = add<SceneObject3D>(doc);
    auto *object = add<SceneObject3D>(doc);
    QSignalSpy changes(object, &DocumentObject::objectChanged);

    object->attachParent().setLink(first);
    changes.clear();
    first->location().setValue({1, 0, 0});
    QCOMPARE(changes.size(), 1);

    object->attachParent().setLink(second);
    changes.clear();
    first->location().setValue({2, 0, 0});
    QCOMPARE(changes.size(), 0);
    second->location().setValue({2, 0, 0});
    QCOMPARE(changes.size(), 1);

    // The relay repeats down a chain of attached objects.
    auto *rider = add<SceneObject3D>(doc);
    rider->attachParent().setLink(object);
    QSignalSpy riderChanges(rider, &DocumentObject::objectChanged);
    second->location().setValue({3, 0, 0});
    QCOMPARE(riderChanges.size(), 1);
}

void TestSceneObject::attachRelayEndsOnACycle()
{
    // A damaged file can attach objects to each other in a ring; the relay must not go round
    // it for ever.
    Document doc;
    auto *a = add<SceneObject3D>(doc);
    auto *b = add<SceneObject3D>(doc);
    auto *c = add<SceneObject3D>(doc);
    a->attachParent().setLink(b);
    b->attachParent().setLink(c);
    c->attachParent().setLink(a);
    QSignalSpy changes(a, &DocumentObject::objectChanged);

    b->location().setValue({5, 0, 0});
    QVERIFY(changes.size() >= 1);
    QVERIFY(changes.size() <= 3);
}

void TestSceneObject::sortKeyMinting()
{
    Document doc;
    auto *layer = add<DesignLayer>(doc);
    auto *first = add<SceneObject3D>(doc);
    auto *second = add<SceneObject3D>(doc);
    auto *keyed = add<SceneObject3D>(doc);
    for (SceneObject *object : {first, second, keyed}) {
        object->designLayer().setLink(layer);
    }
    first->onAssignedToContainer();
    second->onAssignedToContainer();
    keyed->sortKey().setValue(QStringLiteral("zz"));
    keyed->onAssignedToContainer();
    QCOMPARE(first->sortKey().value(), QStringLiteral("a1"));
    QCOMPARE(second->sortKey().value(), QStringLiteral("a2"));
    QCOMPARE(keyed->sortKey().value(), QStringLiteral("zz"));

    // Without a layer, a sheet mints the key among its members; the design canvas does not.
    auto *paper = add<PaperProperties>(doc);
    auto *sheet = add<GeneralSceneDescription>(doc);
    auto *design = add<GeneralSceneDescription>(doc);
    sheet->paperSetup().setLink(paper);
    auto *onSheet = add<SceneObject3D>(doc);
    auto *onDesign = add<SceneObject3D>(doc);
    auto *neighbour = add<SceneObject3D>(doc);
    neighbour->sortKey().setValue(QStringLiteral("b"));
    sheet->objects().addLink(neighbour);
    sheet->objects().addLink(onSheet);
    design->objects().addLink(onDesign);
    onSheet->onAssignedToContainer();
    onDesign->onAssignedToContainer();
    QVERIFY(onSheet->sortKey().value() > QStringLiteral("b"));
    QVERIFY(onDesign->sortKey().value().isEmpty());
}

void TestSceneObject::lockedDesignLayer_data()
{
    QTest::addColumn<int>("link"); // 0 none, 1 unlocked layer, 2 locked layer, 3 not a layer
    QTest::addColumn<bool>("expected");
    QTest::newRow("no layer") << 0 << false;
    QTest::newRow("unlocked layer") << 1 << false;
    QTest::newRow("locked layer") << 2 << true;
    QTest::newRow("link to another kind") << 3 << false;
}

void TestSceneObject::lockedDesignLayer()
{
    QFETCH(int, link);
    QFETCH(bool, expected);
    Document doc;
    auto *object = add<SceneObject3D>(doc);
    auto *layer = add<DesignLayer>(doc);
    auto *group = add<SceneGroup>(doc);
    group->locked().setValue(true);
    layer->locked().setValue(link == 2);
    if (link == 1 || link == 2) {
        object->designLayer().setLink(layer);
    } else if (link == 3) {
        object->designLayer().setLink(group);
    }
    QCOMPARE(object->isOnLockedDesignLayer(), expected);
}

void TestSceneObject::attributeDescriptionsStartWithPlacementAndOrganisation()
{
    SceneObject object;
    const std::vector<AttributeDefinition> descriptions = object.attributeDescriptions();
    QVERIFY(descriptions.size() >= 6);
    const QStringList keys = {"Location",    "Rotation",   "Scale",
                              "DesignLayer", "ObjectType", "Department"};
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(descriptions[size_t(i)].key, keys[i]);
        QCOMPARE(descriptions[size_t(i)].label, keys[i]);
        QVERIFY(descriptions[size_t(i)].editorVisible);
    }
    QCOMPARE(descriptions[1].quantity, QuantityKind::Angle);
    QCOMPARE(descriptions[3].type, AttributeType::Reference);
}

QTEST_GUILESS_MAIN(TestSceneObject)
#include "tst_SceneObject.moc"
