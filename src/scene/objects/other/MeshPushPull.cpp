#include "scene/objects/other/MeshPushPull.h"

#include "scene/objects/other/MeshWeld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Tavrin::MeshPushPull {

namespace {

bool isFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

glm::dvec3 corner(const Topology &topo, std::size_t tri, int k)
{
    return topo.vertices[topo.triangles[3 * tri + std::size_t(k)]];
}

glm::dvec3 crossOf(const Topology &topo, std::size_t tri)
{
    const glm::dvec3 p0 = corner(topo, tri, 0);
    return glm::cross(corner(topo, tri, 1) - p0, corner(topo, tri, 2) - p0);
}

// Smallest t > minT at which a ray from any origin along direction meets a valid triangle not
// marked in skip; +inf when none.
double nearestHitAlong(const Topology &topo, const std::vector<quint8> &skip,
                       const std::vector<glm::dvec3> &origins, const glm::dvec3 &direction,
                       double minT)
{
    double best = std::numeric_limits<double>::infinity();
    const std::size_t triCount = topo.triangleCount();
    for (std::size_t t = 0; t < triCount; ++t) {
        if (!topo.valid[t] || (t < skip.size() && skip[t])) {
            continue;
        }
        const glm::dvec3 p0 = corner(topo, t, 0);
        const glm::dvec3 e1 = corner(topo, t, 1) - p0;
        const glm::dvec3 e2 = corner(topo, t, 2) - p0;
        const glm::dvec3 P = glm::cross(direction, e2);
        const double det = glm::dot(e1, P);
        if (std::abs(det) < 1e-20) {
            continue;
        }
        for (const glm::dvec3 &o : origins) {
            const glm::dvec3 T = o - p0;
            const double u = glm::dot(T, P) / det;
            const glm::dvec3 Q = glm::cross(T, e1);
            const double v = glm::dot(direction, Q) / det;
            const double hit = glm::dot(e2, Q) / det;
            if (u >= -1e-9 && u <= 1.0 + 1e-9 && v >= -1e-9 && u + v <= 1.0 + 1e-9 && hit > minT) {
                best = std::min(best, hit);
            }
        }
    }
    return best;
}

} // namespace

Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options)
{
    Topology topo;
    if (soup.size() < 3) {
        return topo;
    }
    const std::size_t triCount = soup.size() / 3;
    MeshWeld::finiteBounds(soup, topo.boundsMin, topo.boundsMax);
    const double w =
        options.weldTolerance > 0.0 ? options.weldTolerance : MeshWeld::weldEpsFor(soup, triCount);
    topo.weldTolerance = w;

    // Weld against the 27 neighbouring cells, nearest stored vertex within w. Each cell keeps
    // its vertices as a list in registration order (head, tail, and a next link per vertex).
    struct CellList
    {
        qint64 head = -1;
        qint64 tail = -1;
    };
    std::unordered_map<MeshWeld::QuantKey, CellList, MeshWeld::QuantHash> grid;
    grid.reserve(soup.size() / 2 + 16);
    std::vector<qint64> next;
    next.reserve(soup.size() / 2 + 16);
    topo.vertices.reserve(soup.size() / 2 + 16);
    std::vector<quint32> welded(soup.size());
    const double w2 = w * w;
    for (std::size_t i = 0; i < soup.size(); ++i) {
        const glm::dvec3 &p = soup[i];
        if (!isFinite(p)) {
            welded[i] = quint32(topo.vertices.size());
            topo.vertices.push_back(p);
            next.push_back(-1);
            continue;
        }
        const MeshWeld::QuantKey key = MeshWeld::quantize(p, w);
        qint64 match = -1;
        double matchDist = 0.0;
        for (qint64 dz = -1; dz <= 1; ++dz) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                for (qint64 dx = -1; dx <= 1; ++dx) {
                    const auto it = grid.find({key.x + dx, key.y + dy, key.z + dz});
                    if (it == grid.end()) {
                        continue;
                    }
                    for (qint64 v = it->second.head; v >= 0; v = next[std::size_t(v)]) {
                        const glm::dvec3 diff = topo.vertices[std::size_t(v)] - p;
                        const double dist = glm::dot(diff, diff);
                        if (dist <= w2 && (match < 0 || dist <= matchDist)) {
                            match = v;
                            matchDist = dist;
                        }
                    }
                }
            }
        }
        if (match >= 0) {
            welded[i] = quint32(match);
            continue;
        }
        const qint64 index = qint64(topo.vertices.size());
        topo.vertices.push_back(p);
        next.push_back(-1);
        CellList &cell = grid[key];
        if (cell.tail >= 0) {
            next[std::size_t(cell.tail)] = index;
        } else {
            cell.head = index;
        }
        cell.tail = index;
        welded[i] = quint32(index);
    }
    welded.resize(3 * triCount);
    topo.triangles = std::move(welded);

    topo.normals.assign(triCount, glm::dvec3(0.0));
    topo.valid.assign(triCount, 0);
    topo.triangleEdges.assign(3 * triCount, -1);
    std::unordered_map<quint64, quint32> edgeIndex;
    edgeIndex.reserve(triCount * 3 / 2 + 16);
    for (std::size_t t = 0; t < triCount; ++t) {
        const quint32 *c = &topo.triangles[3 * t];
        if (!isFinite(soup[3 * t]) || !isFinite(soup[3 * t + 1]) || !isFinite(soup[3 * t + 2]) ||
            c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            continue;
        }
        const glm::dvec3 x = crossOf(topo, t);
        const double len = glm::length(x);
        if (!std::isfinite(len) || len < 1e-20) {
            continue;
        }
        topo.normals[t] = x / len;
        topo.valid[t] = 1;
        for (int k = 0; k < 3; ++k) {
            const quint32 a = std::min(c[k], c[(k + 1) % 3]);
            const quint32 b = std::max(c[k], c[(k + 1) % 3]);
            const auto [it, added] =
                edgeIndex.try_emplace((quint64(a) << 32) | b, quint32(topo.edges.size()));
            if (added) {
                topo.edges.push_back({a, b, {}});
            }
            topo.edges[it->second].triangles.push_back(quint32(t));
            topo.triangleEdges[3 * t + std::size_t(k)] = qint32(it->second);
        }
    }
    return topo;
}

