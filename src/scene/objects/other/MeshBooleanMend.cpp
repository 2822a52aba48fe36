#include "scene/objects/other/MeshBooleanMend.h"

#include "scene/objects/other/BoxBvh.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace Tavrin::MeshBoolean {

namespace {

using Loop = std::vector<quint32>;

// A welded polygon: vertex ids into the shared point list and the plane normal it faces along.
struct Face
{
    Loop ids;
    glm::dvec3 normal{0.0};
};

// The directed edges of all faces, listed per start vertex (the few edges leaving a vertex
// are scanned, no hashing): which face owns an edge, and whether its reverse exists.
struct EdgeIndex
{
    std::vector<quint32> start; // per vertex, into target and owner; one more at the end
    std::vector<quint32> target;
    std::vector<qint64> owner; // the face using the edge, -1 when several do

    std::vector<quint32> cursor;

    // Lists the edges of the faces afresh, reusing the storage of the previous listing.
    void build(const std::vector<Face> &faces, std::size_t vertexCount)
    {
        start.assign(vertexCount + 1, 0);
        std::size_t edges = 0;
        for (const Face &f : faces) {
            for (const quint32 id : f.ids) {
                ++start[id + 1];
            }
            edges += f.ids.size();
        }
        for (std::size_t v = 0; v < vertexCount; ++v) {
            start[v + 1] += start[v];
        }
        target.resize(edges);
        owner.resize(edges);
        cursor.assign(start.begin(), start.end() - 1);
        for (quint32 fi = 0; fi < faces.size(); ++fi) {
            const Loop &ids = faces[fi].ids;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const quint32 slot = cursor[ids[i]]++;
                target[slot] = ids[(i + 1) % ids.size()];
                owner[slot] = qint64(fi);
            }
        }
        for (std::size_t v = 0; v < vertexCount; ++v) {
            for (quint32 i = start[v]; i < start[v + 1]; ++i) {
                for (quint32 j = i + 1; j < start[v + 1]; ++j) {
                    if (target[i] == target[j]) {
                        owner[i] = -1;
                        owner[j] = -1;
                    }
                }
            }
        }
    }

    // The slot of the directed edge a -> b, or -1 when no face has it.
    qint64 find(quint32 a, quint32 b) const
    {
        for (quint32 i = start[a]; i < start[a + 1]; ++i) {
            if (target[i] == b) {
                return qint64(i);
            }
        }
        return -1;
    }
};

