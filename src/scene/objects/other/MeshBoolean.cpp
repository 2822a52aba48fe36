#include "scene/objects/other/MeshBoolean.h"

#include "scene/objects/other/BoxBvh.h"
#include "scene/objects/other/MeshBooleanMend.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

namespace Tavrin::MeshBoolean {

namespace {

constexpr double kEps = 1e-4;

struct Plane
{
    glm::dvec3 normal{0.0};
    double w = 0.0;
    bool set = false;
};

struct Polygon
{
    std::vector<glm::dvec3> vertices;
    Plane plane;
};

using PolygonList = std::vector<Polygon>;

// The triangles of one operand, stored flat: triangle i has the corners corners[3i] to
// corners[3i + 2] (so the corners are the soup again) and the supporting plane planes[i].
struct TriangleList
{
    std::vector<glm::dvec3> corners;
    std::vector<Plane> planes;

    std::size_t size() const { return planes.size(); }
    bool empty() const { return planes.empty(); }
    const glm::dvec3 *at(std::size_t i) const { return corners.data() + 3 * i; }
};

enum : int { Coplanar = 0, Front = 1, Back = 2, Spanning = 3 };

void splitPolygon(const Plane &plane, Polygon &&polygon, PolygonList &coplanarFront,
                  PolygonList &coplanarBack, PolygonList &front, PolygonList &back)
{
    const std::size_t n = polygon.vertices.size();
    int polygonType = 0;
    // Small polygons dominate; avoid a heap allocation for their vertex classes.
    int stackTypes[8];
    std::vector<int> heapTypes;
    int *types = stackTypes;
    if (n > 8) {
        heapTypes.resize(n);
        types = heapTypes.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double d = glm::dot(plane.normal, polygon.vertices[i]) - plane.w;
        const int type = d < -kEps ? Back : (d > kEps ? Front : Coplanar);
        polygonType |= type;
        types[i] = type;
    }
    switch (polygonType) {
    case Coplanar:
        if (glm::dot(plane.normal, polygon.plane.normal) > 0.0) {
            coplanarFront.push_back(std::move(polygon));
        } else {
            coplanarBack.push_back(std::move(polygon));
        }
        break;
    case Front:
        front.push_back(std::move(polygon));
        break;
    case Back:
        back.push_back(std::move(polygon));
        break;
    default: {
        Polygon f;
        Polygon b;
        f.vertices.reserve(n + 1);
        b.vertices.reserve(n + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const int ti = types[i];
            const int tj = types[j];
            const glm::dvec3 &vi = polygon.vertices[i];
            const glm::dvec3 &vj = polygon.vertices[j];
            if (ti != Back) {
                f.vertices.push_back(vi);
            }
            if (ti != Front) {
                b.vertices.push_back(vi);
            }
            if ((ti | tj) == Spanning) {
                const double t =
                    (plane.w - glm::dot(plane.normal, vi)) / glm::dot(plane.normal, vj - vi);
                const glm::dvec3 v = vi + t * (vj - vi);
                f.vertices.push_back(v);
                b.vertices.push_back(v);
            }
        }
        // Pieces keep the parent's exact plane: recomputing it from sliver vertices would
        // drift and break later coplanarity tests.
        if (f.vertices.size() >= 3) {
            f.plane = polygon.plane;
            front.push_back(std::move(f));
        }
        if (b.vertices.size() >= 3) {
            b.plane = polygon.plane;
            back.push_back(std::move(b));
        }
        break;
    }
    }
}

TriangleList toTriangles(const std::vector<glm::dvec3> &soup)
{
    TriangleList out;
    out.corners.reserve(soup.size() - soup.size() % 3);
    out.planes.reserve(soup.size() / 3);
    for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
        const glm::dvec3 &a = soup[i];
        const glm::dvec3 &b = soup[i + 1];
        const glm::dvec3 &c = soup[i + 2];
        const glm::dvec3 x = glm::cross(b - a, c - a);
        const double len = glm::length(x);
        // The negated test also drops triangles whose cross product is NaN; an infinite corner
        // has no place in a solid either.
        if (!(len >= 1e-12) || !std::isfinite(len)) {
            continue;
        }
        Plane plane;
        plane.normal = x / len;
        plane.w = glm::dot(plane.normal, a);
        plane.set = true;
        out.corners.insert(out.corners.end(), {a, b, c});
        out.planes.push_back(plane);
    }
    return out;
}

// One operand ready for queries: its triangles with their boxes (grown by the classification
// tolerance) in a bounding-volume hierarchy.
struct Solid
{
    TriangleList triangles;
    std::vector<glm::dvec3> mins;
    std::vector<glm::dvec3> maxs;
    BoxBvh tree;
    double scale = 1.0;