Region coplanarRegion(const Topology &topo, quint32 seed, const Options &options)
{
    Region region;
    const std::size_t triCount = topo.triangleCount();
    if (seed >= triCount || !topo.valid[seed]) {
        return region;
    }
    const double cosTol = std::cos(options.angleToleranceDeg * M_PI / 180.0);
    const double planeTol = options.planeTolerance > 0.0
                                ? options.planeTolerance
                                : std::max(4.0 * topo.weldTolerance,
                                           1e-4 * glm::length(topo.boundsMax - topo.boundsMin));

    glm::dvec3 sn(0.0);
    glm::dvec3 sc(0.0);
    double sa = 0.0;
    std::vector<quint8> member(triCount, 0);
    const auto centroid = [&](std::size_t t) {
        return (corner(topo, t, 0) + corner(topo, t, 1) + corner(topo, t, 2)) / 3.0;
    };
    const auto add = [&](std::size_t t) {
        const glm::dvec3 x = crossOf(topo, t);
        const double len = glm::length(x);
        sn += x;
        sc += centroid(t) * len;
        sa += len;
        member[t] = 1;
        region.triangles.push_back(quint32(t));
    };
    const glm::dvec3 seedNormal = topo.normals[seed];
    const glm::dvec3 seedCentroid = centroid(seed);
    const auto planeNormal = [&]() {
        const double len = glm::length(sn);
        return len > 1e-20 ? sn / len : seedNormal;
    };
    const auto planePoint = [&]() { return sa > 0.0 ? sc / sa : seedCentroid; };

    add(seed);
    std::vector<quint32> queue{seed};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const quint32 e = queue[head];
        for (int k = 0; k < 3; ++k) {
            const qint32 edge = topo.triangleEdges[3 * std::size_t(e) + std::size_t(k)];
            if (edge < 0) {
                continue;
            }
            for (const quint32 t : topo.edges[std::size_t(edge)].triangles) {
                if (t == e || member[t] || !topo.valid[t]) {
                    continue;
                }
                const glm::dvec3 n = planeNormal();
                const glm::dvec3 p = planePoint();
                if (glm::dot(n, topo.normals[t]) < cosTol) {
                    continue;
                }
                double worst = 0.0;
                for (int c = 0; c < 3; ++c) {
                    worst = std::max(worst, std::abs(glm::dot(n, corner(topo, t, c) - p)));
                }
                if (worst > planeTol) {
                    continue;
                }
                add(t);
                queue.push_back(t);
            }
        }
    }
    std::sort(region.triangles.begin(), region.triangles.end());
    region.normal = planeNormal();
    region.point = planePoint();
    region.ok = true;
    return region;
}