struct CellKey
{
    qint64 x = 0;
    qint64 y = 0;
    qint64 z = 0;
    bool operator==(const CellKey &o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash
{
    std::size_t operator()(const CellKey &k) const
    {
        quint64 h = quint64(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= quint64(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= quint64(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return std::size_t(h);
    }
};

// Merges points closer than eps into the first one seen. Cells are much larger than eps, so
// a point only looks into a neighbouring cell along axes where it lies within eps of the wall.
// Each cell keeps a chain of its points through nextInCell.
class Welder
{
public:
    Welder(double eps, std::size_t expected) : m_eps(eps), m_cell(16.0 * eps)
    {
        std::size_t capacity = 16;
        while (capacity < expected * 2) {
            capacity *= 2;
        }
        m_keys.resize(capacity);
        m_heads.assign(capacity, -1);
        m_mask = capacity - 1;
        points.reserve(expected);
        m_next.reserve(expected);
        m_cellOf.reserve(expected);
    }

    std::vector<glm::dvec3> points;

    quint32 add(const glm::dvec3 &p)
    {
        const glm::dvec3 scaled = p / m_cell;
        const CellKey home{qint64(std::floor(scaled.x)), qint64(std::floor(scaled.y)),
                           qint64(std::floor(scaled.z))};
        int step[3] = {0, 0, 0};
        const double frac[3] = {scaled.x - double(home.x), scaled.y - double(home.y),
                                scaled.z - double(home.z)};
        const double margin = m_eps / m_cell;
        for (int a = 0; a < 3; ++a) {
            step[a] = frac[a] < margin ? -1 : (frac[a] > 1.0 - margin ? 1 : 0);
        }
        const double eps2 = m_eps * m_eps;
        for (int dx = 0; dx <= (step[0] != 0 ? 1 : 0); ++dx) {
            for (int dy = 0; dy <= (step[1] != 0 ? 1 : 0); ++dy) {
                for (int dz = 0; dz <= (step[2] != 0 ? 1 : 0); ++dz) {
                    const CellKey key{home.x + dx * step[0], home.y + dy * step[1],
                                      home.z + dz * step[2]};
                    for (qint64 id = m_heads[bucket(key)]; id >= 0; id = m_next[std::size_t(id)]) {
                        const glm::dvec3 d = points[std::size_t(id)] - p;
                        if (glm::dot(d, d) <= eps2) {
                            return quint32(id);
                        }
                    }
                }
            }
        }
        if (points.size() * 2 >= m_keys.size()) {
            grow();
        }
        const quint32 id = quint32(points.size());
        points.push_back(p);
        m_cellOf.push_back(home);
        const std::size_t i = bucket(home);
        m_keys[i] = home;
        m_next.push_back(m_heads[i]);
        m_heads[i] = qint64(id);
        return id;
    }

private:
    // The slot of the cell: its own, or the empty one where it would go.
    std::size_t bucket(const CellKey &key) const
    {
        std::size_t i = CellHash()(key) & m_mask;
        while (m_heads[i] >= 0 && !(m_keys[i] == key)) {
            i = (i + 1) & m_mask;
        }
        return i;
    }

    void grow()
    {
        const std::size_t capacity = m_keys.size() * 2;
        m_keys.assign(capacity, CellKey());
        m_heads.assign(capacity, -1);
        m_mask = capacity - 1;
        for (std::size_t id = 0; id < points.size(); ++id) {
            const std::size_t i = bucket(m_cellOf[id]);
            m_keys[i] = m_cellOf[id];
            m_next[id] = m_heads[i];
            m_heads[i] = qint64(id);
        }
    }

    double m_eps;
    double m_cell;
    std::vector<CellKey> m_keys;
    std::vector<qint64> m_heads;
    std::vector<qint64> m_next;
    std::vector<CellKey> m_cellOf;
    std::size_t m_mask = 0;
};

// Drops repeated consecutive ids (points welded together); a loop left with fewer than three
// ids encloses nothing.
void dropRepeats(Loop &loop)
{
    Loop out;
    out.reserve(loop.size());
    for (const quint32 id : loop) {
        if (out.empty() || out.back() != id) {
            out.push_back(id);
        }
    }
    while (out.size() > 1 && out.front() == out.back()) {
        out.pop_back();
    }
    loop = std::move(out);
}

// Splits every polygon edge that has no reverse partner at the welded vertices lying on it, so
// the other side's finer chain of edges finds its partners. Repeats while it still finds some.
void splitOpenEdges(std::vector<Face> &faces, const std::vector<glm::dvec3> &points, double eps,
                    EdgeIndex &directed, Budget &budget)
{
    for (int pass = 0; pass < 4 && !budget.exceeded(); ++pass) {
        directed.build(faces, points.size());
        budget.spend(directed.target.size());

        struct OpenEdge
        {
            quint32 face;
            quint32 corner;
        };
        std::vector<OpenEdge> open;
        std::vector<glm::dvec3> mins;
        std::vector<glm::dvec3> maxs;
        std::unordered_set<quint32> ends;
        for (std::size_t fi = 0; fi < faces.size(); ++fi) {
            const Loop &ids = faces[fi].ids;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const quint32 a = ids[i];
                const quint32 b = ids[(i + 1) % ids.size()];
                if (directed.find(b, a) >= 0) {
                    continue;
                }
                open.push_back({quint32(fi), quint32(i)});
                mins.push_back(glm::min(points[a], points[b]) - glm::dvec3(eps));
                maxs.push_back(glm::max(points[a], points[b]) + glm::dvec3(eps));
                ends.insert(a);
                ends.insert(b);
            }
        }
        if (open.empty()) {
            return;
        }

        BoxBvh tree;
        std::vector<quint32> indices(open.size());
        std::iota(indices.begin(), indices.end(), 0u);
        tree.buildTree(indices, mins, maxs);

        // Vertices to insert per open edge, with their parameter along it.
        std::vector<std::vector<std::pair<double, quint32>>> inserts(open.size());
        bool any = false;
        std::vector<int> stack;
        for (const quint32 v : ends) {
            const glm::dvec3 &p = points[v];
            stack.assign(1, 0);
            while (!stack.empty()) {
                const BoxBvh::Node &node = tree.nodes[std::size_t(stack.back())];
                stack.pop_back();
                budget.spend(1);
                if (p.x < node.min.x || p.y < node.min.y || p.z < node.min.z || p.x > node.max.x ||
                    p.y > node.max.y || p.z > node.max.z) {
                    continue;
                }
                if (node.left >= 0) {
                    stack.push_back(node.left);
                    stack.push_back(node.left + 1);
                    continue;
                }
                for (int k = node.first; k < node.first + node.count; ++k) {
                    const quint32 e = tree.order[std::size_t(k)];
                    const Loop &ids = faces[open[e].face].ids;
                    const quint32 a = ids[open[e].corner];
                    const quint32 b = ids[(open[e].corner + 1) % ids.size()];
                    if (v == a || v == b) {
                        continue;
                    }
                    const glm::dvec3 ab = points[b] - points[a];
                    const double len2 = glm::dot(ab, ab);
                    if (len2 <= 0.0) {
                        continue;
                    }
                    const double t = glm::dot(p - points[a], ab) / len2;
                    if (t <= 0.0 || t >= 1.0 || glm::distance(p, points[a]) <= eps ||
                        glm::distance(p, points[b]) <= eps) {
                        continue;
                    }
                    const glm::dvec3 foot = points[a] + t * ab;
                    if (glm::dot(p - foot, p - foot) > eps * eps) {
                        continue;
                    }
                    inserts[e].emplace_back(t, v);
                    any = true;
                }
            }
        }
        if (!any) {
            return;
        }

        // Rebuild the touched faces with the inserted vertices in order along each edge.
        std::unordered_map<quint32, std::vector<quint32>> perFace;
        for (quint32 e = 0; e < quint32(open.size()); ++e) {
            if (!inserts[e].empty()) {
                perFace[open[e].face].push_back(e);
            }
        }
        for (auto &entry : perFace) {
            Face &face = faces[entry.first];
            std::vector<std::vector<std::pair<double, quint32>> *> atCorner(face.ids.size(),
                                                                            nullptr);
            for (const quint32 e : entry.second) {
                atCorner[open[e].corner] = &inserts[e];
            }
            Loop rebuilt;
            for (std::size_t i = 0; i < face.ids.size(); ++i) {
                rebuilt.push_back(face.ids[i]);
                if (auto *list = atCorner[i]) {
                    std::sort(list->begin(), list->end());
                    for (const auto &ins : *list) {
                        if (rebuilt.back() != ins.second) {
                            rebuilt.push_back(ins.second);
                        }
                    }
                }
            }
            budget.spend(rebuilt.size());
            face.ids = std::move(rebuilt);
            dropRepeats(face.ids);
        }
    }
}

// Two axes spanning the plane of the normal, ordered so that loops wound counter-clockwise
// about the normal stay counter-clockwise in 2D.
void planeAxes(const glm::dvec3 &normal, int &u, int &v)
{
    const glm::dvec3 a = glm::abs(normal);
    const int axis = (a.x >= a.y && a.x >= a.z) ? 0 : (a.y >= a.z ? 1 : 2);
    u = (axis + 1) % 3;
    v = (axis + 2) % 3;
    if (normal[axis] < 0.0) {
        std::swap(u, v);
    }
}

double cross2(const glm::dvec2 &a, const glm::dvec2 &b)
{
    return a.x * b.y - a.y * b.x;
}

// Ear clipping of one simple loop (ids into points), counter-clockwise about the normal. An
// ear must turn left clearly and hold no other vertex, on its edges included, so collinear
// runs never yield zero-area triangles. False when no ear is left before the end.
bool earClip(const Loop &loop, const glm::dvec3 &normal, const std::vector<glm::dvec3> &points,
             std::vector<quint32> &out, Budget &budget)
{
    if (loop.size() < 3) {
        return true;
    }
    int u = 0;
    int v = 1;
    planeAxes(normal, u, v);
    std::vector<glm::dvec2> p(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
        p[i] = glm::dvec2(points[loop[i]][u], points[loop[i]][v]);
    }
    std::vector<std::size_t> idx(loop.size());
    std::iota(idx.begin(), idx.end(), std::size_t(0));
    const auto turnsLeft = [&](std::size_t a, std::size_t b, std::size_t c) {
        const glm::dvec2 e1 = p[b] - p[a];
        const glm::dvec2 e2 = p[c] - p[a];
        const double area = cross2(e1, e2);
        return area > 1e-12 * glm::length(e1) * glm::length(e2);
    };
    std::size_t misses = 0;
    std::size_t i = 0;
    while (idx.size() > 3) {
        const std::size_t n = idx.size();
        const std::size_t a = idx[(i + n - 1) % n];
        const std::size_t b = idx[i % n];
        const std::size_t c = idx[(i + 1) % n];
        bool ear = turnsLeft(a, b, c);
        if (ear) {
            const glm::dvec2 &pa = p[a];
            const glm::dvec2 &pb = p[b];
            const glm::dvec2 &pc = p[c];
            const double den = cross2(pb - pa, pc - pa);
            for (std::size_t k = 0; k < n && ear; ++k) {
                const std::size_t q = idx[k];
                if (loop[q] == loop[a] || loop[q] == loop[b] || loop[q] == loop[c]) {
                    continue;
                }
                const double w1 = cross2(pb - p[q], pc - p[q]) / den;
                const double w2 = cross2(pc - p[q], pa - p[q]) / den;
                const double w3 = 1.0 - w1 - w2;
                if (w1 >= -1e-12 && w2 >= -1e-12 && w3 >= -1e-12) {
                    ear = false;
                }
            }
            budget.spend(n);
        }
        if (ear) {
            out.insert(out.end(), {loop[a], loop[b], loop[c]});
            idx.erase(idx.begin() + std::ptrdiff_t(i % n));
            misses = 0;
            if (i >= idx.size()) {
                i = 0;
            }
            continue;
        }
        if (++misses > n) {
            return false;
        }
        i = (i + 1) % n;
    }
    if (turnsLeft(idx[0], idx[1], idx[2])) {
        out.insert(out.end(), {loop[idx[0]], loop[idx[1]], loop[idx[2]]});
    }
    return true;
}

// Joins each hole (wound clockwise) to the outer loop (counter-clockwise) by a two-way cut from
// the hole's rightmost vertex to an outer vertex it can see, so that one loop remains for ear
// clipping. False when no such vertex is found.
bool bridgeHoles(Loop &outer, std::vector<Loop> holes, const glm::dvec3 &normal,
                 const std::vector<glm::dvec3> &points)
{
    int u = 0;
    int v = 1;
    planeAxes(normal, u, v);
    const auto at = [&](quint32 id) { return glm::dvec2(points[id][u], points[id][v]); };
    const auto rightmost = [&](const Loop &loop) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < loop.size(); ++i) {
            const glm::dvec2 p = at(loop[i]);
            const glm::dvec2 q = at(loop[best]);
            if (p.x > q.x || (p.x == q.x && p.y < q.y)) {
                best = i;
            }
        }
        return best;
    };
    std::sort(holes.begin(), holes.end(), [&](const Loop &a, const Loop &b) {
        return at(a[rightmost(a)]).x > at(b[rightmost(b)]).x;
    });
    for (const Loop &hole : holes) {
        const std::size_t m = rightmost(hole);
        const glm::dvec2 mp = at(hole[m]);
        // The nearest outer edge crossed by the ray from the hole's rightmost vertex along +x.
        double nearest = std::numeric_limits<double>::max();
        std::size_t edge = outer.size();
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const glm::dvec2 a = at(outer[i]);
            const glm::dvec2 b = at(outer[(i + 1) % outer.size()]);
            if (a.y == b.y || (a.y - mp.y) * (b.y - mp.y) > 0.0) {
                continue;
            }
            const double x = a.x + (mp.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= mp.x && x < nearest) {
                nearest = x;
                edge = i;
            }
        }
        if (edge == outer.size()) {
            return false;
        }
        const glm::dvec2 hit(nearest, mp.y);
        const std::size_t i0 = edge;
        const std::size_t i1 = (edge + 1) % outer.size();
        std::size_t target = at(outer[i0]).x > at(outer[i1]).x ? i0 : i1;
        // An outer vertex inside the triangle (hole vertex, hit, target) could block the cut;
        // the one making the smallest angle with the ray is visible.
        const glm::dvec2 tp = at(outer[target]);
        double bestAngle = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < outer.size(); ++i) {
            if (i == target) {
                continue;
            }
            const glm::dvec2 p = at(outer[i]);
            const double d1 = cross2(hit - mp, p - mp);
            const double d2 = cross2(tp - hit, p - hit);
            const double d3 = cross2(mp - tp, p - tp);
            const bool inside =
                (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) || (d1 <= 0.0 && d2 <= 0.0 && d3 <= 0.0);
            if (!inside || p.x < mp.x) {
                continue;
            }
            const glm::dvec2 prev = at(outer[(i + outer.size() - 1) % outer.size()]);
            const glm::dvec2 next = at(outer[(i + 1) % outer.size()]);
            if (cross2(p - prev, next - p) > 0.0) {
                continue; // convex corners cannot block
            }
            const glm::dvec2 d = p - mp;
            const double angle = std::atan2(std::abs(d.y), d.x);
            if (angle < bestAngle) {
                bestAngle = angle;
                target = i;
            }
        }
        Loop joined;
        joined.reserve(outer.size() + hole.size() + 2);
        joined.insert(joined.end(), outer.begin(), outer.begin() + std::ptrdiff_t(target) + 1);
        for (std::size_t k = 0; k <= hole.size(); ++k) {
            joined.push_back(hole[(m + k) % hole.size()]);
        }
        joined.push_back(outer[target]);
        joined.insert(joined.end(), outer.begin() + std::ptrdiff_t(target) + 1, outer.end());
        outer = std::move(joined);
    }
    return true;
}

