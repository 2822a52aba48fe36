#pragma once

#include "core/UniqueId.h"
#include "scene/objects/other/RigDropTarget.h"

#include <glm/vec3.hpp>

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

namespace Tavrin {

class Connection;
class Document;
class SceneObject;

// The rig connections of an object: every Connection that links to it, found through the
// document's dependency graph instead of a scan of all objects. The order is the graph's and
// carries no meaning.
std::vector<Connection *> rigConnectionsOf(Document *document, const UniqueId &id);

// The object's own hangs: its rig connections of type "hanging" whose FromObject is the object
// itself. Hangs of other objects on it are not among them.
std::vector<Connection *> hangingConnectionsOf(Document *document, const SceneObject *object);

// The hangs that carry the object: its own, followed, for a lighting device hung by a mount
// accessory, by the hangs of that mount.
std::vector<Connection *> chainHangingConnectionsOf(Document *document, const SceneObject *object);

// Moves the object's hangs (those the filter accepts, all without one) to the target's host:
// the first is kept, the others removed, one ("Rigging Attachment") made when none is left.
// FromPoint is the hang offset (the hang point in the object's own frame), ToPoint the target's
// landing, and the object is placed under the host (AttachParent) at the same world pose, or,
// with move set, shifted so that its hang point lies on the target's position. A target without
// a host takes the hangs away and leaves the object at top level. Writes through the setters,
// so the open transaction records it.
void rehostHangingConnection(Document *document, SceneObject *object, const RigDropTarget &target,
                             const glm::dvec3 &hangOffset, bool move,
                             const std::function<bool(const Connection *)> &filter = {});

// One rig connection between two objects of a set, by id, as it stood before copies existed.
struct RigConnectionRecord
{
    UniqueId from = UniqueId::null();
    UniqueId to = UniqueId::null();
    QString type;
    QString label;
    glm::dvec3 fromPoint{0.0};
    glm::dvec3 toPoint{0.0};
};

// The rig connections (each once, in the order met) whose both ends are among the objects.
std::vector<RigConnectionRecord> internalRigConnections(Document *document,
                                                        const QList<SceneObject *> &objects);

// Recreates among the copies the rig connections that join their sources: a hanging copy is
// hung on its host's copy at the same point, keeping its world pose, and members joined face
// to face are joined again. With externalHangs a source's hang on a host outside the pairs is
// recreated for its copy too. The records form uses connections gathered beforehand and
// appends the new ones to created when given.
void relinkRigClones(Document *document, const QList<QPair<SceneObject *, SceneObject *>> &pairs,
                     bool externalHangs);
void relinkRigClones(Document *document, const QList<QPair<SceneObject *, SceneObject *>> &pairs,
                     const std::vector<RigConnectionRecord> &records, bool externalHangs,
                     std::vector<Connection *> *created = nullptr);

// The twist about the member axis of something hung from the host at a point in the host's
// frame. Hangs keep the host's own frame here, so this is 0 until members carry a chord twist.
double chordHangTwist(const SceneObject *host, const glm::dvec3 &localPoint);

} // namespace Tavrin
