// Protects computed geometry: wrapping a plan object into an extrudable object with its mesh
// in place, stored meshes left alone, the legacy type name, and the system that tells owners
// about edits and restores of exactly their own input.

#include "scene/objects/other/ComputedGeometryObject.h"

#include "SceneTestSupport.h"
#include "core/DocumentObjectFactory.h"
#include "core/SystemDispatcher.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/ComputedGeometrySystem.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QTest>

#include <algorithm>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;
using Points = std::vector<glm::dvec3>;

namespace {

// A closed 100 x 60 rectangle centred on its origin.
class TestPlate : public SceneObject2D
{
public:
    TestPlate() { appearance().isClosed().setValue(true); }
    QString typeName() const override { return QStringLiteral("TestPlate"); }
    QList<QPointF> extrusionFootprintLocal(int) const override
    {
        return {{-50, -30}, {50, -30}, {50, 30}, {-50, 30}};
    }
};

// An owner that follows the object its "Input" link names.
class TestOwner : public ComputedGeometryObject
{
public:
    TestOwner() { addAttribute(&input, QStringLiteral("Input")); }
    QString typeName() const override { return QStringLiteral("TestOwner"); }
    UniqueId computedGeometryInputId() const override { return input.targetId(); }
    void onComputedGeometryInputChanged(InputChange change) override { heard.append(change); }

    AttributeLink input;
    QList<int> heard;
};

ComputedGeometrySystem *installSystem(Document &doc)
{
    return static_cast<ComputedGeometrySystem *>(
        doc.systems()->adopt(std::make_unique<ComputedGeometrySystem>()));
}

} // namespace

class TestComputedGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrapPutsTheSolidWhereThePlanIs();
    void wrapRefusesAGroupedPlan();
    void zeroHeightGivesAnEmptyMesh();
    void storedMeshIsNotRegenerated();
    void legacyTypeNameReadsAsComputedGeometry();
    void duplicateAimsAtTheCopiedParts();
    void ownersFollowTheirCurrentInput();
    void silentEditsAreNotToldButRestoresAre();
    void removingAnOwner();
    void defaultSystemReachesNewDocuments();
};

void TestComputedGeometry::initTestCase()
{
    registerSceneDataTypes();
    registerSceneObjectTypes();
    DocumentObjectFactory::registerType(QStringLiteral("TestPlate"), [] { return new TestPlate; });
    DocumentObjectFactory::registerType(QStringLiteral("TestOwner"), [] { return new TestOwner; });
}

void TestComputedGeometry::wrapPutsTheSolidWhereThePlanIs()
{
    Document doc;
    auto *layer = add<DesignLayer>(doc);
    auto *type = add<ObjectType>(doc);
    auto *plate = add<TestPlate>(doc);
    plate->location().setValue({1000, 2000, 500});
    plate->extrudeHeight().setValue(300);
    plate->designLayer().setLink(layer);
    plate->objectType().setLink(type);

    doc.openTransaction(QStringLiteral("Extrude"));
    ComputedGeometryObject *wrapper = ComputedGeometryObject::wrap(plate, &doc);
    doc.commitTransaction();

    QVERIFY(wrapper);
    QCOMPARE(wrapper->typeName(), QStringLiteral("ComputedGeometryObject"));
    QCOMPARE(wrapper->location().value(), glm::dvec3(1000, 2000, 0));
    QCOMPARE(plate->location().value(), glm::dvec3(0, 0, 500));
    QCOMPARE(plate->parentGroup().target(), wrapper);
    QCOMPARE(wrapper->object2D().target(), plate);
    auto *mesh = qobject_cast<SceneObject3D *>(wrapper->object3D().target());
    QVERIFY(mesh);
    QCOMPARE(wrapper->children().targets(), (std::vector<DocumentObject *>{plate, mesh}));
    QCOMPARE(mesh->parentGroup().target(), wrapper);
    for (const SceneObject *made :
         {static_cast<SceneObject *>(wrapper), static_cast<SceneObject *>(mesh)}) {
        QCOMPARE(made->designLayer().target(), layer);
        QCOMPARE(made->objectType().target(), type);
    }

    const Points &vertices = mesh->meshVertices().value();
    QVERIFY(!vertices.empty());
    QVERIFY(!mesh->meshEdges().value().empty());
    const auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(),
                                                 [](auto &a, auto &b) { return a.z < b.z; });
    QCOMPARE(low->z, 500.0);
    QCOMPARE(high->z, 800.0);
    QCOMPARE(mesh->worldBounds(), QRectF(950, 1970, 100, 60));

    doc.undo();
    QVERIFY(!doc.findObject(wrapper->id()));
}

void TestComputedGeometry::wrapRefusesAGroupedPlan()
{
    Document doc;
    auto *group = add<SceneGroup>(doc);
    auto *plate = add<TestPlate>(doc);
    plate->parentGroup().setLink(group);
    const size_t before = doc.objects().size();

    QVERIFY(!ComputedGeometryObject::wrap(plate, &doc));
    QVERIFY(!ComputedGeometryObject::wrap(nullptr, &doc));
    QVERIFY(!ComputedGeometryObject::wrap(plate, nullptr));
    QCOMPARE(doc.objects().size(), before);
}

void TestComputedGeometry::zeroHeightGivesAnEmptyMesh()
{
    Document doc;
    auto *plate = add<TestPlate>(doc);
    plate->extrudeHeight().setValue(100);
    ComputedGeometryObject *wrapper = ComputedGeometryObject::wrap(plate, &doc);
    auto *mesh = qobject_cast<SceneObject3D *>(wrapper->object3D().target());
    QVERIFY(!mesh->meshVertices().value().empty());
    mesh->setContentHash(1);

    plate->extrudeHeight().setValue(0);
    wrapper->regenerateDerivedGeometry();
    QVERIFY(mesh->meshVertices().value().empty());
    QVERIFY(mesh->meshEdges().value().empty());
    QVERIFY(!mesh->isContentHashValid());
}

