#include "scene/assets/AssetOrigin.h"

#include "core/AttributeString.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "scene/assets/AssetGraph.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/objects/AssetOwnership.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"

#include <QSet>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {
namespace AssetOrigin {

namespace {

constexpr double kDegrees = glm::pi<double>() / 180.0;

double snapped(double value, double tolerance)
{
    return std::abs(value) < tolerance ? 0.0 : value;
}

glm::dvec3 snapped(const glm::dvec3 &v)
{
    return {snapped(v.x, 1e-9), snapped(v.y, 1e-9), snapped(v.z, 1e-9)};
}

bool nearIdentity(const glm::dmat4 &m, double tolerance)
{
    const glm::dmat4 identity(1.0);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!(std::abs(m[c][r] - identity[c][r]) <= tolerance)) {
                return false;
            }
        }
    }
    return true;
}

glm::dvec3 mapPoint(const glm::dmat4 &m, const glm::dvec3 &p)
{
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

glm::dmat4 localMatrix(const SceneObject *object)
{
    return object->localTransform().toMatrix();
}

QList<SceneObject *> contentObjects(const Asset *asset)
{
    QList<SceneObject *> objects;
    for (DocumentObject *child : asset->childObjects().targets()) {
        if (auto *object = qobject_cast<SceneObject *>(child)) {
            objects.append(object);
        }
    }
    return objects;
}

std::vector<UniqueId> referrersOf(Document *document, const Asset *asset)
{
    document->ensureDependencyGraph();
    return document->dependencyGraph().dependents(asset->id());
}

bool keepsAuthoredPose(const SceneObject *object)
{
    const auto *device = qobject_cast<const LightingDevice *>(object);
    return device && device->authoredPose().value();
}

void bumpRevision(Asset *asset)
{
    asset->geometryRevision().setValue(asset->geometryRevision().value() + 1);
}

// Opens the named step when asked and commits it at scope end, so that every early return
// still leaves the document balanced.
class OwnStep
{
public:
    OwnStep(Document *document, const QString &name, bool open)
        : m_document(open ? document : nullptr)
    {
        if (m_document) {
            m_document->openTransaction(name);
        }
    }
    ~OwnStep()
    {
        if (m_document) {
            m_document->commitTransaction();
        }
    }
    OwnStep(const OwnStep &) = delete;
    OwnStep &operator=(const OwnStep &) = delete;

private:
    Document *m_document;
};

struct LegacyHang
{
    LightingDevice *device = nullptr;
    Connection *connection = nullptr;
};

} // namespace

QRectF localBounds(const Asset *asset)
{
    QRectF result(0.0, 0.0, 0.0, 0.0);
    if (!asset) {
        return result;
    }
    bool first = true;
    for (const SceneObject *object : contentObjects(asset)) {
        const QRectF r = object->worldBounds();
        if (r.width() == 0.0 && r.height() == 0.0) {
            continue;
        }
        // QRectF::united drops a zero-width or zero-height side, so union by hand.
        if (first) {
            result = r;
            first = false;
        } else {
            const double left = std::min(result.left(), r.left());
            const double top = std::min(result.top(), r.top());
            const double right = std::max(result.right(), r.right());
            const double bottom = std::max(result.bottom(), r.bottom());
            result = QRectF(left, top, right - left, bottom - top);
        }
    }
    return result;
}

