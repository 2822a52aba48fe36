#pragma once

#include <QString>
#include <QtGlobal>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin::MeshBoolean {

// Union, difference and intersection of closed triangle soups (outward-facing, counter-clockwise
// seen from outside). Each surface is cut only where the other one meets it, every piece is
// classified inside or outside the other solid, and the kept pieces are mended into a closed
// result: its welded edges pair up (no T-junctions) and coplanar pieces come back as few
// triangles as their outline needs. All work is metered in classification steps so that
// callers can refuse inputs that would take too long; no state survives a call and calls may
// run in parallel.

enum class Op : qint32 { Union = 0, Difference = 1, Intersection = 2 };

struct Result
{
    std::vector<glm::dvec3> triangles;
    bool ok = false;
    QString error;
};

// Two operands. budgetLimit 0 means no limit.
Result apply(Op op, const std::vector<glm::dvec3> &first, const std::vector<glm::dvec3> &second,
             quint64 budgetLimit);

// Folded over the list from left to right: difference subtracts every later operand from the
// first, intersection keeps what all share.
Result apply(Op op, const std::vector<std::vector<glm::dvec3>> &operands, quint64 budgetLimit);

} // namespace Tavrin::MeshBoolean
