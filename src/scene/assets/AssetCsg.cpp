#include "scene/assets/AssetCsg.h"

#include "core/Document.h"
#include "core/SplitMix.h"
#include "scene/assets/AssetGraph.h"
#include "scene/data/Asset.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/MeshBoolean.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QSet>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin::AssetCsg {

namespace {

constexpr int MaxDepth = 256;

glm::dmat4 matrixOf(const SceneObject *object)
{
    return object->localTransform().toMatrix();
}

Contribution contributionFor(const SceneObject3D *object, const MeshKey &key,
                             const glm::dmat4 &transform)
{
    Contribution c;
    c.key = key;
    c.transform = transform;
    c.object = object;
    return c;
}

glm::dmat4 pivotShift(const SceneObject3D *object)
{
    return glm::translate(glm::dmat4(1.0), -object->pivotOffset().value());
}

const Asset *assetOf(const Actor *actor)
{
    return qobject_cast<const Asset *>(actor->assetDef().target());
}

// Every public operation starts here, so a call made while signals are held back (the loader
// reconciles silently) reads the document rather than what the cache remembers of it. Within
// the call no entry goes stale through our own writes: nested assets are evaluated before
// anything that reads their entries, and entries cut by a cycle are rebuilt at every request.
void forgetUnseenChanges(Document *document)
{
    // While the document holds its change signals back (silent writes, bulk adds) the shared
    // graph cannot see edits, so anything it cached may describe content that is gone.
    if (document->isSilent() || document->isBulkAdding()) {
        AssetGraph::sharedFor(document)->clear();
    }
}

// The meshes an actor brings in, as the views draw them: the flattened entry of its asset
// (nested actors and groups expanded, a boolean asset reduced to its result child), carried by
// parent x T(actor). The entry is read through before anything can rebuild it.
void addActorMeshes(AssetGraph &graph, const Actor *actor, const Asset *nested,
                    const glm::dmat4 &parent, std::vector<Contribution> &out)
{
    const glm::dmat4 frame = parent * matrixOf(actor);
    const AssetGraph::CacheEntry &entry = graph.ensureEntry(nested, 0);
    for (const FlatMesh &flat : entry.meshes) {
        if (flat.object) {
            out.push_back(contributionFor(flat.object, flat.key, frame * flat.world));
        }
    }
}

// A damaged file can list a group inside itself; path holds the groups being walked.
void collectOwnInto(AssetGraph &graph, const std::vector<DocumentObject *> &objects,
                    const glm::dmat4 &matrix, std::vector<Contribution> &out,
                    QSet<const DocumentObject *> &path, int depth)
{
    if (depth > MaxDepth) {
        return;
    }
    for (const DocumentObject *object : objects) {
        if (const auto *actor = qobject_cast<const Actor *>(object)) {
            if (const Asset *nested = assetOf(actor)) {
                addActorMeshes(graph, actor, nested, matrix, out);
            }
        } else if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
            if (path.contains(group)) {
                continue;
            }
            path.insert(group);
            collectOwnInto(graph, group->children().targets(), matrix * matrixOf(group), out, path,
                           depth + 1);
            path.remove(group);
        } else if (const auto *mesh = qobject_cast<const SceneObject3D *>(object)) {
            if (mesh->meshRole().value() != 1) {
                out.push_back(contributionFor(mesh, AssetGraph::meshKeyFor(mesh),
                                              matrix * matrixOf(mesh) * pivotShift(mesh)));
            }
        }
    }
}

// Every asset the object brings in through actors, groups followed.
void forEachReferencedAsset(const DocumentObject *object, const std::function<void(Asset *)> &fn,
                            int depth, QSet<const DocumentObject *> &path)
{
    if (depth > MaxDepth) {
        return;
    }
    if (const auto *actor = qobject_cast<const Actor *>(object)) {
        if (auto *asset = qobject_cast<Asset *>(actor->assetDef().target())) {
            fn(asset);
        }
    } else if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
        if (path.contains(group)) {
            return;
        }
        path.insert(group);
        for (const DocumentObject *child : group->children().targets()) {
            forEachReferencedAsset(child, fn, depth + 1, path);
        }
        path.remove(group);
    }
}

void forEachReferencedAsset(const DocumentObject *object, const std::function<void(Asset *)> &fn,
                            int depth)
{
    QSet<const DocumentObject *> path;
    forEachReferencedAsset(object, fn, depth, path);
}

// The assets whose content pulls the asset in through an actor, found by walking the
// document's assets.
QList<const Asset *> parentsOf(Document *document, const Asset *asset)
{
    QList<const Asset *> parents;
    for (const auto &object : document->objects()) {
        const auto *candidate = qobject_cast<const Asset *>(object.get());
        if (!candidate) {
            continue;
        }
        bool uses = false;
        for (const DocumentObject *child : candidate->childObjects().targets()) {
            forEachReferencedAsset(
                child, [&](Asset *nested) { uses = uses || nested == asset; }, 0);
        }
        if (uses) {
            parents.append(candidate);
        }
    }
    return parents;
}

