#pragma once

#include <QtGlobal>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// Bounding-volume hierarchy over axis-aligned boxes, answering which boxes a ray may enter.
// Walkers read nodes, order and unbounded directly; the owner lists boxes with non-finite
// corners in unbounded (they stay out of the tree) and clears all three lists before a rebuild.
// Read-only once built, so concurrent walks are safe.
class BoxBvh
{
public:
    struct Node
    {
        glm::dvec3 min{0.0};
        glm::dvec3 max{0.0};
        qint32 left = -1; // right child is left + 1
        qint32 first = 0;
        qint32 count = 0;
    };

    static constexpr int kMaxDepth = 40;

    std::vector<Node> nodes;
    std::vector<quint32> order;
    std::vector<quint32> unbounded;

    // Takes over indices (left empty); the corner lists are indexed by box index. The listed
    // boxes must have finite corners.
    void buildTree(std::vector<quint32> &indices, const std::vector<glm::dvec3> &mins,
                   const std::vector<glm::dvec3> &maxs);

    // Entry distance of the ray into the box, 0 when the origin is inside, -1 on a miss or when
    // the box lies wholly behind the origin.
    static double rayAabbEntry(const glm::dvec3 &origin, const glm::dvec3 &direction,
                               const glm::dvec3 &boxMin, const glm::dvec3 &boxMax);

private:
    void buildNode(std::vector<quint32> &indices, const std::vector<glm::dvec3> &mins,
                   const std::vector<glm::dvec3> &maxs, int nodeIndex, int first, int count,
                   int depth);
};

} // namespace Tavrin
