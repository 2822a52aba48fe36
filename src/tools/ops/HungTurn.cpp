#include "tools/ops/HungTurn.h"

#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/Connection.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/RigMemberCache.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>

namespace Tavrin::Ops {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kReachFloor = 2000.0;
constexpr double kTurnThreshold = 1e-9;
constexpr double kLengthThreshold = 1e-12;
constexpr double kTwistGuard = 1e-15;
constexpr double kHorizontalMember = 0.001;
constexpr double kChordChange = 10.0;
constexpr double kBracketResidual = 1e-6;
constexpr double kMirrorParallel = 0.999999999;
constexpr double kMirrorLine = 1.0;
constexpr double kMirrorLanding = 10.0;

glm::dvec3 apply(const glm::dmat4 &m, const glm::dvec3 &p)
{
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

glm::dmat4 translation(const glm::dvec3 &v)
{
    return glm::translate(glm::dmat4(1.0), v);
}

glm::dmat4 scaling(const glm::dvec3 &s)
{
    return glm::scale(glm::dmat4(1.0), s);
}

double twistAbout(const glm::dquat &q, const glm::dvec3 &axis)
{
    const double t = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    if (std::abs(t) < kTwistGuard || std::hypot(t, q.w) < kTurnThreshold) {
        return 0.0;
    }
    const double angle = std::remainder(2.0 * std::atan2(t, q.w), kTwoPi);
    return std::abs(angle) < kLengthThreshold ? 0.0 : angle;
}

glm::dvec3 memberAxis(const glm::dmat4 &hostWorld)
{
    const glm::dvec3 column(hostWorld[0]);
    const double length = glm::length(column);
    return length > kLengthThreshold ? column / length : glm::dvec3(1.0, 0.0, 0.0);
}

void writeTransform(SceneObject *object, const Transform3D &transform)
{
    object->setLocalTransform(transform);
}

// A cache for one plan: the caller's, the document's, or a private one owned here.
class PlanCache
{
public:
    PlanCache(RigMemberCache *given, Document *document)
    {
        m_cache = given ? given : RigMemberCache::documentCache(document);
        if (!m_cache) {
            m_private = std::make_unique<RigMemberCache>();
            m_cache = m_private.get();
        }
    }
    RigMemberCache &operator*() const { return *m_cache; }

private:
    RigMemberCache *m_cache = nullptr;
    std::unique_ptr<RigMemberCache> m_private;
};

HungTurnLanding capturedLanding(const HungTurnBaseline &b)
{
    HungTurnLanding landing;
    landing.moverLocal = b.moverLocal;
    landing.fixtureLocal = b.fixtureLocal;
    return landing;
}

HungTurnLanding planHungLanding(const HungTurnBaseline &b, const glm::dmat3 &r, const glm::dmat4 &m,
                                const std::optional<glm::dvec3> &pivot, RigMemberCache *cache,
                                bool inPlace)
{
    if (!b.fixture || !b.host) {
        return capturedLanding(b);
    }
    HungTurnLanding l;
    const bool direct = b.hungDirect;
    // Old hang frame and hang point.
    const glm::dvec3 hh = apply((direct ? b.fixtureLocal : b.moverLocal).toMatrix(), b.hangLocal);
    const glm::dmat4 w0 =
        direct ? b.hostWorld * translation(hh) : b.hostWorld * b.moverLocal.toMatrix();
    const glm::dvec3 v = direct ? glm::dvec3(0.0) : b.hangLocal;
    const glm::dvec3 h0 = apply(w0, v);

    bool stays = false;
    if (pivot) {
        const glm::dquat q = glm::quat_cast(r);
        const glm::dvec3 axis(q.x, q.y, q.z);
        const double s = glm::length(axis);
        const double halfAngle = std::atan2(s, std::abs(q.w));
        if (inPlace || 2.0 * halfAngle < kTurnThreshold) {
            stays = true;
        } else {
            const glm::dvec3 u = axis / s;
            const glm::dvec3 d = h0 - *pivot;
            stays = glm::length(d - glm::dot(d, u) * u) <= b.reach;
        }
    }
    const double twistR = twistAbout(glm::quat_cast(r), memberAxis(b.hostWorld));
    l.kind = HungTurnLanding::InPlace;
    glm::dmat4 hw = b.hostWorld;
    glm::dvec3 hp = hh;
    double g = direct ? 0.0 : b.moverLocal.rotation.x;
    if (twistR != 0.0) {
        g = std::remainder(g + twistR, kTwoPi);
    }
    glm::dvec3 scale = direct ? glm::dvec3(1.0) : b.moverLocal.scale;

    if (!stays) {
        Document *document = b.fixture->document();
        PlanCache planCache(cache, document);
        const RigDropResolution res =
            resolveRigDrop(apply(m, h0), document, *planCache, RigPointRole::HangPoint,
                           b.fixture->id(), false, -1);
        auto *found = document
                          ? qobject_cast<SceneObject *>(document->findObject(res.target.hostId))
                          : nullptr;
        l.target = res.target;
        l.chord = res.chord;
        if (found && found == b.host) {
            l.kind = HungTurnLanding::SameMember;
            hp = res.target.landing;
            const glm::dvec3 column(b.hostWorld[0]);
            const double columnLength = glm::length(column);
            const bool horizontal = columnLength > kLengthThreshold &&
                                    std::abs(column.z) / columnLength < kHorizontalMember;
            const bool otherChord =
                std::abs(hp.y - hh.y) >= kChordChange || std::abs(hp.z - hh.z) >= kChordChange;
            if (!direct && otherChord && !horizontal) {
                g = chordHangTwist(b.host, hp);
            }
        } else if (found && found != b.fixture.data() && found != b.mover.data()) {
            l.kind = HungTurnLanding::OtherMember;
            hw = found->worldMatrix();
            hp = res.target.landing;
            g = chordHangTwist(found, hp);
            scale = glm::dvec3(1.0);
        } else {
            l.kind = HungTurnLanding::Free;
            l.target = RigDropTarget();
            l.chord.reset();
        }
    }

    if (l.kind == HungTurnLanding::Free) {
        const glm::dmat4 f1 = m * b.fixtureWorld;
        const glm::dmat4 wm = direct ? f1 : m * w0;
        const glm::dvec3 p = direct ? apply(f1, b.hangLocal) : glm::dvec3(wm[3]);
        const glm::dmat4 drop = translation({0.0, 0.0, -p.z});
        l.fixtureWorld = drop * f1;
        l.moverWorld = drop * wm;
        l.target.position = {p.x, p.y, 0.0};
        const glm::dmat4 hostInverse = glm::inverse(b.hostWorld);
        if (direct) {
            l.fixtureLocal = decomposeTransform(hostInverse * l.fixtureWorld);
            l.moverLocal = l.fixtureLocal;
        } else {
            l.moverLocal = decomposeTransform(hostInverse * l.moverWorld);
            l.fixtureLocal = b.fixtureLocal;
        }
        return l;
    }

    // New mover transform and hang frame.
    Transform3D t1;
    t1.rotation = {g, 0.0, 0.0};
    t1.scale = scale;
    t1.location = hp - glm::dvec3(rotationX(g) * scaling(scale) * glm::dvec4(v, 0.0));
    if (!direct && l.kind == HungTurnLanding::InPlace && twistR == 0.0 &&
        b.moverLocal.rotation.y == 0.0 && b.moverLocal.rotation.z == 0.0) {
        t1 = b.moverLocal;
    }
    const glm::dmat4 w1 = direct ? hw * translation(hp) * rotationX(g) : hw * t1.toMatrix();

    // The pan left over once the hang frame has moved.
    const glm::dmat3 n0 = normalisedFrame(glm::dmat3(w0));
    const glm::dmat3 n1 = normalisedFrame(glm::dmat3(w1));
    double ae = twistAbout(glm::quat_cast(glm::transpose(n1) * r * n0), {0.0, 0.0, 1.0});
    const bool sameHost = l.kind != HungTurnLanding::OtherMember;

    if (direct) {
        if (twistR == 0.0 && sameHost) {
            l.fixtureLocal = b.fixtureLocal;
            if (ae == 0.0) {
                l.fixtureLocal.location += hp - hh;
            } else {
                l.fixtureLocal.location =
                    hp + glm::dvec3(rotationZ(ae) * glm::dvec4(b.fixtureLocal.location - hh, 0.0));
                l.fixtureLocal.rotation.z += ae;
            }
        } else {
            glm::dmat4 f1 = w1 * rotationZ(ae) * glm::inverse(w0) * b.fixtureWorld;
            if (l.kind == HungTurnLanding::OtherMember) {
                // The fixture's mount point meets the hang point on the new member.
                const glm::dvec3 mount = fixtureMountLocal(b.fixture);
                f1 = translation(apply(hw, hp) - apply(f1, mount)) * f1;
            }
            l.fixtureLocal = decomposeTransform(glm::inverse(b.hostWorld) * f1);
        }
        l.moverLocal = l.fixtureLocal;
        l.fixtureWorld = b.hostWorld * l.fixtureLocal.toMatrix();
        l.moverWorld = l.fixtureWorld;
    } else {
        Transform3D t2 = b.fixtureLocal;
        const glm::dmat3 correctionInverse = glm::inverse(b.contentCorrection);
        if (b.bracketMount) {
            const glm::dmat3 rf(Transform3D{{}, t2.rotation, glm::dvec3(1.0)}.toMatrix());
            const glm::dvec3 c = (glm::dmat3(rotationZ(ae)) * rf * correctionInverse)[0];
            const double a = std::atan2(c.y, c.x);
            const double aim = std::cos(a) >= 0.0 ? 0.0 : kPi;
            ae = std::remainder(ae + std::remainder(aim - a, kTwoPi), kTwoPi);
            if (std::abs(ae) < kLengthThreshold) {
                ae = 0.0;
            }
        }
        if (ae != 0.0) {
            t2.location = glm::dvec3(rotationZ(ae) * glm::dvec4(t2.location, 0.0));
            t2.rotation.z += ae;
        }
        if (b.bracketMount) {
            const glm::dmat3 rf(Transform3D{{}, t2.rotation, glm::dvec3(1.0)}.toMatrix());
            const glm::dvec3 c = (rf * correctionInverse)[0];
            const double a = std::atan2(c.y, c.x);
            const double d = std::remainder((std::cos(a) >= 0.0 ? 0.0 : kPi) - a, kTwoPi);
            if (d != 0.0 && std::abs(d) < kBracketResidual) {
                t2.location = glm::dvec3(rotationZ(d) * glm::dvec4(t2.location, 0.0));
                t2.rotation.z += d;
            }
            const double turned = std::abs(std::remainder(t2.rotation.z, kTwoPi));
            if (turned < kTurnThreshold) {
                t2.rotation.z = 0.0;
            } else if (std::abs(turned - kPi) < kTurnThreshold) {
                t2.rotation.z = kPi;
            }
        }
        l.moverWorld = w1;
        l.fixtureLocal = t2;
        l.fixtureWorld = w1 * t2.toMatrix();
        l.moverLocal = sameHost ? t1 : decomposeTransform(glm::inverse(b.hostWorld) * w1);
    }
    if (l.kind == HungTurnLanding::InPlace) {
        l.target = RigDropTarget();
        l.target.hostId = b.host->id();
        l.target.position = apply(hw, hp);
        l.target.landing = hp;
        l.target.faceIndex = -1;
    }
    return l;
}

LightingDevice *chainMountedDevice(SceneObject *object, LightingAccessory **mount)
{
    PerfStages::count(PerfStages::HasClassCap);
    auto *device = qobject_cast<LightingDevice *>(object);
    LightingAccessory *found = device ? chainMountOf(device) : nullptr;
    if (!found || !qobject_cast<SceneObject *>(found->attachParent().target())) {
        return nullptr;
    }
    if (mount) {
        *mount = found;
    }
    return device;
}

} // namespace

glm::dmat3 eulerMatrix(const glm::dvec3 &euler)
{
    return glm::dmat3(rotationZ(euler.z) * rotationY(euler.y) * rotationX(euler.x));
}

glm::dmat3 normalisedFrame(const glm::dmat3 &matrix)
{
    glm::dmat3 frame = matrix;
    for (int i = 0; i < 3; ++i) {
        const double length = glm::length(frame[i]);
        if (length > kLengthThreshold) {
            frame[i] /= length;
        }
    }
    if (glm::determinant(frame) < 0.0) {
        frame[0] = -frame[0];
    }
    return frame;
}

std::optional<HungTurnBaseline> captureHungTurn(SceneObject *object)
{
    PerfStages::Scope timing(PerfStages::Capture);
    PerfStages::count(PerfStages::HasClassCap);
    auto *fixture = qobject_cast<LightingDevice *>(object);
    Document *document = fixture ? fixture->document() : nullptr;
    if (!document) {
        return std::nullopt;
    }
    HungTurnBaseline b;
    LightingAccessory *mount = chainMountOf(fixture);
    SceneObject *mover = mount ? static_cast<SceneObject *>(mount) : fixture;
    auto *host = qobject_cast<SceneObject *>(mover->attachParent().target());
    const std::vector<Connection *> hangs = hangingConnectionsOf(document, mover);
    if (!host || host == mover || hangs.empty()) {
        return std::nullopt;
    }
    b.fixture = fixture;
    b.mover = mover;
    b.host = host;
    b.hungDirect = !mount;
    b.hangLocal = hangs.front()->fromPoint().value();
    b.bracketMount = mount && isBracketMount(mount);
    b.fixtureLocal = fixture->localTransform();
    b.moverLocal = mover->localTransform();
    b.hostWorld = host->worldMatrix();
    b.fixtureWorld = fixture->worldMatrix();
    b.contentCorrection = glm::dmat3(fixtureContentCorrection(fixture));
    b.standUpright = fixture->standUpright().value();
    double reach = kReachFloor;
    const QRectF bounds = fixture->worldBounds();
    if (bounds.width() > 0.0 && bounds.height() > 0.0) {
        reach = std::max(0.5 * std::hypot(bounds.width(), bounds.height()), kReachFloor);
    }
    b.hangWorld = apply(mover->worldMatrix(), b.hangLocal);
    b.reach = std::max(reach, glm::length(b.hangWorld - glm::dvec3(b.fixtureWorld[3])));
    return b;
}

HungTurnLanding planHungTurn(const HungTurnBaseline &baseline, const glm::dmat3 &rotation,
                             const glm::dvec3 &pivot, RigMemberCache *cache, bool inPlace)
{
    PerfStages::Scope timing(PerfStages::Plan);
    const glm::dmat4 m = translation(pivot) * glm::dmat4(rotation) * translation(-pivot);
    return planHungLanding(baseline, rotation, m, pivot, cache, inPlace);
}

HungTurnLanding planHungMirror(const HungTurnBaseline &b, const glm::dmat4 &reflection,
                               RigMemberCache *cache)
{
    PerfStages::Scope timing(PerfStages::Plan);
    if (!b.fixture || !b.host || !b.fixture->document()) {
        return capturedLanding(b);
    }
    const glm::dvec3 p = apply(reflection, b.hangWorld);
    const glm::dvec3 u = memberAxis(b.hostWorld);
    const glm::dvec3 d = p - b.hangWorld;
    const bool alongOrAcross = std::abs(glm::dot(u, glm::dmat3(reflection) * u)) > kMirrorParallel;
    if (alongOrAcross && glm::length(d - glm::dot(d, u) * u) < kMirrorLine) {
        Document *document = b.fixture->document();
        PlanCache planCache(cache, document);
        const RigDropResolution res = resolveRigDrop(
            p, document, *planCache, RigPointRole::HangPoint, b.fixture->id(), false, -1);
        if (res.target.hostId == b.host->id() &&
            glm::length(apply(b.hostWorld, res.target.landing) - p) < kMirrorLanding) {
            HungTurnLanding l;
            l.kind = HungTurnLanding::SameMember;
            l.chord = res.chord;
            l.target.hostId = res.target.hostId;
            l.target.faceIndex = res.target.faceIndex;
            l.target.position = p;
            l.target.landing = apply(glm::inverse(b.hostWorld), p);
            const glm::dmat4 hostInverse = glm::inverse(b.hostWorld);
            if (b.hungDirect) {
                l.fixtureWorld = reflection * b.fixtureWorld;
                l.moverWorld = l.fixtureWorld;
                l.fixtureLocal = decomposeTransform(hostInverse * l.fixtureWorld);
                l.moverLocal = l.fixtureLocal;
            } else {
                l.moverWorld = reflection * b.hostWorld * b.moverLocal.toMatrix();
                l.moverLocal = decomposeTransform(hostInverse * l.moverWorld);
                l.fixtureLocal = b.fixtureLocal;
                l.fixtureWorld = l.moverWorld * b.fixtureLocal.toMatrix();
            }
            return l;
        }
    }
    return planHungLanding(b, glm::dmat3(1.0), translation(p - b.hangWorld), std::nullopt, cache,
                           false);
}

void applyHungTurn(const HungTurnBaseline &b, const HungTurnLanding &l, bool reattach)
{
    PerfStages::Scope timing(PerfStages::Apply);
    if (!b.fixture) {
        return;
    }
    if (!b.hungDirect) {
        if (!b.mover) {
            return;
        }
        writeTransform(b.mover, l.moverLocal);
    }
    writeTransform(b.fixture, l.fixtureLocal);
    const bool upright = l.kind == HungTurnLanding::Free || b.standUpright;
    if (b.fixture->standUpright().value() != upright) {
        b.fixture->setStandUpright(upright);
    }
    Document *document = b.fixture->document();
    if (!reattach || !document) {
        return;
    }
    if (l.kind == HungTurnLanding::OtherMember || l.kind == HungTurnLanding::Free) {
        b.fixture->moveRigConnectionPoint(0, l.target, true);
    } else if (l.kind == HungTurnLanding::SameMember) {
        SceneObject *mover =
            b.hungDirect ? static_cast<SceneObject *>(b.fixture.data()) : b.mover.data();
        const std::vector<Connection *> hangs = hangingConnectionsOf(document, mover);
        if (!hangs.empty()) {
            hangs.front()->toPoint().setValue(l.target.landing);
        }
    }
}

RigDropResolution planHungDrag(const HungTurnBaseline &b, const glm::dvec3 &offset,
                               RigMemberCache *cache)
{
    PerfStages::Scope timing(PerfStages::Plan);
    const glm::dvec3 p = b.hangWorld + offset;
    Document *document = b.fixture ? b.fixture->document() : nullptr;
    if (!document) {
        RigDropResolution empty;
        empty.target.position = p;
        return empty;
    }
    PlanCache planCache(cache, document);
    RigDropResolution res = resolveRigDrop(p, document, *planCache, RigPointRole::HangPoint,
                                           b.fixture->id(), false, -1);
    if (res.target.hostId.isNull()) {
        res.target.position.z = 0.0;
    }
    return res;
}

bool turnHungFixture(SceneObject *object, const glm::dmat3 &rotation, const glm::dvec3 &pivot,
                     RigMemberCache *cache, bool inPlace)
{
    const std::optional<HungTurnBaseline> baseline = captureHungTurn(object);
    if (!baseline) {
        return false;
    }
    applyHungTurn(*baseline, planHungTurn(*baseline, rotation, pivot, cache, inPlace), true);
    return true;
}

bool dragHungFixture(SceneObject *object, const glm::dvec3 &offset, RigMemberCache *cache)
{
    const std::optional<HungTurnBaseline> baseline = captureHungTurn(object);
    if (!baseline) {
        return false;
    }
    const RigDropResolution res = planHungDrag(*baseline, offset, cache);
    if (baseline->fixture) {
        baseline->fixture->moveRigConnectionPoint(0, res.target, true);
    }
    return true;
}

bool setHungFixtureRotation(SceneObject *object, const glm::dvec3 &euler, bool world)
{
    const std::optional<HungTurnBaseline> baseline = captureHungTurn(object);
    if (!baseline) {
        return false;
    }
    const glm::dmat3 target = eulerMatrix(euler);
    glm::dmat3 r(1.0);
    if (world) {
        r = target * glm::transpose(eulerMatrix(object->worldTransform().rotation));
    } else {
        const SceneObject *parent = object->effectiveParent();
        const glm::dmat3 q = parent && parent != object
                                 ? normalisedFrame(glm::dmat3(parent->worldMatrix()))
                                 : glm::dmat3(1.0);
        r = q * target * glm::transpose(eulerMatrix(object->rotation().value())) *
            glm::transpose(q);
    }
    applyHungTurn(*baseline,
                  planHungTurn(*baseline, r, object->worldTransform().location, nullptr, true),
                  true);
    return true;
}

bool hungFixtureGizmoFrame(SceneObject *object, glm::dvec3 *origin, glm::dmat3 *axes)
{
    LightingAccessory *mount = nullptr;
    if (!chainMountedDevice(object, &mount)) {
        return false;
    }
    const glm::dmat4 world = mount->worldMatrix();
    if (origin) {
        *origin = glm::dvec3(world[3]);
    }
    if (axes) {
        *axes = normalisedFrame(glm::dmat3(world));
    }
    return true;
}

int hungFixtureGizmoRings(SceneObject *object)
{
    LightingAccessory *mount = nullptr;
    if (!chainMountedDevice(object, &mount)) {
        return 7;
    }
    return isBracketMount(mount) ? 1 : 5;
}

bool flipHungFixture(SceneObject *object)
{
    glm::dvec3 origin(0.0);
    glm::dmat3 axes(1.0);
    if (!hungFixtureGizmoFrame(object, &origin, &axes)) {
        return false;
    }
    glm::dvec3 axis = axes[2];
    const double length = glm::length(axis);
    axis = length > kLengthThreshold ? axis / length : glm::dvec3(0.0, 0.0, 1.0);
    const glm::dmat3 halfTurn(glm::rotate(glm::dmat4(1.0), kPi, axis));
    return turnHungFixture(object, halfTurn, origin, nullptr, true);
}

LightingDevice *hungFixtureFlipTarget(const QList<DocumentObject *> &objects)
{
    SceneObject *single = nullptr;
    for (DocumentObject *object : objects) {
        if (auto *scene = qobject_cast<SceneObject *>(object)) {
            if (single) {
                return nullptr;
            }
            single = scene;
        }
    }
    return single ? chainMountedDevice(single, nullptr) : nullptr;
}

} // namespace Tavrin::Ops