// Removes vertices lying on the straight line between their neighbours (within eps).
void dropCollinear(Loop &loop, const std::vector<glm::dvec3> &points, double eps)
{
    bool changed = true;
    while (changed && loop.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < loop.size() && loop.size() > 3; ++i) {
            const glm::dvec3 &a = points[loop[(i + loop.size() - 1) % loop.size()]];
            const glm::dvec3 &b = points[loop[i]];
            const glm::dvec3 &c = points[loop[(i + 1) % loop.size()]];
            const glm::dvec3 ac = c - a;
            const double len = glm::length(ac);
            if (len <= 0.0 || glm::dot(b - a, ac) <= 0.0 || glm::dot(b - c, -ac) <= 0.0) {
                continue;
            }
            if (glm::length(glm::cross(ac, b - a)) / len <= eps) {
                loop.erase(loop.begin() + std::ptrdiff_t(i));
                changed = true;
                --i;
            }
        }
    }
}

double signedArea(const Loop &loop, const glm::dvec3 &normal, const std::vector<glm::dvec3> &points)
{
    glm::dvec3 sum(0.0);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        sum += glm::cross(points[loop[i]], points[loop[(i + 1) % loop.size()]]);
    }
    return 0.5 * glm::dot(sum, normal);
}

struct UnionFind
{
    std::vector<quint32> parent;
    explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    quint32 find(quint32 x)
    {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
    void unite(quint32 a, quint32 b) { parent[find(a)] = find(b); }
};

bool coplanar(const Face &a, const Face &b, const std::vector<glm::dvec3> &points, double eps)
{
    if (glm::dot(a.normal, b.normal) < 1.0 - 1e-9) {
        return false;
    }
    const glm::dvec3 &origin = points[a.ids.front()];
    for (const quint32 id : b.ids) {
        if (std::abs(glm::dot(a.normal, points[id] - origin)) > eps) {
            return false;
        }
    }
    return true;
}

// Groups edge-connected coplanar faces and replaces each group by its outline (holes joined
// in), triangulated. A group whose outline pinches (a vertex with two outgoing boundary edges),
// does not close or will not clip is left as its own faces, each triangulated alone.
std::vector<Face> mergeCoplanar(std::vector<Face> &&faces, const std::vector<glm::dvec3> &points,
                                double eps, EdgeIndex &edges, Budget &budget)
{
    edges.build(faces, points.size());
    budget.spend(edges.target.size());
    UnionFind groups(faces.size());
    for (quint32 a = 0; a + 1 < edges.start.size(); ++a) {
        for (quint32 i = edges.start[a]; i < edges.start[a + 1]; ++i) {
            const quint32 b = edges.target[i];
            if (b < a || edges.owner[i] < 0) {
                continue;
            }
            const qint64 reverse = edges.find(b, a);
            if (reverse < 0 || edges.owner[std::size_t(reverse)] < 0) {
                continue;
            }
            const quint32 fa = quint32(edges.owner[i]);
            const quint32 fb = quint32(edges.owner[std::size_t(reverse)]);
            if (coplanar(faces[fa], faces[fb], points, eps)) {
                groups.unite(fa, fb);
            }
        }
    }

    // Members of each group, in face order, as runs of one sorted list.
    std::vector<std::pair<quint32, quint32>> byGroup(faces.size());
    for (quint32 fi = 0; fi < faces.size(); ++fi) {
        byGroup[fi] = {groups.find(fi), fi};
    }
    std::sort(byGroup.begin(), byGroup.end());

    std::vector<Face> out;
    out.reserve(faces.size());
    std::vector<quint32> tri;
    std::vector<quint32> group;
    std::size_t run = 0;
    while (run < byGroup.size() && !budget.exceeded()) {
        const quint32 fi = byGroup[run].first;
        group.clear();
        while (run < byGroup.size() && byGroup[run].first == fi) {
            group.push_back(byGroup[run++].second);
        }
        if (group.size() == 1 && faces[group.front()].ids.size() == 3) {
            out.push_back(std::move(faces[group.front()]));
            continue;
        }
        const glm::dvec3 normal = faces[group.front()].normal;

        // Outline: the directed edges whose reverse belongs to no face of the group.
        std::unordered_map<quint32, quint32> next;
        bool pinched = false;
        for (const quint32 g : group) {
            const Loop &ids = faces[g].ids;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const quint32 a = ids[i];
                const quint32 b = ids[(i + 1) % ids.size()];
                const qint64 reverse = edges.find(b, a);
                if (reverse >= 0 && edges.owner[std::size_t(reverse)] >= 0 &&
                    groups.find(quint32(edges.owner[std::size_t(reverse)])) == fi) {
                    continue;
                }
                if (!next.emplace(a, b).second) {
                    pinched = true;
                }
            }
        }
        std::vector<Loop> loops;
        while (!pinched && !next.empty()) {
            Loop loop;
            quint32 at = next.begin()->first;
            while (true) {
                const auto it = next.find(at);
                if (it == next.end()) {
                    break;
                }
                loop.push_back(at);
                at = it->second;
                next.erase(it);
            }
            if (at != loop.front()) {
                pinched = true; // an open chain: the outline does not close
                break;
            }
            dropCollinear(loop, points, eps);
            if (loop.size() >= 3) {
                loops.push_back(std::move(loop));
            }
        }
        tri.clear();
        bool merged = false;
        if (!pinched && !loops.empty()) {
            Loop outer;
            std::vector<Loop> holes;
            int outers = 0;
            for (Loop &loop : loops) {
                if (signedArea(loop, normal, points) > 0.0) {
                    ++outers;
                    outer = std::move(loop);
                } else {
                    holes.push_back(std::move(loop));
                }
            }
            merged = outers == 1 && bridgeHoles(outer, std::move(holes), normal, points) &&
                     earClip(outer, normal, points, tri, budget);
        }
        if (!merged) {
            tri.clear();
            for (const quint32 g : group) {
                if (!earClip(faces[g].ids, faces[g].normal, points, tri, budget)) {
                    // A face that will not clip is convex with collinear runs gone wrong;
                    // keep its area with a fan rather than lose it.
                    const Loop &ids = faces[g].ids;
                    for (std::size_t k = 1; k + 1 < ids.size(); ++k) {
                        tri.insert(tri.end(), {ids[0], ids[k], ids[k + 1]});
                    }
                }
            }
        }
        for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
            out.push_back(Face{{tri[k], tri[k + 1], tri[k + 2]}, normal});
        }
    }
    return out;
}