std::vector<BoundaryEdge> boundaryEdges(const Topology &topo, const std::vector<quint8> &inRegion)
{
    std::vector<BoundaryEdge> out;
    const std::size_t triCount = std::min(topo.triangleCount(), inRegion.size());
    for (std::size_t t = 0; t < triCount; ++t) {
        if (!inRegion[t] || !topo.valid[t]) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const qint32 edge = topo.triangleEdges[3 * t + std::size_t(k)];
            if (edge < 0) {
                continue;
            }
            bool interior = false;
            bool shared = false;
            for (const quint32 other : topo.edges[std::size_t(edge)].triangles) {
                if (other == t || !topo.valid[other]) {
                    continue;
                }
                shared = true;
                if (other < inRegion.size() && inRegion[other]) {
                    interior = true;
                    break;
                }
            }
            if (interior) {
                continue;
            }
            out.push_back({topo.triangles[3 * t + std::size_t(k)],
                           topo.triangles[3 * t + std::size_t((k + 1) % 3)], quint32(edge),
                           !shared});
        }
    }
    return out;
}

std::vector<std::vector<quint32>> boundaryLoops(const Topology &topo, const Region &region)
{
    std::vector<quint8> inRegion(topo.triangleCount(), 0);
    for (const quint32 t : region.triangles) {
        if (t < inRegion.size()) {
            inRegion[t] = 1;
        }
    }
    const std::vector<BoundaryEdge> edges = boundaryEdges(topo, inRegion);
    std::unordered_map<quint32, std::vector<std::size_t>> starting;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        starting[edges[i].from].push_back(i);
    }
    std::vector<quint8> taken(edges.size(), 0);
    std::vector<std::vector<quint32>> loops;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (taken[i]) {
            continue;
        }
        std::vector<quint32> loop;
        std::size_t cur = i;
        for (;;) {
            taken[cur] = 1;
            loop.push_back(edges[cur].from);
            const auto it = starting.find(edges[cur].to);
            if (it == starting.end()) {
                break;
            }
            const auto candidate = std::find_if(it->second.begin(), it->second.end(),
                                                [&](std::size_t e) { return !taken[e]; });
            if (candidate == it->second.end()) {
                break;
            }
            cur = *candidate;
        }
        if (loop.size() >= 3) {
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

Result pushPullFace(const std::vector<glm::dvec3> &soup, quint32 triangle, double distance,
                    Mode mode, const Options &options)
{
    Result result;
    const Topology topo = buildTopology(soup, options);
    const Region region = coplanarRegion(topo, triangle, options);
    if (!region.ok) {
        return result;
    }
    const std::size_t triCount = topo.triangleCount();
    std::vector<quint8> inRegion(triCount, 0);
    for (const quint32 t : region.triangles) {
        if (t >= triCount || !topo.valid[t] || !isFinite(corner(topo, t, 0)) ||
            !isFinite(corner(topo, t, 1)) || !isFinite(corner(topo, t, 2))) {
            return result;
        }
        inRegion[t] = 1;
    }
    const std::vector<BoundaryEdge> boundary = boundaryEdges(topo, inRegion);
    const glm::dvec3 n = region.normal;
    double d = distance;
    const double minT =
        std::max(4.0 * topo.weldTolerance, 1e-7 * glm::length(topo.boundsMax - topo.boundsMin));

    std::vector<quint8> regionVertex(topo.vertices.size(), 0);
    for (const quint32 t : region.triangles) {
        for (int k = 0; k < 3; ++k) {
            regionVertex[topo.triangles[3 * std::size_t(t) + std::size_t(k)]] = 1;
        }
    }
    std::vector<glm::dvec3> origins;
    glm::dvec3 mean(0.0);
    for (std::size_t v = 0; v < regionVertex.size(); ++v) {
        if (regionVertex[v]) {
            origins.push_back(topo.vertices[v]);
            mean += topo.vertices[v];
        }
    }
    if (!origins.empty()) {
        origins.push_back(mean / double(origins.size()));
    }
    const auto touchesRegion = [&](std::size_t t) {
        int moving = 0;
        for (int k = 0; k < 3; ++k) {
            moving += regionVertex[topo.triangles[3 * t + std::size_t(k)]];
        }
        return moving;
    };

    bool extrude = mode != Mode::Move;
    if (mode == Mode::Auto) {
        extrude = std::any_of(boundary.begin(), boundary.end(),
                              [](const BoundaryEdge &e) { return e.open; });
        if (!extrude) {
            const double limit = std::sin(options.perpendicularToleranceDeg * M_PI / 180.0);
            for (std::size_t t = 0; t < triCount && !extrude; ++t) {
                if (topo.valid[t] && !inRegion[t] && touchesRegion(t) > 0 &&
                    std::abs(glm::dot(n, topo.normals[t])) > limit) {
                    extrude = true;
                }
            }
        }
    }

    if (extrude) {
        if (d < 0.0) {
            const double h = nearestHitAlong(topo, inRegion, origins, -n, minT);
            if (std::isfinite(h) && std::abs(d) > 0.999 * h) {
                d = -0.999 * h;
                result.clamped = true;
            }
        }
        const bool closed = std::none_of(boundary.begin(), boundary.end(),
                                         [](const BoundaryEdge &e) { return e.open; });
        // An open sheet pushed backwards would come out as a slab with every face turned
        // inwards; flipping the slab's own triangles keeps it facing out.
        const bool flipSlab = !closed && d < 0.0;
        const glm::dvec3 offset = d * n;
        result.mesh.reserve(3 * (triCount + 2 * region.triangles.size() + 2 * boundary.size()));
        for (std::size_t t = 0; t < triCount; ++t) {
            if (topo.valid[t] && !inRegion[t]) {
                result.mesh.insert(result.mesh.end(),
                                   {corner(topo, t, 0), corner(topo, t, 1), corner(topo, t, 2)});
            }
        }
        const auto emitTriangle = [&](const glm::dvec3 &a, const glm::dvec3 &b,
                                      const glm::dvec3 &c) {
            if (flipSlab) {
                result.mesh.insert(result.mesh.end(), {a, c, b});
            } else {
                result.mesh.insert(result.mesh.end(), {a, b, c});
            }
        };
        for (const quint32 t : region.triangles) {
            emitTriangle(corner(topo, t, 0) + offset, corner(topo, t, 1) + offset,
                         corner(topo, t, 2) + offset);
        }
        if (!closed) {
            for (const quint32 t : region.triangles) {
                emitTriangle(corner(topo, t, 0), corner(topo, t, 2), corner(topo, t, 1));
            }
        }
        for (const BoundaryEdge &e : boundary) {
            const glm::dvec3 A = topo.vertices[e.from];
            const glm::dvec3 B = topo.vertices[e.to];
            emitTriangle(A, B, B + offset);
            emitTriangle(A, B + offset, A + offset);
        }
        result.applied = Mode::Extrude;
        result.distance = d;
        result.ok = true;
        return result;
    }

    // Move: stop before any stretched neighbour collapses or the face passes through the solid.
    double e = d;
    for (std::size_t t = 0; t < triCount; ++t) {
        if (!topo.valid[t] || inRegion[t] || touchesRegion(t) == 0) {
            continue;
        }
        const double m0 = regionVertex[topo.triangles[3 * t]];
        const double m1 = regionVertex[topo.triangles[3 * t + 1]];
        const double m2 = regionVertex[topo.triangles[3 * t + 2]];
        const glm::dvec3 p0 = corner(topo, t, 0);
        const glm::dvec3 e1 = corner(topo, t, 1) - p0;
        const glm::dvec3 e2 = corner(topo, t, 2) - p0;
        const glm::dvec3 N = topo.normals[t];
        const double den =
            glm::dot(N, (m2 - m0) * glm::cross(e1, n) + (m1 - m0) * glm::cross(n, e2));
        if (std::abs(den) < 1e-15) {
            continue;
        }
        const double tStar = -glm::dot(N, glm::cross(e1, e2)) / den;
        const double k = 0.999 * tStar;
        const double before = e;
        if (d > 0.0 && tStar > 0.0) {
            e = std::min(e, k);
        } else if (d < 0.0 && tStar < 0.0) {
            e = std::max(e, k);
        }
        if (e != before) {
            result.clamped = true;
        }
    }
    double applied = e;
    if (d != 0.0 && !origins.empty()) {
        const double sign = d > 0.0 ? 1.0 : -1.0;
        const double h = nearestHitAlong(topo, inRegion, origins, sign * n, minT);
        if (std::isfinite(h) && std::abs(e) > 0.999 * h) {
            applied = sign * 0.999 * h;
            result.clamped = true;
        }
    }
    const glm::dvec3 offset = applied * n;
    result.mesh.reserve(3 * triCount);
    for (std::size_t t = 0; t < triCount; ++t) {
        if (!topo.valid[t]) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const quint32 v = topo.triangles[3 * t + std::size_t(k)];
            result.mesh.push_back(regionVertex[v] ? topo.vertices[v] + offset : topo.vertices[v]);
        }
    }
    result.applied = Mode::Move;
    result.distance = applied;
    result.ok = true;
    return result;
}

} // namespace Tavrin::MeshPushPull
