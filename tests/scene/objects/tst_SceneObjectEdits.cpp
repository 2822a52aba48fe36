// Protects the edits of a captured placement (moves in the parent's axes, whole turns kept,
// no NaN from a zero axis), copies (top level at the same world placement, new stacking key,
// sheets drop design organisation) and what survives the removal of a linked object.

#include "scene/objects/SceneObject.h"

#include "SceneTestSupport.h"
#include "core/Transaction.h"
#include "scene/data/Asset.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/AssetOwnership.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {
constexpr double kPi = std::numbers::pi;
}

class TestSceneObjectEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void moveToTheCapturedPlacementRecordsNothing();
    void moveInsideATurnedGroupFollowsWorldAxes();
    void turnAboutVerticalAxis_data();
    void turnAboutVerticalAxis();
    void turnAboutHorizontalAxisComposesInFull();
    void zeroAxisLeavesTheObjectUnchanged_data();
    void zeroAxisLeavesTheObjectUnchanged();
    void scaleAroundAPoint();
    void duplicateOfAnAttachedObjectIsTopLevelInPlace();
    void duplicateOntoASheetDropsDesignOrganisation();
    void duplicateDropsAssetLinkWhileAsked();
    void removalOfLinkedObjects();
    void owningAssetId();
    void markDescendantsAsAssetChildren();
};

void TestSceneObjectEdits::moveToTheCapturedPlacementRecordsNothing()
{
    Document doc;
    auto *object = add<SceneObject3D>(doc);
    object->setLocalTransform(SceneTest::placement({10, 20, 30}, {0, 0, 1}));
    const Transform3D captured = object->localTransform();
    QSignalSpy changes(object, &DocumentObject::objectChanged);

    doc.openTransaction(QStringLiteral("Move"));
    object->applyTranslation(captured, 0, 0);
    object->applyTranslation3D(captured, {0, 0, 0});
    QVERIFY(doc.currentTransaction()->snapshots().empty());
    QCOMPARE(changes.size(), 0);

    object->applyTranslation(captured, 5, 0);
    object->applyTranslation(captured, 5, 0); // steps apply the whole displacement so far
    QCOMPARE(object->location().value(), glm::dvec3(15, 20, 30));
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1));
    doc.commitTransaction();
}

void TestSceneObjectEdits::moveInsideATurnedGroupFollowsWorldAxes()
{
    Document doc;
    auto *group = add<SceneGroup>(doc);
    auto *object = add<SceneObject3D>(doc);
    group->setLocalTransform(SceneTest::placement({500, 0, 0}, {0, 0, kPi / 2}, {2, 2, 2}));
    object->parentGroup().setLink(group);
    const glm::dvec3 before = object->worldTransform().location;

    object->applyTranslation(object->localTransform(), 100, 0);
    QVERIFY(near(object->worldTransform().location - before, {100, 0, 0}));
    QVERIFY(near(object->location().value(), {0, -50, 0}));
}

void TestSceneObjectEdits::turnAboutVerticalAxis_data()
{
    QTest::addColumn<int>("parent"); // 0 none, 1 turned group, 2 mirrored group
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expectedTurn"); // change of the local Z rotation

    QTest::newRow("top level, full turn") << 0 << 2 * kPi << 2 * kPi;
    QTest::newRow("top level, quarter") << 0 << kPi / 2 << kPi / 2;
    QTest::newRow("in a group, full turn") << 1 << 2 * kPi << 2 * kPi;
    QTest::newRow("in a group, two turns back") << 1 << -4 * kPi << -4 * kPi;
    QTest::newRow("in a group, quarter") << 1 << kPi / 2 << kPi / 2;
    QTest::newRow("in a mirrored group, quarter") << 2 << kPi / 2 << -kPi / 2;
    QTest::newRow("in a mirrored group, full turn") << 2 << 2 * kPi << -2 * kPi;
}

void TestSceneObjectEdits::turnAboutVerticalAxis()
{
    QFETCH(int, parent);
    QFETCH(double, angle);
    QFETCH(double, expectedTurn);

    Document doc;
    auto *group = add<SceneGroup>(doc);
    auto *object = add<SceneObject3D>(doc);
    if (parent == 1) {
        group->setLocalTransform(SceneTest::placement({300, -40, 0}, {0, 0, 0.4}));
    } else if (parent == 2) {
        group->setLocalTransform(SceneTest::placement({300, -40, 0}, {0, 0, 0}, {-1, 1, 1}));
    }
    if (parent != 0) {
        object->parentGroup().setLink(group);
    }
    object->setLocalTransform(SceneTest::placement({100, 0, 7}, {0, 0, 0.25}));
    const Transform3D captured = object->localTransform();
    const glm::dvec3 worldBefore = object->worldTransform().location;
    const QPointF pivot(worldBefore.x - 100, worldBefore.y);

    object->applyRotationAround(captured, angle, pivot.x(), pivot.y());

    QVERIFY2(near(object->rotation().value().z, 0.25 + expectedTurn),
             qPrintable(QString::number(object->rotation().value().z)));
    QCOMPARE(object->rotation().value().x, 0.0);
    QCOMPARE(object->rotation().value().y, 0.0);
    // The origin turns about the pivot in world terms.
    const glm::dvec3 worldAfter = object->worldTransform().location;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    QVERIFY(near(worldAfter, {pivot.x() + c * 100, pivot.y() + s * 100, worldBefore.z}, 1e-7));
}

