#include "scene/objects/other/MeshBvh.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

bool isFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

MeshBvh::MeshBvh(const std::vector<glm::dvec3> &soup)
{
    if (soup.size() < 3) {
        return;
    }
    const std::size_t triCount = soup.size() / 3;
    tris.reserve(triCount);
    for (std::size_t k = 0; k < triCount; ++k) {
        const glm::dvec3 &a = soup[3 * k];
        const glm::dvec3 &b = soup[3 * k + 1];
        const glm::dvec3 &c = soup[3 * k + 2];
        if (!isFinite(a) || !isFinite(b) || !isFinite(c)) {
            continue;
        }
        if (glm::length(glm::cross(b - a, c - a)) < 1e-18) {
            continue;
        }
        tris.push_back(Tri{a, b, c, qint32(k)});
    }
    if (tris.empty()) {
        return;
    }
    const std::size_t n = tris.size();
    std::vector<glm::dvec3> centroids(n);
    for (std::size_t i = 0; i < n; ++i) {
        centroids[i] = (tris[i].a + tris[i].b + tris[i].c) / 3.0;
    }
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = qint32(i);
    }
    nodes.reserve(2 * n);
    buildNode(centroids, 0, int(n), 0);
    boundsMin = nodes[0].min;
    boundsMax = nodes[0].max;
}

int MeshBvh::buildNode(const std::vector<glm::dvec3> &centroids, int first, int count, int depth)
{
    const int index = int(nodes.size());
    nodes.push_back(Node());
    const Tri &t0 = tris[std::size_t(order[std::size_t(first)])];
    glm::dvec3 lo = t0.a;
    glm::dvec3 hi = t0.a;
    glm::dvec3 cLo = centroids[std::size_t(order[std::size_t(first)])];
    glm::dvec3 cHi = cLo;
    for (int i = first; i < first + count; ++i) {
        const std::size_t t = std::size_t(order[std::size_t(i)]);
        for (const glm::dvec3 *p : {&tris[t].a, &tris[t].b, &tris[t].c}) {
            lo = glm::min(lo, *p);
            hi = glm::max(hi, *p);
        }
        cLo = glm::min(cLo, centroids[t]);
        cHi = glm::max(cHi, centroids[t]);
    }
    const glm::dvec3 extent = cHi - cLo;
    int axis = 0;
    if (extent.z > extent.x && extent.z > extent.y) {
        axis = 2;
    } else if (extent.y > extent.x) {
        axis = 1;
    }
    int left = -1;
    int rightOrFirst = first;
    int leafCount = count;
    if (!(count < 5 || depth > kMaxDepth - 1 || extent[axis] <= 0.0)) {
        const int half = count / 2;
        const auto begin = order.begin() + first;
        std::nth_element(begin, begin + half, begin + count, [&](qint32 a, qint32 b) {
            return centroids[std::size_t(a)][axis] < centroids[std::size_t(b)][axis];
        });
        left = buildNode(centroids, first, half, depth + 1);
        rightOrFirst = buildNode(centroids, first + half, count - half, depth + 1);
        leafCount = 0;
    }
    Node &node = nodes[std::size_t(index)];
    node.min = lo;
    node.max = hi;
    node.left = left;
    node.rightOrFirst = rightOrFirst;
    node.count = leafCount;
    return index;
}

double MeshBvh::raycast(const glm::dvec3 &o, const glm::dvec3 &d, int *triangle,
                        int windingSign) const
{
    if (nodes.empty()) {
        return -1.0;
    }
    glm::dvec3 inv(0.0);
    for (int a = 0; a < 3; ++a) {
        inv[a] = d[a] != 0.0 ? 1.0 / d[a] : 0.0;
    }
    const double none = std::numeric_limits<double>::max();
    double best = none;
    int hit = -1;
    // Depth is capped, and each level leaves at most one sibling waiting.
    int stack[kMaxDepth + 8];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int ni = stack[--top];
        const Node &node = nodes[std::size_t(ni)];
        double tNear = 0.0;
        double tFar = best;
        bool rejected = false;
        for (int a = 0; a < 3 && !rejected; ++a) {
            if (d[a] == 0.0) {
                rejected = o[a] < node.min[a] || o[a] > node.max[a];
                continue;
            }
            const double t1 = (node.min[a] - o[a]) * inv[a];
            const double t2 = (node.max[a] - o[a]) * inv[a];
            tNear = std::max(tNear, std::min(t1, t2));
            tFar = std::min(tFar, std::max(t1, t2));
            rejected = tNear > tFar;
        }
        if (rejected) {
            continue;
        }
        if (node.left >= 0) {
            stack[top++] = node.left;
            stack[top++] = node.rightOrFirst;
            continue;
        }
        for (int i = node.rightOrFirst; i < node.rightOrFirst + node.count; ++i) {
            const Tri &t = tris[std::size_t(order[std::size_t(i)])];
            const glm::dvec3 e1 = t.b - t.a;
            const glm::dvec3 e2 = t.c - t.a;
            const glm::dvec3 p = glm::cross(d, e2);
            const double det = glm::dot(e1, p);
            if (std::abs(det) < 1e-18) {
                continue;
            }
            if (windingSign != 0 && !(det * windingSign > 0.0)) {
                continue;
            }
            const glm::dvec3 s = o - t.a;
            const double u = glm::dot(s, p) / det;
            if (u < 0.0 || u > 1.0) {
                continue;
            }
            const glm::dvec3 q = glm::cross(s, e1);
            const double v = glm::dot(d, q) / det;
            if (v < 0.0 || u + v > 1.0) {
                continue;
            }
            const double tHit = glm::dot(e2, q) / det;
            if (tHit > 1e-9 && tHit < best) {
                best = tHit;
                hit = t.sourceIndex;
            }
        }
    }
    if (best == none) {
        return -1.0;
    }
    if (triangle) {
        *triangle = hit;
    }
    return best;
}

std::shared_ptr<const MeshBvh> MeshBvh::acquire(const QString &key, const SoupProducer &producer)
{
    // Created on first use and never destroyed, so late callers during shutdown stay safe.
    static QMutex *mutex = new QMutex;
    static auto *cache = new QHash<QString, std::weak_ptr<const MeshBvh>>;

    QMutexLocker locker(mutex);
    const auto it = cache->constFind(key);
    if (it != cache->constEnd()) {
        if (std::shared_ptr<const MeshBvh> live = it->lock()) {
            return live;
        }
    }
    const std::vector<glm::dvec3> soup = producer ? producer() : std::vector<glm::dvec3>();
    auto built = std::make_shared<const MeshBvh>(soup);
    if (built->tris.empty()) {
        cache->remove(key);
        return nullptr;
    }
    cache->insert(key, built);
    return built;
}

} // namespace Tavrin
