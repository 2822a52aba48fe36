// Protects departments, connections and the scene registry: persistent form and defaults,
// connection ends cleared undoably when their object leaves, the registry's layer stacking
// order, and that every organisation type is made by the factory under its own name.

#include "OrgTestObjects.h"

#include "core/Transaction.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/Scene.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using OrgTest::Placed;

class tst_OrganisationObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OrgTest::registerTypes(); }
    void factoryMakesEachType_data();
    void factoryMakesEachType();
    void departmentDefaults();
    void connectionEndsClearedWithTheirObject();
    void connectionIgnoresUnrelatedRemoval();
    void sceneNumbersLayersInOrder();
    void sceneLists();
};

void tst_OrganisationObjects::factoryMakesEachType_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("className");
    QTest::newRow("layer") << "DesignLayer" << "Tavrin::DesignLayer";
    QTest::newRow("type") << "ObjectType" << "Tavrin::ObjectType";
    QTest::newRow("department") << "Department" << "Tavrin::Department";
    QTest::newRow("connection") << "Connection" << "Tavrin::Connection";
    QTest::newRow("asset") << "Asset" << "Tavrin::Asset";
    QTest::newRow("procedural actor") << "ProceduralActor" << "Tavrin::ProceduralActor";
}

void tst_OrganisationObjects::factoryMakesEachType()
{
    QFETCH(QString, typeName);
    QFETCH(QString, className);
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
    QVERIFY(object);
    QCOMPARE(object->typeName(), typeName);
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    QVERIFY(!DocumentObjectFactory::registeredTypes().contains(QStringLiteral("Scene")));
}

void tst_OrganisationObjects::departmentDefaults()
{
    Department department;
    QCOMPARE(department.visibility().value(), 1.0);
    QCOMPARE(department.stackOrder().value(), 0);
    QCOMPARE(department.attributesToPersistentMap().keys(),
             QStringList({"Description", "Label", "ModifiedAt", "Name", "SortKey",
                          "StackOrder", "Visibility"}));
    QCOMPARE(OrgTest::attributeNames(department),
             QStringList({"Label", "SortKey", "ModifiedAt", "Name", "Description", "Visibility",
                          "StackOrder"}));
}

void tst_OrganisationObjects::connectionEndsClearedWithTheirObject()
{
    Document doc;
    auto *truss = OrgTest::add<Placed>(doc);
    auto *light = OrgTest::add<Placed>(doc);
    auto *hang = OrgTest::add<Connection>(doc);
    hang->fromObject().setLink(light);
    hang->toObject().setLink(truss);
    hang->connectionType().setValue(QStringLiteral("hanging"));
    auto *self = OrgTest::add<Connection>(doc);
    self->fromObject().setLink(truss);
    self->toObject().setLink(truss);
    const UniqueId trussId = truss->id();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({truss->id(), light->id()});
    doc.commitTransaction();
    QVERIFY(hang->fromObject().targetId().isNull());
    QVERIFY(hang->toObject().targetId().isNull());
    QVERIFY(self->fromObject().targetId().isNull());
    QVERIFY(self->toObject().targetId().isNull());
    QCOMPARE(doc.findObject(hang->id()), hang);

    doc.undo();
    QCOMPARE(self->fromObject().targetId(), trussId);
    QCOMPARE(self->toObject().targetId(), trussId);
    QCOMPARE(hang->toObject().targetId(), trussId);
    QVERIFY(hang->toObject().target());
}

void tst_OrganisationObjects::connectionIgnoresUnrelatedRemoval()
{
    Document doc;
    auto *a = OrgTest::add<Placed>(doc);
    auto *b = OrgTest::add<Placed>(doc);
    auto *unrelated = OrgTest::add<Placed>(doc);
    auto *link = OrgTest::add<Connection>(doc);
    link->fromObject().setLink(a);
    link->toObject().setLink(b);
    link->onReferencedObjectRemoved(nullptr);
    link->onReferencedObjectRemoved(unrelated);
    doc.removeObject(unrelated->id());
    QCOMPARE(link->fromObject().target(), a);
    QCOMPARE(link->toObject().target(), b);
}

void tst_OrganisationObjects::sceneNumbersLayersInOrder()
{
    Document doc;
    std::vector<DesignLayer *> layers;
    for (int order : {5, 1, 7}) {
        auto *layer = OrgTest::add<DesignLayer>(doc);
        layer->stackOrder().setValue(order);
        layers.push_back(layer);
    }
    Scene scene;
    doc.openTransaction(QStringLiteral("Register"));
    for (DesignLayer *layer : layers) {
        scene.addDesignLayer(layer);
    }
    QCOMPARE(scene.designLayers, QList<DesignLayer *>(layers.begin(), layers.end()));
    QCOMPARE(layers[0]->stackOrder().value(), 0);
    QCOMPARE(layers[1]->stackOrder().value(), 1);
    QCOMPARE(layers[2]->stackOrder().value(), 2);
    // Layers 0 and 2 changed; layer 1 was already at its position and records nothing.
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(2));
    doc.commitTransaction();
    doc.undo();
    QCOMPARE(layers[0]->stackOrder().value(), 5);
    QCOMPARE(layers[2]->stackOrder().value(), 7);
}

void tst_OrganisationObjects::sceneLists()
{
    Scene scene;
    QCOMPARE(scene.typeName(), QStringLiteral("Scene"));
    QSignalSpy assetsChanged(&scene, &Scene::assetsChanged);
    Asset asset;
    scene.registerAsset(&asset);
    QCOMPARE(assetsChanged.count(), 1);
    QCOMPARE(scene.assets, QList<Asset *>{&asset});

    Department d1, d2;
    scene.registerDepartment(&d1);
    scene.registerDepartment(&d2);
    scene.registerDepartment(&d1);
    scene.unregisterDepartment(&d1);
    QCOMPARE(scene.departments, (QList<Department *>{&d2, &d1}));
    Department absent;
    scene.unregisterDepartment(&absent);
    QCOMPARE(scene.departments.size(), 2);

    Connection c;
    scene.registerConnection(&c);
    scene.unregisterConnection(&c);
    scene.unregisterConnection(&c);
    QVERIFY(scene.connections.isEmpty());
}

QTEST_GUILESS_MAIN(tst_OrganisationObjects)
#include "tst_OrganisationObjects.moc"
