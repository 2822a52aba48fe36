#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace Tavrin {

class Document;
class RigMemberCache;
class RigMemberObject;
class SceneObject;

// A hang position on one chord of a rig member: the point on the chord's centre line, the
// chord itself, where the point lies along the member (from its middle) and in its section,
// and the member's outline and chords for the views' snap indicator.
struct ChordSnap
{
    UniqueId memberId = UniqueId::null();
    QPointF point;
    double height = 0.0;
    QPointF planStart;
    QPointF planEnd;
    glm::dvec3 chordStart{0.0};
    glm::dvec3 chordEnd{0.0};
    double chordRadius = 0.0;
    double offsetAlong = 0.0;
    double sectionLateral = 0.0;
    double sectionVertical = 0.0;
    QList<QPointF> outline;
    std::vector<std::pair<glm::dvec3, glm::dvec3>> chordSegments;
};

// The member a dragged hang should stay on, at its height and, with section match, on the
// chord it was on.
struct ChordKeep
{
    UniqueId memberId = UniqueId::null();
    double height = 0.0;
    bool sectionMatch = false;
    double sectionLateral = 0.0;
    double sectionVertical = 0.0;
};

// The best chord under a plan point among the cache's members, on the given side
// (RigMemberObject::ChordSide); inside a chord batch only the chords of the point's grid cell
// are tried, with the same answer. Within one chord radius the lower chord (or, with a keep,
// the kept member at the kept height) wins over a nearer one.
std::optional<ChordSnap> findChordSnap(const QPointF &point, Document *document,
                                       RigMemberCache &cache, int side,
                                       const std::optional<ChordKeep> &keep = std::nullopt);

// The snap at fraction t (clamped to 0..1) of one chord of the member; a negative index picks
// chord 0, or with a hint the chord whose point at t is nearest the hint. Empty for a null
// member, no chords, or an index out of range.
std::optional<ChordSnap> chordSnapAt(const RigMemberObject *member, double t, int side, int index,
                                     const std::optional<QPointF> &hint = std::nullopt);

// Hangs the object on the snapped chord: with setHeight its Location height first becomes the
// snap's; then its hanging connection moves onto the member at the snap with the given offset
// (the hang point in the object's frame) or the one that keeps it where it is.
void attachToChord(SceneObject *object, const ChordSnap &snap, Document *document, bool setHeight,
                   const std::optional<glm::dvec3> &offset = std::nullopt);

} // namespace Tavrin
