#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QSet>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Tavrin {

class Document;
class DocumentObject;
class RigMemberCache;
class SceneObject;

namespace Ops {

// What a mirror moves: the roots it reflects with everything riding on them, the selected hung
// fixtures (which land on the rig again instead), and the members among the roots, which the
// hung fixtures of the same mirror must not snap to.
struct MirrorMoveSet
{
    QList<SceneObject *> roots;
    QSet<const SceneObject *> movedSet;
    QList<SceneObject *> hung;
    QSet<UniqueId> rebuildIds;
};

// The Householder reflection in the plane through the point; the identity for a normal shorter
// than 1e-12.
glm::dmat4 reflectionMatrix(const glm::dvec3 &point, const glm::dvec3 &normal);

MirrorMoveSet mirrorMoveSet(const QList<DocumentObject *> &objects, bool copy);

// The cache the mirror's hung fixtures plan with: the document's when nothing rigged moves,
// else a private one (handed to owner) that hides the moving members.
RigMemberCache *mirrorRigCache(Document *document, const MirrorMoveSet &moveSet,
                               std::unique_ptr<RigMemberCache> &owner);

// "Mirror": reflects the selection (or copies of it, which are returned instead) across the
// plane. Hung fixtures land on the rig again (reflected in place on their member or carried to
// the mirrored hang point); copies are joined as their sources are. Empty, with no transaction,
// for a null document, a normal shorter than 1e-12, non-finite values or no roots.
QList<SceneObject *> mirror(Document *document, const QList<DocumentObject *> &objects,
                            const glm::dvec3 &point, const glm::dvec3 &normal, bool copy);

} // namespace Ops
} // namespace Tavrin
