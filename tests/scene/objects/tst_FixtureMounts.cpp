// Protects how a fixture finds its mount: which accessory it hangs by, which connections are its
// own hangs, the mount frame from the fixture asset, and the pose of its orientation frame.
#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetOriginValues.h"
#include "scene/data/Connection.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;

namespace {

constexpr double kPi = glm::pi<double>();

template <class T> T *add(Document &document)
{
    return static_cast<T *>(document.addObject(std::make_unique<T>()));
}

bool near(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::dvec3(1e-9)));
}

Asset *addAsset(Document &document, const QString &archive)
{
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(archive);
    return asset;
}

void addPart(Document &document, LightingDevice *device, Asset *asset)
{
    auto *part = add<AssetInstance>(document);
    part->symbolAsset().setLink(asset);
    part->parentGroup().setLink(device);
    device->children().addLink(part);
}

Connection *addConnection(Document &document, SceneObject *from, SceneObject *to,
                          const QString &type)
{
    auto *connection = add<Connection>(document);
    connection->connectionType().setValue(type);
    connection->fromObject().setLink(from);
    connection->toObject().setLink(to);
    return connection;
}

} // namespace

class tst_FixtureMounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSceneDataTypes();
        registerSceneObjectTypes();
    }
    void chainMount_data();
    void chainMount();
    void hangingConnections();
    void fixtureAsset();
    void mountFrame();
    void orientation_data();
    void orientation();
    void removedOwnerIsCleared();
    void duplicatePosesItsOwnFrame();
};

void tst_FixtureMounts::chainMount_data()
{
    QTest::addColumn<bool>("ownedByDevice");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("isChainMount");
    QTest::newRow("own mount") << true << "mount" << true << true;
    QTest::newRow("another fixture's mount") << false << "mount" << true << false;
    QTest::newRow("own gel") << true << "gel" << true << false;
    QTest::newRow("slot case matters") << true << "Mount" << true << false;
    QTest::newRow("not attached") << true << "mount" << false << false;
}

void tst_FixtureMounts::chainMount()
{
    QFETCH(bool, ownedByDevice);
    QFETCH(QString, slot);
    QFETCH(bool, attached);
    Document document;
    auto *device = add<LightingDevice>(document);
    auto *other = add<LightingDevice>(document);
    auto *accessory = add<LightingAccessory>(document);
    accessory->accessoryOwner().setLink(ownedByDevice ? device : other);
    accessory->accessorySlot().setValue(slot);
    if (attached) {
        device->attachParent().setLink(accessory);
    }
    QFETCH(bool, isChainMount);
    QCOMPARE(chainMountOf(device), isChainMount ? accessory : nullptr);
    QCOMPARE(chainMountOf(nullptr), nullptr);
}

void tst_FixtureMounts::hangingConnections()
{
    Document document;
    auto *device = add<LightingDevice>(document);
    auto *truss = add<SceneObject3D>(document);
    auto *grid = add<SceneObject3D>(document);
    Connection *own = addConnection(document, device, truss, QStringLiteral("hanging"));
    addConnection(document, device, truss, QStringLiteral("Hanging"));
    addConnection(document, device, truss, QStringLiteral("power"));
    Connection *trussHang = addConnection(document, truss, grid, QStringLiteral("hanging"));

    QCOMPARE(hangingConnectionsOf(&document, device), std::vector<Connection *>({own}));
    // The host's own hangs only, never the fixtures hung on it.
    QCOMPARE(hangingConnectionsOf(&document, truss), std::vector<Connection *>({trussHang}));
    QCOMPARE(rigConnectionsOf(&document, truss->id()).size(), size_t(4));
    QVERIFY(hangingConnectionsOf(nullptr, device).empty());
    QVERIFY(hangingConnectionsOf(&document, nullptr).empty());
}

void tst_FixtureMounts::fixtureAsset()
{
    Document document;
    auto *device = add<LightingDevice>(document);
    QCOMPARE(fixtureAssetOf(device), nullptr);
    QCOMPARE(fixtureMountLocal(device), glm::dvec3(0, 0, 0));
    Asset *plain = addAsset(document, QString());
    Asset *fixture = addAsset(document, QStringLiteral("archive"));
    addPart(document, device, plain);
    QCOMPARE(fixtureAssetOf(device), plain);
    addPart(document, device, fixture);
    QCOMPARE(fixtureAssetOf(device), fixture);
}