    void build(TriangleList &&list, Budget &budget)
    {
        triangles = std::move(list);
        const std::size_t n = triangles.size();
        mins.resize(n);
        maxs.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::dvec3 *v = triangles.at(i);
            mins[i] = glm::min(glm::min(v[0], v[1]), v[2]) - glm::dvec3(kEps);
            maxs[i] = glm::max(glm::max(v[0], v[1]), v[2]) + glm::dvec3(kEps);
            for (int k = 0; k < 3; ++k) {
                const glm::dvec3 &p = v[k];
                scale = std::max(scale,
                                 std::max(std::abs(p.x), std::max(std::abs(p.y), std::abs(p.z))));
            }
        }
        std::vector<quint32> indices(n);
        std::iota(indices.begin(), indices.end(), 0u);
        tree.buildTree(indices, mins, maxs);
        // The hierarchy sorts every triangle once per level.
        budget.spend(n * std::size_t(1 + std::log2(double(n) + 1.0)));
    }
};

int classify(const Plane &plane, const glm::dvec3 &p)
{
    const double d = glm::dot(plane.normal, p) - plane.w;
    return d < -kEps ? Back : (d > kEps ? Front : Coplanar);
}

int classifyAll(const Plane &plane, const glm::dvec3 *vertices, std::size_t count)
{
    int code = 0;
    for (std::size_t i = 0; i < count; ++i) {
        code |= classify(plane, vertices[i]);
    }
    return code;
}

// Pairs of triangles that may cross or touch: boxes overlap and neither lies strictly on one
// side of the other's plane. Listed for both operands.
void findCandidates(const Solid &a, const Solid &b, std::vector<std::vector<quint32>> &ofA,
                    std::vector<std::vector<quint32>> &ofB, Budget &budget)
{
    ofA.assign(a.triangles.size(), {});
    ofB.assign(b.triangles.size(), {});
    if (b.tree.nodes.empty()) {
        return;
    }
    std::vector<int> stack;
    for (quint32 i = 0; i < a.triangles.size() && !budget.exceeded(); ++i) {
        const glm::dvec3 &lo = a.mins[i];
        const glm::dvec3 &hi = a.maxs[i];
        stack.assign(1, 0);
        while (!stack.empty()) {
            const BoxBvh::Node &node = b.tree.nodes[std::size_t(stack.back())];
            stack.pop_back();
            budget.spend(1);
            if (hi.x < node.min.x || hi.y < node.min.y || hi.z < node.min.z || lo.x > node.max.x ||
                lo.y > node.max.y || lo.z > node.max.z) {
                continue;
            }
            if (node.left >= 0) {
                stack.push_back(node.left);
                stack.push_back(node.left + 1);
                continue;
            }
            for (int k = node.first; k < node.first + node.count; ++k) {
                const quint32 j = b.tree.order[std::size_t(k)];
                budget.spend(1);
                const glm::dvec3 &bl = b.mins[j];
                const glm::dvec3 &bh = b.maxs[j];
                if (hi.x < bl.x || hi.y < bl.y || hi.z < bl.z || lo.x > bh.x || lo.y > bh.y ||
                    lo.z > bh.z) {
                    continue;
                }
                const int codeA = classifyAll(b.triangles.planes[j], a.triangles.at(i), 3);
                const int codeB = classifyAll(a.triangles.planes[i], b.triangles.at(j), 3);
                if (codeA == Front || codeA == Back || codeB == Front || codeB == Back) {
                    continue;
                }
                ofA[i].push_back(j);
                ofB[j].push_back(i);
            }
        }
    }
}

