#pragma once

#include <QList>
#include <QString>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

class Asset;

// The values that say where an asset's origin lies: the content transform of a fixture asset
// and the hang points, read from and written as the asset's own text. Objects that hang a
// placed copy read them here; moving the origin and the placed copies with it lives with the
// assets (scene/assets/AssetOrigin.h). Pure functions of the asset's values; they change
// nothing.
namespace AssetOrigin {

// --- content transform ---------------------------------------------------------------------
// A fixture asset has a non-empty GdtfArchiveId: its content is placed by its content
// transform rather than moved.
bool isFixtureAsset(const Asset *asset);
// The identity for a null asset, empty text or text that is not a 16-element array.
glm::dmat4 contentTransform(const Asset *asset);
// Its inverse, which maps origin coordinates back into the content's own frame. A singular
// matrix (possible in a damaged file) inverts to the identity rather than to non-finite values
// that would spread into every placed copy.
glm::dmat4 inverseContentTransform(const Asset *asset);
// Compact JSON, column by column; within 1e-12 of the identity it is the empty text.
QString contentTransformJson(const glm::dmat4 &matrix);

// --- hang points ---------------------------------------------------------------------------

struct HangPoint
{
    QString name;
    glm::dvec3 pos{0.0, 0.0, 0.0};
    QString kind;
    glm::dvec3 dir{0.0, 0.0, 1.0};
    glm::dvec3 rot{0.0, 0.0, 0.0}; // degrees about x, y and z

    bool operator==(const HangPoint &other) const = default;
};

// Malformed text reads as no points, or element by element as defaults; directions are unit.
QList<HangPoint> hangPoints(const Asset *asset);
QList<HangPoint> hangPointsFromJson(const QString &text);
// Compact JSON; the empty list is the empty text. Default dir and rot are left out.
QString hangPointsJson(const QList<HangPoint> &points);
// The first point of kind "mount", else an unstored default "Mount" at the origin.
HangPoint fixtureMountPoint(const Asset *asset);
// Whether hang points can be edited for the asset.
bool isRiggable(const Asset *asset);

} // namespace AssetOrigin

} // namespace Tavrin
