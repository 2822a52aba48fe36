// Protects hang point text: tolerant reading, unit directions, defaults left out when writing,
// the mount rule, riggability, one undo step only when the text changes, and hung copies of a
// fixture staying on their clamp or connection when its mount moves or turns.
#include "core/Document.h"
#include "scene/assets/AssetOrigin.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;
using AssetOrigin::HangPoint;
Q_DECLARE_METATYPE(glm::dvec3)

namespace {

template <class T> T *add(Document &document)
{
    return static_cast<T *>(document.addObject(std::make_unique<T>()));
}

bool near(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::dvec3(1e-9)));
}

glm::dvec3 mapPoint(const SceneObject *object, const glm::dvec3 &p)
{
    return glm::dvec3(object->localTransform().toMatrix() * glm::dvec4(p, 1.0));
}

HangPoint mountAt(const glm::dvec3 &pos, const glm::dvec3 &rot = {0, 0, 0})
{
    HangPoint mount;
    mount.name = QStringLiteral("Mount");
    mount.kind = QStringLiteral("mount");
    mount.pos = pos;
    mount.rot = rot;
    return mount;
}

Asset *addFixtureAsset(Document &document, const glm::dmat4 &content)
{
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    asset->contentTransform().setValue(AssetOrigin::contentTransformJson(content));
    asset->hangPoints().setValue(AssetOrigin::hangPointsJson({mountAt({0, 0, 500})}));
    return asset;
}

// A placed fixture: a device whose model part is bound to the fixture asset.
LightingDevice *addDevice(Document &document, Asset *asset)
{
    auto *device = add<LightingDevice>(document);
    auto *part = add<AssetInstance>(document);
    part->definitionAsset().setLink(asset);
    part->symbolAsset().setLink(asset);
    part->parentGroup().setLink(device);
    device->children().addLink(part);
    return device;
}

Connection *hangBy(Document &document, LightingDevice *device, const glm::dvec3 &point)
{
    auto *connection = add<Connection>(document);
    connection->connectionType().setValue(QStringLiteral("hanging"));
    connection->fromObject().setLink(device);
    connection->fromPoint().setValue(point);
    return connection;
}

} // namespace

class tst_HangPoints : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writing();
    void mountPoint();
    void riggable_data();
    void riggable();
    void storeIsOneStep();
    void movedMountReseatsHungCopies();
    void turnedMountReorientsCopies();
};

void tst_HangPoints::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<glm::dvec3>("pos");
    QTest::addColumn<glm::dvec3>("dir");
    const glm::dvec3 o(0, 0, 0);
    const glm::dvec3 up(0, 0, 1);
    QTest::newRow("empty") << "" << 0 << "" << o << up;
    QTest::newRow("not an array") << R"({"name":"A"})" << 0 << "" << o << up;
    QTest::newRow("two-number pos") << R"([{"name":"A","pos":[1,2]}])" << 1 << "A" << o << up;
    QTest::newRow("zero dir") << R"([{"name":"B","pos":[1,"x",3],"dir":[0,0,0]}])" << 1 << "B"
                              << glm::dvec3(1, 0, 3) << up;
    QTest::newRow("long dir normalised")
        << R"([{"dir":[0,5,0]}])" << 1 << "" << o << glm::dvec3(0, 1, 0);
    QTest::newRow("non-object element") << R"([7,{"name":"C"}])" << 2 << "" << o << up;
}

void tst_HangPoints::reading()
{
    QFETCH(QString, text);
    const QList<HangPoint> points = AssetOrigin::hangPointsFromJson(text);
    QTEST(int(points.size()), "count");
    if (!points.isEmpty()) {
        QTEST(points[0].name, "name");
        QTEST(points[0].pos, "pos");
        QTEST(points[0].dir, "dir");
    }
}

