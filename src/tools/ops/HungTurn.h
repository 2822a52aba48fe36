#pragma once

#include "scene/objects/Transform3D.h"
#include "scene/objects/other/RigDropTarget.h"
#include "tools/ops/ChordSnap.h"
#include "tools/ops/RigDrop.h"

#include <QList>
#include <QPointer>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Tavrin {

class DocumentObject;
class LightingDevice;
class RigMemberCache;
class SceneObject;

// A lighting fixture hung on a member is turned, dragged or mirrored by capturing it once
// (baseline), planning where it lands as often as a gesture needs (landing) and applying that
// once. Planning never writes to the document; applying writes through the setters into the
// caller's open transaction. None of these opens a transaction.
namespace Ops {

// The fixture as it hung before the gesture. The mover is what is attached to the member: the
// chain mount when the fixture has one, else the fixture itself.
struct HungTurnBaseline
{
    QPointer<LightingDevice> fixture;
    QPointer<SceneObject> mover;
    QPointer<SceneObject> host;
    Transform3D fixtureLocal;
    Transform3D moverLocal;
    glm::dmat4 hostWorld{1.0};
    glm::dmat4 fixtureWorld{1.0};
    glm::dvec3 hangLocal{0.0};
    glm::dvec3 hangWorld{0.0};
    glm::dmat3 contentCorrection{1.0};
    double reach = 0.0;
    bool bracketMount = false;
    bool hungDirect = false;
    bool standUpright = false;
};

struct HungTurnLanding
{
    enum Kind : int { InPlace = 0, SameMember = 1, OtherMember = 2, Free = 3 };

    int kind = InPlace;
    RigDropTarget target;
    std::optional<ChordSnap> chord;
    Transform3D moverLocal;
    Transform3D fixtureLocal;
    glm::dmat4 moverWorld{1.0};
    glm::dmat4 fixtureWorld{1.0};
};

// Empty when the object is not a lighting device hung (directly or through its chain mount) on
// a scene object by a hanging connection.
std::optional<HungTurnBaseline> captureHungTurn(SceneObject *object);

// The landing for a world rotation about a pivot. Within reach of the turn's axis (or with
// inPlace) the fixture keeps its hang point and twists and pans; otherwise its hang point is
// carried round and re-resolved: the same member, another one, or the floor. A null cache
// means the document's (or, without one, a private cache for the call).
HungTurnLanding planHungTurn(const HungTurnBaseline &baseline, const glm::dmat3 &rotation,
                             const glm::dvec3 &pivot, RigMemberCache *cache, bool inPlace);
// The landing for a reflection: reflected in place when the mirrored hang point stays on its
// member, else carried unreflected to the mirrored hang point.
HungTurnLanding planHungMirror(const HungTurnBaseline &baseline, const glm::dmat4 &reflection,
                               RigMemberCache *cache);
// Writes the landing; with reattach the hang moves along the member, onto another one, or off
// the rig as the landing says.
void applyHungTurn(const HungTurnBaseline &baseline, const HungTurnLanding &landing, bool reattach);
// Where the hang point lands after a world offset; on nothing, it falls to the floor (z 0).
RigDropResolution planHungDrag(const HungTurnBaseline &baseline, const glm::dvec3 &offset,
                               RigMemberCache *cache);

// One-call forms; false when the object is no hung fixture.
bool turnHungFixture(SceneObject *object, const glm::dmat3 &rotation, const glm::dvec3 &pivot,
                     RigMemberCache *cache, bool inPlace);
bool dragHungFixture(SceneObject *object, const glm::dvec3 &offset, RigMemberCache *cache);
bool setHungFixtureRotation(SceneObject *object, const glm::dvec3 &euler, bool world);
bool flipHungFixture(SceneObject *object);

// The rotate gizmo of a chain-mounted fixture: the mount's world origin and normalised axes.
bool hungFixtureGizmoFrame(SceneObject *object, glm::dvec3 *origin = nullptr,
                           glm::dmat3 *axes = nullptr);
// The rings the gizmo shows: 1 twist, 4 pan; 7 for anything that is not chain-mounted.
int hungFixtureGizmoRings(SceneObject *object);
// The single selected chain-mounted fixture the flip command acts on, else null.
LightingDevice *hungFixtureFlipTarget(const QList<DocumentObject *> &objects);

// Shared helpers of the hung and transform planners.
// Euler angles (radians, Transform3D order) as a rotation matrix: Rz * Ry * Rx.
glm::dmat3 eulerMatrix(const glm::dvec3 &euler);
// The upper 3x3 with columns normalised (those not longer than 1e-12 kept) and, for a negative
// determinant, the first column negated: a pure rotation frame.
glm::dmat3 normalisedFrame(const glm::dmat3 &matrix);

} // namespace Ops
} // namespace Tavrin
