#include "tools/ops/TransformOps.h"

#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "tools/ops/HungTurn.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/RigChordBatch.h"
#include "tools/ops/RigMemberCache.h"

#include <QSet>

#include <cmath>
#include <memory>

namespace Tavrin::Ops {

namespace {

bool finite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool hasGroupAncestorIn(const SceneObject *object, const QSet<const SceneObject *> &set)
{
    QSet<const SceneObject *> visited{object};
    const SceneObject *p = qobject_cast<SceneObject *>(object->parentGroup().target());
    for (int level = 0; p && level < SceneObject::kMaxCycleCheckWalk; ++level) {
        if (visited.contains(p)) {
            return false; // a loop in a damaged file: no further ancestors
        }
        if (set.contains(p)) {
            return true;
        }
        visited.insert(p);
        p = qobject_cast<SceneObject *>(p->parentGroup().target());
    }
    return false;
}

glm::dvec3 meanWorldLocation(const QList<SceneObject *> &roots)
{
    glm::dvec3 sum(0.0);
    for (SceneObject *root : roots) {
        sum += root->worldTransform().location;
    }
    return roots.isEmpty() ? sum : sum / double(roots.size());
}

// The cache hung fixtures plan against: the document's, else a private one for the call.
struct CallCache
{
    explicit CallCache(Document *document)
    {
        cache = RigMemberCache::documentCache(document);
        if (!cache) {
            owned = std::make_unique<RigMemberCache>();
            cache = owned.get();
        }
    }
    std::unique_ptr<RigMemberCache> owned;
    RigMemberCache *cache = nullptr;
};

void setLocationIfChanged(SceneObject *object, const glm::dvec3 &location)
{
    object->location().setValue(location);
}

// For each local axis, the factor of the world axis it lies closest to, each world axis used
// once: three greedy picks over the pairs in (local, world) order.
glm::dvec3 assignedFactors(const SceneObject *object, const glm::dvec3 &factors)
{
    const SceneObject *parent = object->effectiveParent();
    const glm::dmat3 frame =
        parent && parent != object ? glm::dmat3(parent->worldMatrix()) : glm::dmat3(1.0);
    const glm::dmat3 local(Transform3D{{}, object->rotation().value(), glm::dvec3(1.0)}.toMatrix());
    double weight[3][3] = {};
    for (int i = 0; i < 3; ++i) {
        const glm::dvec3 d = frame * local[i];
        const double length = glm::length(d);
        for (int j = 0; j < 3; ++j) {
            weight[i][j] = length > 1e-12 ? std::abs(d[j]) / length : 0.0;
        }
    }
    bool localTaken[3] = {};
    bool worldTaken[3] = {};
    glm::dvec3 result(1.0);
    for (int pick = 0; pick < 3; ++pick) {
        int bestI = -1;
        int bestJ = -1;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (localTaken[i] || worldTaken[j]) {
                    continue;
                }
                if (bestI < 0 || weight[i][j] > weight[bestI][bestJ]) {
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        localTaken[bestI] = true;
        worldTaken[bestJ] = true;
        result[bestI] = factors[bestJ];
    }
    return result;
}

QString undoText(const char *name, TransformSpace space)
{
    return space == TransformSpace::Local
               ? QStringLiteral("Transform %1 (Local)").arg(QLatin1String(name))
               : QStringLiteral("Transform %1").arg(QLatin1String(name));
}

} // namespace

QList<SceneObject *> selectionRoots(const QList<DocumentObject *> &objects, RootChain chain)
{
    QList<SceneObject *> candidates;
    QSet<const SceneObject *> set;
    for (DocumentObject *object : objects) {
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene || scene->isOnLockedDesignLayer() || set.contains(scene)) {
            continue;
        }
        candidates.append(scene);
        set.insert(scene);
    }
    QList<SceneObject *> roots;
    for (SceneObject *candidate : std::as_const(candidates)) {
        const bool rides = chain == RootChain::RigHosts ? candidate->ridesAnyOf(set)
                                                        : hasGroupAncestorIn(candidate, set);
        if (!rides) {
            roots.append(candidate);
        }
    }
    return roots;
}

SceneObject *transformMover(SceneObject *root)
{
    PerfStages::count(PerfStages::HasClassCap);
    if (auto *device = qobject_cast<LightingDevice *>(root)) {
        if (LightingAccessory *mount = chainMountOf(device)) {
            return mount;
        }
    }
    return root;
}

bool translate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &offset,
               TransformSpace space)
{
    if (!document || !finite(offset)) {
        return false;
    }
    const QList<SceneObject *> roots = selectionRoots(objects, RootChain::RigHosts);
    if (roots.isEmpty()) {
        return false;
    }
    OperationTransaction transaction(document, undoText("Translate", space));
    std::vector<HungTurnBaseline> hung;
    for (SceneObject *root : roots) {
        if (std::optional<HungTurnBaseline> baseline = captureHungTurn(root)) {
            hung.push_back(std::move(*baseline));
            continue;
        }
        SceneObject *mover = transformMover(root);
        if (space == TransformSpace::Local) {
            setLocationIfChanged(mover, mover->location().value() + offset);
        } else {
            mover->applyTranslation3D(mover->localTransform(), offset);
        }
    }
    if (hung.empty()) {
        PerfStages::Scope timing(PerfStages::TxnCommit);
        transaction.commit();
        return true;
    }
    CallCache call(document);
    {
        RigChordBatch batch(call.cache);
        for (const HungTurnBaseline &baseline : hung) {
            const glm::dvec3 worldOffset =
                space == TransformSpace::World ? offset : glm::dmat3(baseline.hostWorld) * offset;
            const RigDropResolution res = planHungDrag(baseline, worldOffset, call.cache);
            if (baseline.fixture) {
                PerfStages::Scope timing(PerfStages::Apply);
                baseline.fixture->moveRigConnectionPoint(0, res.target, true);
            }
        }
        PerfStages::Scope timing(PerfStages::TxnCommit);
        transaction.commit();
    }
    return true;
}

