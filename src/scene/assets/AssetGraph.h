#pragma once

#include "core/UniqueId.h"
#include "scene/assets/FlatMesh.h"
#include "scene/assets/FlatTruss.h"
#include "scene/assets/FlatTrussBraces.h"
#include "scene/assets/MeshKey.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <glm/vec3.hpp>

#include <unordered_map>
#include <vector>

namespace Tavrin {

class Asset;
class Document;
class DocumentObject;
class SceneObject3D;

// Per-document cache of flattened asset content: every mesh an asset shows once nested actors
// and groups are expanded, with its matrix into the asset frame and the box around them, plus
// the parent links between assets. Entries are dropped when anything they were built from
// changes, transitively up through the assets that use it; nothing is rebuilt until asked.
// GUI thread only, like the document.
class AssetGraph : public QObject
{
    Q_OBJECT

public:
    // Walks through nested content stop here; the cut marks the entry incomplete.
    static constexpr int MaxDepth = 256;
    // Meshes with more vertices than this are bounded through their cached local box.
    static constexpr int ExactBoundsVertexLimit = 4096;
    static constexpr int LeafBoundsLimit = 8192;

    struct CacheEntry
    {
        std::vector<FlatMesh> meshes;
        glm::dvec3 boundsMin{0.0};
        glm::dvec3 boundsMax{0.0};
        bool hasBounds = false;
        // False when the build met a cycle or the depth cut; such an entry is rebuilt at the
        // next request.
        bool complete = true;
        // braces holds the current brace list; filled on demand by flatTrussBraces.
        bool bracesValid = false;
        std::vector<FlatTrussBraces> braces;
    };

    struct LeafBounds
    {
        glm::dvec3 min{0.0};
        glm::dvec3 max{0.0};
        bool valid = false;
    };

    // The graph of the document, a child of it, made on first use. A null document gets one
    // shared graph that is never invalidated.
    static AssetGraph *sharedFor(Document *document);

    explicit AssetGraph(Document *document = nullptr);
    ~AssetGraph() override;

    void attach(Document *document);
    void clear();

    // The flattened asset; outside callers pass depth 0. The reference stays valid until the
    // asset's entry is invalidated, rebuilt or cleared: use it at once. A refused request (a
    // null asset, an asset already being built, the depth cut) gives an empty entry.
    const CacheEntry &ensureEntry(const Asset *asset, int depth = 0);

    static MeshKey meshKeyFor(const SceneObject3D *object);
    // The truss members of the asset's content, pipes left out, through nested actors and
    // groups but not into members; computed afresh at every call, recording nothing. An asset
    // built by a solid operation has none, and neither do actors of such assets.
    static std::vector<FlatTruss> flatTrusses(const Asset *asset);
    // The members of flatTrusses that have brace geometry, with their soups; cached in the
    // asset's entry until it is invalidated. The reference follows the rule of ensureEntry.
    const std::vector<FlatTrussBraces> &flatTrussBraces(const Asset *asset);
    // The assets whose last build pulled the asset in through an actor.
    QList<Asset *> parentsOf(const Asset *asset) const;
    // Whether the container's content reaches the candidate through actors and groups; walks
    // the document, not the cache.
    static bool containsAsset(const Asset *container, const Asset *candidate);

    // Inspection, mainly for tests.
    bool hasEntry(const Asset *asset) const;
    int entryCount() const { return int(m_entries.size()); }
    int leafBoundsCount() const { return int(m_leafBounds.size()); }
    int connectedCount() const { return int(m_connectedIds.size()); }
    bool truncated() const { return m_truncated; }

private:
    void onAboutToRemove(DocumentObject *object);
    void onDocumentDestroyed();
    void onObjectChanged(DocumentObject *object);
    void connectObject(DocumentObject *object);
    void invalidateId(const UniqueId &id, QSet<UniqueId> &visited, int depth);
    void invalidateParticipants(const UniqueId &objectId, QSet<UniqueId> &visited);
    void removeOutgoingEdges(const UniqueId &id);
    void removeParticipantEdges(const UniqueId &id);
    void recordParticipant(const UniqueId &objectId, const UniqueId &assetId);
    void setChildEdges(const UniqueId &assetId, const QList<UniqueId> &children);
    void flattenInto(const std::vector<DocumentObject *> &objects, const glm::dmat4 &parent,
                     const UniqueId &rootId, std::vector<FlatMesh> &meshes, int depth,
                     QList<UniqueId> &childAssets, QSet<UniqueId> &groupPath);
    static void flatTrussesImpl(const std::vector<DocumentObject *> &objects,
                                const glm::dmat4 &parent, std::vector<FlatTruss> &out,
                                QSet<UniqueId> &path, int depth, const ActorChain &chain);
    void computeBounds(CacheEntry &entry);
    LeafBounds leafBoundsFor(const FlatMesh &mesh);

    QPointer<Document> m_document;
    QObject *m_connectionContext = nullptr;
    // Node-stable, so references handed out survive the insertion of other entries.
    std::unordered_map<UniqueId, CacheEntry> m_entries;
    QHash<UniqueId, QList<UniqueId>> m_childEdges;
    QHash<UniqueId, QSet<UniqueId>> m_parentEdges;
    QHash<UniqueId, QList<UniqueId>> m_assetParticipants;
    QHash<UniqueId, QSet<UniqueId>> m_participantAssets;
    QSet<UniqueId> m_connectedIds;
    QHash<MeshKey, LeafBounds> m_leafBounds;
    QSet<UniqueId> m_building;
    CacheEntry m_emptyEntry;
    bool m_truncated = false;
};

} // namespace Tavrin