// Closes cracks at the scale of the tolerance: a loop of open edges, each shorter than a
// hundred times eps, left where slivers of both surfaces met at a glancing angle. The loop is
// filled by its reverse, so every edge of it gains its partner. Larger open loops are left
// alone: filling them would invent surface.
void sealCracks(std::vector<Face> &faces, const std::vector<glm::dvec3> &points, double eps,
                EdgeIndex &edges, Budget &budget)
{
    edges.build(faces, points.size());
    budget.spend(edges.target.size());
    const double longest = 100.0 * eps;
    std::unordered_map<quint32, quint32> next; // open edge a -> b, by its start
    std::unordered_set<quint32> forked;
    for (quint32 a = 0; a + 1 < edges.start.size(); ++a) {
        for (quint32 i = edges.start[a]; i < edges.start[a + 1]; ++i) {
            const quint32 b = edges.target[i];
            if (edges.find(b, a) >= 0) {
                continue;
            }
            if (edges.owner[i] < 0 || glm::distance(points[a], points[b]) > longest ||
                !next.emplace(a, b).second) {
                forked.insert(a);
            }
        }
    }
    std::vector<quint32> tri;
    while (!next.empty()) {
        Loop loop;
        quint32 at = next.begin()->first;
        bool usable = true;
        while (true) {
            const auto it = next.find(at);
            if (it == next.end()) {
                break;
            }
            usable = usable && forked.count(at) == 0;
            loop.push_back(at);
            at = it->second;
            next.erase(it);
        }
        if (!usable || loop.size() < 3 || loop.size() > 16 || at != loop.front()) {
            continue;
        }
        std::reverse(loop.begin(), loop.end());
        glm::dvec3 normal(0.0);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            normal += glm::cross(points[loop[i]], points[loop[(i + 1) % loop.size()]]);
        }
        const double len = glm::length(normal);
        if (len <= 0.0) {
            continue;
        }
        tri.clear();
        if (earClip(loop, normal / len, points, tri, budget)) {
            for (std::size_t k = 0; k + 2 < tri.size(); k += 3) {
                faces.push_back(Face{{tri[k], tri[k + 1], tri[k + 2]}, normal / len});
            }
        }
    }
}

} // namespace