class Hasher
{
public:
    void feed(quint64 x) { m_state = splitMix64(m_state ^ x); }
    void feed(const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        feed(quint64(bytes.size()));
        for (char byte : bytes) {
            feed(quint64(quint8(byte)));
        }
    }
    quint64 state() const { return m_state; }

private:
    quint64 m_state = 0x5eed00c50ULL;
};

void hashParts(Hasher &hasher, const std::vector<Contribution> &parts)
{
    hasher.feed(quint64(parts.size()));
    for (const Contribution &c : parts) {
        hasher.feed(c.key.meshAssetId);
        hasher.feed(c.key.meshPartKey);
        hasher.feed(c.key.contentHash);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                hasher.feed(doubleBits(c.transform[column][row]));
            }
        }
    }
}

SceneObject3D *ensureResultChild(Document *document, Asset *asset)
{
    if (SceneObject3D *existing = resultChild(asset)) {
        return existing;
    }
    // The result belongs to the asset, not to whatever group or asset the user is editing.
    DocumentObject *previousContainer = document->activeContainer();
    if (previousContainer) {
        document->setActiveContainer(nullptr);
    }
    auto *child = document->addObject<SceneObject3D>(nullptr, nullptr);
    child->meshRole().setValue(1);
    child->parentAsset().setLink(asset);
    child->designLayer().setLink(nullptr);
    asset->childObjects().addLink(child);
    if (previousContainer) {
        document->setActiveContainer(previousContainer);
    }
    return child;
}

void evaluateSubtree(Document *document, Asset *asset, const MeshProvider &provider,
                     QSet<const Asset *> &visited, int depth, int &changedCount, EvalReport *report)
{
    if (!document || !asset || depth > MaxDepth || visited.contains(asset)) {
        return;
    }
    visited.insert(asset);

    // Nested assets first, so a container always combines up-to-date results.
    const std::vector<DocumentObject *> children = asset->childObjects().targets();
    for (const DocumentObject *child : children) {
        forEachReferencedAsset(
            child,
            [&](Asset *nested) {
                evaluateSubtree(document, nested, provider, visited, depth + 1, changedCount,
                                nullptr);
            },
            depth + 1);
    }
    if (!isCsgAsset(asset)) {
        return;
    }

    const Collected collected = collect(document, asset);
    Inputs inputs;
    inputs.inputHash = inputHash(collected);

    EvalReport local;
    SceneObject3D *existing = resultChild(asset);
    if (existing && existing->csgInputHash().value() == inputs.inputHash) {
        local.resolved = true;
    } else {
        appendSoup(collected.own, inputs.base, provider);
        for (const Operand &operand : collected.operands) {
            Inputs::Op op;
            op.role = operand.role;
            appendSoup(operand.parts, op.soup, provider);
            inputs.ops.push_back(std::move(op));
        }
        ComputeOutcome outcome = compute(inputs);
        if (!outcome.ok) {
            local.failed = true;
            local.message = outcome.message;
        } else {
            SceneObject3D *result = ensureResultChild(document, asset);
            result->meshVertices().setValue(outcome.mesh);
            result->meshEdges().setValue({});
            result->invalidateContentHash();
            result->csgInputHash().setValue(inputs.inputHash);
            local.changed = true;
            local.resolved = true;
            ++changedCount;
        }
    }
    if (report) {
        *report = local;
    }
}

struct Candidate
{
    const Contribution *contribution = nullptr;
    qint32 triangle = 0;
    bool reversed = false;
    bool aligned = false;
    double dist = 0.0;
};

