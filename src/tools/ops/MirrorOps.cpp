#include "tools/ops/MirrorOps.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/HungTurn.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/RigMemberCache.h"
#include "tools/ops/TransformOps.h"

#include <cmath>

namespace Tavrin::Ops {

namespace {

bool finite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void reflectObject(SceneObject *object, const glm::dmat4 &reflection)
{
    const glm::dmat4 world = reflection * object->worldMatrix();
    const SceneObject *parent = object->effectiveParent();
    const glm::dmat4 local =
        parent && parent != object ? glm::inverse(parent->worldMatrix()) * world : world;
    object->setLocalTransform(decomposeTransform(local));
}

} // namespace

glm::dmat4 reflectionMatrix(const glm::dvec3 &point, const glm::dvec3 &normal)
{
    const double length = glm::length(normal);
    if (!(length >= 1e-12)) {
        return glm::dmat4(1.0);
    }
    const glm::dvec3 n = normal / length;
    glm::dmat4 m(1.0);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            m[column][row] = (row == column ? 1.0 : 0.0) - 2.0 * n[row] * n[column];
        }
    }
    m[3] = glm::dvec4(2.0 * glm::dot(n, point) * n, 1.0);
    return m;
}

MirrorMoveSet mirrorMoveSet(const QList<DocumentObject *> &objects, bool copy)
{
    MirrorMoveSet set;
    const QList<SceneObject *> roots0 =
        selectionRoots(objects, copy ? RootChain::SceneGroups : RootChain::RigHosts);
    if (copy) {
        set.roots = roots0;
        for (SceneObject *root : roots0) {
            set.movedSet.insert(root);
        }
        return set;
    }
    for (SceneObject *root : roots0) {
        if (captureHungTurn(root)) {
            set.hung.append(root);
        } else {
            set.roots.append(root);
            set.movedSet.insert(root);
        }
    }
    // Everything riding on a moved object moves with it (walked in its turn).
    for (qsizetype i = 0; i < set.roots.size(); ++i) {
        SceneObject *walked = set.roots.at(i);
        Document *document = walked->document();
        if (!document) {
            continue;
        }
        document->ensureDependencyGraph();
        for (const UniqueId &id : document->dependencyGraph().dependents(walked->id())) {
            auto *rider = qobject_cast<SceneObject *>(document->findObject(id));
            if (rider && rider->effectiveParent() == walked && !set.movedSet.contains(rider)) {
                set.roots.append(rider);
                set.movedSet.insert(rider);
            }
        }
    }
    for (SceneObject *root : std::as_const(set.roots)) {
        if (qobject_cast<RigMemberObject *>(root)) {
            set.rebuildIds.insert(root->id());
        }
    }
    return set;
}

RigMemberCache *mirrorRigCache(Document *document, const MirrorMoveSet &moveSet,
                               std::unique_ptr<RigMemberCache> &owner)
{
    if (moveSet.rebuildIds.isEmpty()) {
        if (RigMemberCache *cache = RigMemberCache::documentCache(document)) {
            return cache;
        }
        owner = std::make_unique<RigMemberCache>();
        return owner.get();
    }
    owner = std::make_unique<RigMemberCache>();
    owner->setExcludedIds(moveSet.rebuildIds);
    return owner.get();
}

QList<SceneObject *> mirror(Document *document, const QList<DocumentObject *> &objects,
                            const glm::dvec3 &point, const glm::dvec3 &normal, bool copy)
{
    if (!document || !finite(point) || !finite(normal) || !(glm::length(normal) >= 1e-12)) {
        return {};
    }
    const QList<SceneObject *> roots =
        selectionRoots(objects, copy ? RootChain::SceneGroups : RootChain::RigHosts);
    if (roots.isEmpty()) {
        return {};
    }
    const glm::dmat4 reflection = reflectionMatrix(point, normal);

    // Planning, from the state before any change.
    std::unique_ptr<RigMemberCache> privateCache;
    std::vector<std::pair<HungTurnBaseline, HungTurnLanding>> landings;
    QSet<const SceneObject *> hungRoots;
    if (!copy) {
        const MirrorMoveSet moveSet = mirrorMoveSet(objects, false);
        RigMemberCache *cache = nullptr;
        for (SceneObject *root : roots) {
            std::optional<HungTurnBaseline> baseline = captureHungTurn(root);
            if (!baseline) {
                continue;
            }
            if (!cache) {
                cache = mirrorRigCache(document, moveSet, privateCache);
            }
            HungTurnLanding landing = planHungMirror(*baseline, reflection, cache);
            landings.emplace_back(std::move(*baseline), std::move(landing));
            hungRoots.insert(root);
        }
    }

    OperationTransaction transaction(document, QStringLiteral("Mirror"));
    QList<SceneObject *> result;
    QList<QPair<SceneObject *, SceneObject *>> pairs;
    QSet<const SceneObject *> reflected;
    for (SceneObject *root : roots) {
        if (hungRoots.contains(root)) {
            result.append(root);
            continue;
        }
        SceneObject *target = nullptr;
        SceneObject *listed = root;
        if (copy) {
            target = root->duplicate(document);
            if (!target) {
                continue;
            }
            pairs.append(qMakePair(root, target));
            listed = target;
        } else {
            target = transformMover(root);
        }
        if (!reflected.contains(target)) {
            reflected.insert(target);
            reflectObject(target, reflection);
        }
        result.append(listed);
    }
    for (const auto &[baseline, landing] : landings) {
        applyHungTurn(baseline, landing, true);
    }
    relinkRigClones(document, pairs, false);
    transaction.commit();
    return result;
}

} // namespace Tavrin::Ops