void tst_HangPoints::writing()
{
    QCOMPARE(AssetOrigin::hangPointsJson({}), QString());
    HangPoint a;
    a.name = "A";
    a.pos = {1, 2, 3};
    a.rot = {0, 0, 1e-10};
    QCOMPARE(AssetOrigin::hangPointsJson({a}),
             QStringLiteral(R"([{"kind":"","name":"A","pos":[1,2,3]}])"));
    // A dir of [0,0,5] reads as straight up and is not written back.
    const QList<HangPoint> read =
        AssetOrigin::hangPointsFromJson(R"([{"name":"A","dir":[0,0,5]}])");
    QVERIFY(!AssetOrigin::hangPointsJson(read).contains("dir"));

    HangPoint b;
    b.name = "Hook";
    b.kind = "mount";
    b.dir = {1, 0, 0};
    b.rot = {0, 90, 0};
    const QList<HangPoint> list{a, b};
    QList<HangPoint> back = AssetOrigin::hangPointsFromJson(AssetOrigin::hangPointsJson(list));
    back[0].rot = a.rot; // the tiny turn is dropped on writing
    QCOMPARE(back, list);
}

void tst_HangPoints::mountPoint()
{
    Asset asset;
    HangPoint mount = AssetOrigin::fixtureMountPoint(&asset);
    QCOMPARE(mount.name, QStringLiteral("Mount"));
    QCOMPARE(mount.kind, QStringLiteral("mount"));
    QCOMPARE(mount.pos, glm::dvec3(0, 0, 0));
    asset.attributeByName("HangPoints")
        ->fromVariant(R"([{"name":"Cap","kind":"Mount","pos":[1,1,1]},)"
                      R"({"name":"Clamp","kind":"mount","pos":[0,0,500]},)"
                      R"({"name":"Second","kind":"mount"}])");
    mount = AssetOrigin::fixtureMountPoint(&asset);
    QCOMPARE(mount.name, QStringLiteral("Clamp"));
    QCOMPARE(mount.pos, glm::dvec3(0, 0, 500));
}

void tst_HangPoints::riggable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("hangPoints");
    QTest::addColumn<QString>("gdtf");
    QTest::addColumn<bool>("riggable");
    QTest::newRow("plain") << "Chair"
                           << ""
                           << "" << false;
    QTest::newRow("with a point") << "Chair"
                                  << R"([{"name":"P"}])"
                                  << "" << true;
    QTest::newRow("hoist") << "Hoist"
                           << ""
                           << "" << true;
    QTest::newRow("case matters") << "hoist"
                                  << ""
                                  << "" << false;
    QTest::newRow("fixture") << ""
                             << ""
                             << "abc" << true;
}

void tst_HangPoints::riggable()
{
    QFETCH(QString, type);
    QFETCH(QString, hangPoints);
    QFETCH(QString, gdtf);
    Asset asset;
    asset.attributeByName("EquipmentType")->fromVariant(type);
    asset.attributeByName("HangPoints")->fromVariant(hangPoints);
    asset.attributeByName("GdtfArchiveId")->fromVariant(gdtf);
    QTEST(AssetOrigin::isRiggable(&asset), "riggable");
    QVERIFY(!AssetOrigin::isRiggable(nullptr));
}

void tst_HangPoints::storeIsOneStep()
{
    Document document;
    auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
    HangPoint p;
    p.name = "Point 1";
    p.pos = {10, 0, 0};
    AssetOrigin::setHangPoints(&document, asset, {p});
    QCOMPARE(document.undoStackNames(), QStringList({"Edit Hang Points"}));
    AssetOrigin::setHangPoints(&document, asset, {p});
    QCOMPARE(document.undoStackNames().size(), 1);
    QCOMPARE(AssetOrigin::hangPoints(asset), QList<HangPoint>({p}));
    AssetOrigin::setHangPoints(&document, asset, {});
    QCOMPARE(asset->attributeByName("HangPoints")->toVariant().toString(), QString());
    QCOMPARE(document.undoStackNames().size(), 2);
}