enum class Where { Outside, Inside, SameFacing, OppositeFacing };

// Inside or outside the solid by the parity of ray crossings. A ray that starts on the surface
// or passes near an edge of a triangle gives no clear answer, so the next direction is tried.
bool insideSolid(const Solid &solid, const glm::dvec3 &origin, Budget &budget)
{
    static const glm::dvec3 kDirections[] = {
        glm::normalize(glm::dvec3(0.5377, 0.3119, 0.7834)),
        glm::normalize(glm::dvec3(-0.6213, 0.7071, 0.2371)),
        glm::normalize(glm::dvec3(0.1127, -0.8391, -0.5323)),
        glm::normalize(glm::dvec3(-0.4419, -0.2713, 0.8551)),
        glm::normalize(glm::dvec3(0.8867, -0.3797, 0.2639)),
    };
    if (solid.tree.nodes.empty()) {
        return false;
    }
    const double tEps = 1e-9 * solid.scale;
    bool inside = false;
    std::vector<int> stack;
    for (const glm::dvec3 &d : kDirections) {
        int crossings = 0;
        bool unclear = false;
        stack.assign(1, 0);
        while (!stack.empty() && !unclear) {
            const BoxBvh::Node &node = solid.tree.nodes[std::size_t(stack.back())];
            stack.pop_back();
            budget.spend(1);
            if (BoxBvh::rayAabbEntry(origin, d, node.min, node.max) < 0.0) {
                continue;
            }
            if (node.left >= 0) {
                stack.push_back(node.left);
                stack.push_back(node.left + 1);
                continue;
            }
            for (int k = node.first; k < node.first + node.count && !unclear; ++k) {
                const glm::dvec3 *v = solid.triangles.at(solid.tree.order[std::size_t(k)]);
                budget.spend(1);
                const glm::dvec3 e1 = v[1] - v[0];
                const glm::dvec3 e2 = v[2] - v[0];
                const glm::dvec3 pv = glm::cross(d, e2);
                const double det = glm::dot(e1, pv);
                const glm::dvec3 tv = origin - v[0];
                if (std::abs(det) <= 1e-12 * glm::length(e1) * glm::length(e2)) {
                    // Parallel: only a ray running inside the triangle's plane is unclear.
                    const glm::dvec3 n = glm::cross(e1, e2);
                    const double len = glm::length(n);
                    if (len > 0.0 && std::abs(glm::dot(n, tv)) / len <= tEps) {
                        unclear = true;
                    }
                    continue;
                }
                const double inv = 1.0 / det;
                const double u = glm::dot(tv, pv) * inv;
                if (u < -1e-9 || u > 1.0 + 1e-9) {
                    continue;
                }
                const glm::dvec3 qv = glm::cross(tv, e1);
                const double w = glm::dot(d, qv) * inv;
                if (w < -1e-9 || u + w > 1.0 + 1e-9) {
                    continue;
                }
                const double t = glm::dot(e2, qv) * inv;
                if (t < -tEps) {
                    continue;
                }
                if (t <= tEps || u < 1e-9 || w < 1e-9 || u + w > 1.0 - 1e-9) {
                    unclear = true;
                    continue;
                }
                ++crossings;
            }
        }
        inside = (crossings & 1) != 0;
        if (!unclear) {
            break;
        }
    }
    return inside;
}

glm::dvec3 centroid(const glm::dvec3 *vertices, std::size_t count)
{
    // Area-weighted, so that a piece with collinear runs still yields an interior point.
    glm::dvec3 sum(0.0);
    double weight = 0.0;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        const double area =
            glm::length(glm::cross(vertices[k] - vertices[0], vertices[k + 1] - vertices[0]));
        sum += area * (vertices[0] + vertices[k] + vertices[k + 1]) / 3.0;
        weight += area;
    }
    if (weight <= 0.0) {
        for (std::size_t k = 0; k < count; ++k) {
            sum += vertices[k];
        }
        return sum / double(count);
    }
    return sum / weight;
}

