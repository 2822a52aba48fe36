// Protects asset origin moves: content, hang points and placed copies move together so nothing
// shifts in the world, fixture content is only re-placed, and each action is one undo step.
#include "scene/assets/AssetOrigin.h"

#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;
using AssetOrigin::HangPoint;

namespace {

constexpr double kQuarter = glm::half_pi<double>();

template <class T> T *add(Document &document)
{
    return static_cast<T *>(document.addObject(std::make_unique<T>()));
}

bool near(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance = 1e-9)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::dvec3(tolerance)));
}

bool near(const glm::dmat4 &a, const glm::dmat4 &b, double tolerance = 1e-9)
{
    for (int c = 0; c < 4; ++c) {
        if (!near(glm::dvec3(a[c]), glm::dvec3(b[c]), tolerance) ||
            std::abs(a[c][3] - b[c][3]) > tolerance) {
            return false;
        }
    }
    return true;
}

glm::dvec3 at(const SceneObject *object)
{
    return object->location().value();
}

// A content object with a 10 x 10 plan extent around its Location.
SceneObject3D *addContent(Document &document, Asset *asset, const glm::dvec3 &location)
{
    auto *mesh = add<SceneObject3D>(document);
    mesh->meshVertices().setValue({{-5, -5, 0}, {5, -5, 0}, {5, 5, 20}});
    mesh->location().setValue(location);
    asset->childObjects().addLink(mesh);
    return mesh;
}

Actor *addActor(Document &document, Asset *asset, const glm::dvec3 &location, double turn = 0)
{
    auto *actor = add<Actor>(document);
    actor->assetDef().setLink(asset);
    actor->location().setValue(location);
    actor->rotation().setValue({0, 0, turn});
    return actor;
}

// A lighting device carrying one model part bound to the asset.
LightingDevice *addDevice(Document &document, Asset *asset, const Transform3D &placement)
{
    auto *device = add<LightingDevice>(document);
    auto *part = add<AssetInstance>(document);
    part->definitionAsset().setLink(asset);
    part->symbolAsset().setLink(asset);
    part->parentGroup().setLink(device);
    device->children().addLink(part);
    device->setLocalTransform(placement);
    return device;
}

void setHangPoint(Asset *asset, const glm::dvec3 &pos)
{
    HangPoint point;
    point.name = QStringLiteral("Point 1");
    point.pos = pos;
    asset->hangPoints().setValue(AssetOrigin::hangPointsJson({point}));
}

} // namespace

class tst_AssetOrigin : public QObject
{
    Q_OBJECT

private slots:
    void contentTransformText_data();
    void contentTransformText();
    void nearIdentityWritesEmptyText();
    void setOriginMovesContentAndCopies();
    void setOriginIgnores_data();
    void setOriginIgnores();
    void setOrigin3DJoinsCallerStep();
    void fixtureMoveContents();
    void fixtureMoveOrigin();
    void fixtureUnchangedTextMakesNoStep();
    void singularContentTransformKeepsCopiesFinite();
    void fixtureInstancesSkipsAssetContent();
    void followers();
    void followContentsTurn();
    void hangPointTurn();
    void bounds();
    void bounds3D();
};

void tst_AssetOrigin::contentTransformText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zeroedEntry"); // -1: the identity
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("15 elements") << "[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0]" << -1;
    QTest::newRow("object") << R"({"m":[1]})" << -1;
    QTest::newRow("invalid") << "[1,0,0," << -1;
    QTest::newRow("string element") << R"([1,0,0,0,0,1,0,0,0,0,1,0,7,8,"x",1])" << 14;
}

void tst_AssetOrigin::contentTransformText()
{
    QFETCH(QString, text);
    QFETCH(int, zeroedEntry);
    Asset asset;
    asset.contentTransform().setValue(text);
    const glm::dmat4 m = AssetOrigin::contentTransform(&asset);
    if (zeroedEntry < 0) {
        QCOMPARE(m, glm::dmat4(1.0));
    } else {
        QCOMPARE(m[3], glm::dvec4(7, 8, 0, 1));
    }
    QCOMPARE(AssetOrigin::contentTransform(nullptr), glm::dmat4(1.0));
}