QRectF originBounds(const Asset *asset)
{
    const QRectF r = localBounds(asset);
    if (!asset || (r.width() == 0.0 && r.height() == 0.0) || !isFixtureAsset(asset)) {
        return r;
    }
    const glm::dmat4 content = contentTransform(asset);
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    for (int i = 0; i < 4; ++i) {
        const glm::dvec3 p = mapPoint(content, glm::dvec3(corners[i].x(), corners[i].y(), 0.0));
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

bool localBounds3D(Document *document, const Asset *asset, glm::dvec3 &min, glm::dvec3 &max)
{
    if (!asset) {
        return false;
    }
    if (document) {
        if (AssetGraph *graph = AssetGraph::sharedFor(document)) {
            const AssetGraph::CacheEntry &entry = graph->ensureEntry(asset, 0);
            if (entry.hasBounds) {
                min = entry.boundsMin;
                max = entry.boundsMax;
                return true;
            }
        }
    }
    const QRectF r = localBounds(asset);
    if (r.width() == 0.0 && r.height() == 0.0) {
        return false;
    }
    min = glm::dvec3(r.x(), r.y(), 0.0);
    max = glm::dvec3(r.x() + r.width(), r.y() + r.height(), 0.0);
    return true;
}

QList<Actor *> instances(Document *document, const Asset *asset)
{
    QList<Actor *> result;
    if (!document || !asset) {
        return result;
    }
    for (const UniqueId &id : referrersOf(document, asset)) {
        auto *actor = qobject_cast<Actor *>(document->findObject(id));
        if (actor && actor->assetDef().targetId() == asset->id()) {
            result.append(actor);
        }
    }
    return result;
}

QList<SceneObject *> fixtureInstances(Document *document, const Asset *asset)
{
    QList<SceneObject *> result;
    if (!document || !asset) {
        return result;
    }
    for (const UniqueId &id : referrersOf(document, asset)) {
        const auto *instance = qobject_cast<const AssetInstance *>(document->findObject(id));
        if (!instance || instance->definitionAsset().targetId() != asset->id() ||
            !owningAssetId(document, instance).isNull()) {
            continue;
        }
        DocumentObject *parent = instance->parentGroup().target();
        if (!parent && !instance->parentGroup().targetId().isNull()) {
            parent = document->findObject(instance->parentGroup().targetId());
        }
        auto *placed = qobject_cast<SceneObject *>(parent);
        if (placed && !result.contains(placed)) {
            result.append(placed);
        }
    }
    return result;
}

void transformHangPointsInTxn(Asset *asset, const glm::dmat4 &matrix)
{
    if (!asset) {
        return;
    }
    QList<HangPoint> points = hangPoints(asset);
    if (points.isEmpty()) {
        return;
    }
    const glm::dmat3 linear(matrix);
    const bool turns = linear != glm::dmat3(1.0);
    for (HangPoint &point : points) {
        point.pos = snapped(mapPoint(matrix, point.pos));
        const glm::dvec3 dir = linear * point.dir;
        const double length = glm::length(dir);
        if (length > 1e-12) {
            point.dir = snapped(dir / length);
        }
        if (turns) {
            const Transform3D own{glm::dvec3(0.0), point.rot * kDegrees, glm::dvec3(1.0)};
            const Transform3D turned = decomposeTransform(glm::dmat4(linear) * own.toMatrix());
            point.rot = snapped(turned.rotation / kDegrees);
        }
    }
    asset->hangPoints().setValue(hangPointsJson(points));
}

void setFixtureOrigin(Document *document, Asset *asset, const glm::dvec3 &offset, bool moveOrigin,
                      bool ownTransaction)
{
    if (!document || !asset) {
        return;
    }
    const glm::dmat4 content = contentTransform(asset);
    const glm::dmat4 moved = glm::translate(glm::dmat4(1.0), -offset) * content;
    const QString text = contentTransformJson(moved);
    if (text == asset->contentTransform().value()) {
        return;
    }
    QList<Actor *> actors;
    QList<SceneObject *> fixtures;
    if (moveOrigin) {
        actors = instances(document, asset);
    } else {
        fixtures = fixtureInstances(document, asset);
    }
    const glm::dmat3 backIntoFile(inverseContentTransform(asset));

    OwnStep step(document, QStringLiteral("Set Origin"), ownTransaction);
    asset->contentTransform().setValue(text);
    transformHangPointsInTxn(asset, glm::translate(glm::dmat4(1.0), -offset));
    for (Actor *actor : actors) {
        actor->location().setValue(mapPoint(localMatrix(actor), offset));
    }
    const glm::dvec3 fileOffset = backIntoFile * -offset;
    for (SceneObject *fixture : fixtures) {
        if (!keepsAuthoredPose(fixture)) {
            fixture->location().setValue(mapPoint(localMatrix(fixture), fileOffset));
        }
    }
    bumpRevision(asset);
}

namespace {

// The ordinary-asset path of both origin moves: the content shifts by -offset and, in Move
// Origin mode, each placed actor takes the content's old offset point as its new origin. The
// plan form keeps each actor's height, which a turned actor would otherwise change.
void shiftContentOrigin(Document *document, Asset *asset, const glm::dvec3 &offset, bool moveOrigin,
                        bool ownTransaction, bool keepActorHeight)
{
    const QList<SceneObject *> content = contentObjects(asset);
    if (content.isEmpty()) {
        return;
    }
    const QList<Actor *> actors = moveOrigin ? instances(document, asset) : QList<Actor *>();
    OwnStep step(document, QStringLiteral("Set Origin"), ownTransaction);
    for (SceneObject *object : content) {
        object->location().setValue(object->location().value() - offset);
    }
    transformHangPointsInTxn(asset, glm::translate(glm::dmat4(1.0), -offset));
    for (Actor *actor : actors) {
        glm::dvec3 moved = mapPoint(localMatrix(actor), offset);
        if (keepActorHeight) {
            moved.z = actor->location().value().z;
        }
        actor->location().setValue(moved);
    }
    bumpRevision(asset);
}

} // namespace

void setOrigin3DImpl(Document *document, Asset *asset, const glm::dvec3 &offset, bool moveOrigin,
                     bool ownTransaction)
{
    if (!document || !asset || !(glm::length(offset) >= 1e-9)) {
        return;
    }
    if (isFixtureAsset(asset)) {
        setFixtureOrigin(document, asset, offset, moveOrigin, ownTransaction);
        return;
    }
    shiftContentOrigin(document, asset, offset, moveOrigin, ownTransaction, false);
}

void setOrigin(Document *document, Asset *asset, const QPointF &point, bool moveOrigin)
{
    if (!document || !asset || !(std::hypot(point.x(), point.y()) >= 1e-9)) {
        return;
    }
    // A plan offset has no height, so content heights stay as they were.
    const glm::dvec3 offset(point.x(), point.y(), 0.0);
    if (isFixtureAsset(asset)) {
        setFixtureOrigin(document, asset, offset, moveOrigin, true);
        return;
    }
    shiftContentOrigin(document, asset, offset, moveOrigin, true, true);
}

QList<ContentsFollower> moveContentsFollowers(Document *document, const Asset *asset)
{
    QList<ContentsFollower> followers;
    if (!document || !asset) {
        return followers;
    }
    for (Actor *actor : instances(document, asset)) {
        followers.append({actor, -glm::dmat3(localMatrix(actor))});
    }
    if (isFixtureAsset(asset)) {
        const glm::dmat3 backIntoFile(inverseContentTransform(asset));
        for (SceneObject *fixture : fixtureInstances(document, asset)) {
            if (!keepsAuthoredPose(fixture)) {
                followers.append({fixture, -(glm::dmat3(localMatrix(fixture)) * backIntoFile)});
            }
        }
    }
    return followers;
}

bool followContentsTurn(Document *document, Asset *asset, const QList<SceneObject *> &objects,
                        const glm::dmat4 &rotation)
{
    if (!document || !asset || objects.isEmpty() || isFixtureAsset(asset)) {
        return false;
    }
    const QList<SceneObject *> content = contentObjects(asset);
    if (content.isEmpty()) {
        return false;
    }
    for (SceneObject *object : content) {
        if (!objects.contains(object)) {
            return false;
        }
    }
    if (nearIdentity(rotation, 1e-12)) {
        return true;
    }
    const QString stored = asset->contentTransform().value();
    QString text = stored;
    if (!stored.isEmpty()) {
        glm::dmat4 turned = rotation * contentTransform(asset) * glm::inverse(rotation);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                turned[c][r] = snapped(turned[c][r], 1e-12);
            }
        }
        text = contentTransformJson(turned);
    }
    OwnStep step(document, QStringLiteral("Rotate Contents"), !document->canJoinTransaction());
    if (text != stored) {
        asset->contentTransform().setValue(text);
    }
    transformHangPointsInTxn(asset, rotation);
    bumpRevision(asset);
    return true;
}

