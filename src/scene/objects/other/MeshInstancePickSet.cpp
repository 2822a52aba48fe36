#include "scene/objects/other/MeshInstancePickSet.h"

#include "scene/objects/other/RayObbSpan.h"

#include <QByteArray>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

std::atomic<quint64> g_disagreements{0};

// Walks hold one pending sibling per level of the box hierarchy.
constexpr int kStackCapacity = BoxBvh::kMaxDepth + 8;

bool isFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isInverted(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    return lo.x > hi.x || lo.y > hi.y || lo.z > hi.z;
}

// Axis-aligned box test: whether the ray passes through the box at or after its origin.
bool rayPassesBox(const glm::dvec3 &o, const glm::dvec3 &d, const glm::dvec3 &lo,
                  const glm::dvec3 &hi)
{
    double enter = 0.0;
    double exit = 0.0;
    return rayObbSpan(o, d, lo, hi, glm::dmat4(1.0), enter, exit);
}

double squaredBoxDistance(const glm::dvec3 &p, const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    if (isInverted(lo, hi)) {
        return -1.0;
    }
    const glm::dvec3 c = glm::clamp(p, lo, hi);
    const glm::dvec3 diff = c - p;
    return glm::dot(diff, diff);
}

// Walks the box hierarchy from the root, nearer child first: keyOf gives a node's key (ray
// entry or squared distance), reached says whether a child with that key is walked at all,
// pruned drops a pending node once it can no longer hold a better row, and visit sees every row
// of each leaf reached.
template <typename KeyOf, typename Reached, typename Pruned, typename Visit>
void walkNearestFirst(const BoxBvh &bvh, double rootKey, const KeyOf &keyOf,
                      const Reached &reached, const Pruned &pruned, const Visit &visit)
{
    struct Item
    {
        qint32 node;
        double key;
    };
    Item stack[kStackCapacity];
    int top = 0;
    stack[top++] = {0, rootKey};
    while (top > 0) {
        Item &slot = stack[top - 1];
        if (pruned(slot.key)) {
            --top;
            continue;
        }
        const BoxBvh::Node &node = bvh.nodes[std::size_t(slot.node)];
        if (node.left < 0) {
            --top;
            for (qint32 i = node.first; i < node.first + node.count; ++i) {
                visit(bvh.order[std::size_t(i)]);
            }
            continue;
        }
        const qint32 l = node.left;
        const qint32 r = node.left + 1;
        const double kl = keyOf(bvh.nodes[std::size_t(l)]);
        const double kr = keyOf(bvh.nodes[std::size_t(r)]);
        const bool walkLeft = reached(kl);
        const bool walkRight = reached(kr);
        if (walkLeft && walkRight) {
            // The nearer child goes on top; on a tie the left one.
            if (kl <= kr) {
                slot = {r, kr};
                stack[top++] = {l, kl};
            } else {
                slot = {l, kl};
                stack[top++] = {r, kr};
            }
        } else if (walkLeft) {
            slot = {l, kl};
        } else if (walkRight) {
            slot = {r, kr};
        } else {
            --top;
        }
    }
}

} // namespace

MeshInstancePick MeshInstancePickSet::makeRow(std::shared_ptr<const MeshBvh> mesh,
                                              const glm::dmat4 &modelToWorld,
                                              const UniqueId &objectId, const UniqueId &partId,
                                              MergedBakeWinding winding)
{
    MeshInstancePick row;
    row.objectId = objectId;
    row.partId = partId;
    row.worldToModel = glm::inverse(modelToWorld);
    if (winding != MergedBakeWinding::NoWinding) {
        const double det = glm::determinant(glm::dmat3(modelToWorld));
        if (det != 0.0 && std::isfinite(det)) {
            // A mirroring placement reverses which model-space order reads as front.
            const int s = det > 0.0 ? 1 : -1;
            row.windingSign = qint8(winding == MergedBakeWinding::CounterClockwise ? s : -s);
        }
    }
    if (!mesh) {
        return row;
    }
    const glm::dvec3 &lo = mesh->boundsMin;
    const glm::dvec3 &hi = mesh->boundsMax;
    for (int i = 0; i < 8; ++i) {
        const glm::dvec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                (i & 4) ? hi.z : lo.z);
        const glm::dvec3 w = glm::dvec3(modelToWorld * glm::dvec4(corner, 1.0));
        if (i == 0) {
            row.worldMin = row.worldMax = w;
        } else {
            row.worldMin = glm::min(row.worldMin, w);
            row.worldMax = glm::max(row.worldMax, w);
        }
    }
    row.bvh = std::move(mesh);
    return row;
}

