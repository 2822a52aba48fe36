// Deleting takes an object with its members (depth first), its fitted accessories, the
// connections that refer to any of them and the chain accessory that hangs from a deleted
// host, each once and in that order, as one "Delete Objects" step; a fixture hung directly
// stays. Nothing to delete touches no transaction.

#include "OpsTestSupport.h"
#include "core/AttributeLinkList.h"
#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SceneGroup.h"
#include "tools/ops/DeleteOps.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

namespace {

template <class T> T *member(Document &doc, SceneGroup *group)
{
    auto *object = doc.addObject<T>();
    group->children().addLink(object);
    object->parentGroup().setLink(group);
    return object;
}

Connection *link(Document &doc, DocumentObject *from, DocumentObject *to, const QString &type)
{
    auto *connection = static_cast<Connection *>(doc.addObject(std::make_unique<Connection>()));
    connection->connectionType().setValue(type);
    connection->fromObject().setLink(from);
    connection->toObject().setLink(to);
    return connection;
}

void fitAccessory(Document &doc, LightingDevice *device, LightingAccessory *accessory)
{
    device->accessories().addLink(accessory);
    accessory->accessoryOwner().setLink(device);
    (void)doc;
}

} // namespace

class tst_DeleteOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void groupsDepthFirstOnce();
    void deviceAccessoriesAfterMembers();
    void chainAccessoryGoesWithItsHost();
    void directHangAndConnectionOnly();
    void nothingToDeleteTouchesNothing();
    void withFixtureAccessories();
};

void tst_DeleteOps::groupsDepthFirstOnce()
{
    Document doc;
    auto *outer = doc.addObject<SceneGroup>();
    auto *a = member<LineObject>(doc, outer);
    auto *inner = member<SceneGroup>(doc, outer);
    auto *b = member<LineObject>(doc, inner);
    outer->children().addLink(a); // listed twice
    auto *c = member<LineObject>(doc, outer);
    const QList<UniqueId> closure = Ops::expandDeletion(&doc, {b->id(), outer->id()});
    QCOMPARE(closure, (QList<UniqueId>{b->id(), outer->id(), a->id(), inner->id(), c->id()}));

    QCOMPARE(Ops::deleteObjects(&doc, {outer->id()}), 5);
    QVERIFY(doc.objects().empty());
    QCOMPARE(doc.undoStackNames(), QStringList{"Delete Objects"});
    doc.undo();
    QCOMPARE(doc.objects().size(), size_t(5));
}

void tst_DeleteOps::deviceAccessoriesAfterMembers()
{
    Document doc;
    auto *device = doc.addObject<LightingDevice>();
    auto *part = member<LineObject>(doc, device);
    auto *clamp = doc.addObject<LightingAccessory>();
    fitAccessory(doc, device, clamp);
    QCOMPARE(Ops::expandDeletion(&doc, {device->id()}),
             (QList<UniqueId>{device->id(), part->id(), clamp->id()}));
}

void tst_DeleteOps::chainAccessoryGoesWithItsHost()
{
    Document doc;
    auto *truss = doc.addObject<SceneGroup>();
    auto *device = doc.addObject<LightingDevice>();
    auto *chain = doc.addObject<LightingAccessory>();
    fitAccessory(doc, device, chain);
    chain->attachParent().setLink(truss);
    Connection *hang = link(doc, chain, truss, QStringLiteral("hanging"));
    Connection *onChain = link(doc, device, chain, QStringLiteral("clamp"));
    const QList<UniqueId> closure = Ops::expandDeletion(&doc, {truss->id()});
    QCOMPARE(closure, (QList<UniqueId>{truss->id(), hang->id(), chain->id(), onChain->id()}));
    QVERIFY(!closure.contains(device->id()));
}

void tst_DeleteOps::directHangAndConnectionOnly()
{
    Document doc;
    auto *truss = doc.addObject<SceneGroup>();
    auto *device = doc.addObject<LightingDevice>();
    auto *elsewhere = doc.addObject<SceneGroup>();
    auto *accessory = doc.addObject<LightingAccessory>();
    accessory->attachParent().setLink(elsewhere);
    Connection *direct = link(doc, device, truss, QStringLiteral("hanging"));
    Connection *foreign = link(doc, accessory, truss, QStringLiteral("hanging"));
    const QList<UniqueId> closure = Ops::expandDeletion(&doc, {truss->id()});
    QCOMPARE(closure.size(), 3);
    QVERIFY(closure.contains(direct->id()) && closure.contains(foreign->id()));
    QCOMPARE(Ops::expandDeletion(&doc, {direct->id()}), QList<UniqueId>{direct->id()});
}

void tst_DeleteOps::nothingToDeleteTouchesNothing()
{
    Document doc;
    auto *kept = doc.addObject<LineObject>();
    doc.openTransaction(QStringLiteral("Edit Viewport Camera"));
    int finishes = 0;
    doc.holdTransaction([&](Document::HeldInterrupt) { ++finishes; });
    kept->label().setValue(QStringLiteral("held"));
    QSignalSpy opened(&doc, &Document::transactionOpened);
    QCOMPARE(Ops::deleteObjects(&doc, {}), 0);
    QCOMPARE(Ops::deleteObjects(&doc, {UniqueId()}), 0);
    QCOMPARE(Ops::deleteObjects(nullptr, {kept->id()}), 0);
    QCOMPARE(finishes, 0);
    QVERIFY(doc.isTransactionHeld());
    QCOMPARE(opened.count(), 0);
    QVERIFY(Ops::expandDeletion(nullptr, {kept->id()}).isEmpty());
}

void tst_DeleteOps::withFixtureAccessories()
{
    Document doc;
    auto *device = doc.addObject<LightingDevice>();
    auto *part = member<LineObject>(doc, device);
    auto *clamp = doc.addObject<LightingAccessory>();
    auto *gel = doc.addObject<LightingAccessory>();
    fitAccessory(doc, device, clamp);
    fitAccessory(doc, device, gel);
    QCOMPARE(Ops::withFixtureAccessories(&doc, {device->id(), device->id()}),
             (QList<UniqueId>{device->id(), clamp->id(), gel->id()}));
    QVERIFY(!Ops::withFixtureAccessories(&doc, {device->id()}).contains(part->id()));
    QVERIFY(Ops::withFixtureAccessories(nullptr, {device->id()}).isEmpty());
}

QTEST_GUILESS_MAIN(tst_DeleteOps)
#include "tst_DeleteOps.moc"
