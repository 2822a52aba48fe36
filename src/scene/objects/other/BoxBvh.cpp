#include "scene/objects/other/BoxBvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

void BoxBvh::buildTree(std::vector<quint32> &indices, const std::vector<glm::dvec3> &mins,
                       const std::vector<glm::dvec3> &maxs)
{
    if (indices.empty()) {
        return;
    }
    const std::size_t n = indices.size();
    nodes.reserve(2 * (n / 4) + 3);
    nodes.push_back(Node());
    buildNode(indices, mins, maxs, 0, 0, int(n), 0);
    order = std::move(indices);
    indices.clear();
}

void BoxBvh::buildNode(std::vector<quint32> &indices, const std::vector<glm::dvec3> &mins,
                       const std::vector<glm::dvec3> &maxs, int nodeIndex, int first, int count,
                       int depth)
{
    glm::dvec3 lo = mins[indices[std::size_t(first)]];
    glm::dvec3 hi = maxs[indices[std::size_t(first)]];
    glm::dvec3 cLo = (lo + hi) * 0.5;
    glm::dvec3 cHi = cLo;
    for (int i = first; i < first + count; ++i) {
        const quint32 box = indices[std::size_t(i)];
        const glm::dvec3 &bMin = mins[box];
        const glm::dvec3 &bMax = maxs[box];
        const glm::dvec3 c = (bMin + bMax) * 0.5;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], bMin[a]);
            hi[a] = std::max(hi[a], bMax[a]);
            cLo[a] = std::min(cLo[a], c[a]);
            cHi[a] = std::max(cHi[a], c[a]);
        }
    }
    Node &node = nodes[std::size_t(nodeIndex)];
    // A small outward margin keeps rays grazing a box face from slipping between float
    // rounding of the box and of the ray walk.
    for (int a = 0; a < 3; ++a) {
        node.min[a] = lo[a] - (std::abs(lo[a]) * 1e-12 + 1e-9);
        node.max[a] = hi[a] + (std::abs(hi[a]) * 1e-12 + 1e-9);
    }
    const glm::dvec3 extent = cHi - cLo;
    if (count < 5 || depth > kMaxDepth - 1 ||
        (extent.x <= 0.0 && extent.y <= 0.0 && extent.z <= 0.0)) {
        node.left = -1;
        node.first = first;
        node.count = count;
        return;
    }
    int axis = 1;
    if (extent.x >= extent.y && extent.x >= extent.z) {
        axis = 0;
    } else if (extent.y < extent.z) {
        axis = 2;
    }
    const int half = count / 2;
    const auto begin = indices.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](quint32 a, quint32 b) {
        const double ka = mins[a][axis] + maxs[a][axis];
        const double kb = mins[b][axis] + maxs[b][axis];
        if (ka != kb) {
            return ka < kb;
        }
        return a < b;
    });
    const int left = int(nodes.size());
    nodes.push_back(Node());
    nodes.push_back(Node());
    nodes[std::size_t(nodeIndex)].left = left;
    nodes[std::size_t(nodeIndex)].count = 0;
    buildNode(indices, mins, maxs, left, first, half, depth + 1);
    buildNode(indices, mins, maxs, left + 1, first + half, count - half, depth + 1);
}

double BoxBvh::rayAabbEntry(const glm::dvec3 &o, const glm::dvec3 &d, const glm::dvec3 &bMin,
                            const glm::dvec3 &bMax)
{
    double lo = -std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::max();
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12) {
            if (o[a] < bMin[a] || o[a] > bMax[a]) {
                return -1.0;
            }
            continue;
        }
        const double t1 = (bMin[a] - o[a]) / d[a];
        const double t2 = (bMax[a] - o[a]) / d[a];
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
        if (lo > hi) {
            return -1.0;
        }
    }
    if (hi < 0.0) {
        return -1.0;
    }
    return std::max(lo, 0.0);
}

} // namespace Tavrin