void tst_AssetOrigin::nearIdentityWritesEmptyText()
{
    glm::dmat4 m(1.0);
    m[3][0] = 1e-12;
    m[1][1] = 1.0 - 1e-12;
    QCOMPARE(AssetOrigin::contentTransformJson(m), QString());
    m[3][0] = 5.0;
    const QString text = AssetOrigin::contentTransformJson(m);
    QVERIFY(!text.contains(' '));
    Asset asset;
    asset.contentTransform().setValue(text);
    QCOMPARE(AssetOrigin::contentTransform(&asset), m);
}

void tst_AssetOrigin::setOriginMovesContentAndCopies()
{
    Document document;
    auto *asset = add<Asset>(document);
    SceneObject3D *a = addContent(document, asset, {100, 0, 50});
    SceneObject3D *b = addContent(document, asset, {300, 0, 0});
    setHangPoint(asset, {100, 0, 0});
    Actor *plain = addActor(document, asset, {1000, 0, 7});
    Actor *turned = addActor(document, asset, {1000, 0, 0}, kQuarter);
    Actor *other = addActor(document, add<Asset>(document), {1000, 0, 0});
    document.clearUndos();

    AssetOrigin::setOrigin(&document, asset, QPointF(100, 0), true);

    QCOMPARE(at(a), glm::dvec3(0, 0, 50));
    QCOMPARE(at(b), glm::dvec3(200, 0, 0));
    QCOMPARE(AssetOrigin::hangPoints(asset).at(0).pos, glm::dvec3(0, 0, 0));
    QCOMPARE(asset->geometryRevision().value(), 1);
    QCOMPARE(at(plain), glm::dvec3(1100, 0, 7));
    QVERIFY(near(at(turned), {1000, 100, 0}));
    QCOMPARE(at(other), glm::dvec3(1000, 0, 0));
    QCOMPARE(document.undoStackNames(), QStringList({"Set Origin"}));

    document.undo();
    QCOMPARE(at(a), glm::dvec3(100, 0, 50));
    QCOMPARE(at(b), glm::dvec3(300, 0, 0));
    QCOMPARE(AssetOrigin::hangPoints(asset).at(0).pos, glm::dvec3(100, 0, 0));
    QCOMPARE(asset->geometryRevision().value(), 0);
    QCOMPARE(at(plain), glm::dvec3(1000, 0, 7));
    QCOMPARE(at(turned), glm::dvec3(1000, 0, 0));

    // Move Contents leaves the placed copies alone.
    document.redo();
    AssetOrigin::setOrigin(&document, asset, QPointF(0, -20), false);
    QCOMPARE(at(b), glm::dvec3(200, 20, 0));
    QCOMPARE(at(plain), glm::dvec3(1100, 0, 7));
}

void tst_AssetOrigin::setOriginIgnores_data()
{
    QTest::addColumn<bool>("sceneContent");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("tiny offset") << true << QPointF(0.0000000005, 0);
    QTest::newRow("no scene objects") << false << QPointF(100, 0);
}

void tst_AssetOrigin::setOriginIgnores()
{
    QFETCH(bool, sceneContent);
    QFETCH(QPointF, point);
    Document document;
    auto *asset = add<Asset>(document);
    SceneObject3D *content = nullptr;
    if (sceneContent) {
        content = addContent(document, asset, {100, 0, 0});
    } else {
        asset->childObjects().addLink(add<Asset>(document));
    }
    setHangPoint(asset, {100, 0, 0});
    document.clearUndos();

    AssetOrigin::setOrigin(&document, asset, point, true);
    AssetOrigin::setOrigin3DImpl(&document, asset, {point.x(), point.y(), 0}, true, true);

    QVERIFY(document.undoStackNames().isEmpty());
    QCOMPARE(asset->geometryRevision().value(), 0);
    QCOMPARE(AssetOrigin::hangPoints(asset).at(0).pos, glm::dvec3(100, 0, 0));
    if (content) {
        QCOMPARE(at(content), glm::dvec3(100, 0, 0));
    }
}

