#pragma once

namespace Tavrin {

// The arc that a polyline segment from (x1, y1) to (x2, y2) follows for a given bulge (the
// tangent of a quarter of the included angle, positive counter-clockwise). Angles are radians
// in the plan convention where a point at angle t is centre + radius * (cos t, -sin t); the
// start angle lies in [0, 2pi) and the end angle is start +/- the included angle.
//
// A half circle (|bulge| = 1) lies on the same side of its chord as the arcs with bulges just
// below and above it.
//
// A chord shorter than 1e-12 has no arc: the segment is straight, reported as radius 0 with
// the centre at the chord's midpoint and both angles 0, so callers that use the arc only for a
// finite radius above 1e-9 draw a line. A bulge of 0 is also straight; callers skip the call.
// Returns the end angle (also written to endAngle).
double arcFromBulge(double x1, double y1, double x2, double y2, double bulge, double &centerX,
                    double &centerY, double &radius, double &startAngle, double &endAngle);

} // namespace Tavrin