std::vector<glm::dvec3> mendPieces(PieceList &&pieces, double eps, Budget &budget)
{
    // A closed triangle mesh has about half as many vertices as faces.
    Welder welder(eps, pieces.points.size() / 6 + 16);
    std::vector<Face> faces;
    faces.reserve(pieces.normals.size());
    for (std::size_t k = 0; k < pieces.normals.size(); ++k) {
        Face face;
        face.normal = pieces.normals[k];
        face.ids.reserve(pieces.start[k + 1] - pieces.start[k]);
        for (quint32 i = pieces.start[k]; i < pieces.start[k + 1]; ++i) {
            face.ids.push_back(welder.add(pieces.points[i]));
        }
        dropRepeats(face.ids);
        if (face.ids.size() >= 3) {
            faces.push_back(std::move(face));
        }
    }
    budget.spend(pieces.points.size());
    pieces = PieceList();
    const std::vector<glm::dvec3> &points = welder.points;

    EdgeIndex edges;
    splitOpenEdges(faces, points, eps, edges, budget);
    faces = mergeCoplanar(std::move(faces), points, eps, edges, budget);
    splitOpenEdges(faces, points, eps, edges, budget);
    sealCracks(faces, points, eps, edges, budget);
    if (budget.exceeded()) {
        return {};
    }

    std::vector<glm::dvec3> soup;
    soup.reserve(faces.size() * 3);
    std::vector<quint32> tri;
    for (const Face &face : faces) {
        if (face.ids.size() == 3) {
            soup.insert(soup.end(),
                        {points[face.ids[0]], points[face.ids[1]], points[face.ids[2]]});
            continue;
        }
        tri.clear();
        if (!earClip(face.ids, face.normal, points, tri, budget)) {
            tri.clear();
            for (std::size_t k = 1; k + 1 < face.ids.size(); ++k) {
                tri.insert(tri.end(), {face.ids[0], face.ids[k], face.ids[k + 1]});
            }
        }
        for (const quint32 id : tri) {
            soup.push_back(points[id]);
        }
    }
    return budget.exceeded() ? std::vector<glm::dvec3>{} : soup;
}

} // namespace Tavrin::MeshBoolean