void TestSceneObjectEdits::turnAboutHorizontalAxisComposesInFull()
{
    Document doc;
    auto *object = add<SceneObject3D>(doc);
    object->setLocalTransform(SceneTest::placement({0, 100, 0}, {0, 0, kPi / 2}));
    const Transform3D captured = object->localTransform();

    object->applyRotationAround3D(captured, {1, 0, 0}, kPi / 2, {0, 0, 0});

    QVERIFY(near(object->location().value(), {0, 0, 100}));
    const glm::dmat4 expected = rotationX(kPi / 2) * captured.toMatrix();
    QVERIFY(near(object->localTransform().toMatrix(),
                 glm::dmat4(expected[0], expected[1], expected[2], glm::dvec4(0, 0, 100, 1))));
    QVERIFY(!near(object->rotation().value().x, 0.0) || !near(object->rotation().value().y, 0.0));
}

void TestSceneObjectEdits::zeroAxisLeavesTheObjectUnchanged_data()
{
    QTest::addColumn<glm::dvec3>("axis");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zero") << glm::dvec3(0, 0, 0);
    QTest::newRow("tiny") << glm::dvec3(1e-15, 0, 0);
    QTest::newRow("not a number") << glm::dvec3(nan, 0, 1);
}

void TestSceneObjectEdits::zeroAxisLeavesTheObjectUnchanged()
{
    QFETCH(glm::dvec3, axis);
    Document doc;
    auto *object = add<SceneObject3D>(doc);
    object->setLocalTransform(SceneTest::placement({1, 2, 3}, {0.1, 0.2, 0.3}));
    const Transform3D before = object->localTransform();

    doc.openTransaction(QStringLiteral("Rotate"));
    object->applyRotationAround3D(object->localTransform(), axis, 1.0, {5, 5, 5});
    QVERIFY(object->localTransform() == before);
    QVERIFY(doc.currentTransaction()->isEmpty());
    doc.commitTransaction();
}

void TestSceneObjectEdits::scaleAroundAPoint()
{
    Document doc;
    auto *object = add<SceneObject3D>(doc);
    object->setLocalTransform(SceneTest::placement({10, 20, 30}, {0, 0, 0}, {1, 2, 3}));
    const Transform3D captured = object->localTransform();

    object->applyScaleAround(captured, 2, 10, 20);
    QCOMPARE(object->location().value(), glm::dvec3(10, 20, 30));
    QCOMPARE(object->scale().value(), glm::dvec3(2, 4, 6));

    object->applyScaleAround(captured, 2, 0, 0);
    QCOMPARE(object->location().value(), glm::dvec3(20, 40, 30));
}

void TestSceneObjectEdits::duplicateOfAnAttachedObjectIsTopLevelInPlace()
{
    Document doc;
    auto *layer = add<DesignLayer>(doc);
    auto *group = add<SceneGroup>(doc);
    auto *truss = add<SceneObject3D>(doc);
    auto *object = add<SceneObject3D>(doc);
    group->setLocalTransform(SceneTest::placement({0, 0, 4000}, {0, 0, 0.3}));
    truss->setLocalTransform(SceneTest::placement({1000, 0, 0}, {0, 0, kPi / 4}, {1, 1, 1}));
    object->setLocalTransform(SceneTest::placement({50, 0, -200}, {0.1, 0, 0}));
    object->parentGroup().setLink(group);
    object->attachParent().setLink(truss);
    object->designLayer().setLink(layer);
    object->onAssignedToContainer();
    object->meshVertices().setValue({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});

    doc.openTransaction(QStringLiteral("Duplicate"));
    auto *copy = qobject_cast<SceneObject3D *>(object->duplicate(&doc));
    doc.commitTransaction();

    QVERIFY(copy);
    QVERIFY(copy != object);
    QVERIFY(copy->id() != object->id());
    QVERIFY(copy->attachParent().targetId().isNull());
    QVERIFY(copy->parentGroup().targetId().isNull());
    QVERIFY(near(copy->worldMatrix(), object->worldMatrix(), 1e-7));
    QCOMPARE(copy->meshVertices().value(), object->meshVertices().value());
    QVERIFY(!copy->sortKey().value().isEmpty());
    QVERIFY(copy->sortKey().value() != object->sortKey().value());
    QCOMPARE(copy->designLayer().target(), layer);

    doc.undo();
    QVERIFY(!doc.findObject(copy->id()));
    QVERIFY(!SceneObject().duplicate(nullptr));
}