void testContribution(const Contribution &contribution, bool flipped, const glm::dvec3 &point,
                      const glm::dvec3 &normal, const MeshProvider &provider, Candidate &best)
{
    if (!contribution.object) {
        return;
    }
    Soup provided;
    const Soup *soup = &contribution.object->meshVertices().value();
    if (soup->empty() && provider) {
        provided = provider(contribution.object);
        soup = &provided;
    }
    const glm::dmat4 &m = contribution.transform;
    for (std::size_t i = 0; i + 2 < soup->size(); i += 3) {
        const glm::dvec3 a(m * glm::dvec4((*soup)[i], 1.0));
        const glm::dvec3 b(m * glm::dvec4((*soup)[i + 1], 1.0));
        const glm::dvec3 c(m * glm::dvec4((*soup)[i + 2], 1.0));
        glm::dvec3 n = glm::cross(b - a, c - a);
        const double length = glm::length(n);
        if (!(length > 1e-12)) {
            continue;
        }
        n /= length;
        const double cosine = glm::dot(n, normal);
        if (!(std::abs(cosine) >= 0.9995)) {
            continue;
        }
        const double dist = std::abs(glm::dot(n, point - a));
        const double longest =
            std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        if (!(dist <= 1e-6 * longest + 1e-4)) {
            continue;
        }
        const glm::dvec3 e1 = b - a;
        const glm::dvec3 e2 = c - a;
        const glm::dvec3 w = point - a;
        const double d00 = glm::dot(e1, e1);
        const double d01 = glm::dot(e1, e2);
        const double d11 = glm::dot(e2, e2);
        const double den = d00 * d11 - d01 * d01;
        if (!(std::abs(den) > 1e-300)) {
            continue;
        }
        const double u = (d11 * glm::dot(e1, w) - d01 * glm::dot(e2, w)) / den;
        const double v = (d00 * glm::dot(e2, w) - d01 * glm::dot(e1, w)) / den;
        if (!(u >= -1e-6 && v >= -1e-6 && u + v <= 1.000001)) {
            continue;
        }
        Candidate candidate;
        candidate.contribution = &contribution;
        candidate.triangle = qint32(i / 3);
        candidate.reversed = cosine < 0.0;
        candidate.aligned = candidate.reversed == flipped;
        candidate.dist = dist;
        const bool better = !best.contribution || (candidate.aligned && !best.aligned) ||
                            (candidate.aligned == best.aligned && candidate.dist < best.dist);
        if (better) {
            best = candidate;
        }
    }
}

bool resolveSourceFaceIn(Document *document, const Asset *asset, const glm::dvec3 &point,
                         const glm::dvec3 &normal, SourceFace &out, const MeshProvider &provider,
                         int depth)
{
    if (!document || !asset || depth > MaxDepth || !isCsgAsset(asset)) {
        return false;
    }
    const Collected collected = collect(document, asset);
    Candidate best;
    for (const Contribution &c : collected.own) {
        testContribution(c, false, point, normal, provider, best);
    }
    for (const Operand &operand : collected.operands) {
        for (const Contribution &c : operand.parts) {
            testContribution(c, operand.role == 2, point, normal, provider, best);
        }
    }
    if (!best.contribution) {
        return false;
    }
    const Contribution &source = *best.contribution;
    // The document owns its objects; the lookup hands the input back for editing.
    auto *object = const_cast<SceneObject3D *>(source.object);
    if (object->meshRole().value() != 1) {
        out = SourceFace{object, best.triangle, source.transform, best.reversed};
        return true;
    }
    const auto *nested = qobject_cast<const Asset *>(object->parentAsset().target());
    if (!nested) {
        return false;
    }
    const glm::dvec3 nestedPoint(glm::inverse(source.transform) * glm::dvec4(point, 1.0));
    glm::dvec3 nestedNormal = glm::transpose(glm::dmat3(source.transform)) * normal;
    const double length = glm::length(nestedNormal);
    if (!(length > 1e-12)) {
        return false;
    }
    nestedNormal /= length;
    SourceFace inner;
    if (!resolveSourceFaceIn(document, nested, nestedPoint, nestedNormal, inner, provider,
                             depth + 1)) {
        return false;
    }
    out = SourceFace{inner.object, inner.triangle, source.transform * inner.transform,
                     inner.reversed != best.reversed};
    return true;
}

} // namespace

bool isCsgAsset(const Asset *asset)
{
    if (!asset) {
        return false;
    }
    for (const DocumentObject *child : asset->childObjects().targets()) {
        const auto *actor = qobject_cast<const Actor *>(child);
        if (actor && actor->csgRole().value() != 0) {
            return true;
        }
    }
    return false;
}

SceneObject3D *resultChild(const Asset *asset)
{
    if (!asset) {
        return nullptr;
    }
    for (DocumentObject *child : asset->childObjects().targets()) {
        auto *mesh = qobject_cast<SceneObject3D *>(child);
        if (mesh && mesh->meshRole().value() == 1) {
            return mesh;
        }
    }
    return nullptr;
}

Collected collect(Document *document, const Asset *asset)
{
    Collected collected;
    if (!document || !asset) {
        return collected;
    }
    AssetGraph &graph = *AssetGraph::sharedFor(document);
    const std::vector<DocumentObject *> children = asset->childObjects().targets();
    for (DocumentObject *child : children) {
        const auto *actor = qobject_cast<const Actor *>(child);
        if (actor && actor->csgRole().value() != 0) {
            if (const Asset *nested = assetOf(actor)) {
                Operand operand;
                operand.role = actor->csgRole().value();
                addActorMeshes(graph, actor, nested, glm::dmat4(1.0), operand.parts);
                collected.operands.push_back(std::move(operand));
            }
            continue;
        }
        QSet<const DocumentObject *> path;
        collectOwnInto(graph, {child}, glm::dmat4(1.0), collected.own, path, 0);
    }
    return collected;
}