void tst_AssetOrigin::setOrigin3DJoinsCallerStep()
{
    Document document;
    auto *asset = add<Asset>(document);
    SceneObject3D *content = addContent(document, asset, {0, 0, 0});
    Actor *actor = addActor(document, asset, {0, 0, 0});
    document.clearUndos();

    document.openTransaction(QStringLiteral("Drag Origin"));
    AssetOrigin::setOrigin3DImpl(&document, asset, {0, 0, 30}, true, false);
    document.commitTransaction();
    QCOMPARE(document.undoStackNames(), QStringList({"Drag Origin"}));
    QCOMPARE(at(content), glm::dvec3(0, 0, -30));
    QCOMPARE(at(actor), glm::dvec3(0, 0, 30));

    AssetOrigin::setOrigin3DImpl(&document, asset, {0, 0, 30}, false, true);
    QCOMPARE(document.undoStackNames().last(), QStringLiteral("Set Origin"));
    QCOMPARE(at(content), glm::dvec3(0, 0, -60));
    QCOMPARE(asset->geometryRevision().value(), 2);
}

void tst_AssetOrigin::fixtureMoveContents()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    const glm::dmat4 content = glm::translate(glm::dmat4(1.0), {10, 0, 0}) * rotationZ(kQuarter);
    asset->contentTransform().setValue(AssetOrigin::contentTransformJson(content));
    SceneObject3D *part = addContent(document, asset, {5, 5, 5});
    setHangPoint(asset, {100, 0, 0});
    LightingDevice *moving = addDevice(document, asset, {{500, 0, 0}, {0, 0, kQuarter}, {1, 1, 1}});
    LightingDevice *authored = addDevice(document, asset, {{700, 0, 0}, {}, {1, 1, 1}});
    authored->authoredPose().setValue(true);
    const glm::dmat4 before = moving->localTransform().toMatrix();
    document.clearUndos();

    const glm::dvec3 o(100, 0, 0);
    AssetOrigin::setOrigin3DImpl(&document, asset, o, false, true);

    const glm::dmat4 expected = glm::translate(glm::dmat4(1.0), -o) * content;
    QCOMPARE(asset->contentTransform().value(), AssetOrigin::contentTransformJson(expected));
    QCOMPARE(AssetOrigin::hangPoints(asset).at(0).pos, glm::dvec3(0, 0, 0));
    QCOMPARE(at(part), glm::dvec3(5, 5, 5));
    QCOMPARE(at(authored), glm::dvec3(700, 0, 0));
    // The origin offset carried back into the file's frame, then out through the device.
    const glm::dvec3 fileOffset = glm::dmat3(glm::inverse(content)) * -o;
    QVERIFY(near(at(moving), glm::dvec3(before * glm::dvec4(fileOffset, 1.0))));
    QVERIFY(near(at(moving), {400, 0, 0}));
    QCOMPARE(asset->geometryRevision().value(), 1);
    QCOMPARE(document.undoStackNames(), QStringList({"Set Origin"}));
}

void tst_AssetOrigin::fixtureMoveOrigin()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    Actor *actor = addActor(document, asset, {1000, 0, 0}, kQuarter);
    LightingDevice *device = addDevice(document, asset, {{500, 0, 0}, {}, {1, 1, 1}});

    AssetOrigin::setOrigin(&document, asset, QPointF(100, 0), true);

    QVERIFY(near(at(actor), {1000, 100, 0}));
    QCOMPARE(at(device), glm::dvec3(500, 0, 0)); // only actors follow in Move Origin mode
    QCOMPARE(AssetOrigin::contentTransform(asset), glm::translate(glm::dmat4(1.0), {-100, 0, 0}));
}

void tst_AssetOrigin::fixtureUnchangedTextMakesNoStep()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    LightingDevice *device = addDevice(document, asset, {{500, 0, 0}, {}, {1, 1, 1}});
    document.clearUndos();

    // Still within 1e-12 of the identity, so the stored empty text would not change.
    AssetOrigin::setFixtureOrigin(&document, asset, {1e-13, 0, 0}, false, true);

    QVERIFY(document.undoStackNames().isEmpty());
    QCOMPARE(asset->geometryRevision().value(), 0);
    QCOMPARE(at(device), glm::dvec3(500, 0, 0));
}