void TestSceneObjectEdits::duplicateOntoASheetDropsDesignOrganisation()
{
    Document doc;
    auto *layer = add<DesignLayer>(doc);
    auto *type = add<ObjectType>(doc);
    auto *department = add<Department>(doc);
    auto *paper = add<PaperProperties>(doc);
    auto *sheet = add<GeneralSceneDescription>(doc);
    sheet->paperSetup().setLink(paper);
    auto *object = add<SceneObject3D>(doc);
    object->designLayer().setLink(layer);
    object->objectType().setLink(type);
    object->department().setLink(department);
    sheet->objects().addLink(object);
    doc.setActiveContainer(sheet);

    auto *copy = object->duplicate(&doc);
    // A mesh is not a sheet member, so this copy is placed nowhere and keeps its organisation.
    QVERIFY(copy);
    QVERIFY(!sheet->containsMember(copy));
    QCOMPARE(copy->objectType().target(), type);

    auto *group = add<SceneGroup>(doc);
    group->designLayer().setLink(layer);
    group->objectType().setLink(type);
    group->department().setLink(department);
    auto *groupCopy = group->duplicate(&doc);
    QVERIFY(sheet->containsMember(groupCopy));
    QVERIFY(groupCopy->designLayer().targetId().isNull());
    QVERIFY(groupCopy->objectType().targetId().isNull());
    QVERIFY(groupCopy->department().targetId().isNull());
    QVERIFY(!groupCopy->sortKey().value().isEmpty());
}

void TestSceneObjectEdits::duplicateDropsAssetLinkWhileAsked()
{
    Document doc;
    auto *asset = add<Asset>(doc);
    auto *object = add<SceneObject3D>(doc);
    object->parentAsset().setLink(asset);

    QCOMPARE(object->duplicate(&doc)->parentAsset().target(), asset);
    {
        SceneObject::DropAssetLinkScope dropping;
        QVERIFY(object->duplicate(&doc)->parentAsset().targetId().isNull());
    }
    QCOMPARE(SceneObject::s_dropAssetLinkDepth, 0);
}

void TestSceneObjectEdits::removalOfLinkedObjects()
{
    Document doc;
    auto *carrier = add<SceneObject3D>(doc);
    auto *group = add<SceneGroup>(doc);
    auto *type = add<ObjectType>(doc);
    auto *object = add<SceneObject3D>(doc);
    auto *member = add<SceneObject3D>(doc);
    carrier->setLocalTransform(SceneTest::placement({100, 200, 300}, {0.2, 0.1, 1.0}));
    object->location().setValue({10, 0, 0});
    object->attachParent().setLink(carrier);
    object->objectType().setLink(type);
    member->parentGroup().setLink(group);
    const glm::dmat4 world = object->worldMatrix();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({carrier->id(), type->id(), group->id()});
    doc.commitTransaction();

    QVERIFY(object->attachParent().targetId().isNull());
    QVERIFY(near(object->worldMatrix(), world, 1e-7));
    QVERIFY(object->objectType().targetId().isNull());
    QCOMPARE(member->parentGroup().targetId(), group->id() /* dangling id kept */);
}

void TestSceneObjectEdits::owningAssetId()
{
    Document doc;
    auto *asset = add<Asset>(doc);
    auto *other = add<Asset>(doc);
    auto *group = add<SceneGroup>(doc);
    auto *object = add<SceneObject3D>(doc);
    object->parentGroup().setLink(group);
    group->parentAsset().setLink(asset);

    QCOMPARE(Tavrin::owningAssetId(&doc, object), asset->id());
    object->parentAsset().setLink(other);
    QCOMPARE(Tavrin::owningAssetId(&doc, object), other->id());
    object->parentAsset().setLink(group); // not an asset: ignored
    QCOMPARE(Tavrin::owningAssetId(&doc, object), asset->id());
    QVERIFY(Tavrin::owningAssetId(nullptr, object).isNull());

    // A cyclic group chain without an asset ends with no answer.
    group->parentAsset().setLink(nullptr);
    group->parentGroup().setLink(object);
    QVERIFY(Tavrin::owningAssetId(&doc, object).isNull());
}

void TestSceneObjectEdits::markDescendantsAsAssetChildren()
{
    Document doc;
    auto *asset = add<Asset>(doc);
    auto *root = add<SceneGroup>(doc);
    auto *inner = add<SceneGroup>(doc);
    auto *leaf = add<SceneObject3D>(doc);
    root->children().addLink(inner);
    inner->children().addLink(leaf);
    inner->children().addLink(root); // a cycle back to the root: never marked, never looped

    Tavrin::markDescendantsAsAssetChildren({root}, asset);
    QVERIFY(root->parentAsset().targetId().isNull());
    QCOMPARE(inner->parentAsset().target(), asset);
    QCOMPARE(leaf->parentAsset().target(), asset);
}

QTEST_GUILESS_MAIN(TestSceneObjectEdits)
#include "tst_SceneObjectEdits.moc"