void tst_HangPoints::movedMountReseatsHungCopies()
{
    Document document;
    // The content sits 100 above the fixture's own frame, so the mount at 500 is 400 locally.
    Asset *asset = addFixtureAsset(document, glm::translate(glm::dmat4(1.0), {0, 0, 100}));

    LightingDevice *clamped = addDevice(document, asset);
    auto *clamp = add<LightingAccessory>(document);
    clamp->accessoryOwner().setLink(clamped);
    clamp->accessorySlot().setValue(QStringLiteral("mount"));
    clamp->location().setValue({3000, 0, 5000});
    clamped->attachParent().setLink(clamp);
    clamped->rotation().setValue({glm::half_pi<double>(), 0, 0});
    clamped->location().setValue({0, 400, 0}); // its mount point on the clamp origin
    QVERIFY(near(mapPoint(clamped, fixtureMountLocal(clamped)), {0, 0, 0}));

    LightingDevice *legacy = addDevice(document, asset);
    legacy->setLocalTransform({{2000, 0, 0}, {0, 0, glm::half_pi<double>()}, {1, 1, 1}});
    Connection *held = hangBy(document, legacy, {0, 0, 400});
    const glm::dvec3 heldWorld = mapPoint(legacy, {0, 0, 400});

    LightingDevice *loose = addDevice(document, asset);
    loose->location().setValue({4000, 0, 0});
    Connection *looseHang = hangBy(document, loose, {0, 2e-6, 400});
    document.clearUndos();

    AssetOrigin::setHangPoints(&document, asset, {mountAt({0, 1000, 500})});

    QCOMPARE(document.undoStackNames(), QStringList({"Edit Hang Points"}));
    const glm::dvec3 mount(0, 1000, 400);
    QCOMPARE(fixtureMountLocal(clamped), mount);
    QVERIFY(near(mapPoint(clamped, mount), {0, 0, 0}));
    QVERIFY(near(mapPoint(legacy, mount), heldWorld));
    QCOMPARE(held->fromPoint().value(), mount);
    QCOMPARE(loose->location().value(), glm::dvec3(4000, 0, 0));
    QCOMPARE(looseHang->fromPoint().value(), glm::dvec3(0, 2e-6, 400));

    document.undo();
    QCOMPARE(clamped->location().value(), glm::dvec3(0, 400, 0));
    QCOMPARE(legacy->location().value(), glm::dvec3(2000, 0, 0));
    QCOMPARE(held->fromPoint().value(), glm::dvec3(0, 0, 400));
    QCOMPARE(AssetOrigin::fixtureMountPoint(asset).pos, glm::dvec3(0, 0, 500));
}

void tst_HangPoints::turnedMountReorientsCopies()
{
    Document document;
    Asset *asset = addFixtureAsset(document, glm::dmat4(1.0));
    LightingDevice *device = addDevice(document, asset);
    auto *frame = add<SceneObject3D>(document);
    frame->parentGroup().setLink(device);
    device->children().addLink(frame);
    device->orientFrame().setLink(frame);
    const glm::dvec3 turn(90, 0, 0);

    AssetOrigin::setHangPoints(&document, asset, {mountAt({0, 0, 500}, turn)});
    const glm::dmat4 expected = fixtureMountFrameLocal(device);
    QVERIFY(near(glm::dvec3(expected * glm::dvec4(0, 1, 0, 0)), {0, 0, -1}));
    QVERIFY(near(frame->rotation().value(), {-glm::half_pi<double>(), 0, 0}));
    QVERIFY(near(mapPoint(frame, {0, 0, 500}), {0, 0, 500})); // turned about the mount point

    // Any stored list whose mount is turned re-poses the copies, even with the mount unchanged.
    frame->setLocalTransform({});
    HangPoint extra;
    extra.name = QStringLiteral("Point 1");
    AssetOrigin::setHangPoints(&document, asset, {mountAt({0, 0, 500}, turn), extra});
    QVERIFY(near(frame->rotation().value(), {-glm::half_pi<double>(), 0, 0}));

    // Turning the mount back re-poses them again.
    AssetOrigin::setHangPoints(&document, asset, {mountAt({0, 0, 500})});
    QVERIFY(near(frame->rotation().value(), {0, 0, 0}));
    QVERIFY(near(frame->location().value(), {0, 0, 0}));
}

QTEST_GUILESS_MAIN(tst_HangPoints)
#include "tst_HangPoints.moc"
