#pragma once

#include "scene/objects/other/RigMesh.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <glm/vec3.hpp>

#include <vector>

// Truss accessories: the small pieces of a truss system that are not lengths of truss (base
// plates, gates, sleeve blocks, couplers and the like). Pure functions of an accessory's described
// sizes; they touch no document and may run on any thread.
namespace Tavrin::RigMesh {

// Stored as its integer code in AccessorySpec::kind.
enum class AccessoryKind : int {
    BasePlate = 0,
    Gate = 1,
    SleeveBlock = 2,
    Dolly = 3,
    Coupler = 4,
    Spacer = 5,
    Pin = 6,
    Adapter = 7,
    HingePart = 8,
    Other = 9,
};

// What an accessory's schema says about it. Zero sizes and a negative way count mean "not
// given"; the generators then derive the size from the kind and the truss section.
struct AccessorySpec
{
    int kind = int(AccessoryKind::Other);
    int shape = Square;
    double width = 3000.0;
    double height = 3000.0;
    double chordDiameter = 500.0;
    glm::dvec3 plateSize{0.0}; // z is the plate thickness
    double bodyLength = 0.0;
    glm::dvec3 overallDimensions{0.0};
    int ways = -1;
};

// Where truss joins the accessory, in its local frame.
struct AccessoryFace
{
    glm::dvec3 position{0.0};
    glm::dvec3 normal{0.0}; // outward, unit length
};

// The plan is the union of the outlines minus the union of the holes, with the lines (two points
// each) drawn over it.
struct AccessoryPlan
{
    std::vector<QList<QPointF>> outlines;
    std::vector<QList<QPointF>> holes;
    QList<QPointF> lines;
};

struct AccessoryBounds
{
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
};

// Trimmed, compared without regard to case with the display names; anything else is Other.
AccessoryKind accessoryKindFromName(const QString &name);
// The ten display names in code order.
const QStringList &accessoryKindNames();
// The body length the accessory's kind takes when the schema gives none; 0 for a dolly and for
// other pieces, which have no body along an axis.
double accessoryDefaultBodyLength(const AccessorySpec &accessory);

// In-line pieces (coupler, spacer, adapter, hinge part) lie along X like a straight truss; base
// plates and sleeve blocks stand along Z with the truss width along plan Y; a dolly stands on
// Z = 0; everything else is centred on the origin.
std::vector<AccessoryFace> accessoryFaces(const AccessorySpec &accessory);
// The exact box of the accessory's parts; all zero when it has none.
AccessoryBounds accessoryBounds(const AccessorySpec &accessory);
std::vector<glm::dvec3> buildAccessory(const AccessorySpec &accessory);
std::vector<glm::dvec3> buildAccessoryEdges(const AccessorySpec &accessory);
AccessoryPlan accessoryPlan(const AccessorySpec &accessory);

} // namespace Tavrin::RigMesh
