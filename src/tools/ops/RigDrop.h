#pragma once

#include "core/UniqueId.h"
#include "scene/objects/other/RigDropTarget.h"
#include "tools/ops/ChordSnap.h"

#include <QString>

#include <optional>

namespace Tavrin {

class Document;
class RigMemberCache;

// What a dragged rig point is: a member's connection end (it wants a free face) or a hanging
// point (it wants a hoist hook or a chord).
enum class RigPointRole : int { MemberEnd = 0, HangPoint = 1 };

// Where a dropped rig point lands, the chord snap that decided it (when a chord did), and why
// the nearest face refused the join when nothing was found.
struct RigDropResolution
{
    RigDropTarget target;
    std::optional<ChordSnap> chord;
    QString message;
};

// Where a rig point dropped at the world point lands, never on the dragged object. A hang
// point of a lighting device searches the lower chords and keeps to the member and chord it
// hangs on; any other object searches the bottom chords. Without a host the target holds the
// queried point.
RigDropResolution resolveRigDrop(const glm::dvec3 &point, Document *document, RigMemberCache &cache,
                                 RigPointRole role, const UniqueId &draggedId, bool hoistChain,
                                 int memberEnd);

} // namespace Tavrin
