#pragma once

#include "scene/assets/MeshKey.h"

#include <QString>
#include <QtGlobal>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Tavrin {

class Asset;
class Document;
class SceneObject3D;

// Assets that are solids built by boolean operations. The plain content of such an asset is
// the base solid; every top-level Actor with a CsgRole (1 union, 2 difference, 3 intersection)
// brings its asset's content in as an operand, in ChildObjects order. The evaluated solid is
// stored in a result child (a SceneObject3D with MeshRole 1) together with a hash of the inputs,
// so an unchanged asset is never recomputed, and a failed evaluation never touches the result
// that is already there.
//
// Everything that reads or writes the document runs on the thread that owns it and opens no
// transaction of its own: writes land in the caller's open transaction. compute() and
// inputHash() are pure.
namespace AssetCsg {

using Soup = std::vector<glm::dvec3>;

// The triangle soup, in the object's local mesh coordinates, of a mesh object whose
// MeshVertices is empty (for example one that names shared model geometry). It may hold no
// callable; then such objects contribute nothing.
using MeshProvider = std::function<Soup(const SceneObject3D *)>;

// Triangles a single boolean step may take (the solid so far plus the operand).
inline constexpr qint64 TriangleBudget = 50000;
// Classification steps one boolean step may spend.
inline constexpr quint64 BooleanStepBudget = 20000000;

struct EvalReport
{
    bool changed = false;  // the result child was written
    bool resolved = false; // the result now matches the inputs (written now or already current)
    bool failed = false;   // the inputs failed to combine; the old result stays
    QString message;       // set when failed
};

// One input mesh: its identity (the shared-geometry id and part key, or the hash of its
// vertices) and the matrix from its mesh coordinates into the coordinates of the children of
// the asset being evaluated.
struct Contribution
{
    MeshKey key;
    glm::dmat4 transform{1.0};
    const SceneObject3D *object = nullptr;
};

struct Operand
{
    qint32 role = 0;
    std::vector<Contribution> parts;
};

struct Collected
{
    std::vector<Contribution> own; // the base
    std::vector<Operand> operands; // in ChildObjects order
};

struct Inputs
{
    struct Op
    {
        qint32 role = 0;
        Soup soup;
    };
    QString inputHash;
    Soup base;
    std::vector<Op> ops;
};

struct ComputeOutcome
{
    Soup mesh;
    bool ok = false;
    bool failed = false;
    QString message;
};

// The input mesh that produced a face of a result, followed down through nested boolean assets.
struct SourceFace
{
    SceneObject3D *object = nullptr;
    qint32 triangle = 0;       // three points per triangle in the object's soup
    glm::dmat4 transform{1.0}; // object mesh coordinates -> children of the asset asked
    bool reversed = false;     // the input triangle faces away from the picked face's normal
};

// Whether the asset holds at least one Actor with a non-zero CsgRole among its ChildObjects.
bool isCsgAsset(const Asset *asset);

// The first SceneObject3D with MeshRole 1 among the asset's ChildObjects, or null.
SceneObject3D *resultChild(const Asset *asset);

// Evaluates the asset after every asset nested in it. The default report for null arguments
// and for an asset that is not a boolean solid.
EvalReport evaluate(Document *document, Asset *asset, const MeshProvider &provider = {});

// Re-evaluates every boolean asset that contains the asset, directly or through other assets.
// The asset itself is evaluated only as part of such a container. Returns the number of result
// children written.
int reevaluateAncestors(Document *document, const Asset *asset, const MeshProvider &provider = {});

// Brings every boolean asset of the document up to date, once, after a load. Returns whether
// any result child was written; false for a null document.
bool reconcileAfterLoad(Document *document, const MeshProvider &provider = {});

// Which input triangle produced the face of the asset's result at point with the given normal
// (any length), both in the coordinates of the asset's children. out is written only when the
// answer is true. Reads the document only.
bool resolveSourceFace(Document *document, const Asset *asset, const glm::dvec3 &point,
                       const glm::dvec3 &normal, SourceFace &out,
                       const MeshProvider &provider = {});

// --- building blocks, shared by evaluation and the face lookup ---------------------------

// The inputs of the asset: its own plain content (result children excluded) and one operand
// per top-level role actor whose asset resolves. What actors bring in is read from the
// document's shared asset graph, exactly as the views draw it.
Collected collect(Document *document, const Asset *asset);
// The input hash text: lower-case hexadecimal without leading zeros.
QString inputHash(const Collected &collected);
// Each contribution's soup carried by its transform, appended to out.
void appendSoup(const std::vector<Contribution> &parts, Soup &out, const MeshProvider &provider);
// Folds the operands into the base in order, within the triangle and step budgets.
ComputeOutcome compute(const Inputs &inputs);

} // namespace AssetCsg

} // namespace Tavrin