void MeshInstancePickSet::finalize()
{
    bvh.nodes.clear();
    bvh.order.clear();
    bvh.unbounded.clear();
    if (rows.empty()) {
        boundsMin = boundsMax = glm::dvec3(0.0);
        finalizedRows = 0;
        return;
    }
    boundsMin = rows.front().worldMin;
    boundsMax = rows.front().worldMax;
    for (const MeshInstancePick &row : rows) {
        boundsMin = glm::min(boundsMin, row.worldMin);
        boundsMax = glm::max(boundsMax, row.worldMax);
    }
    finalizedRows = rows.size();
    std::vector<glm::dvec3> mins(rows.size());
    std::vector<glm::dvec3> maxs(rows.size());
    std::vector<quint32> indices;
    indices.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        mins[i] = rows[i].worldMin;
        maxs[i] = rows[i].worldMax;
        if (!isFinite(mins[i]) || !isFinite(maxs[i])) {
            bvh.unbounded.push_back(quint32(i));
        } else if (!isInverted(mins[i], maxs[i])) {
            indices.push_back(quint32(i));
        }
    }
    bvh.buildTree(indices, mins, maxs);
}

double MeshInstancePickSet::hitRow(std::size_t index, const glm::dvec3 &origin,
                                   const glm::dvec3 &direction, int *triangle,
                                   bool frontFacesOnly) const
{
    if (index >= rows.size()) {
        return -1.0;
    }
    const MeshInstancePick &row = rows[index];
    if (!row.bvh || (frontFacesOnly && row.windingSign == 0)) {
        return -1.0;
    }
    if (!rayPassesBox(origin, direction, row.worldMin, row.worldMax)) {
        return -1.0;
    }
    // The direction is not renormalised, so t means the same in model and world space.
    const glm::dvec3 o = glm::dvec3(row.worldToModel * glm::dvec4(origin, 1.0));
    const glm::dvec3 d = glm::dvec3(row.worldToModel * glm::dvec4(direction, 0.0));
    int tri = -1;
    const double t = row.bvh->raycast(o, d, &tri, frontFacesOnly ? row.windingSign : 0);
    if (!triangle) {
        return t > 0.0 ? t : -1.0;
    }
    if (!(t > 0.0) || tri < 0) {
        return -1.0;
    }
    *triangle = tri;
    return t;
}

double MeshInstancePickSet::pickLinear(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                       std::size_t &row, int *triangle, bool frontFacesOnly) const
{
    row = kNoRow;
    if (rows.empty() || !rayPassesBox(origin, direction, boundsMin, boundsMax)) {
        return -1.0;
    }
    double best = -1.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int tri = -1;
        const double t = hitRow(i, origin, direction, triangle ? &tri : nullptr, frontFacesOnly);
        if (t > 0.0 && (best < 0.0 || t < best)) {
            best = t;
            row = i;
            if (triangle) {
                *triangle = tri;
            }
        }
    }
    return best;
}

double MeshInstancePickSet::pickBvh(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                    std::size_t &row, int *triangle, bool frontFacesOnly) const
{
    row = kNoRow;
    if (rows.empty() || !rayPassesBox(origin, direction, boundsMin, boundsMax)) {
        return -1.0;
    }
    double best = -1.0;
    std::size_t bestRow = kNoRow;
    const auto consider = [&](std::size_t r) {
        const double t = hitRow(r, origin, direction, nullptr, frontFacesOnly);
        if (t >= 0.0 && (best < 0.0 || t < best || (t == best && r < bestRow))) {
            best = t;
            bestRow = r;
        }
    };
    for (const quint32 r : bvh.unbounded) {
        consider(r);
    }
    if (!bvh.nodes.empty()) {
        const double rootEntry =
            BoxBvh::rayAabbEntry(origin, direction, bvh.nodes[0].min, bvh.nodes[0].max);
        if (rootEntry >= 0.0) {
            walkNearestFirst(
                bvh, rootEntry,
                [&](const BoxBvh::Node &node) {
                    return BoxBvh::rayAabbEntry(origin, direction, node.min, node.max);
                },
                [](double entry) { return entry >= 0.0; },
                [&](double entry) {
                    return best >= 0.0 && entry > best + std::max(std::abs(best), 1.0) * 1e-6;
                },
                consider);
        }
    }
    if (bestRow == kNoRow || !(best > 0.0)) {
        return -1.0;
    }
    if (triangle) {
        int tri = -1;
        if (hitRow(bestRow, origin, direction, &tri, frontFacesOnly) < 0.0) {
            return -1.0;
        }
        *triangle = tri;
    }
    row = bestRow;
    return best;
}

