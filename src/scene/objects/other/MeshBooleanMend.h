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

// One kept planar piece of a boolean result: a loop wound counter-clockwise seen from the side
// its normal points to.
struct Piece
{
    std::vector<glm::dvec3> vertices;
    glm::dvec3 normal{0.0};
};

// Turns the kept pieces of a boolean into a soup whose welded edges pair up: vertices closer
// than eps become one, edges are split at vertices lying on them (no T-junctions), connected
// coplanar pieces are replaced by their outline triangulated with as few triangles as it needs,
// and edges are split once more where a simplified outline passed a neighbour's corner.
// Orientation and enclosed volume are kept. Returns an empty soup once the budget is exceeded.
std::vector<glm::dvec3> mendPieces(std::vector<Piece> &&pieces, double eps, Budget &budget);

} // namespace Tavrin::MeshBoolean
