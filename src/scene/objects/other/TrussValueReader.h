#pragma once

#include "scene/objects/other/RigMesh.h"
#include "scene/objects/other/TrussAccessoryMesh.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Tavrin {

class DocumentObject;

// Three lookups by schema key, so that truss descriptions read the same keys, defaults and clamps
// from a placed object's schema attributes and from a preset's JSON values about to be placed.
struct TrussValueReader
{
    std::function<std::optional<double>(const QString &key)> number;
    std::function<QString(const QString &key)> text;
    std::function<std::vector<double>(const QString &key)> numbers;
};

// Over the object's own attributes (first of each name): a float as it is or an integer as a
// double, a string, a float list; any other kind reads as absent. The object must outlive the
// reader.
TrussValueReader trussJunctionReaderFor(const DocumentObject *object);
// Over a copy of the JSON object: numbers, strings and the numeric elements of arrays.
TrussValueReader trussJunctionReaderFor(const QJsonObject &values);

// The largest hinge opening: "maxHingeAngle" (3 pi / 4 when not given), never above 0.9 pi.
double trussHingeMaxAngle(const TrussValueReader &reader);
// "hingeAngle" (negative allowed, 0 when absent or not finite) within plus or minus the maximum.
double trussHingeAngle(const TrussValueReader &reader);
// The junction (hinge false) or hinge (true) the values describe, posed in its node frame.
RigMesh::JunctionSpec trussJunctionSpecFrom(const TrussValueReader &reader, bool hinge);

// The accessory the values describe; missing, non-finite or out-of-range values take the
// defaults.
RigMesh::AccessorySpec trussAccessorySpecFrom(const TrussValueReader &reader);

} // namespace Tavrin
