#pragma once

#include <QList>

#include <glm/vec3.hpp>

#include <optional>

namespace Tavrin {

class Document;
class DocumentObject;
class SceneObject;

// Translate, rotate and scale of a selection, each one undo step ("Transform Translate",
// "Transform Rotate", "Transform Scale", with " (Local)" in local space) or part of the
// caller's open one. Only the selection's roots move; a lighting device on a chain mount moves
// through its mount. Hung fixtures are never moved like free objects: after every free root
// has moved they are re-planned on the rig in one chord batch and re-hung (or dropped free).
// Refused calls (null document, non-finite values, no roots, a factor not above 0) touch
// nothing, not even a held transaction.
namespace Ops {

enum class TransformSpace : int { World = 0, Local = 1 };
// Which ancestors make a selected object ride on another: the rig chain (AttachParent, else
// ParentGroup) or the group chain (ParentGroup only).
enum class RootChain : int { RigHosts = 0, SceneGroups = 1 };

// The scene objects of the list, in list order, without repeats, without objects on a locked
// design layer and without those that have an ancestor (in the chosen chain) in the list.
// Both walks stop after 4095 levels and at a loop, so a damaged chain cannot hang them.
QList<SceneObject *> selectionRoots(const QList<DocumentObject *> &objects, RootChain chain);

// The object a transform writes for a root: a lighting device's chain mount when it has one,
// else the root itself.
SceneObject *transformMover(SceneObject *root);

bool translate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &offset,
               TransformSpace space);
// Euler angles in radians (Transform3D order). Without a pivot, World turns about the mean of
// the roots' world locations taken before anything moves.
bool rotate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &euler,
            TransformSpace space, const std::optional<glm::dvec3> &pivot = std::nullopt);
// World scaling gives each local axis the factor of the world axis it lies closest to.
bool scale(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &factors,
           TransformSpace space, const std::optional<glm::dvec3> &pivot = std::nullopt);

} // namespace Ops
} // namespace Tavrin