bool insideTriangle(const glm::dvec3 *v, const glm::dvec3 &normal, const glm::dvec3 &p)
{
    for (int k = 0; k < 3; ++k) {
        const glm::dvec3 &a = v[std::size_t(k)];
        const glm::dvec3 &b = v[std::size_t((k + 1) % 3)];
        if (glm::dot(glm::cross(b - a, p - a), normal) < 0.0) {
            return false;
        }
    }
    return true;
}

// A line along which the other surface meets a triangle: the plane that cuts there and the
// stretch of the line that the other triangle actually covers.
struct Cut
{
    Plane plane;
    glm::dvec3 a{0.0};
    glm::dvec3 b{0.0};
};

// Whether the cut's stretch runs through the inside of the convex piece, at least the
// classification tolerance away from the piece's edges.
bool crossesInside(const Polygon &piece, const Cut &cut)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const glm::dvec3 d = cut.b - cut.a;
    const std::size_t n = piece.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec3 &p = piece.vertices[i];
        const glm::dvec3 inward = glm::cross(piece.plane.normal, piece.vertices[(i + 1) % n] - p);
        const double len = glm::length(inward);
        if (len <= 0.0) {
            continue;
        }
        const double at = glm::dot(inward, cut.a - p) / len - kEps;
        const double along = glm::dot(inward, d) / len;
        if (std::abs(along) < 1e-15) {
            if (at < 0.0) {
                return false;
            }
            continue;
        }
        const double t = -at / along;
        if (along > 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 >= t1) {
            return false;
        }
    }
    return (t1 - t0) * glm::length(d) > kEps;
}

// The cuts the other triangle makes in this one: where it crosses this triangle's plane, or
// along its own edges when the two lie in one plane.
void addCuts(const Polygon &tri, const glm::dvec3 *o, const Plane &oPlane, std::vector<Cut> &cuts,
             bool &flat)
{
    flat = classifyAll(tri.plane, o, 3) == Coplanar &&
           classifyAll(oPlane, tri.vertices.data(), tri.vertices.size()) == Coplanar;
    if (flat) {
        for (int k = 0; k < 3; ++k) {
            const glm::dvec3 &a = o[k];
            const glm::dvec3 &b = o[(k + 1) % 3];
            const glm::dvec3 outward = glm::cross(b - a, oPlane.normal);
            const double len = glm::length(outward);
            if (len <= 0.0) {
                continue;
            }
            Cut cut;
            cut.plane.normal = outward / len;
            cut.plane.w = glm::dot(cut.plane.normal, a);
            cut.plane.set = true;
            cut.a = a;
            cut.b = b;
            cuts.push_back(cut);
        }
        return;
    }
    // The stretch of the other triangle lying in this triangle's plane: its corners on the
    // plane and the crossings of its edges, taken at their extremes along the meeting line.
    glm::dvec3 points[6];
    int count = 0;
    double dist[3];
    for (int k = 0; k < 3; ++k) {
        dist[k] = glm::dot(tri.plane.normal, o[k]) - tri.plane.w;
    }
    for (int k = 0; k < 3; ++k) {
        const int m = (k + 1) % 3;
        const glm::dvec3 &p = o[k];
        const glm::dvec3 &q = o[m];
        if (std::abs(dist[k]) <= kEps) {
            points[count++] = p;
        }
        if ((dist[k] > kEps && dist[m] < -kEps) || (dist[k] < -kEps && dist[m] > kEps)) {
            points[count++] = p + (dist[k] / (dist[k] - dist[m])) * (q - p);
        }
    }
    if (count < 2) {
        return;
    }
    const glm::dvec3 along = glm::cross(tri.plane.normal, oPlane.normal);
    int lo = 0;
    int hi = 0;
    for (int k = 1; k < count; ++k) {
        if (glm::dot(along, points[k]) < glm::dot(along, points[lo])) {
            lo = k;
        }
        if (glm::dot(along, points[k]) > glm::dot(along, points[hi])) {
            hi = k;
        }
    }
    cuts.push_back(Cut{oPlane, points[lo], points[hi]});
}

