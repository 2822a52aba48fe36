#pragma once

#include "tools/ops/ChordSnap.h"

#include <QList>

#include <glm/vec3.hpp>

#include <optional>

namespace Tavrin {

class Document;
class RigMemberObject;
class SceneObject;

// Hanging objects on the chords of truss and pipes, taking them off, and reading what hangs
// where along a connected run of pieces. The changing operations make one undo step ("Hang on
// Truss", "Unhang") or join the caller's; their checks come first and they never refuse later.
namespace Ops {

// One hang: the hung object (a fixture for its chain accessory), its host, the distance from
// the host's start face along it, and the world point.
struct HangInfo
{
    SceneObject *object = nullptr;
    RigMemberObject *member = nullptr;
    double offset = 0.0;
    glm::dvec3 point{0.0};
};

// One piece of a span: whether the span runs through it end to start, where it starts along
// the span, and its length.
struct SpanPiece
{
    RigMemberObject *member = nullptr;
    bool reversed = false;
    double start = 0.0;
    double length = 0.0;
};

// Hangs the object on the snapped chord. A lighting device is lifted onto the chord by its
// hang point (lift) or hung through its mount (then it hangs, no longer stands upright); any
// other object is attached as it is, at the given hang offset. False for a null document or
// object, a snap whose member the document does not hold, and non-finite values.
bool hang(Document *document, SceneObject *object, const ChordSnap &snap, bool lift,
          const std::optional<glm::dvec3> &hangOffset = std::nullopt);
// Moves (or first makes) the object's hang onto the snapped chord position, moving it there.
bool hangAt(Document *document, SceneObject *object, const ChordSnap &snap);
// Takes the object off the rig where it is; false (no transaction) when it does not hang.
bool unhang(Document *document, SceneObject *object);

std::optional<HangInfo> hangOf(Document *document, SceneObject *object);
// Everything hung on the member, by distance from its start face.
QList<HangInfo> hungOn(Document *document, RigMemberObject *member);

// The pieces joined end to end with the member, from the run's free start; a ring once. A
// junction or a truss accessory that is not in line is a span by itself.
QList<SpanPiece> orderedSpan(Document *document, RigMemberObject *member);
// The piece and the fraction (from that member's start face) at a distance along the span; an
// accessory hands the point to a neighbouring truss. False for an empty span or a distance
// that is not finite.
bool spanLocate(const QList<SpanPiece> &span, double distance, RigMemberObject **member,
                double *fraction);

} // namespace Ops
} // namespace Tavrin
