#include "gui/canvas/CanvasCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

double CanvasCamera::clampScale(double s)
{
    return std::clamp(s, k_minScale, k_maxScale);
}

QPointF CanvasCamera::clampCenter(const QPointF &c)
{
    return QPointF(std::clamp(c.x(), -k_maxCenter, k_maxCenter),
                   std::clamp(c.y(), -k_maxCenter, k_maxCenter));
}

QPointF CanvasCamera::worldToScreen(const QPointF &world) const
{
    double dx = world.x() - center.x();
    double dy = world.y() - center.y();
    if (rotation != 0.0) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        const double rx = dx * c - dy * s;
        const double ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    return QPointF(viewportSize.width() / 2 + dx * scale, viewportSize.height() / 2 + dy * scale);
}

QPointF CanvasCamera::screenToWorld(const QPointF &screen) const
{
    double ex = (screen.x() - viewportSize.width() / 2) / scale;
    double ey = (screen.y() - viewportSize.height() / 2) / scale;
    if (rotation != 0.0) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        const double rx = ex * c + ey * s;
        const double ry = ey * c - ex * s;
        ex = rx;
        ey = ry;
    }
    return QPointF(ex + center.x(), ey + center.y());
}

QRectF CanvasCamera::visibleWorldRect() const
{
    const double w = viewportSize.width(), h = viewportSize.height();
    const QPointF corners[4] = {screenToWorld({0, 0}), screenToWorld({w, 0}), screenToWorld({0, h}),
                                screenToWorld({w, h})};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QMatrix4x4 CanvasCamera::viewProjectionMatrix() const
{
    const float w = float(std::max(viewportSize.width(), 1.0));
    const float h = float(std::max(viewportSize.height(), 1.0));
    QMatrix4x4 m;
    m.translate(-1.0f, 1.0f, 0.0f);
    m.scale(2.0f / w, -2.0f / h, 1.0f);
    m.translate(w / 2, h / 2, 0.0f);
    m.scale(float(scale), float(scale), 1.0f);
    if (rotation != 0.0) {
        m.rotate(float(rotation * 57.29577951308232), 0.0f, 0.0f, 1.0f);
    }
    m.translate(-float(center.x()), -float(center.y()), 0.0f);
    return m;
}

void CanvasCamera::frameWorldRect(const QRectF &rect, double margin)
{
    const double w = viewportSize.width(), h = viewportSize.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const QRectF r = rect.normalized();
    auto usable = [](double v) { return v > 0 && std::isfinite(v); };
    const bool widthUsable = usable(r.width());
    const bool heightUsable = usable(r.height());
    if (!widthUsable && !heightUsable) {
        return;
    }
    // A NaN would survive the clamps and leave the view blank until it is reset by hand.
    const QPointF middle(r.x() + r.width() / 2, r.y() + r.height() / 2);
    if (std::isnan(middle.x()) || std::isnan(middle.y()) || std::isnan(margin)) {
        return;
    }
    center = clampCenter(middle);
    const double f = margin < 0 ? 1.0 : 1.0 - 2.0 * std::min(margin, 0.45);
    const double inf = std::numeric_limits<double>::infinity();
    const double sx = widthUsable ? f * w / r.width() : inf;
    const double sy = heightUsable ? f * h / r.height() : inf;
    scale = clampScale(std::min(sx, sy));
}

} // namespace Tavrin