// What an operand keeps of its own surface, given where a piece lies relative to the other.
bool keeps(Op op, bool first, Where where)
{
    switch (op) {
    case Op::Union:
        return where == Where::Outside || (first && where == Where::SameFacing);
    case Op::Intersection:
        return where == Where::Inside || (first && where == Where::SameFacing);
    case Op::Difference:
        return first ? (where == Where::Outside || where == Where::OppositeFacing)
                     : where == Where::Inside;
    }
    return false;
}

// Numbers the corner points of the untouched triangles (those without candidates) by exact
// position into corner (three per triangle) and returns how many distinct points there are.
std::size_t numberCorners(const TriangleList &triangles,
                          const std::vector<std::vector<quint32>> &candidates,
                          std::vector<quint32> &corner)
{
    // Open addressing on the exact coordinates: a slot holds the first corner at a point.
    std::size_t capacity = 16;
    while (capacity < 6 * triangles.size()) {
        capacity *= 2;
    }
    std::vector<qint64> table(capacity, -1);
    const auto at = [&](std::size_t c) -> const glm::dvec3 & { return triangles.corners[c]; };
    std::size_t count = 0;
    for (std::size_t c = 0; c < 3 * triangles.size(); ++c) {
        if (!candidates[c / 3].empty()) {
            continue;
        }
        const glm::dvec3 &p = at(c);
        quint64 bits[3];
        std::memcpy(bits, &p, sizeof bits);
        quint64 h = bits[0] * 0x9E3779B97F4A7C15ull;
        h ^= bits[1] * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= bits[2] * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        std::size_t i = std::size_t(h ^ (h >> 29)) & (capacity - 1);
        while (table[i] >= 0 && at(std::size_t(table[i])) != p) {
            i = (i + 1) & (capacity - 1);
        }
        if (table[i] < 0) {
            table[i] = qint64(c);
            corner[c] = quint32(count++);
        } else {
            corner[c] = corner[std::size_t(table[i])];
        }
    }
    return count;
}