bool rotate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &euler,
            TransformSpace space, const std::optional<glm::dvec3> &pivot)
{
    if (!document || !finite(euler) || (pivot && !finite(*pivot))) {
        return false;
    }
    const QList<SceneObject *> roots = selectionRoots(objects, RootChain::RigHosts);
    if (roots.isEmpty()) {
        return false;
    }
    const glm::dmat3 r = eulerMatrix(euler);
    if (space == TransformSpace::Local) {
        OperationTransaction transaction(document, undoText("Rotate", space));
        for (SceneObject *root : roots) {
            const SceneObject *parent = root->effectiveParent();
            if (parent && parent != root) {
                const glm::dmat3 q = normalisedFrame(glm::dmat3(parent->worldMatrix()));
                if (turnHungFixture(root, q * r * glm::transpose(q),
                                    root->worldTransform().location, nullptr, true)) {
                    continue;
                }
            }
            SceneObject *mover = transformMover(root);
            mover->rotation().setValue(mover->rotation().value() + euler);
        }
        transaction.commit();
        return true;
    }
    const glm::dvec3 centre = pivot ? *pivot : meanWorldLocation(roots);
    const double pureYaw = euler.x == 0.0 && euler.y == 0.0 ? euler.z : 0.0;
    OperationTransaction transaction(document, undoText("Rotate", space));
    std::vector<HungTurnBaseline> hung;
    for (SceneObject *root : roots) {
        if (std::optional<HungTurnBaseline> baseline = captureHungTurn(root)) {
            hung.push_back(std::move(*baseline));
            continue;
        }
        SceneObject *mover = transformMover(root);
        mover->applyWorldRotation(mover->localTransform(), r, centre, pureYaw);
    }
    if (hung.empty()) {
        transaction.commit();
        return true;
    }
    CallCache call(document);
    {
        RigChordBatch batch(call.cache);
        for (const HungTurnBaseline &baseline : hung) {
            applyHungTurn(baseline, planHungTurn(baseline, r, centre, call.cache, false), true);
        }
        transaction.commit();
    }
    return true;
}

bool scale(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &factors,
           TransformSpace space, const std::optional<glm::dvec3> &pivot)
{
    if (!document || !finite(factors) || factors.x <= 0.0 || factors.y <= 0.0 || factors.z <= 0.0 ||
        (pivot && !finite(*pivot))) {
        return false;
    }
    const QList<SceneObject *> roots = selectionRoots(objects, RootChain::RigHosts);
    if (roots.isEmpty()) {
        return false;
    }
    const glm::dvec3 centre = pivot ? *pivot : meanWorldLocation(roots);
    OperationTransaction transaction(document, undoText("Scale", space));
    for (SceneObject *root : roots) {
        SceneObject *mover = transformMover(root);
        if (space == TransformSpace::Local) {
            mover->scale().setValue(mover->scale().value() * factors);
            continue;
        }
        const glm::dvec3 base = mover->baselineWorldLocation(mover->localTransform());
        setLocationIfChanged(mover,
                             mover->worldPointToParentLocal(centre + (base - centre) * factors));
        mover->scale().setValue(mover->scale().value() * assignedFactors(mover, factors));
    }
    transaction.commit();
    return true;
}

} // namespace Tavrin::Ops
