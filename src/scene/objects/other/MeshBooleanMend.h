#pragma once

#include <QtGlobal>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin::MeshBoolean {

// Work meter shared by every stage of one boolean call: one step per polygon classified against
// a plane, per hierarchy node or triangle visited, and per vertex handled while mending. A
// limit of 0 means none; the budget is exceeded once used passes the limit.
struct Budget
{
    quint64 used = 0;
    quint64 limit = 0;

    bool exceeded() const { return limit != 0 && used > limit; }
    void spend(std::size_t steps) { used += quint64(steps); }
};

// The kept planar pieces of a boolean result, stored back to back: piece k has the corners
// points[start[k]] up to points[start[k + 1]], a loop wound counter-clockwise seen from the
// side its normal, normals[k], points to.
struct PieceList
{
    std::vector<glm::dvec3> points;
    std::vector<quint32> start{0};
    std::vector<glm::dvec3> normals;

    // Appends a piece; reversed turns it over (reverses the loop and negates the normal).
    void add(const glm::dvec3 *corners, std::size_t count, const glm::dvec3 &normal, bool reversed)
    {
        for (std::size_t i = 0; i < count; ++i) {
            points.push_back(corners[reversed ? count - 1 - i : i]);
        }
        start.push_back(quint32(points.size()));
        normals.push_back(reversed ? -normal : normal);
    }
};

// Turns the kept pieces of a boolean into a soup whose welded edges pair up: vertices closer
// than eps become one, edges are split at vertices lying on them (no T-junctions), connected
// coplanar pieces are replaced by their outline triangulated with as few triangles as it needs,
// and edges are split once more where a simplified outline passed a neighbour's corner.
// Orientation and enclosed volume are kept. Returns an empty soup once the budget is exceeded.
std::vector<glm::dvec3> mendPieces(PieceList &&pieces, double eps, Budget &budget);

} // namespace Tavrin::MeshBoolean
