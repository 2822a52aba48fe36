#pragma once

#include "core/UniqueId.h"
#include "scene/objects/other/BoxBvh.h"
#include "scene/objects/other/MeshBvh.h"

#include <QtGlobal>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace Tavrin {

// Which vertex order a baked mesh treats as its front, in world space.
enum class MergedBakeWinding : qint32 { NoWinding = 0, Clockwise = 1, CounterClockwise = 2 };

// Instance picking strategy, chosen once per process by TAVRIN_3D_INSTANCE_PICK_BVH.
enum class InstancePickMode : qint32 { Bvh = 0, Linear = 1, Check = 2 };

// One placed mesh instance.
struct MeshInstancePick
{
    glm::dmat4 worldToModel{1.0};
    glm::dvec3 worldMin{0.0};
    glm::dvec3 worldMax{0.0};
    std::shared_ptr<const MeshBvh> bvh;
    UniqueId objectId = UniqueId::null();
    UniqueId partId = UniqueId::null();
    qint8 windingSign = 0; // winding filter for front-face picks
};

// Ray and proximity queries against every placed mesh instance of a view. Built on one thread
// (rows appended, then finalize), then only read: all queries are const and allocate nothing,
// so several threads may query one set at once.
class MeshInstancePickSet
{
public:
    static constexpr std::size_t kNoRow = std::size_t(-1);

    std::vector<MeshInstancePick> rows;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    BoxBvh bvh;
    std::size_t finalizedRows = 0;

    static MeshInstancePick makeRow(std::shared_ptr<const MeshBvh> mesh,
                                    const glm::dmat4 &modelToWorld, const UniqueId &objectId,
                                    const UniqueId &partId, MergedBakeWinding winding);

    // Rebuilds the union box and the box hierarchy from all rows.
    void finalize();

    // Nearest hit t along origin + t * direction, or -1 (row = kNoRow). The triangle output
    // receives the hit's index in the mesh's input soup. With frontFacesOnly, only faces the
    // row's winding marks as front count. Dispatches on instancePickBvhMode().
    double pick(const glm::dvec3 &origin, const glm::dvec3 &direction, std::size_t &row,
                int *triangle, bool frontFacesOnly) const;
    double pickLinear(const glm::dvec3 &origin, const glm::dvec3 &direction, std::size_t &row,
                      int *triangle, bool frontFacesOnly) const;
    double pickBvh(const glm::dvec3 &origin, const glm::dvec3 &direction, std::size_t &row,
                   int *triangle, bool frontFacesOnly) const;
    double hitRow(std::size_t row, const glm::dvec3 &origin, const glm::dvec3 &direction,
                  int *triangle, bool frontFacesOnly) const;

    // Squared distance to the nearest row box, writing the nearest point on it; -1 when no row
    // qualifies (point untouched).
    double nearestBoxPoint(const glm::dvec3 &point, glm::dvec3 &nearest) const;

    // t of the nearest front-facing hit and the unit world normal there, turned against the
    // ray; -1 otherwise (normal untouched).
    double surfaceHit(const glm::dvec3 &origin, const glm::dvec3 &direction,
                      glm::dvec3 &normal) const;

    static const MeshInstancePickSet &emptySet();
};

InstancePickMode instancePickBvhMode();
// The mode a value of TAVRIN_3D_INSTANCE_PICK_BVH selects.
InstancePickMode instancePickModeFromText(const QByteArray &text);
// Counts and logs (rate-limited) one disagreement between the linear and the hierarchy pick.
void notePickBvhDisagreement(const char *label, double linearT, double bvhT);
// Disagreements noted so far in this process.
quint64 pickBvhDisagreementCount();

} // namespace Tavrin