QString inputHash(const Collected &collected)
{
    Hasher hasher;
    hasher.feed(QStringLiteral("CSGv1"));
    hashParts(hasher, collected.own);
    hasher.feed(quint64(collected.operands.size()));
    for (const Operand &operand : collected.operands) {
        hasher.feed(quint64(quint32(operand.role)));
        hashParts(hasher, operand.parts);
    }
    return QString::number(hasher.state(), 16);
}

void appendSoup(const std::vector<Contribution> &parts, Soup &out, const MeshProvider &provider)
{
    for (const Contribution &c : parts) {
        if (!c.object) {
            continue;
        }
        const Soup &own = c.object->meshVertices().value();
        const Soup points = own.empty() && provider ? provider(c.object) : Soup{};
        const Soup &soup = own.empty() ? points : own;
        out.reserve(out.size() + soup.size());
        for (const glm::dvec3 &p : soup) {
            out.emplace_back(c.transform * glm::dvec4(p, 1.0));
        }
    }
}

ComputeOutcome compute(const Inputs &inputs)
{
    ComputeOutcome outcome;
    Soup acc = inputs.base;
    for (const Inputs::Op &op : inputs.ops) {
        const qint64 triangles = qint64(acc.size() / 3) + qint64(op.soup.size() / 3);
        if (triangles > TriangleBudget) {
            outcome.failed = true;
            outcome.message =
                QStringLiteral("CSG input exceeds the %1-triangle budget").arg(TriangleBudget);
            return outcome;
        }
        if (acc.empty()) {
            if (!op.soup.empty() && op.role == 1) {
                acc = op.soup;
            }
            continue;
        }
        if (op.soup.empty()) {
            if (op.role == 3) {
                acc.clear();
            }
            continue;
        }
        const MeshBoolean::Op kind = op.role == 1   ? MeshBoolean::Op::Union
                                     : op.role == 3 ? MeshBoolean::Op::Intersection
                                                    : MeshBoolean::Op::Difference;
        MeshBoolean::Result result = MeshBoolean::apply(kind, acc, op.soup, BooleanStepBudget);
        if (!result.ok) {
            outcome.failed = true;
            outcome.message = result.error;
            return outcome;
        }
        acc = std::move(result.triangles);
    }
    outcome.ok = true;
    outcome.mesh = std::move(acc);
    return outcome;
}

EvalReport evaluate(Document *document, Asset *asset, const MeshProvider &provider)
{
    EvalReport report;
    if (!document || !asset) {
        return report;
    }
    forgetUnseenChanges(document);
    QSet<const Asset *> visited;
    int changed = 0;
    evaluateSubtree(document, asset, provider, visited, 0, changed, &report);
    return report;
}

int reevaluateAncestors(Document *document, const Asset *asset, const MeshProvider &provider)
{
    if (!document || !asset) {
        return 0;
    }
    forgetUnseenChanges(document);
    QList<const Asset *> stack = parentsOf(document, asset);
    QSet<const Asset *> seen;
    QList<Asset *> listed;
    while (!stack.isEmpty()) {
        const Asset *next = stack.takeLast();
        if (seen.contains(next)) {
            continue;
        }
        seen.insert(next);
        if (isCsgAsset(next)) {
            listed.append(const_cast<Asset *>(next));
        }
        stack.append(parentsOf(document, next));
    }
    QSet<const Asset *> visited;
    int changed = 0;
    for (Asset *ancestor : listed) {
        evaluateSubtree(document, ancestor, provider, visited, 0, changed, nullptr);
    }
    return changed;
}

bool reconcileAfterLoad(Document *document, const MeshProvider &provider)
{
    if (!document) {
        return false;
    }
    forgetUnseenChanges(document);
    QList<Asset *> assets;
    for (const auto &object : document->objects()) {
        auto *asset = qobject_cast<Asset *>(object.get());
        if (asset && isCsgAsset(asset)) {
            assets.append(asset);
        }
    }
    QSet<const Asset *> visited;
    int changed = 0;
    for (Asset *asset : assets) {
        evaluateSubtree(document, asset, provider, visited, 0, changed, nullptr);
    }
    return changed > 0;
}

bool resolveSourceFace(Document *document, const Asset *asset, const glm::dvec3 &point,
                       const glm::dvec3 &normal, SourceFace &out, const MeshProvider &provider)
{
    const double length = glm::length(normal);
    if (!document || !(length > 1e-12)) {
        return false;
    }
    forgetUnseenChanges(document);
    return resolveSourceFaceIn(document, asset, point, normal / length, out, provider, 0);
}

} // namespace Tavrin::AssetCsg
