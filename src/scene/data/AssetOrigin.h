#pragma once

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

namespace Tavrin {

class Asset;
class Document;

// An asset's origin and its hang points: the named points, in the asset's origin coordinates,
// at which the equipment is hung or fixed. A fixture asset's point of kind "mount" is where
// its clamp holds it. Stored as compact JSON in the asset's HangPoints text. GUI thread only.
namespace AssetOrigin {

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
// Stores the list as the undo step "Edit Hang Points"; nothing when the text is unchanged.
void setHangPoints(Document *document, Asset *asset, const QList<HangPoint> &points);
// The first point of kind "mount", else an unstored default "Mount" at the origin.
HangPoint fixtureMountPoint(const Asset *asset);
// Whether hang points can be edited for the asset.
bool isRiggable(const Asset *asset);

} // namespace AssetOrigin

} // namespace Tavrin
