#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace Tavrin {

// One cubic Bezier span of a fit-point spline, from one fit point to the next.
struct SplineSpan
{
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
};

// Fit-point splines: an interpolating cubic spline through the points, parameterised by chord
// length, computed separately for x and y. An open spline's end is either free (zero second
// derivative) or follows a given tangent direction (a vector longer than 1e-12); a closed one
// is periodic and ignores tangents. Points within 1e-6 of the previous kept point are dropped.
// All functions are pure and thread-safe; the cost is linear in the number of points.

std::vector<QPointF> splineDedupePoints(const std::vector<QPointF> &points, bool closed);

std::vector<SplineSpan> buildFitSplineBeziers(const std::vector<QPointF> &points, bool closed,
                                              const QPointF &startTangent,
                                              const QPointF &endTangent);

QPainterPath buildFitSplinePath(const std::vector<QPointF> &points, bool closed,
                                const QPointF &startTangent, const QPointF &endTangent);

namespace detail {

// Thomas algorithm without pivoting; the size is that of diag, sub[0] and super[n-1] are
// never read. Callers give diagonally dominant systems of at least one row.
std::vector<double> splineSolveTridiag(const std::vector<double> &sub,
                                       const std::vector<double> &diag,
                                       const std::vector<double> &super,
                                       const std::vector<double> &rhs);

} // namespace detail

} // namespace Tavrin
