#include "scene/objects/2d/FitSpline.h"

#include <cmath>

namespace Tavrin {

namespace {

constexpr double kDuplicateDistance = 1e-6;
constexpr double kTangentLength = 1e-12;

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Second derivatives with respect to chord length of one coordinate.
std::vector<double> secondDerivatives(const std::vector<double> &v, const std::vector<double> &h,
                                      bool closed, bool clampStart, double t0, bool clampEnd,
                                      double t1)
{
    const size_t n = v.size();
    std::vector<double> a(n, 0.0), b(n, 0.0), c(n, 0.0), r(n, 0.0);
    if (!closed) {
        if (clampStart) {
            b[0] = 2.0 * h[0];
            c[0] = h[0];
            r[0] = 6.0 * ((v[1] - v[0]) / h[0] - t0);
        } else {
            b[0] = 1.0;
        }
        for (size_t i = 1; i + 1 < n; ++i) {
            a[i] = h[i - 1];
            b[i] = 2.0 * (h[i - 1] + h[i]);
            c[i] = h[i];
            r[i] = 6.0 * ((v[i + 1] - v[i]) / h[i] - (v[i] - v[i - 1]) / h[i - 1]);
        }
        if (clampEnd) {
            a[n - 1] = h[n - 2];
            b[n - 1] = 2.0 * h[n - 2];
            r[n - 1] = 6.0 * (t1 - (v[n - 1] - v[n - 2]) / h[n - 2]);
        } else {
            b[n - 1] = 1.0;
        }
        return detail::splineSolveTridiag(a, b, c, r);
    }

    for (size_t j = 0; j < n; ++j) {
        const size_t prev = (j + n - 1) % n;
        const size_t next = (j + 1) % n;
        a[j] = h[prev];
        c[j] = h[j];
        b[j] = 2.0 * (a[j] + c[j]);
        r[j] = 6.0 * ((v[next] - v[j]) / h[j] - (v[j] - v[prev]) / h[prev]);
    }
    // Cyclic system: Sherman-Morrison correction of two ordinary tridiagonal solves.
    const double gamma = -b[0];
    std::vector<double> bm = b;
    bm[0] = b[0] - gamma;
    bm[n - 1] = b[n - 1] - c[n - 1] * a[0] / gamma;
    std::vector<double> am = a;
    am[0] = 0.0;
    std::vector<double> cm = c;
    cm[n - 1] = 0.0;
    const std::vector<double> x = detail::splineSolveTridiag(am, bm, cm, r);
    std::vector<double> u(n, 0.0);
    u[0] = gamma;
    u[n - 1] = c[n - 1];
    const std::vector<double> z = detail::splineSolveTridiag(am, bm, cm, u);
    const double factor =
        (x[0] + (a[0] / gamma) * x[n - 1]) / (1.0 + z[0] + (a[0] / gamma) * z[n - 1]);
    std::vector<double> m(n);
    for (size_t j = 0; j < n; ++j) {
        m[j] = x[j] - factor * z[j];
    }
    return m;
}

} // namespace

std::vector<QPointF> splineDedupePoints(const std::vector<QPointF> &points, bool closed)
{
    std::vector<QPointF> kept;
    kept.reserve(points.size());
    for (const QPointF &p : points) {
        if (kept.empty() || distance(kept.back(), p) > kDuplicateDistance) {
            kept.push_back(p);
        }
    }
    if (closed && kept.size() >= 2 && distance(kept.back(), kept.front()) <= kDuplicateDistance) {
        kept.pop_back();
    }
    return kept;
}

std::vector<SplineSpan> buildFitSplineBeziers(const std::vector<QPointF> &points, bool closed,
                                              const QPointF &startTangent,
                                              const QPointF &endTangent)
{
    const std::vector<QPointF> p = splineDedupePoints(points, closed);
    const size_t n = p.size();
    std::vector<SplineSpan> spans;
    if (n < 2) {
        return spans;
    }
    if (n == 2) {
        const QPointF step = (p[1] - p[0]) / 3.0;
        spans.push_back({p[0], p[0] + step, p[1] - step, p[1]});
        return spans;
    }

    const size_t spanCount = closed ? n : n - 1;
    std::vector<double> h(spanCount);
    for (size_t i = 0; i < spanCount; ++i) {
        h[i] = distance(p[i], p[(i + 1) % n]);
    }

    const double startLength = std::hypot(startTangent.x(), startTangent.y());
    const double endLength = std::hypot(endTangent.x(), endTangent.y());
    const bool clampStart = !closed && startLength > kTangentLength;
    const bool clampEnd = !closed && endLength > kTangentLength;
    const QPointF t0 = clampStart ? startTangent / startLength : QPointF();
    const QPointF t1 = clampEnd ? endTangent / endLength : QPointF();

    std::vector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = p[i].x();
        ys[i] = p[i].y();
    }
    const std::vector<double> mx =
        secondDerivatives(xs, h, closed, clampStart, t0.x(), clampEnd, t1.x());
    const std::vector<double> my =
        secondDerivatives(ys, h, closed, clampStart, t0.y(), clampEnd, t1.y());