void setHangPoints(Document *document, Asset *asset, const QList<HangPoint> &points)
{
    if (!document || !asset) {
        return;
    }
    auto *stored =
        dynamic_cast<AttributeString *>(asset->attributeByName(QStringLiteral("HangPoints")));
    const QString text = hangPointsJson(points);
    if (!stored || stored->value() == text) {
        return;
    }
    const HangPoint oldMount = fixtureMountPoint(asset);

    // Which placed copies hang by this mount, judged before anything moves.
    QList<LightingDevice *> devices;
    QList<LightingDevice *> clampHung;
    QList<LegacyHang> legacyHung;
    if (isFixtureAsset(asset)) {
        for (SceneObject *placed : fixtureInstances(document, asset)) {
            auto *device = qobject_cast<LightingDevice *>(placed);
            if (!device) {
                continue;
            }
            devices.append(device);
            if (chainMountOf(device)) {
                clampHung.append(device);
                continue;
            }
            const std::vector<Connection *> hangs = hangingConnectionsOf(document, device);
            if (!hangs.empty() && glm::length(hangs.front()->fromPoint().value() -
                                              fixtureMountLocal(device)) <= 1e-6) {
                legacyHung.append({device, hangs.front()});
            }
        }
    }

    OwnStep step(document, QStringLiteral("Edit Hang Points"), !document->canJoinTransaction());
    stored->setValue(text);
    const HangPoint newMount = fixtureMountPoint(asset);

    if (glm::length(newMount.pos - oldMount.pos) > 1e-9) {
        // A clamp-hung device is placed in its clamp's frame: put its new mount point back on
        // the clamp's origin.
        for (LightingDevice *device : clampHung) {
            if (!chainMountOf(device)) {
                continue;
            }
            const glm::dvec3 seat = mapPoint(localMatrix(device), fixtureMountLocal(device));
            if (glm::length(seat) > 1e-9) {
                device->location().setValue(device->location().value() - seat);
            }
        }
        for (const LegacyHang &hang : legacyHung) {
            const glm::dmat4 before = localMatrix(hang.device);
            const glm::dvec3 held = hang.connection->fromPoint().value();
            const glm::dvec3 mount = fixtureMountLocal(hang.device);
            hang.device->location().setValue(hang.device->location().value() +
                                             mapPoint(before, held) - mapPoint(before, mount));
            hang.connection->fromPoint().setValue(mount);
        }
    }
    if (glm::length(newMount.rot - oldMount.rot) > 1e-9 || glm::length(newMount.rot) > 1e-9) {
        for (LightingDevice *device : devices) {
            device->applyOrientation();
        }
    }
}

} // namespace AssetOrigin
} // namespace Tavrin