void tst_FixtureMounts::mountFrame()
{
    Document document;
    auto *device = add<LightingDevice>(document);
    Asset *fixture = addAsset(document, QStringLiteral("archive"));
    addPart(document, device, fixture);
    const glm::dmat4 content = glm::translate(glm::dmat4(1.0), {0, 0, 100});
    fixture->contentTransform().setValue(AssetOrigin::contentTransformJson(content));
    AssetOrigin::HangPoint mount;
    mount.kind = QStringLiteral("mount");
    mount.pos = {0, 0, 500};
    fixture->hangPoints().setValue(AssetOrigin::hangPointsJson({mount}));

    // An unturned mount gives no frame even when the content is placed.
    QCOMPARE(fixtureMountFrameLocal(device), glm::dmat4(1.0));
    QCOMPARE(fixtureMountLocal(device), glm::dvec3(0, 0, 400));
    QCOMPARE(fixtureContentCorrection(device), content);

    mount.rot = {90, 0, 0};
    fixture->hangPoints().setValue(AssetOrigin::hangPointsJson({mount}));
    const glm::dmat4 frame = fixtureMountFrameLocal(device);
    QVERIFY(near(glm::dvec3(frame * glm::dvec4(0, 1, 0, 0)), {0, 0, -1}));
    QVERIFY(near(glm::dvec3(frame * glm::dvec4(0, 0, 400, 1)), {0, 0, 400}));

    // The authored pose keeps the file's own pose but still knows where the mount is.
    device->authoredPose().setValue(true);
    QCOMPARE(fixtureMountFrameLocal(device), glm::dmat4(1.0));
    QCOMPARE(fixtureContentCorrection(device), glm::dmat4(1.0));
    QCOMPARE(fixtureMountLocal(device), glm::dvec3(0, 0, 400));
}

void tst_FixtureMounts::orientation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<double>("flip");
    QTest::newRow("mode 0 hanging") << 0 << false << 0.0;
    QTest::newRow("mode 0 upright") << 0 << true << kPi;
    QTest::newRow("mode 1 hanging") << 1 << false << kPi;
    QTest::newRow("mode 1 upright") << 1 << true << 0.0;
    QTest::newRow("mode 2 hanging") << 2 << false << 0.0;
    QTest::newRow("mode 2 upright") << 2 << true << 0.0;
}

void tst_FixtureMounts::orientation()
{
    QFETCH(int, mode);
    QFETCH(bool, upright);
    QFETCH(double, flip);
    Document document;
    auto *device = add<LightingDevice>(document);
    auto *frame = add<SceneObject3D>(document);
    device->orientFrame().setLink(frame);
    device->orientMode().setValue(mode);
    frame->location().setValue({1, 2, 3});

    device->setStandUpright(upright);
    device->applyOrientation();
    QCOMPARE(frame->location().value(), glm::dvec3(0, 0, 0));
    QCOMPARE(frame->rotation().value(), glm::dvec3(flip, 0, 0));

    // Setting the value it already has does not re-pose the frame.
    frame->rotation().setValue({0, 0, 1});
    device->setStandUpright(upright);
    QCOMPARE(frame->rotation().value(), glm::dvec3(0, 0, 1));
}

void tst_FixtureMounts::removedOwnerIsCleared()
{
    Document document;
    auto *device = add<LightingDevice>(document);
    auto *accessory = add<LightingAccessory>(document);
    accessory->accessoryOwner().setLink(device);
    const UniqueId owner = device->id();
    QCOMPARE(accessory->typeName(), QStringLiteral("LightingAccessory"));

    document.openTransaction(QStringLiteral("Delete"));
    document.removeObject(owner);
    document.commitTransaction();
    QVERIFY(accessory->accessoryOwner().targetId().isNull());

    document.undo();
    QCOMPARE(accessory->accessoryOwner().targetId(), owner);
}

void tst_FixtureMounts::duplicatePosesItsOwnFrame()
{
    Document document;
    auto *device = add<LightingDevice>(document);
    auto *part = add<SceneObject3D>(document);
    auto *frame = add<SceneObject3D>(document);
    for (SceneObject3D *child : {part, frame}) {
        child->parentGroup().setLink(device);
        device->children().addLink(child);
    }
    device->orientFrame().setLink(frame);
    device->orientMode().setValue(1);
    device->applyOrientation();
    QCOMPARE(frame->rotation().value(), glm::dvec3(kPi, 0, 0));

    auto *copy = qobject_cast<LightingDevice *>(device->duplicate(&document));
    QVERIFY(copy);
    QCOMPARE(copy->children().targets().size(), size_t(2));
    auto *copiedFrame = qobject_cast<SceneObject *>(copy->children().targets()[1]);
    QCOMPARE(copy->orientFrame().target(), copiedFrame);
    QCOMPARE(copiedFrame->rotation().value(), glm::dvec3(kPi, 0, 0));

    // Posing the copy leaves the source fixture as it was.
    copy->setStandUpright(true);
    QCOMPARE(copiedFrame->rotation().value(), glm::dvec3(0, 0, 0));
    QCOMPARE(frame->rotation().value(), glm::dvec3(kPi, 0, 0));
}

QTEST_GUILESS_MAIN(tst_FixtureMounts)
#include "tst_FixtureMounts.moc"
