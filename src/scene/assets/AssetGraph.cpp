#include "scene/assets/AssetGraph.h"

#include "core/Document.h"
#include "core/SplitMix.h"
#include "scene/assets/AssetCsg.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Tavrin {

namespace {

glm::dmat4 matrixOf(const SceneObject *object)
{
    return object->localTransform().toMatrix();
}

glm::dmat4 contentTransformOf(const Asset *asset)
{
    return Asset::contentTransformFromText(asset->contentTransform().value());
}

const Asset *assetOf(const Actor *actor)
{
    return qobject_cast<const Asset *>(actor->assetDef().target());
}

void extend(glm::dvec3 &lo, glm::dvec3 &hi, bool &any, const glm::dvec3 &p)
{
    if (!any) {
        lo = hi = p;
        any = true;
    } else {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

QHash<Document *, AssetGraph *> *s_registry = nullptr;

bool containsImpl(const std::vector<DocumentObject *> &objects, const Asset *candidate,
                  QSet<UniqueId> &visited, QSet<UniqueId> &groupPath, int depth)
{
    if (depth > AssetGraph::MaxDepth) {
        return false;
    }
    for (const DocumentObject *object : objects) {
        if (const auto *actor = qobject_cast<const Actor *>(object)) {
            const Asset *asset = assetOf(actor);
            if (!asset) {
                continue;
            }
            if (asset == candidate) {
                return true;
            }
            if (!visited.contains(asset->id())) {
                visited.insert(asset->id());
                if (containsImpl(asset->childObjects().targets(), candidate, visited, groupPath,
                                 depth + 1)) {
                    return true;
                }
            }
        } else if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
            // A damaged file can list a group inside itself, possibly more than once; walking
            // it again would multiply the work at every level, and can find nothing new.
            if (groupPath.contains(group->id())) {
                continue;
            }
            groupPath.insert(group->id());
            const bool found =
                containsImpl(group->children().targets(), candidate, visited, groupPath, depth + 1);
            groupPath.remove(group->id());
            if (found) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

quint64 MeshKey::vertexHash(const std::vector<glm::dvec3> &points)
{
    quint64 h = splitMix64(quint64(points.size()) ^ 0x5eed0002ULL);
    for (const glm::dvec3 &p : points) {
        h = splitMix64(splitMix64(splitMix64(h ^ doubleBits(p.x)) ^ doubleBits(p.y)) ^
                       doubleBits(p.z));
    }
    return h;
}

AssetGraph *AssetGraph::sharedFor(Document *document)
{
    static AssetGraph detached;
    if (!document) {
        return &detached;
    }
    if (!s_registry) {
        s_registry = new QHash<Document *, AssetGraph *>();
    }
    if (AssetGraph *graph = s_registry->value(document)) {
        return graph;
    }
    auto *graph = new AssetGraph(document);
    graph->setParent(document);
    s_registry->insert(document, graph);
    connect(document, &QObject::destroyed, graph, [document] { s_registry->remove(document); });
    return graph;
}

AssetGraph::AssetGraph(Document *document)
{
    attach(document);
}

AssetGraph::~AssetGraph() = default;

void AssetGraph::attach(Document *document)
{
    if (m_document.data() == document) {
        return;
    }
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
    }
    clear();
    m_document = document;
    if (document) {
        connect(document, &Document::aboutToRemoveObject, this, &AssetGraph::onAboutToRemove,
                Qt::UniqueConnection);
        connect(document, &Document::bulkObjectsAdded, this, &AssetGraph::clear);
        connect(document, &QObject::destroyed, this, &AssetGraph::onDocumentDestroyed,
                Qt::UniqueConnection);
    }
}

void AssetGraph::clear()
{
    m_entries.clear();
    m_childEdges.clear();
    m_parentEdges.clear();
    m_assetParticipants.clear();
    m_participantAssets.clear();
    m_connectedIds.clear();
    m_leafBounds.clear();
    m_building.clear();
    m_truncated = false;
    delete m_connectionContext;
    m_connectionContext = new QObject(this);
}

void AssetGraph::onDocumentDestroyed()
{
    m_document = nullptr;
    clear();
}

void AssetGraph::connectObject(DocumentObject *object)
{
    if (!m_connectionContext || !object || m_connectedIds.contains(object->id())) {
        return;
    }
    m_connectedIds.insert(object->id());
    connect(object, &DocumentObject::objectChanged, m_connectionContext,
            [this, object] { onObjectChanged(object); });
}

void AssetGraph::onObjectChanged(DocumentObject *object)
{
    if (!m_document) {
        return;
    }
    QSet<UniqueId> visited;
    if (qobject_cast<Asset *>(object)) {
        invalidateId(object->id(), visited, 0);
    } else {
        invalidateParticipants(object->id(), visited);
    }
}

void AssetGraph::invalidateParticipants(const UniqueId &objectId, QSet<UniqueId> &visited)
{
    // Copied, because invalidation changes the maps.
    const QList<UniqueId> assets = m_participantAssets.value(objectId).values();
    for (const UniqueId &assetId : assets) {
        invalidateId(assetId, visited, 0);
    }
}

void AssetGraph::invalidateId(const UniqueId &id, QSet<UniqueId> &visited, int depth)
{
    if (depth > MaxDepth || id.isNull() || visited.contains(id)) {
        return;
    }
    visited.insert(id);
    m_entries.erase(id);
    const QList<UniqueId> parents = m_parentEdges.value(id).values();
    for (const UniqueId &parent : parents) {
        invalidateId(parent, visited, depth + 1);
    }
}

void AssetGraph::onAboutToRemove(DocumentObject *object)
{
    if (!m_document || !object) {
        return;
    }
    QSet<UniqueId> visited;
    const UniqueId id = object->id();
    if (qobject_cast<Asset *>(object)) {
        invalidateId(id, visited, 0);
        removeOutgoingEdges(id);
        removeParticipantEdges(id);
        m_childEdges.remove(id);
        m_parentEdges.remove(id);
        m_assetParticipants.remove(id);
        m_entries.erase(id);
    } else {
        invalidateParticipants(id, visited);
    }
    m_connectedIds.remove(id);
    m_participantAssets.remove(id);
}

void AssetGraph::removeOutgoingEdges(const UniqueId &id)
{
    auto it = m_childEdges.find(id);
    if (it == m_childEdges.end()) {
        return;
    }
    for (const UniqueId &child : std::as_const(*it)) {
        auto parents = m_parentEdges.find(child);
        if (parents != m_parentEdges.end()) {
            parents->remove(id);
            if (parents->isEmpty()) {
                m_parentEdges.erase(parents);
            }
        }
    }
    it->clear();
}

void AssetGraph::removeParticipantEdges(const UniqueId &id)
{
    auto it = m_assetParticipants.find(id);
    if (it == m_assetParticipants.end()) {
        return;
    }
    for (const UniqueId &participant : std::as_const(*it)) {
        auto assets = m_participantAssets.find(participant);
        if (assets != m_participantAssets.end()) {
            assets->remove(id);
            if (assets->isEmpty()) {
                m_participantAssets.erase(assets);
            }
        }
    }
    it->clear();
}

void AssetGraph::recordParticipant(const UniqueId &objectId, const UniqueId &assetId)
{
    QSet<UniqueId> &assets = m_participantAssets[objectId];
    if (!assets.contains(assetId)) {
        assets.insert(assetId);
        m_assetParticipants[assetId].append(objectId);
    }
}

void AssetGraph::setChildEdges(const UniqueId &assetId, const QList<UniqueId> &children)
{
    QList<UniqueId> distinct;
    QSet<UniqueId> seen;
    for (const UniqueId &child : children) {
        if (!seen.contains(child)) {
            seen.insert(child);
            distinct.append(child);
            m_parentEdges[child].insert(assetId);
        }
    }
    m_childEdges[assetId] = distinct;
}

bool AssetGraph::hasEntry(const Asset *asset) const
{
    return asset && m_entries.count(asset->id()) > 0;
}

const AssetGraph::CacheEntry &AssetGraph::ensureEntry(const Asset *asset, int depth)
{
    if (!asset) {
        return m_emptyEntry;
    }
    const UniqueId id = asset->id();
    // An asset that reaches itself through actors (a damaged file) is refused here rather than
    // recursing without end.
    if (m_building.contains(id) || depth > MaxDepth) {
        m_truncated = true;
        return m_emptyEntry;
    }
    auto found = m_entries.find(id);
    if (found != m_entries.end() && found->second.complete) {
        return found->second;
    }

    connectObject(const_cast<Asset *>(asset));
    removeOutgoingEdges(id);
    removeParticipantEdges(id);
    m_building.insert(id);
    const bool outerTruncated = m_truncated;
    m_truncated = false;

    std::vector<FlatMesh> meshes;
    QList<UniqueId> childAssets;
    QSet<UniqueId> groupPath;
    const std::vector<DocumentObject *> content = asset->childObjects().targets();
    flattenInto(content, contentTransformOf(asset), id, meshes, depth, childAssets, groupPath);

    // An asset built by a solid operation shows only its stored result.
    if (AssetCsg::isCsgAsset(asset)) {
        const SceneObject3D *result = nullptr;
        for (const DocumentObject *child : content) {
            const auto *mesh = qobject_cast<const SceneObject3D *>(child);
            if (mesh && mesh->meshRole().value() == 1) {
                result = mesh;
                break;
            }
        }
        std::vector<FlatMesh> kept;
        for (FlatMesh &mesh : meshes) {
            if (result && mesh.object == result) {
                kept.push_back(std::move(mesh));
            }
        }
        meshes = std::move(kept);
    }

    CacheEntry entry;
    entry.meshes = std::move(meshes);
    computeBounds(entry);
    entry.complete = !m_truncated;
    // A cut anywhere inside leaves every enclosing build incomplete too.
    m_truncated = outerTruncated || m_truncated;
    m_building.remove(id);
    setChildEdges(id, childAssets);

    CacheEntry &stored = m_entries[id];
    stored = std::move(entry);
    return stored;
}

void AssetGraph::flattenInto(const std::vector<DocumentObject *> &objects, const glm::dmat4 &parent,
                             const UniqueId &rootId, std::vector<FlatMesh> &meshes, int depth,
                             QList<UniqueId> &childAssets, QSet<UniqueId> &groupPath)
{
    if (depth > MaxDepth) {
        m_truncated = true;
        return;
    }
    for (DocumentObject *object : objects) {
        if (!object) {
            continue;
        }
        auto *actor = qobject_cast<Actor *>(object);
        auto *group = actor ? nullptr : qobject_cast<SceneGroup *>(object);
        auto *mesh = (actor || group) ? nullptr : qobject_cast<SceneObject3D *>(object);
        if (!actor && !group && !mesh) {
            continue;
        }
        connectObject(object);
        recordParticipant(object->id(), rootId);

        if (actor) {
            const Asset *nested = assetOf(actor);
            if (!nested) {
                continue;
            }
            childAssets.append(nested->id());
            const glm::dmat4 m = parent * matrixOf(actor);
            const CacheEntry &entry = ensureEntry(nested, depth + 1);
            // Meshes that shared one chain in the nested entry share one new chain here.
            QHash<const void *, ActorChain> chains;
            for (const FlatMesh &inner : entry.meshes) {
                ActorChain &chain = chains[inner.actorChain.get()];
                if (!chain) {
                    auto list = std::make_shared<std::vector<const Actor *>>();
                    list->push_back(actor);
                    if (inner.actorChain) {
                        list->insert(list->end(), inner.actorChain->begin(),
                                     inner.actorChain->end());
                    }
                    chain = std::move(list);
                }
                FlatMesh copy = inner;
                copy.world = m * inner.world;
                copy.actorChain = chain;
                meshes.push_back(std::move(copy));
            }
        } else if (group) {
            // A damaged file can list a group inside itself: skip the repeated visit.
            if (groupPath.contains(group->id())) {
                continue;
            }
            groupPath.insert(group->id());
            // A member's dimensions live in its plan equipment: changing them must reach the
            // asset even though the plan object draws nothing here.
            if (const auto *member = qobject_cast<const RigMemberObject *>(group)) {
                if (EquipmentObject *plan = member->planEquipment()) {
                    connectObject(plan);
                    recordParticipant(plan->id(), rootId);
                }
            }
            flattenInto(group->children().targets(), parent * matrixOf(group), rootId, meshes,
                        depth + 1, childAssets, groupPath);
            groupPath.remove(group->id());
        } else {
            const MeshKey key = meshKeyFor(mesh);
            if (key.isEmpty()) {
                continue;
            }
            FlatMesh flat;
            flat.object = mesh;
            flat.key = key;
            flat.world = parent * matrixOf(mesh) *
                         glm::translate(glm::dmat4(1.0), -mesh->pivotOffset().value());
            flat.ownerAssetId = rootId;
            meshes.push_back(std::move(flat));
        }
    }
}

AssetGraph::LeafBounds AssetGraph::leafBoundsFor(const FlatMesh &mesh)
{
    auto cached = m_leafBounds.constFind(mesh.key);
    if (cached != m_leafBounds.constEnd() && cached->valid) {
        return *cached;
    }
    LeafBounds local;
    const std::vector<glm::dvec3> &points = mesh.object->meshVertices().value();
    if (!points.empty()) {
        bool any = false;
        for (const glm::dvec3 &p : points) {
            extend(local.min, local.max, any, p);
        }
        local.valid = true;
    } else {
        local.min = mesh.object->meshLocalMin().value();
        local.max = mesh.object->meshLocalMax().value();
        local.valid = local.min != local.max;
        if (!local.valid) {
            local.min = local.max = glm::dvec3(0.0);
        }
    }
    if (m_leafBounds.size() >= LeafBoundsLimit) {
        m_leafBounds.clear();
    }
    m_leafBounds.insert(mesh.key, local);
    return local;
}

void AssetGraph::computeBounds(CacheEntry &entry)
{
    glm::dvec3 lo(0.0);
    glm::dvec3 hi(0.0);
    bool any = false;
    for (const FlatMesh &mesh : entry.meshes) {
        if (!mesh.object) {
            continue;
        }
        const std::vector<glm::dvec3> &points = mesh.object->meshVertices().value();
        const size_t n = points.size();
        if (n >= 1 && n <= size_t(ExactBoundsVertexLimit)) {
            for (const glm::dvec3 &p : points) {
                extend(lo, hi, any, glm::dvec3(mesh.world * glm::dvec4(p, 1.0)));
            }
            continue;
        }
        const LeafBounds local = leafBoundsFor(mesh);
        if (!local.valid) {
            continue;
        }
        for (int corner = 0; corner < 8; ++corner) {
            const glm::dvec3 p((corner & 1) ? local.max.x : local.min.x,
                               (corner & 2) ? local.max.y : local.min.y,
                               (corner & 4) ? local.max.z : local.min.z);
            extend(lo, hi, any, glm::dvec3(mesh.world * glm::dvec4(p, 1.0)));
        }
    }
    entry.boundsMin = lo;
    entry.boundsMax = hi;
    entry.hasBounds = any;
}

MeshKey AssetGraph::meshKeyFor(const SceneObject3D *object)
{
    MeshKey key;
    if (!object) {
        return key;
    }
    key.meshAssetId = object->meshAssetId().value();
    if (!key.meshAssetId.isEmpty()) {
        key.meshPartKey = object->meshPartKey().value();
        return key;
    }
    if (!object->isContentHashValid()) {
        // The hash is a cache of the vertex list, not part of the object's state.
        const_cast<SceneObject3D *>(object)->setContentHash(
            MeshKey::vertexHash(object->meshVertices().value()));
    }
    key.contentHash = object->contentHash();
    return key;
}

std::vector<FlatTruss> AssetGraph::flatTrusses(const Asset *asset)
{
    std::vector<FlatTruss> out;
    if (!asset || AssetCsg::isCsgAsset(asset)) {
        return out;
    }
    // Assets and groups on the current path, so that cycles in a damaged file end.
    QSet<UniqueId> path{asset->id()};
    flatTrussesImpl(asset->childObjects().targets(), contentTransformOf(asset), out, path, 0,
                    ActorChain());
    return out;
}

void AssetGraph::flatTrussesImpl(const std::vector<DocumentObject *> &objects,
                                 const glm::dmat4 &parent, std::vector<FlatTruss> &out,
                                 QSet<UniqueId> &path, int depth, const ActorChain &chain)
{
    if (depth > MaxDepth) {
        return;
    }
    for (const DocumentObject *object : objects) {
        if (const auto *actor = qobject_cast<const Actor *>(object)) {
            const Asset *nested = assetOf(actor);
            if (!nested || AssetCsg::isCsgAsset(nested) || path.contains(nested->id())) {
                continue;
            }
            path.insert(nested->id());
            auto list = std::make_shared<std::vector<const Actor *>>();
            if (chain) {
                *list = *chain;
            }
            list->push_back(actor);
            flatTrussesImpl(nested->childObjects().targets(),
                            parent * matrixOf(actor) * contentTransformOf(nested), out, path,
                            depth + 1, ActorChain(std::move(list)));
            path.remove(nested->id());
        } else if (const auto *member = qobject_cast<const RigMemberObject *>(object)) {
            // Pipes carry no truss structure; a member's own parts are not walked.
            if (member->kind() == RigMemberObject::Pipe) {
                continue;
            }
            out.push_back(FlatTruss{member, parent * matrixOf(member), chain});
        } else if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
            // A damaged file can list a group inside itself: walking it again would list its
            // members once per level.
            if (path.contains(group->id())) {
                continue;
            }
            path.insert(group->id());
            flatTrussesImpl(group->children().targets(), parent * matrixOf(group), out, path,
                            depth + 1, chain);
            path.remove(group->id());
        }
    }
}

const std::vector<FlatTrussBraces> &AssetGraph::flatTrussBraces(const Asset *asset)
{
    static const std::vector<FlatTrussBraces> none;
    if (!asset) {
        return none;
    }
    ensureEntry(asset, 0);
    auto found = m_entries.find(asset->id());
    if (found == m_entries.end()) {
        return none;
    }
    CacheEntry &entry = found->second;
    if (entry.bracesValid) {
        return entry.braces;
    }
    entry.braces.clear();
    for (const FlatTruss &truss : flatTrusses(asset)) {
        if (!truss.member) {
            continue;
        }
        std::shared_ptr<const std::vector<glm::dvec3>> soup = truss.member->braceSoupLocal();
        if (!soup || soup->empty()) {
            continue;
        }
        const quint64 hash = MeshKey::vertexHash(*soup);
        entry.braces.push_back(
            FlatTrussBraces{truss.member, truss.world, truss.actorChain, std::move(soup), hash});
    }
    entry.bracesValid = true;
    return entry.braces;
}

QList<Asset *> AssetGraph::parentsOf(const Asset *asset) const
{
    QList<Asset *> result;
    if (!m_document || !asset) {
        return result;
    }
    const QSet<UniqueId> parents = m_parentEdges.value(asset->id());
    for (const UniqueId &id : parents) {
        if (auto *parent = qobject_cast<Asset *>(m_document->findObject(id))) {
            result.append(parent);
        }
    }
    return result;
}

bool AssetGraph::containsAsset(const Asset *container, const Asset *candidate)
{
    if (!container || !candidate) {
        return false;
    }
    QSet<UniqueId> visited{container->id()};
    QSet<UniqueId> groupPath;
    return containsImpl(container->childObjects().targets(), candidate, visited, groupPath, 0);
}

} // namespace Tavrin