// The kept pieces of one operand's surface against the other solid. Triangles that touch
// nothing of the other are classified a connected patch at a time; touched ones are cut by
// the planes of the triangles they meet (by the edges of those lying in their own plane), so
// no piece is crossed by the other surface, and each piece is classified alone.
void keptPieces(Op op, bool first, const Solid &self, const Solid &other,
                const std::vector<std::vector<quint32>> &candidates, PieceList &out, Budget &budget)
{
    const bool flipped = op == Op::Difference && !first;
    const auto addPiece = [&](const glm::dvec3 *vertices, std::size_t count,
                              const glm::dvec3 &normal) {
        out.add(vertices, count, normal, flipped);
    };

    // Untouched triangles: patches joined across shared edges (exact corner positions).
    const std::size_t n = self.triangles.size();
    std::vector<quint32> corner(3 * n, 0);
    const std::size_t vertexCount = numberCorners(self.triangles, candidates, corner);
    // Edges leaving each corner point: the far end and the triangle, to find the reverse edge.
    std::vector<quint32> start(vertexCount + 1, 0);
    for (quint32 i = 0; i < n; ++i) {
        if (candidates[i].empty()) {
            for (int k = 0; k < 3; ++k) {
                ++start[corner[3 * i + std::size_t(k)] + 1];
            }
        }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        start[v + 1] += start[v];
    }
    std::vector<std::pair<quint32, quint32>> leaving(start.back());
    std::vector<quint32> cursor(start.begin(), start.end() - 1);
    for (quint32 i = 0; i < n; ++i) {
        if (candidates[i].empty()) {
            for (int k = 0; k < 3; ++k) {
                const quint32 a = corner[3 * i + std::size_t(k)];
                leaving[cursor[a]++] = {corner[3 * i + std::size_t((k + 1) % 3)], i};
            }
        }
    }
    std::vector<quint32> patch(n);
    std::iota(patch.begin(), patch.end(), 0u);
    const auto findPatch = [&](quint32 x) {
        while (patch[x] != x) {
            patch[x] = patch[patch[x]];
            x = patch[x];
        }
        return x;
    };
    for (quint32 a = 0; a < vertexCount; ++a) {
        for (quint32 e = start[a]; e < start[a + 1]; ++e) {
            const quint32 b = leaving[e].first;
            for (quint32 r = start[b]; r < start[b + 1]; ++r) {
                if (leaving[r].first == a) {
                    patch[findPatch(leaving[e].second)] = findPatch(leaving[r].second);
                }
            }
        }
    }
    budget.spend(n);
    std::vector<qint8> patchKept(n, -1);
    for (quint32 i = 0; i < n && !budget.exceeded(); ++i) {
        if (!candidates[i].empty()) {
            continue;
        }
        const quint32 root = findPatch(i);
        if (patchKept[root] < 0) {
            const bool inside = insideSolid(other, centroid(self.triangles.at(i), 3), budget);
            patchKept[root] = keeps(op, first, inside ? Where::Inside : Where::Outside) ? 1 : 0;
        }
        if (patchKept[root] == 1) {
            addPiece(self.triangles.at(i), 3, self.triangles.planes[i].normal);
        }
    }

    // Touched triangles: cut, then classify every piece. A piece is cut only by lines whose
    // stretch runs through it, so a large triangle crossing many small ones splits into about
    // as many pieces as the meeting line has stretches, not into a full grid of lines.
    std::vector<Cut> cuts;
    std::vector<quint32> flat;
    PolygonList pieces;
    std::vector<std::pair<Polygon, std::vector<quint32>>> stack;
    PolygonList frontPart;
    PolygonList backPart;
    for (quint32 i = 0; i < n && !budget.exceeded(); ++i) {
        if (candidates[i].empty()) {
            continue;
        }
        Polygon tri;
        tri.vertices.assign(self.triangles.at(i), self.triangles.at(i) + 3);
        tri.plane = self.triangles.planes[i];
        cuts.clear();
        flat.clear();
        for (const quint32 j : candidates[i]) {
            bool isFlat = false;
            addCuts(tri, other.triangles.at(j), other.triangles.planes[j], cuts, isFlat);
            if (isFlat) {
                flat.push_back(j);
            }
        }
        pieces.clear();
        std::vector<quint32> all(cuts.size());
        std::iota(all.begin(), all.end(), 0u);
        stack.clear();
        stack.emplace_back(tri, std::move(all));
        while (!stack.empty() && !budget.exceeded()) {
            Polygon piece = std::move(stack.back().first);
            std::vector<quint32> open = std::move(stack.back().second);
            stack.pop_back();
            budget.spend(open.size());
            open.erase(std::remove_if(open.begin(), open.end(),
                                      [&](quint32 c) { return !crossesInside(piece, cuts[c]); }),
                       open.end());
            bool split = false;
            while (!open.empty() && !split) {
                const Plane &plane = cuts[open.back()].plane;
                open.pop_back();
                frontPart.clear();
                backPart.clear();
                splitPolygon(plane, Polygon(piece), frontPart, backPart, frontPart, backPart);
                if (frontPart.size() == 1 && backPart.size() == 1) {
                    stack.emplace_back(std::move(backPart.front()), open);
                    stack.emplace_back(std::move(frontPart.front()), std::move(open));
                    split = true;
                }
            }
            if (!split) {
                pieces.push_back(std::move(piece));
            }
        }
        for (Polygon &piece : pieces) {
            const glm::dvec3 c = centroid(piece.vertices.data(), piece.vertices.size());
            Where where = Where::Outside;
            bool onFlat = false;
            for (const quint32 j : flat) {
                const Plane &o = other.triangles.planes[j];
                budget.spend(1);
                if (insideTriangle(other.triangles.at(j), o.normal, c)) {
                    where = glm::dot(o.normal, tri.plane.normal) > 0.0 ? Where::SameFacing
                                                                       : Where::OppositeFacing;
                    onFlat = true;
                    break;
                }
            }
            if (!onFlat) {
                where = insideSolid(other, c, budget) ? Where::Inside : Where::Outside;
            }
            if (keeps(op, first, where)) {
                addPiece(piece.vertices.data(), piece.vertices.size(), tri.plane.normal);
            }
        }
    }
}

