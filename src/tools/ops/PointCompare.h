#pragma once

#include <QPointF>

namespace Tavrin::Ops {

// The relative comparison the drawing code uses to decide that two coordinates are one:
// |p - q| * 1e12 <= min(|p|, |q|), and |p - q| <= 1e-12 when either is exactly zero (where
// the relative rule alone would call 0 and 1e-300 different).
bool sameCoordinate(double p, double q);
// Both coordinates the same by sameCoordinate.
bool samePoint(const QPointF &a, const QPointF &b);

} // namespace Tavrin::Ops
