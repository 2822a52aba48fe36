#include "scene/assets/MeshInstanceRows.h"

#include "core/SoftAssert.h"
#include "scene/assets/AssetGraph.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QHash>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace Tavrin {

namespace {

// Below this a scale component cannot be divided out of a content placement.
constexpr double MinScaleComponent = 1e-12;

// The groups opened so far, found by key rather than by scanning: most keys open one group,
// a few open one per distinct scale or per actor/content side.
class GroupIndex
{
public:
    explicit GroupIndex(QList<MeshInstanceGroup> &groups) : m_groups(groups) {}

    qsizetype groupFor(const MeshKey &key, const glm::dvec3 &scale, bool isContent,
                       const SceneObject3D *object)
    {
        QList<qsizetype> &listed = m_byKey[key];
        for (qsizetype index : std::as_const(listed)) {
            const MeshInstanceGroup &group = std::as_const(m_groups)[index];
            // Exact comparison: rows of one group must rebuild the very same shared mesh.
            if (group.isContent == isContent && group.scale == scale) {
                return index;
            }
        }
        MeshInstanceGroup group;
        group.key = key;
        group.scale = scale;
        group.object = object;
        group.isContent = isContent;
        m_groups.append(std::move(group));
        listed.append(m_groups.size() - 1);
        return m_groups.size() - 1;
    }

private:
    QList<MeshInstanceGroup> &m_groups;
    QHash<MeshKey, QList<qsizetype>> m_byKey;
};

const Asset *assetOf(const ActorMeshPlacement &placement)
{
    return placement.actor ? qobject_cast<const Asset *>(placement.actor->assetDef().target())
                           : nullptr;
}

// How a content placement draws: its rows' matrices, and whether it can share a mesh at all.
struct ContentForm
{
    MeshKey key;
    glm::dvec3 scale{1.0};
    glm::dmat4 world{1.0};
    glm::dmat4 instance{1.0};
    bool grouped = false;
};

ContentForm contentForm(const ContentMeshPlacement &placement)
{
    const SceneObject3D *object = placement.object;
    ContentForm form;
    form.key = AssetGraph::meshKeyFor(object);
    form.scale = object->scale().value();
    form.world = placement.world * glm::translate(glm::dmat4(1.0), -object->pivotOffset().value());
    const glm::dvec3 &s = form.scale;
    const bool usableScale = std::abs(s.x) > MinScaleComponent &&
                             std::abs(s.y) > MinScaleComponent && std::abs(s.z) > MinScaleComponent;
    // The shared mesh carries the object's own scale, so the instance matrix must not.
    form.instance = usableScale ? form.world * glm::scale(glm::dmat4(1.0), 1.0 / s) : form.world;
    const bool named = !form.key.meshAssetId.isEmpty() || form.key.contentHash != 0;
    double uniformScale = 0.0;
    double handedness = 0.0;
    form.grouped =
        usableScale && named && isUniformSimilarity(form.instance, uniformScale, handedness);
    return form;
}

} // namespace

