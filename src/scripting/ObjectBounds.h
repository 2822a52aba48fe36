#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include <QList>
#include <QRectF>

#include <glm/vec3.hpp>

namespace Tavrin {
class DocumentObject;
class SceneObject;
class SceneObject3D;
} // namespace Tavrin

namespace Tavrin::Scripting {

// The boxes behind the geometry queries of tavrin.Object, in scene units with document axes.
// A function that returns false leaves min and max untouched.

// The plan box of a placed object in the world (a text by its laid-out box).
QRectF planWorldBox(const SceneObject *object);
// A mesh part is its own only part; a group's parts are the mesh parts below it.
QList<SceneObject3D *> mesh3DParts(const DocumentObject *object);
bool worldMeshAABB(const DocumentObject *object, glm::dvec3 &min, glm::dvec3 &max);
// The parts' box in the object's own frame.
bool ownMeshAABB(const DocumentObject *object, glm::dvec3 &min, glm::dvec3 &max);
// The tavrin._Bounds3d dict of a box: "min", "max", "size", "center" in public millimetres.
pybind11::object aabb3ToPy(const glm::dvec3 &min, const glm::dvec3 &max);

} // namespace Tavrin::Scripting
