#pragma once

#include <QString>

namespace Tavrin::Scripting {

// How one stored attribute value converts between document units (scene units of 0.1 mm,
// radians, plan Y down) and the public units scripts see (millimetres, degrees
// counter-clockwise, plan Y up). Writing applies the inverse of each read conversion.
enum class Unit {
    Raw = 0,       // no conversion
    Length = 1,    // a float divided by 10
    Point = 2,     // (x, y, z) -> (x / 10, -y / 10, z / 10)
    Direction = 3, // (x, y, z) -> (x, -y, z)
    Rotation = 4,  // radians about X and Z clockwise in the document, about Y counter-clockwise
    PlanAngle = 5, // radians clockwise -> degrees counter-clockwise
    Angle = 6,     // radians -> degrees
    Degrees = 7,   // stored in degrees already
    Colour = 8,    // an ARGB integer read as colour text
    Bulge = 9,     // every value of a float list negated
    Weight = 10,   // stored in kilograms already
};

inline constexpr double kPi = 3.141592653589793;

// The text describe() reports for a unit: "mm", "direction", "deg", "colour", "kg" or "".
QString unitText(Unit unit);

// Lower case with every space and "_" removed, so that "Lighting_Device", "lighting device" and
// "LIGHTINGDEVICE" all match.
QString normType(QString text);

// The name scripts see for a persistent type name: "DesignLayer" is "Layer", "ObjectType" is
// "Class", "GeneralSceneDescription" is "Container", "SceneGroup" is "Group", and any other name
// ending in "Object" (at least 7 characters long) loses that ending.
QString pyTypeName(const QString &persistentTypeName);

} // namespace Tavrin::Scripting
