#pragma once

#include "scene/objects/other/ConnectionFace.h"
#include "scene/objects/other/TrussConnectionPoint.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <glm/vec3.hpp>

#include <optional>

namespace Tavrin {

class Document;
class RigMemberCache;
class SchemaPreset;

// Which free face of the rig a new truss piece addresses and which of its own faces joins it,
// by the joining rule in a fixed order of preference. Queries only: nothing here changes the
// document. Refusal texts are English source texts; shownRefusal translates them for display.
namespace Ops {

// Where one end of a straight run lands: on a free face, on a chord (with its height), or at
// the point itself.
struct MemberEndSnap
{
    QPointF point;
    std::optional<ConnectionFace> face;
    bool onChord = false;
    double chordZ = 0.0;
};

// The preset's stored points ("connectionPoints"); empty when missing or not a list.
QList<TrussConnectionPoint> presetConnectionPoints(const SchemaPreset &preset);

// The face of a new piece that joins the target point: the preferred face (clamped) first,
// then the others in cyclic order; a direct fit before one through a coupler. -1, with the
// preferred face's refusal text, when none joins.
int pieceJoinFace(const QList<TrussConnectionPoint> &points, const TrussConnectionPoint &target,
                  int preferred, QString *errorText = nullptr);

// The free face of the nearest truss in reach (half its width plus 0.5 m) that a placement at
// the plan point addresses, searched over that truss's whole span; with piece points only
// faces the piece can join, and the nearest refusal's text when none can.
std::optional<ConnectionFace>
findTrussSnapFace(Document *document, const QPointF &point, RigMemberCache &cache,
                  const QList<TrussConnectionPoint> *pieceFaces = nullptr,
                  QString *errorText = nullptr);
// The same for a 3D pick ray; the excluded member is never hit.
std::optional<ConnectionFace> findTrussSnapFaceAlongRay(
    Document *document, const glm::dvec3 &origin, const glm::dvec3 &direction, double pickScale,
    RigMemberCache &cache, const QList<TrussConnectionPoint> *pieceFaces = nullptr,
    QString *errorText = nullptr, const std::optional<UniqueId> &excluded = std::nullopt);

// Where an end of a straight run drawn to the plan point lands: the nearer of a free face and
// a bottom chord (the face on a tie), a chord end pushed out to the chord's outside.
MemberEndSnap resolveMemberEnd(Document *document, const QPointF &point, RigMemberCache &cache);

// The refusal text translated for display (context "Tavrin::RiggingOps").
QString shownRefusal(const QString &text);

} // namespace Ops
} // namespace Tavrin