MeshInstanceTables buildMeshInstanceRows(AssetGraph &graph, const QList<ActorMeshPlacement> &actors,
                                         const QList<ContentMeshPlacement> &content,
                                         int minimumRows, int maximumInstancedGroups)
{
    MeshInstanceTables tables;
    GroupIndex index(tables.groups);
    const glm::dvec3 unitScale(1.0);

    // First pass: the group of every occurrence, in order, so that each group's rows are
    // allocated once. Growing tens of thousands of large rows one by one costs far more than
    // walking the mesh lists twice.
    std::vector<qsizetype> joins;
    // The mesh list each actor placement was given. Asking again is not safe: an incomplete
    // entry (self-nesting or cut at the depth limit) is rebuilt at every request, and may come
    // back with other meshes once its nested entries were built complete in between. Complete
    // entries are never rebuilt while the document is unchanged, so only incomplete ones are
    // copied; a deque keeps the copies in place as it grows.
    std::vector<const std::vector<FlatMesh> *> placementMeshes(std::size_t(actors.size()), nullptr);
    std::deque<std::vector<FlatMesh>> incompleteCopies;
    for (qsizetype i = 0; i < actors.size(); ++i) {
        const Asset *asset = assetOf(actors[i]);
        if (!asset) {
            continue;
        }
        const AssetGraph::CacheEntry &entry = graph.ensureEntry(asset, 0);
        const std::vector<FlatMesh> *meshes = &entry.meshes;
        if (!entry.complete) {
            incompleteCopies.push_back(entry.meshes);
            meshes = &incompleteCopies.back();
        }
        placementMeshes[std::size_t(i)] = meshes;
        for (const FlatMesh &mesh : *meshes) {
            if (mesh.object) {
                joins.push_back(index.groupFor(mesh.key, unitScale, false, mesh.object));
            }
        }
    }
    const std::size_t actorJoins = joins.size();
    for (const ContentMeshPlacement &placement : content) {
        if (!placement.object) {
            continue;
        }
        const ContentForm form = contentForm(placement);
        if (form.grouped) {
            joins.push_back(index.groupFor(form.key, form.scale, true, placement.object));
        } else {
            tables.looseContent.append(placement.object);
        }
    }
    std::vector<qsizetype> sizes(std::size_t(tables.groups.size()), 0);
    for (qsizetype group : joins) {
        ++sizes[std::size_t(group)];
    }
    for (qsizetype group = 0; group < tables.groups.size(); ++group) {
        tables.groups[group].rows.reserve(sizes[std::size_t(group)]);
    }

    // Second pass: the rows, from the very mesh lists the first pass sorted.
    std::size_t next = 0;
    for (qsizetype i = 0; i < actors.size(); ++i) {
        const std::vector<FlatMesh> *meshes = placementMeshes[std::size_t(i)];
        if (!meshes) {
            continue;
        }
        const ActorMeshPlacement &placement = actors[i];
        const UniqueId ownerId = placement.actor->id();
        for (const FlatMesh &mesh : *meshes) {
            if (!mesh.object) {
                continue;
            }
            TAVRIN_ASSERT(next < actorJoins, break);
            MeshInstanceRow row;
            row.world = placement.world * mesh.world;
            row.instance = row.world;
            row.object = mesh.object;
            row.opacity = placement.opacity;
            row.ownerId = ownerId;
            row.actorChain = mesh.actorChain;
            tables.groups[joins[next++]].rows.append(std::move(row));
        }
    }
    next = actorJoins;
    for (const ContentMeshPlacement &placement : content) {
        if (!placement.object) {
            continue;
        }
        const ContentForm form = contentForm(placement);
        if (!form.grouped) {
            continue;
        }
        MeshInstanceRow row;
        row.world = form.world;
        row.instance = form.instance;
        row.object = placement.object;
        row.opacity = placement.opacity;
        row.ownerId = placement.object->id();
        row.isContent = true;
        tables.groups[joins[next++]].rows.append(std::move(row));
    }

    std::stable_sort(tables.groups.begin(), tables.groups.end(),
                     [](const MeshInstanceGroup &a, const MeshInstanceGroup &b) {
                         return a.rows.size() > b.rows.size();
                     });

    // A single row gains nothing from instancing.
    const qsizetype threshold = std::max(minimumRows, 2);
    const qsizetype budget = std::max(maximumInstancedGroups, 0);
    for (qsizetype i = 0; i < tables.groups.size() && i < budget; ++i) {
        MeshInstanceGroup &group = tables.groups[i];
        if (group.rows.size() < threshold) {
            break;
        }
        group.instanced = true;
        ++tables.instancedGroupCount;
        tables.instancedRowCount += int(group.rows.size());
        if (group.isContent) {
            tables.instancedContentRowCount += int(group.rows.size());
        }
    }
    return tables;
}

bool isUniformSimilarity(const glm::dmat4 &matrix, double &scale, double &handedness)
{
    const glm::dvec3 c0(matrix[0]);
    const glm::dvec3 c1(matrix[1]);
    const glm::dvec3 c2(matrix[2]);
    const double l0 = glm::length(c0);
    const double l1 = glm::length(c1);
    const double l2 = glm::length(c2);
    // Every test is written to fail on NaN, so a non-finite matrix (a damaged transform) is
    // never taken for a similarity with a NaN or infinite scale.
    if (!(l0 >= 1e-12 && l1 >= 1e-12 && l2 >= 1e-12)) {
        return false;
    }
    const double mean = (l0 + l1 + l2) / 3.0;
    const double tolerance = mean * 1e-6;
    if (!(std::abs(l0 - mean) <= tolerance && std::abs(l1 - mean) <= tolerance &&
          std::abs(l2 - mean) <= tolerance)) {
        return false;
    }
    const double skew = mean * tolerance;
    if (!(std::abs(glm::dot(c0, c1)) <= skew && std::abs(glm::dot(c0, c2)) <= skew &&
          std::abs(glm::dot(c1, c2)) <= skew)) {
        return false;
    }
    scale = mean;
    handedness = glm::dot(c2, glm::cross(c0, c1)) < 0.0 ? -1.0 : 1.0;
    return true;
}

QList<int> assignEdgeSubKeys(const QList<MeshEdgeInk> &inks, int limit)
{
    QList<int> keys(inks.size(), -1);
    QList<MeshEdgeInk> distinct;
    for (qsizetype i = 0; i < inks.size(); ++i) {
        const MeshEdgeInk &ink = inks[i];
        if (!ink.instanceable) {
            continue;
        }
        qsizetype found = -1;
        for (qsizetype k = 0; k < distinct.size(); ++k) {
            const MeshEdgeInk &d = distinct[k];
            if (d.rgba == ink.rgba && d.opacity == ink.opacity && d.lineWidth == ink.lineWidth) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            keys[i] = int(found);
        } else if (distinct.size() < limit) {
            distinct.append(ink);
            keys[i] = int(distinct.size() - 1);
        }
    }
    return keys;
}

} // namespace Tavrin
