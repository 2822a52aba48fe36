#pragma once

#include <QString>
#include <QtGlobal>

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Tavrin {

// Nearest-hit ray queries against the triangles of one mesh. Immutable once built and shared by
// every placement of the same mesh through a process-wide cache of weak references, so any
// number of threads may raycast one hierarchy at once.
class MeshBvh
{
public:
    struct Tri
    {
        glm::dvec3 a{0.0};
        glm::dvec3 b{0.0};
        glm::dvec3 c{0.0};
        qint32 sourceIndex = 0; // triangle number in the input soup, skipped ones counted
    };

    struct Node
    {
        glm::dvec3 min{0.0};
        glm::dvec3 max{0.0};
        qint32 left = -1;        // left child is always the next node
        qint32 rightOrFirst = 0; // inner: right child; leaf: first position in order
        qint32 count = 0;
    };

    using SoupProducer = std::function<std::vector<glm::dvec3>()>;

    static constexpr int kMaxDepth = 40;

    std::vector<Tri> tris;
    std::vector<qint32> order;
    std::vector<Node> nodes;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};

    // Skips triangles with non-finite corners or (nearly) zero area.
    explicit MeshBvh(const std::vector<glm::dvec3> &soup);

    // Nearest hit parameter along origin + t * direction, or -1. windingSign 0 hits both sides,
    // +1 only triangles counter-clockwise seen from the origin, -1 only clockwise ones. The
    // triangle output receives the hit's sourceIndex and is untouched on a miss.
    double raycast(const glm::dvec3 &origin, const glm::dvec3 &direction, int *triangle,
                   int windingSign) const;

    // The shared hierarchy for key, built from producer's soup only when no live one is cached.
    // Null, and the key forgotten, when the soup has no usable triangle. Serialised by one
    // process-wide mutex held during the build.
    static std::shared_ptr<const MeshBvh> acquire(const QString &key, const SoupProducer &producer);

private:
    int buildNode(const std::vector<glm::dvec3> &centroids, int first, int count, int depth);
};

} // namespace Tavrin