QString budgetMessage(quint64 limit)
{
    return QStringLiteral("MeshBoolean: CSG work exceeded the budget of ") +
           QString::number(limit) +
           QStringLiteral(" classification steps (operation refused \u2014 input too large or "
                          "complex)");
}

// One fold step: the closed surface of (a op b) as a welded, edge-paired soup.
std::vector<glm::dvec3> combine(Op op, TriangleList &&a, TriangleList &&b, Budget &budget)
{
    Solid first;
    Solid second;
    first.build(std::move(a), budget);
    second.build(std::move(b), budget);
    std::vector<std::vector<quint32>> ofFirst;
    std::vector<std::vector<quint32>> ofSecond;
    findCandidates(first, second, ofFirst, ofSecond, budget);
    PieceList pieces;
    const std::size_t expected = first.triangles.size() + second.triangles.size();
    pieces.points.reserve(3 * expected);
    pieces.start.reserve(expected + 1);
    pieces.normals.reserve(expected);
    keptPieces(op, true, first, second, ofFirst, pieces, budget);
    keptPieces(op, false, second, first, ofSecond, pieces, budget);
    if (budget.exceeded()) {
        return {};
    }
    return mendPieces(std::move(pieces), kEps, budget);
}

std::vector<glm::dvec3> foldPolygons(Op op, std::vector<TriangleList> &&lists, Budget &budget,
                                     QString &error)
{
    for (const TriangleList &list : lists) {
        if (list.empty()) {
            error = QStringLiteral("MeshBoolean: an input was empty or fully degenerate");
            return {};
        }
    }
    TriangleList acc = std::move(lists.front());
    std::vector<glm::dvec3> soup;
    for (std::size_t i = 1; i < lists.size(); ++i) {
        if (acc.empty()) {
            // Nothing minus or intersected with anything stays nothing; nothing united with
            // a solid is that solid.
            if (op != Op::Union) {
                break;
            }
            acc = std::move(lists[i]);
            soup = acc.corners;
            continue;
        }
        soup = combine(op, std::move(acc), std::move(lists[i]), budget);
        if (budget.exceeded()) {
            error = budgetMessage(budget.limit);
            return {};
        }
        // The next step takes the result as polygons; the last one hands back the soup.
        if (i + 1 < lists.size()) {
            acc = toTriangles(soup);
            if (acc.empty()) {
                soup.clear();
            }
        }
    }
    return soup;
}

Result run(Op op, std::vector<TriangleList> &&lists, quint64 budgetLimit)
{
    Result result;
    Budget budget;
    budget.limit = budgetLimit;
    QString error;
    std::vector<glm::dvec3> folded = foldPolygons(op, std::move(lists), budget, error);
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }
    result.triangles = std::move(folded);
    result.ok = !result.triangles.empty();
    if (!result.ok) {
        result.error = QStringLiteral("MeshBoolean: result is empty");
    }
    return result;
}

} // namespace

Result apply(Op op, const std::vector<glm::dvec3> &first, const std::vector<glm::dvec3> &second,
             quint64 budgetLimit)
{
    std::vector<TriangleList> lists;
    lists.reserve(2);
    lists.push_back(toTriangles(first));
    lists.push_back(toTriangles(second));
    return run(op, std::move(lists), budgetLimit);
}

Result apply(Op op, const std::vector<std::vector<glm::dvec3>> &operands, quint64 budgetLimit)
{
    Result result;
    if (operands.empty()) {
        result.error = QStringLiteral("MeshBoolean: no operands");
        return result;
    }
    if (operands.size() == 1) {
        result.triangles = operands.front();
        result.ok = !result.triangles.empty();
        if (!result.ok) {
            result.error = QStringLiteral("MeshBoolean: the single operand is empty");
        }
        return result;
    }
    std::vector<TriangleList> lists;
    lists.reserve(operands.size());
    for (const auto &soup : operands) {
        lists.push_back(toTriangles(soup));
    }
    return run(op, std::move(lists), budgetLimit);
}

} // namespace Tavrin::MeshBoolean
