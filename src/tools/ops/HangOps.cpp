#include "tools/ops/HangOps.h"

#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/OperationTransaction.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Tavrin::Ops {

namespace {

RigDropTarget targetOf(const ChordSnap &snap)
{
    RigDropTarget target;
    target.hostId = snap.memberId;
    target.position = {snap.point.x(), snap.point.y(), snap.height};
    target.landing = {snap.offsetAlong, snap.sectionLateral, snap.sectionVertical};
    target.faceIndex = -1;
    return target;
}

// A snap from a script may carry anything: it must name a member of the document and hold
// only finite numbers, or nothing would stop NaN reaching the file.
bool snapUsable(Document *document, const ChordSnap &snap,
                const std::optional<glm::dvec3> &offset = std::nullopt)
{
    const double values[] = {snap.point.x(),  snap.point.y(),    snap.height,
                             snap.offsetAlong, snap.sectionLateral, snap.sectionVertical};
    for (const double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    if (offset && !(std::isfinite(offset->x) && std::isfinite(offset->y) &&
                    std::isfinite(offset->z))) {
        return false;
    }
    return qobject_cast<RigMemberObject *>(document->findObject(snap.memberId)) != nullptr;
}

// The object whose connections carry the hang: a device's chain mount, else the object.
SceneObject *hangCarrier(SceneObject *object)
{
    if (auto *device = qobject_cast<LightingDevice *>(object)) {
        if (LightingAccessory *mount = chainMountOf(device)) {
            return mount;
        }
    }
    return object;
}

std::optional<HangInfo> infoOf(Document *document, Connection *connection)
{
    if (connection->connectionType().value() != QLatin1String("hanging")) {
        return std::nullopt;
    }
    auto *hung =
        qobject_cast<SceneObject *>(document->findObject(connection->fromObject().targetId()));
    auto *member =
        qobject_cast<RigMemberObject *>(document->findObject(connection->toObject().targetId()));
    if (!hung || !member) {
        return std::nullopt;
    }
    if (auto *accessory = qobject_cast<LightingAccessory *>(hung)) {
        if (auto *owner = qobject_cast<LightingDevice *>(accessory->accessoryOwner().target())) {
            hung = owner;
        }
    }
    const glm::dvec3 at = connection->toPoint().value();
    return HangInfo{hung, member, at.x + member->memberLength() / 2.0,
                    glm::dvec3(member->worldMatrix() * glm::dvec4(at, 1.0))};
}

bool endsSpan(const RigMemberObject *member)
{
    return member->isJunction() || (member->isAccessory() && !member->isInlineAccessory());
}

RigMemberObject *linkedMember(const RigMemberObject *member, int face)
{
    return qobject_cast<RigMemberObject *>(member->faceConnection(face)->target());
}

} // namespace

bool hang(Document *document, SceneObject *object, const ChordSnap &snap, bool lift,
          const std::optional<glm::dvec3> &hangOffset)
{
    if (!document || !object || !snapUsable(document, snap, hangOffset)) {
        return false;
    }
    OperationTransaction transaction(document, QStringLiteral("Hang on Truss"));
    if (auto *device = qobject_cast<LightingDevice *>(object)) {
        if (lift) {
            device->moveRigConnectionPoint(0, targetOf(snap), true);
        } else {
            attachToChord(hangCarrier(device), snap, document, false, hangOffset);
            device->setStandUpright(false);
        }
    } else {
        attachToChord(object, snap, document, lift, hangOffset);
    }
    transaction.commit();
    return true;
}

bool hangAt(Document *document, SceneObject *object, const ChordSnap &snap)
{
    if (!document || !object || !snapUsable(document, snap)) {
        return false;
    }
    OperationTransaction transaction(document, QStringLiteral("Hang on Truss"));
    if (auto *device = qobject_cast<LightingDevice *>(object)) {
        device->moveRigConnectionPoint(0, targetOf(snap), true);
    } else {
        rehostHangingConnection(document, object, targetOf(snap), glm::dvec3(0.0), true);
    }
    transaction.commit();
    return true;
}

bool unhang(Document *document, SceneObject *object)
{
    if (!document || !object) {
        return false;
    }
    SceneObject *carrier = hangCarrier(object);
    const std::vector<Connection *> hangs = hangingConnectionsOf(document, carrier);
    if (hangs.empty()) {
        return false;
    }
    OperationTransaction transaction(document, QStringLiteral("Unhang"));
    RigDropTarget free;
    // The hang point itself, so the object keeps its world pose as it leaves the rig.
    free.position =
        glm::dvec3(carrier->worldMatrix() * glm::dvec4(hangs.front()->fromPoint().value(), 1.0));
    if (auto *device = qobject_cast<LightingDevice *>(object)) {
        device->moveRigConnectionPoint(0, free, true);
    } else {
        rehostHangingConnection(document, object, free, hangs.front()->fromPoint().value(), true);
    }
    transaction.commit();
    return true;
}

std::optional<HangInfo> hangOf(Document *document, SceneObject *object)
{
    if (!document || !object) {
        return std::nullopt;
    }
    for (Connection *connection : hangingConnectionsOf(document, hangCarrier(object))) {
        if (std::optional<HangInfo> info = infoOf(document, connection)) {
            return info;
        }
    }
    return std::nullopt;
}

QList<HangInfo> hungOn(Document *document, RigMemberObject *member)
{
    QList<HangInfo> result;
    if (!document || !member) {
        return result;
    }
    for (Connection *connection : rigConnectionsOf(document, member->id())) {
        if (connection->toObject().targetId() != member->id()) {
            continue;
        }
        if (std::optional<HangInfo> info = infoOf(document, connection)) {
            result.append(*info);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const HangInfo &a, const HangInfo &b) { return a.offset < b.offset; });
    return result;
}

QList<SpanPiece> orderedSpan(Document *document, RigMemberObject *member)
{
    if (!document || !member) {
        return {};
    }
    if (endsSpan(member)) {
        return {SpanPiece{member, false, 0.0, member->memberLength()}};
    }
    // Back to the run's first piece.
    RigMemberObject *first = member;
    QSet<const RigMemberObject *> visited{member};
    RigMemberObject *came = member;
    RigMemberObject *next = linkedMember(member, 0);
    while (next && !endsSpan(next) && !visited.contains(next)) {
        visited.insert(next);
        first = next;
        RigMemberObject *exit =
            linkedMember(next, 0) == came ? linkedMember(next, 1) : linkedMember(next, 0);
        came = next;
        next = exit;
    }
    // Forward from there.
    QList<SpanPiece> span;
    QSet<const RigMemberObject *> listed;
    RigMemberObject *before = nullptr;
    RigMemberObject *piece = first;
    double start = 0.0;
    while (piece && !listed.contains(piece) && (piece == first || !endsSpan(piece))) {
        listed.insert(piece);
        const bool reversed = linkedMember(piece, 0) != before;
        const double length = piece->memberLength();
        span.append(SpanPiece{piece, reversed, start, length});
        start += length;
        before = piece;
        piece = linkedMember(piece, reversed ? 0 : 1);
    }
    return span;
}

bool spanLocate(const QList<SpanPiece> &span, double distance, RigMemberObject **member,
                double *fraction)
{
    if (span.isEmpty() || !std::isfinite(distance)) {
        return false;
    }
    qsizetype index = span.size() - 1;
    for (qsizetype i = 0; i < span.size(); ++i) {
        if (!(span.at(i).start + span.at(i).length < distance)) {
            index = i;
            break;
        }
    }
    const SpanPiece &piece = span.at(index);
    double t = piece.length <= 1e-9 ? 0.0 : (distance - piece.start) / piece.length;
    t = std::clamp(t, 0.0, 1.0);
    if (piece.member->isAccessory()) {
        const bool hasNext = index + 1 < span.size();
        const bool hasPrevious = index > 0;
        qsizetype neighbour = -1;
        double neighbourT = 0.0;
        if (hasNext && t >= 0.5) {
            neighbour = index + 1;
        } else if (hasPrevious) {
            neighbour = index - 1;
            neighbourT = 1.0;
        } else if (hasNext) {
            neighbour = index + 1;
        }
        if (neighbour >= 0 && !span.at(neighbour).member->isAccessory()) {
            index = neighbour;
            t = neighbourT;
        }
    }
    const SpanPiece &chosen = span.at(index);
    if (member) {
        *member = chosen.member;
    }
    if (fraction) {
        *fraction = chosen.reversed ? 1.0 - t : t;
    }
    return true;
}

} // namespace Tavrin::Ops
