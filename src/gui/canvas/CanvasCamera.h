#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace Tavrin {

// Maps between world coordinates (scene units) and the logical pixels of one canvas surface:
// origin top-left, y downwards, no axis flip. A plain value without resources or signals.
struct CanvasCamera
{
    QPointF center{0, 0};
    double scale = 1.0;
    double rotation = 0.0;
    QSizeF viewportSize{1, 1};

    static constexpr double k_minScale = 1e-6;
    static constexpr double k_maxScale = 1e9;
    static constexpr double k_maxCenter = 1e8;

    QPointF worldToScreen(const QPointF &world) const;
    QPointF screenToWorld(const QPointF &screen) const;
    QRectF visibleWorldRect() const;
    QMatrix4x4 viewProjectionMatrix() const;
    void frameWorldRect(const QRectF &rect, double margin);

    static double clampScale(double s);
    static QPointF clampCenter(const QPointF &c);
};

} // namespace Tavrin