    spans.reserve(spanCount);
    for (size_t j = 0; j < spanCount; ++j) {
        const size_t k = (j + 1) % n;
        const double hj = h[j];
        auto controls = [&](double vj, double vk, double mj, double mk, double &c1, double &c2) {
            const double slope = (vk - vj) / hj;
            c1 = vj + (hj / 3.0) * (slope - hj * (2.0 * mj + mk) / 6.0);
            c2 = vk - (hj / 3.0) * (slope + hj * (mj + 2.0 * mk) / 6.0);
        };
        double c1x, c2x, c1y, c2y;
        controls(xs[j], xs[k], mx[j], mx[k], c1x, c2x);
        controls(ys[j], ys[k], my[j], my[k], c1y, c2y);
        spans.push_back({p[j], QPointF(c1x, c1y), QPointF(c2x, c2y), p[k]});
    }
    return spans;
}

QPainterPath buildFitSplinePath(const std::vector<QPointF> &points, bool closed,
                                const QPointF &startTangent, const QPointF &endTangent)
{
    QPainterPath path;
    const std::vector<QPointF> p = splineDedupePoints(points, closed);
    if (p.empty()) {
        return path;
    }
    path.moveTo(p[0]);
    for (const SplineSpan &span : buildFitSplineBeziers(points, closed, startTangent, endTangent)) {
        path.cubicTo(span.control1, span.control2, span.end);
    }
    if (closed && p.size() > 1) {
        path.closeSubpath();
    }
    return path;
}

namespace detail {

std::vector<double> splineSolveTridiag(const std::vector<double> &sub,
                                       const std::vector<double> &diag,
                                       const std::vector<double> &super,
                                       const std::vector<double> &rhs)
{
    const size_t n = diag.size();
    if (n == 0 || sub.size() < n || super.size() < n || rhs.size() < n) {
        return {};
    }
    std::vector<double> cp(n, 0.0), dp(n, 0.0);
    cp[0] = n > 1 ? super[0] / diag[0] : 0.0;
    dp[0] = rhs[0] / diag[0];
    for (size_t i = 1; i < n; ++i) {
        const double m = diag[i] - sub[i] * cp[i - 1];
        cp[i] = i + 1 < n ? super[i] / m : 0.0;
        dp[i] = (rhs[i] - sub[i] * dp[i - 1]) / m;
    }
    std::vector<double> x(n);
    x[n - 1] = dp[n - 1];
    for (size_t i = n - 1; i-- > 0;) {
        x[i] = dp[i] - cp[i] * x[i + 1];
    }
    return x;
}

} // namespace detail

} // namespace Tavrin