void tst_AssetOrigin::singularContentTransformKeepsCopiesFinite()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    // Flattened to a plane: no inverse exists.
    asset->contentTransform().setValue(QStringLiteral("[1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,1]"));
    LightingDevice *device = addDevice(document, asset, {{500, 0, 0}, {}, {1, 1, 1}});

    QCOMPARE(AssetOrigin::inverseContentTransform(asset), glm::dmat4(1.0));
    AssetOrigin::setOrigin(&document, asset, QPointF(100, 0), false);

    QCOMPARE(at(device), glm::dvec3(400, 0, 0));
    QCOMPARE(asset->geometryRevision().value(), 1);
}

void tst_AssetOrigin::fixtureInstancesSkipsAssetContent()
{
    Document document;
    auto *asset = add<Asset>(document);
    LightingDevice *placed = addDevice(document, asset, {});
    // A second part of the same device names the asset too: the device is listed once.
    auto *second = add<AssetInstance>(document);
    second->definitionAsset().setLink(asset);
    second->parentGroup().setLink(placed);
    // A device inside another asset's content is a definition, not a placed copy.
    auto *holder = add<Asset>(document);
    LightingDevice *inside = addDevice(document, asset, {});
    inside->parentAsset().setLink(holder);
    Actor *actor = addActor(document, asset, {});

    QCOMPARE(AssetOrigin::fixtureInstances(&document, asset), QList<SceneObject *>({placed}));
    QCOMPARE(AssetOrigin::instances(&document, asset), QList<Actor *>({actor}));
    QVERIFY(AssetOrigin::fixtureInstances(nullptr, asset).isEmpty());
    QVERIFY(AssetOrigin::instances(&document, nullptr).isEmpty());
}

void tst_AssetOrigin::followers()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    const glm::dmat4 content = rotationZ(kQuarter);
    asset->contentTransform().setValue(AssetOrigin::contentTransformJson(content));
    Actor *actor = addActor(document, asset, {1000, 0, 0}, kQuarter);
    LightingDevice *device = addDevice(document, asset, {{0, 0, 0}, {kQuarter, 0, 0}, {1, 1, 1}});
    addDevice(document, asset, {})->authoredPose().setValue(true);

    const QList<AssetOrigin::ContentsFollower> followers =
        AssetOrigin::moveContentsFollowers(&document, asset);

    QCOMPARE(followers.size(), 2);
    QCOMPARE(followers[0].object, actor);
    QVERIFY(near(glm::dmat4(followers[0].offsetMap), glm::dmat4(-glm::dmat3(rotationZ(kQuarter)))));
    QCOMPARE(followers[1].object, device);
    const glm::dmat3 expected =
        -(glm::dmat3(rotationX(kQuarter)) * glm::dmat3(glm::inverse(content)));
    QVERIFY(near(glm::dmat4(followers[1].offsetMap), glm::dmat4(expected)));
    QVERIFY(AssetOrigin::moveContentsFollowers(&document, nullptr).isEmpty());
}

void tst_AssetOrigin::followContentsTurn()
{
    Document document;
    auto *asset = add<Asset>(document);
    SceneObject3D *a = addContent(document, asset, {0, 0, 0});
    SceneObject3D *b = addContent(document, asset, {100, 0, 0});
    setHangPoint(asset, {100, 0, 0});
    const glm::dmat4 turn = rotationZ(kQuarter);
    document.clearUndos();

    QVERIFY(!AssetOrigin::followContentsTurn(&document, asset, {a}, turn));
    QVERIFY(AssetOrigin::followContentsTurn(&document, asset, {a, b}, glm::dmat4(1.0)));
    QVERIFY(document.undoStackNames().isEmpty());
    QCOMPARE(asset->geometryRevision().value(), 0);

    // No content transform: it stays empty, but the hang points still turn.
    QVERIFY(AssetOrigin::followContentsTurn(&document, asset, {a, b}, turn));
    QCOMPARE(asset->contentTransform().value(), QString());
    QVERIFY(near(AssetOrigin::hangPoints(asset).at(0).pos, {0, 100, 0}));
    QCOMPARE(asset->geometryRevision().value(), 1);
    QCOMPARE(document.undoStackNames(), QStringList({"Rotate Contents"}));

    // A stored content transform is conjugated, inside the caller's open step.
    const glm::dmat4 content = glm::translate(glm::dmat4(1.0), {10, 0, 0});
    asset->contentTransform().setValue(AssetOrigin::contentTransformJson(content));
    document.openTransaction(QStringLiteral("Rotate"));
    QVERIFY(AssetOrigin::followContentsTurn(&document, asset, {b, a}, turn));
    document.commitTransaction();
    QCOMPARE(document.undoStackNames().last(), QStringLiteral("Rotate"));
    QVERIFY(
        near(AssetOrigin::contentTransform(asset), glm::translate(glm::dmat4(1.0), {0, 10, 0})));

    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    QVERIFY(!AssetOrigin::followContentsTurn(&document, asset, {a, b}, turn));
}

