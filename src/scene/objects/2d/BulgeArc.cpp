#include "scene/objects/2d/BulgeArc.h"

#include <cmath>

namespace Tavrin {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double wrapAngle(double a)
{
    if (a < 0.0) {
        a += kTwoPi;
    }
    return a;
}

} // namespace

double arcFromBulge(double x1, double y1, double x2, double y2, double bulge, double &centerX,
                    double &centerY, double &radius, double &startAngle, double &endAngle)
{
    const double chord = std::hypot(x2 - x1, y2 - y1);
    if (!(chord >= 1e-12)) {
        // Coincident ends would divide by zero and poison the caller's geometry with NaN.
        centerX = (x1 + x2) / 2.0;
        centerY = (y1 + y2) / 2.0;
        radius = 0.0;
        startAngle = 0.0;
        endAngle = 0.0;
        return endAngle;
    }

    radius = (bulge * bulge + 1.0) * chord / (4.0 * std::abs(bulge));
    const double h = (1.0 - bulge * bulge) * chord / (4.0 * bulge);
    centerX = (x1 + x2) / 2.0 - (y2 - y1) / chord * h;
    centerY = (y1 + y2) / 2.0 + (x2 - x1) / chord * h;

    startAngle = wrapAngle(std::atan2(-(y1 - centerY), x1 - centerX));
    const double endPointAngle = wrapAngle(std::atan2(-(y2 - centerY), x2 - centerX));
    double l = endPointAngle - startAngle;
    while (l < 0.0) {
        l += kTwoPi;
    }

    const double sweep = 4.0 * std::atan(std::abs(bulge));
    bool forward;
    if (std::abs(sweep - M_PI) < 1e-9) {
        // A half circle runs the way the arcs just short of and just beyond it run, so that a
        // bulge of exactly 1 does not land on the other side of its chord.
        forward = bulge < 0.0;
    } else {
        forward = std::abs(l - sweep) <= std::abs(l - (kTwoPi - sweep));
    }
    endAngle = forward ? startAngle + sweep : startAngle - sweep;
    return endAngle;
}

} // namespace Tavrin