void TestComputedGeometry::storedMeshIsNotRegenerated()
{
    Document doc;
    auto *plate = add<TestPlate>(doc);
    plate->extrudeHeight().setValue(100);
    ComputedGeometryObject *wrapper = ComputedGeometryObject::wrap(plate, &doc);
    auto *mesh = qobject_cast<SceneObject3D *>(wrapper->object3D().target());
    mesh->meshAssetId().setValue(QStringLiteral("imported"));
    const Points before = mesh->meshVertices().value();

    plate->extrudeHeight().setValue(900);
    wrapper->regenerateDerivedGeometry();
    QCOMPARE(mesh->meshVertices().value(), before);
}

void TestComputedGeometry::legacyTypeNameReadsAsComputedGeometry()
{
    std::unique_ptr<DocumentObject> object(
        DocumentObjectFactory::create(QStringLiteral("SceneObject2D3D")));
    QVERIFY(qobject_cast<ComputedGeometryObject *>(object.get()));
    QCOMPARE(object->typeName(), QStringLiteral("ComputedGeometryObject"));
}

void TestComputedGeometry::duplicateAimsAtTheCopiedParts()
{
    Document doc;
    auto *plate = add<TestPlate>(doc);
    plate->extrudeHeight().setValue(100);
    ComputedGeometryObject *wrapper = ComputedGeometryObject::wrap(plate, &doc);
    auto *mesh = qobject_cast<SceneObject3D *>(wrapper->object3D().target());

    auto *copy = qobject_cast<ComputedGeometryObject *>(wrapper->duplicate(&doc));
    QVERIFY(copy);
    const std::vector<DocumentObject *> parts = copy->children().targets();
    QCOMPARE(parts.size(), size_t(2));
    QCOMPARE(copy->object2D().target(), parts[0]);
    QCOMPARE(copy->object3D().target(), parts[1]);
    QVERIFY(parts[0] != plate && parts[1] != mesh);
    QCOMPARE(qobject_cast<SceneObject3D *>(parts[1])->meshVertices().value(),
             mesh->meshVertices().value());
}

void TestComputedGeometry::ownersFollowTheirCurrentInput()
{
    Document doc;
    ComputedGeometrySystem *system = installSystem(doc);
    QCOMPARE(system->eventMask(), 63u);
    auto *a = add<SceneObject3D>(doc);
    auto *b = add<SceneObject3D>(doc);
    auto *owner = add<TestOwner>(doc);
    QVERIFY(system->nodes().value(owner->id()).isOwner);

    owner->input.setLink(a);
    a->location().setValue({1, 0, 0});
    QCOMPARE(owner->heard, QList<int>{ComputedGeometryOwner::InputEdited});

    owner->input.setLink(b);
    owner->heard.clear();
    a->location().setValue({2, 0, 0});
    QVERIFY(owner->heard.isEmpty());
    QVERIFY(!system->nodes().contains(a->id()));
    b->location().setValue({2, 0, 0});
    QCOMPARE(owner->heard, QList<int>{ComputedGeometryOwner::InputEdited});
    QCOMPARE(system->nodes().value(b->id()).dependents, std::vector<UniqueId>{owner->id()});

    // Telling the owners of an input lists the owners told.
    QList<UniqueId> told;
    system->inputChanged(doc, b->id(), ComputedGeometryOwner::InputEdited, &told);
    QCOMPARE(told, QList<UniqueId>{owner->id()});
}

void TestComputedGeometry::silentEditsAreNotToldButRestoresAre()
{
    Document doc;
    installSystem(doc);
    auto *input = add<SceneObject3D>(doc);
    auto *owner = add<TestOwner>(doc);
    owner->input.setLink(input);

    doc.setSilent(true);
    input->location().setValue({5, 0, 0});
    doc.setSilent(false);
    QVERIFY(owner->heard.isEmpty());

    doc.openTransaction(QStringLiteral("Move"));
    input->location().setValue({6, 0, 0});
    doc.commitTransaction();
    owner->heard.clear();
    doc.undo();
    QCOMPARE(owner->heard, QList<int>{ComputedGeometryOwner::InputRestored});
}

void TestComputedGeometry::removingAnOwner()
{
    Document doc;
    ComputedGeometrySystem *system = installSystem(doc);
    auto *input = add<SceneObject3D>(doc);
    auto *first = add<TestOwner>(doc);
    auto *second = add<TestOwner>(doc);
    first->input.setLink(input);
    second->input.setLink(first); // an owner can be another owner's input
    const UniqueId firstId = first->id();
    const UniqueId secondId = second->id();

    doc.removeObject(firstId);
    QVERIFY(system->nodes().contains(firstId)); // still followed by the second owner
    QVERIFY(!system->nodes().value(firstId).isOwner);
    QVERIFY(!system->nodes().contains(input->id()));

    doc.removeObject(secondId);
    QVERIFY(!system->nodes().contains(secondId));
}

void TestComputedGeometry::defaultSystemReachesNewDocuments()
{
    registerSceneObjectSystems();
    registerSceneObjectSystems(); // a second registration adds nothing
    Document doc;
    auto *input = add<SceneObject3D>(doc);
    auto *owner = add<TestOwner>(doc);
    owner->input.setLink(input);
    input->location().setValue({1, 2, 3});
    QCOMPARE(owner->heard.size(), 1);
}

QTEST_GUILESS_MAIN(TestComputedGeometry)
#include "tst_ComputedGeometry.moc"
