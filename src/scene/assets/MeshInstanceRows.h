#pragma once

#include "core/UniqueId.h"
#include "scene/assets/FlatMesh.h"
#include "scene/assets/MeshKey.h"

#include <QList>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

class Actor;
class AssetGraph;
class SceneObject3D;

// An actor the 3D view wants drawn, at its world matrix.
struct ActorMeshPlacement
{
    const Actor *actor = nullptr;
    glm::dmat4 world{1.0};
    double opacity = 1.0;
};

// A loose 3D object the view wants drawn. world holds the object's own transform but not its
// pivot offset.
struct ContentMeshPlacement
{
    const SceneObject3D *object = nullptr;
    glm::dmat4 world{1.0};
    double opacity = 1.0;
};

// One occurrence of a mesh. world maps the object's mesh coordinates to the world; instance
// maps the group's shared mesh there (for content rows world with the object's own scale
// divided out, so instance * (scale * v) == world * v).
struct MeshInstanceRow
{
    glm::dmat4 world{1.0};
    glm::dmat4 instance{1.0};
    const SceneObject3D *object = nullptr;
    double opacity = 1.0;
    UniqueId ownerId;      // the actor for actor rows, the object itself for content rows
    ActorChain actorChain; // null for content rows
    bool isContent = false;
};

// Occurrences that can share one mesh: the vertices of object, multiplied component-wise by
// scale, drawn once per row.
struct MeshInstanceGroup
{
    MeshKey key;
    glm::dvec3 scale{1.0}; // (1, 1, 1) for actor groups, the objects' own Scale for content
    const SceneObject3D *object = nullptr; // the object that opened the group
    QList<MeshInstanceRow> rows;           // in the order they were met
    bool instanced = false;
    bool isContent = false;
};

struct MeshInstanceTables
{
    // Largest first; equal sizes keep the order the groups were opened in. The instanced
    // groups form a prefix.
    QList<MeshInstanceGroup> groups;
    int instancedGroupCount = 0;
    int instancedRowCount = 0;
    // Content placements that cannot share a mesh (unusable scale, shear, no mesh identity),
    // in input order; they get no row.
    QList<const SceneObject3D *> looseContent;
    int instancedContentRowCount = 0;
};

// Sorts every mesh occurrence of the placements into groups that share one mesh, actors
// expanded through the graph's flattened entries, then marks as instanced the largest groups
// of at least minimumRows rows (never fewer than 2), at most maximumInstancedGroups of them.
// The rows hold object pointers and shared chains that are valid only until the document
// changes.
MeshInstanceTables buildMeshInstanceRows(AssetGraph &graph, const QList<ActorMeshPlacement> &actors,
                                         const QList<ContentMeshPlacement> &content,
                                         int minimumRows, int maximumInstancedGroups);

// Edge ink of one instanced row as the 3D view computed it.
struct MeshEdgeInk
{
    quint32 rgba = 0;
    double opacity = 1.0;
    double lineWidth = 1.0;
    bool instanceable = false;
};

// Whether the matrix only rotates, mirrors, scales uniformly and translates (translation and
// the fourth row are ignored). On true, `scale` receives the uniform scale and `handedness`
// -1 for a mirroring matrix, else +1; on false both are left alone.
bool isUniformSimilarity(const glm::dmat4 &matrix, double &scale, double &handedness);

// One sub-key per ink: equal inks (same colour, exactly the same opacity and width) share a
// key, numbered from 0 in order of first appearance, at most `limit` of them; inks that are
// not instanceable or do not fit get -1.
QList<int> assignEdgeSubKeys(const QList<MeshEdgeInk> &inks, int limit);

} // namespace Tavrin