double MeshInstancePickSet::pick(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                 std::size_t &row, int *triangle, bool frontFacesOnly) const
{
    switch (instancePickBvhMode()) {
    case InstancePickMode::Linear:
        return pickLinear(origin, direction, row, triangle, frontFacesOnly);
    case InstancePickMode::Check: {
        std::size_t bvhRow = kNoRow;
        int bvhTri = -1;
        const double bvhT =
            pickBvh(origin, direction, bvhRow, triangle ? &bvhTri : nullptr, frontFacesOnly);
        const double linT = pickLinear(origin, direction, row, triangle, frontFacesOnly);
        const bool agree = (bvhT < 0.0 && linT < 0.0) ||
                           (bvhT == linT && bvhRow == row && (!triangle || bvhTri == *triangle));
        if (!agree) {
            notePickBvhDisagreement(triangle ? "mesh-face" : "mesh", linT, bvhT);
        }
        return linT;
    }
    case InstancePickMode::Bvh:
        break;
    }
    return pickBvh(origin, direction, row, triangle, frontFacesOnly);
}

double MeshInstancePickSet::nearestBoxPoint(const glm::dvec3 &p, glm::dvec3 &nearest) const
{
    if (rows.empty()) {
        return -1.0;
    }
    double best = -1.0;
    std::size_t bestRow = kNoRow;
    const auto consider = [&](std::size_t r) {
        const MeshInstancePick &row = rows[r];
        const double q = squaredBoxDistance(p, row.worldMin, row.worldMax);
        if (q >= 0.0 && (best < 0.0 || q < best || (q == best && r < bestRow))) {
            best = q;
            bestRow = r;
        }
    };
    for (const quint32 r : bvh.unbounded) {
        consider(r);
    }
    if (!bvh.nodes.empty()) {
        walkNearestFirst(
            bvh, squaredBoxDistance(p, bvh.nodes[0].min, bvh.nodes[0].max),
            [&](const BoxBvh::Node &node) { return squaredBoxDistance(p, node.min, node.max); },
            [](double) { return true; }, [&](double dist) { return !(best < 0.0 || dist <= best); },
            consider);
    }
    if (bestRow == kNoRow || best < 0.0) {
        return -1.0;
    }
    nearest = glm::clamp(p, rows[bestRow].worldMin, rows[bestRow].worldMax);
    return best;
}

double MeshInstancePickSet::surfaceHit(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                       glm::dvec3 &normal) const
{
    std::size_t row = kNoRow;
    int tri = -1;
    const double t = pick(origin, direction, row, &tri, true);
    if (!(t > 0.0) || row >= rows.size() || !rows[row].bvh || rows[row].bvh->tris.empty()) {
        return -1.0;
    }
    const auto &tris = rows[row].bvh->tris;
    const auto it =
        std::lower_bound(tris.begin(), tris.end(), tri,
                         [](const MeshBvh::Tri &t, int index) { return t.sourceIndex < index; });
    if (it == tris.end() || it->sourceIndex != tri) {
        return -1.0;
    }
    const glm::dvec3 n = glm::cross(it->b - it->a, it->c - it->a);
    glm::dvec3 world = glm::transpose(glm::dmat3(rows[row].worldToModel)) * n;
    const double len = glm::length(world);
    if (!(len > 0.0)) {
        return -1.0;
    }
    world /= len;
    if (glm::dot(world, direction) > 0.0) {
        world = -world;
    }
    normal = world;
    return t;
}

const MeshInstancePickSet &MeshInstancePickSet::emptySet()
{
    static const MeshInstancePickSet empty;
    return empty;
}

InstancePickMode instancePickModeFromText(const QByteArray &text)
{
    const QByteArray value = text.trimmed().toLower();
    if (value == "0" || value == "off" || value == "linear") {
        return InstancePickMode::Linear;
    }
    if (value == "check") {
        return InstancePickMode::Check;
    }
    return InstancePickMode::Bvh;
}

InstancePickMode instancePickBvhMode()
{
    static const InstancePickMode mode =
        instancePickModeFromText(qgetenv("TAVRIN_3D_INSTANCE_PICK_BVH"));
    return mode;
}

void notePickBvhDisagreement(const char *label, double linearT, double bvhT)
{
    const quint64 n = g_disagreements.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n <= 8 || n % 1000 == 0) {
        qWarning("3D instance pick BVH disagreement #%llu (%s): linear t=%.17g, bvh t=%.17g",
                 static_cast<unsigned long long>(n), label, linearT, bvhT);
    }
}

quint64 pickBvhDisagreementCount()
{
    return g_disagreements.load(std::memory_order_relaxed);
}

} // namespace Tavrin
