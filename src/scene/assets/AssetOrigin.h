#pragma once

#include "scene/data/AssetOriginValues.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

class Actor;
class Asset;
class Document;
class SceneObject;

// Where an asset's content lies relative to its origin, moving that origin, and the asset's
// hang points: the named points, in origin coordinates, at which the equipment is hung or
// fixed. The origin is the point a placed copy puts at its own Location.
//
// An ordinary asset keeps its content as scene objects in asset coordinates, so moving its
// origin shifts them. A fixture asset (non-empty GdtfArchiveId) never has its content touched:
// the content stays as the fixture file built it and the ContentTransform matrix places it, so
// only that matrix changes. Hang points move with the content either way, and every change
// raises GeometryRevision so that caches built from the content rebuild.
//
// Stateless; every write goes through the attribute setters. GUI thread only.
namespace AssetOrigin {

// A placed object that follows the content while the origin controller previews a move:
// its Location is its starting Location plus offsetMap times the preview offset.
struct ContentsFollower
{
    SceneObject *object = nullptr;
    glm::dmat3 offsetMap{1.0};
};

// --- bounds --------------------------------------------------------------------------------
// Plan bounds of the content in asset coordinates; all zero without content.
QRectF localBounds(const Asset *asset);
// The same in origin coordinates: a fixture asset's bounds go through its content transform.
QRectF originBounds(const Asset *asset);
// 3D bounds from the document's asset graph, else the plan bounds at z = 0. False (min and max
// untouched) when there are none.
bool localBounds3D(Document *document, const Asset *asset, glm::dvec3 &min, glm::dvec3 &max);

// --- placed copies -------------------------------------------------------------------------
// The actors whose AssetDef names the asset.
QList<Actor *> instances(Document *document, const Asset *asset);
// The objects (normally lighting devices) whose top-level asset instance is bound to the
// asset, each once.
QList<SceneObject *> fixtureInstances(Document *document, const Asset *asset);

// --- moving the origin ---------------------------------------------------------------------
// Moves the origin to a plan point given in current origin coordinates, as its own undo step
// "Set Origin". moveOrigin keeps the drawing where it is by moving every placed copy the
// other way; otherwise the content moves onto the origin.
void setOrigin(Document *document, Asset *asset, const QPointF &point, bool moveOrigin);
// The same for a 3D offset; opens and commits "Set Origin" only when ownTransaction is set.
void setOrigin3DImpl(Document *document, Asset *asset, const glm::dvec3 &offset, bool moveOrigin,
                     bool ownTransaction);
// The fixture-asset path of both: only the content transform, the hang points and the placed
// copies change.
void setFixtureOrigin(Document *document, Asset *asset, const glm::dvec3 &offset, bool moveOrigin,
                      bool ownTransaction);
// Transforms every hang point by the matrix inside whatever transaction is open.
void transformHangPointsInTxn(Asset *asset, const glm::dmat4 &matrix);
// What must follow an origin offset during a live preview; changes nothing.
QList<ContentsFollower> moveContentsFollowers(Document *document, const Asset *asset);
// After the caller turned the whole content by the matrix, brings the content transform and
// the hang points along ("Rotate Contents", joining an open step). False, changing nothing,
// for a fixture asset or when some content object is missing from the list.
bool followContentsTurn(Document *document, Asset *asset, const QList<SceneObject *> &objects,
                        const glm::dmat4 &rotation);

// --- hang points ---------------------------------------------------------------------------
// Stores the list as the undo step "Edit Hang Points"; nothing when the text is unchanged.
// For a fixture asset a moved mount re-seats the hung copies on their clamps or connections,
// and a turned mount re-orients every placed copy.
void setHangPoints(Document *document, Asset *asset, const QList<HangPoint> &points);

} // namespace AssetOrigin

} // namespace Tavrin