void tst_AssetOrigin::hangPointTurn()
{
    Asset asset;
    HangPoint point;
    point.pos = {100, 0, 0};
    point.dir = {1, 0, 0};
    point.rot = {0, 0, 30};
    asset.hangPoints().setValue(AssetOrigin::hangPointsJson({point}));

    AssetOrigin::transformHangPointsInTxn(&asset, glm::translate(glm::dmat4(1.0), {5, 0, 0}));
    HangPoint moved = AssetOrigin::hangPoints(&asset).at(0);
    QCOMPARE(moved.pos, glm::dvec3(105, 0, 0));
    QCOMPARE(moved.rot, glm::dvec3(0, 0, 30));

    AssetOrigin::transformHangPointsInTxn(&asset, rotationZ(kQuarter));
    moved = AssetOrigin::hangPoints(&asset).at(0);
    QVERIFY(near(moved.pos, {0, 105, 0}));
    QCOMPARE(moved.pos.x, 0.0); // snapped, not a rounding residue
    QCOMPARE(moved.dir, glm::dvec3(0, 1, 0));
    QVERIFY(near(moved.rot, {0, 0, 120}));
}

void tst_AssetOrigin::bounds()
{
    Document document;
    auto *asset = add<Asset>(document);
    QCOMPARE(AssetOrigin::localBounds(asset), QRectF(0, 0, 0, 0));
    QCOMPARE(AssetOrigin::localBounds(nullptr), QRectF(0, 0, 0, 0));
    addContent(document, asset, {5, 5, 0});
    addContent(document, asset, {195, 95, 0});
    const QRectF plan(0, 0, 200, 100);
    QCOMPARE(AssetOrigin::localBounds(asset), plan);
    QCOMPARE(AssetOrigin::originBounds(asset), plan);

    // An ordinary asset's stored transform does not place its content.
    asset->contentTransform().setValue(AssetOrigin::contentTransformJson(rotationZ(kQuarter)));
    QCOMPARE(AssetOrigin::originBounds(asset), plan);
    asset->gdtfArchiveId().setValue(QStringLiteral("archive"));
    const QRectF turned = AssetOrigin::originBounds(asset);
    QVERIFY(near(glm::dvec3(turned.x(), turned.y(), 0), {-100, 0, 0}));
    QVERIFY(near(glm::dvec3(turned.width(), turned.height(), 0), {100, 200, 0}));
}

void tst_AssetOrigin::bounds3D()
{
    Document document;
    auto *asset = add<Asset>(document);
    glm::dvec3 min(1, 2, 3);
    glm::dvec3 max(4, 5, 6);
    QVERIFY(!AssetOrigin::localBounds3D(&document, asset, min, max));
    QVERIFY(!AssetOrigin::localBounds3D(&document, nullptr, min, max));
    QCOMPARE(min, glm::dvec3(1, 2, 3));
    QCOMPARE(max, glm::dvec3(4, 5, 6));

    addContent(document, asset, {5, 5, 0});
    QVERIFY(AssetOrigin::localBounds3D(nullptr, asset, min, max));
    QCOMPARE(min, glm::dvec3(0, 0, 0));
    QCOMPARE(max, glm::dvec3(10, 10, 0));
    QVERIFY(AssetOrigin::localBounds3D(&document, asset, min, max));
    QVERIFY(near(min, {0, 0, 0}));
    QVERIFY(near(max, {10, 10, 20}));
}

QTEST_GUILESS_MAIN(tst_AssetOrigin)
#include "tst_AssetOrigin.moc"
