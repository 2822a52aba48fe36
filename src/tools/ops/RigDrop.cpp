#include "tools/ops/RigDrop.h"

#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/Connection.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/RigMemberCache.h"

#include <glm/geometric.hpp>

namespace Tavrin {

namespace {

// The keep of a hung lighting device: the member and chord its hang point is on.
std::optional<ChordKeep> keepOf(Document *document, LightingDevice *device, double height)
{
    SceneObject *mover = chainMountOf(device);
    if (!mover) {
        mover = device;
    }
    for (Connection *hang : hangingConnectionsOf(document, mover)) {
        PerfStages::count(PerfStages::HasClassCap);
        if (!qobject_cast<RigMemberObject *>(document->findObject(hang->toObject().targetId()))) {
            continue;
        }
        ChordKeep keep;
        keep.memberId = hang->toObject().targetId();
        keep.height = height;
        keep.sectionMatch = true;
        keep.sectionLateral = hang->toPoint().value().y;
        keep.sectionVertical = hang->toPoint().value().z;
        return keep;
    }
    return std::nullopt;
}

} // namespace

RigDropResolution resolveRigDrop(const glm::dvec3 &point, Document *document, RigMemberCache &cache,
                                 RigPointRole role, const UniqueId &draggedId, bool hoistChain,
                                 int memberEnd)
{
    RigDropResolution result;
    result.target.position = point;
    if (!document) {
        return result;
    }
    if (role == RigPointRole::MemberEnd) {
        auto *source = memberEnd >= 0
                           ? qobject_cast<RigMemberObject *>(document->findObject(draggedId))
                           : nullptr;
        double best = 3000.0;
        double bestRefused = 3000.0;
        QString refusal;
        for (RigMemberObject *member : cache.members(document)) {
            if (member->id() == draggedId) {
                continue;
            }
            for (const ConnectionFace &face : member->connectionFaces()) {
                if (!face.free) {
                    continue;
                }
                const double distance = glm::length(face.position - point);
                if (distance >= best && distance >= bestRefused) {
                    continue;
                }
                if (source) {
                    const TrussJoin join =
                        RigMemberObject::joinResolution(source, memberEnd, member, face.faceIndex);
                    if (join.kind == TrussJoin::Refused && !join.message.isEmpty()) {
                        if (distance < bestRefused) {
                            refusal = join.message;
                            bestRefused = distance;
                        }
                        continue;
                    }
                }
                if (distance < best) {
                    result.target.hostId = member->id();
                    result.target.position = face.position;
                    result.target.landing = glm::dvec3(0.0);
                    result.target.faceIndex = face.faceIndex;
                    best = distance;
                }
            }
        }
        if (result.target.hostId.isNull()) {
            result.message = refusal;
        }
        return result;
    }
    (void)hoistChain; // no hoist class yet: no hook can take the point
    int side = RigMemberObject::BottomChords;
    std::optional<ChordKeep> keep;
    if (auto *device = qobject_cast<LightingDevice *>(document->findObject(draggedId))) {
        side = RigMemberObject::LowerChords;
        keep = keepOf(document, device, point.z);
    }
    const std::optional<ChordSnap> snap =
        findChordSnap(QPointF(point.x, point.y), document, cache, side, keep);
    if (snap && snap->memberId != draggedId) {
        result.chord = snap;
        result.target.hostId = snap->memberId;
        result.target.position = {snap->point.x(), snap->point.y(), snap->height};
        result.target.landing = {snap->offsetAlong, snap->sectionLateral, snap->sectionVertical};
        result.target.faceIndex = -1;
    }
    return result;
}

} // namespace Tavrin
