#include "tools/ops/PointCompare.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Ops {

bool sameCoordinate(double p, double q)
{
    const double difference = std::abs(p - q);
    if (p == 0.0 || q == 0.0) {
        return difference <= 1e-12;
    }
    return difference * 1e12 <= std::min(std::abs(p), std::abs(q));
}

bool samePoint(const QPointF &a, const QPointF &b)
{
    return sameCoordinate(a.x(), b.x()) && sameCoordinate(a.y(), b.y());
}

} // namespace Tavrin::Ops
