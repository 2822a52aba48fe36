// What ties a viewport's paper frame to what it shows: the paper-to-source mapping, the 3D
// camera (following a crop edit while one is under way), exact-scale views, render limits,
// content anchors for retained renders and the framing of context captures.
#include "scene/objects/2d/Viewport.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

constexpr double kOrthoHeightFactor = 0.828;
constexpr double kPerspectiveHalfTan = 0.414213562373095;

double sanePixelRatio(double ratio)
{
    return std::isfinite(ratio) && ratio >= 1.0 ? ratio : 1.0;
}

struct CameraBasis
{
    glm::dvec3 forward;
    glm::dvec3 right;
    glm::dvec3 up;
};

CameraBasis basisOf(double yawDegrees, double pitchDegrees)
{
    const double y = glm::radians(yawDegrees);
    const double p = glm::radians(pitchDegrees);
    return {glm::dvec3(-std::sin(y) * std::cos(p), -std::cos(y) * std::cos(p), -std::sin(p)),
            glm::dvec3(std::cos(y), -std::sin(y), 0.0),
            glm::dvec3(std::sin(y) * std::sin(p), std::cos(y) * std::sin(p), std::cos(p))};
}

// Pixels along one side for a resolution; at least 1. Kept in double: a large resolution on a
// large frame gives counts no int holds, and the limits are compared before any conversion.
double pixelsAlong(double dpi, double side)
{
    return std::max(1.0, std::ceil(dpi / 254.0 * side));
}

bool fits2D(double dpi, double w, double h)
{
    const double pw = pixelsAlong(dpi, w);
    const double ph = pixelsAlong(dpi, h);
    return pw <= Viewport::kMaxRenderSide && ph <= Viewport::kMaxRenderSide &&
           pw * ph <= double(Viewport::kMaxPixels2D);
}

bool fits3D(double dpi, double w, double h, double ratio)
{
    const double dw = std::ceil(ratio * pixelsAlong(dpi, w));
    const double dh = std::ceil(ratio * pixelsAlong(dpi, h));
    return dw <= Viewport::kMaxRenderSide && dh <= Viewport::kMaxRenderSide &&
           dw * dh <= double(Viewport::kMaxDevicePixels3D);
}

// The first resolution a step-down search tries. A tiny frame asks for an unbounded value,
// so it is computed in double and clamped to the editor's range before it becomes an int.
int searchStart(double candidate)
{
    if (!(candidate >= 1.0)) {
        return 1;
    }
    return int(std::floor(std::min(candidate, double(Viewport::kMaxDpi))));
}

} // namespace

bool Viewport::isExactScaleOrtho() const
{
    if (!is3D() || isPerspective()) {
        return false;
    }
    const double pitch = m_cameraPitch.value();
    if (std::abs(std::abs(pitch) - 90.0) <= 0.1) {
        return true;
    }
    const double e = std::fmod(std::fmod(m_cameraYaw.value(), 90.0) + 90.0, 90.0);
    return std::abs(pitch) <= 0.1 && std::min(e, 90.0 - e) <= 0.1;
}

glm::dvec3 Viewport::effectiveCameraTarget() const
{
    glm::dvec3 target = m_cameraTarget.value();
    if (!m_cropEditing || !is3D()) {
        return target;
    }
    const QRectF start = m_editStartBounds;
    const QRectF now = cropLocalBoundingRect();
    if (!(start.width() > 0.0 && start.height() > 1e-9) ||
        !(now.width() > 0.0 && now.height() > 0.0)) {
        return target;
    }
    const double dx = now.center().x() - start.center().x();
    const double dy = now.center().y() - start.center().y();
    if (dx == 0.0 && dy == 0.0) {
        return target;
    }
    const double k =
        isExactScaleOrtho()
            ? effectiveScale()
            : (m_editStartDistance > 1e-9 ? m_editStartDistance * kOrthoHeightFactor : 82800.0) /
                  start.height();
    const CameraBasis basis = basisOf(m_cameraYaw.value(), m_cameraPitch.value());
    return target + k * (dx * basis.right - dy * basis.up);
}

double Viewport::effectiveCameraDistance() const
{
    const double h = cropLocalBoundingRect().height();
    if (isExactScaleOrtho() && h > 1e-9) {
        return h * effectiveScale() / kOrthoHeightFactor;
    }
    const double d = m_cameraDistance.value() > 1e-9 ? m_cameraDistance.value() : 100000.0;
    if (m_cropEditing && is3D() && m_editStartBounds.height() > 1e-9 && h > 1e-9) {
        return d * h / m_editStartBounds.height();
    }
    return d;
}

bool Viewport::syncExactScaleToDistance(double distance)
{
    const double h = cropLocalBoundingRect().height();
    if (!isExactScaleOrtho() || !std::isfinite(distance) || distance <= 1e-9 || h <= 1e-9) {
        return false;
    }
    const double scale = distance * kOrthoHeightFactor / h;
    const double current = m_sourceScale.value();
    if (current > 0.0 && std::abs(current - scale) <= 1e-6 * current) {
        return false;
    }
    m_sourceScale.setValue(scale);
    return true;
}

QRectF Viewport::sourceWorldRect() const
{
    const QRectF r = cropLocalBoundingRect();
    const double s = effectiveScale();
    const glm::dvec3 c = m_sourceCenter.value();
    return QRectF(c.x + r.x() * s, c.y + r.y() * s, r.width() * s, r.height() * s);
}

QPointF Viewport::paperToSourceWorld(const QPointF &sheetPoint) const
{
    const QPointF local = worldToLocal(sheetPoint);
    const double s = effectiveScale();
    const glm::dvec3 c = m_sourceCenter.value();
    return QPointF(local.x() * s + c.x, local.y() * s + c.y);
}

QPointF Viewport::sourceToPaperWorld(const QPointF &sourcePoint) const
{
    const double s = effectiveScale();
    const glm::dvec3 c = m_sourceCenter.value();
    return localToWorld(QPointF((sourcePoint.x() - c.x) / s, (sourcePoint.y() - c.y) / s));
}

std::optional<Viewport::CameraRay> Viewport::paperToCameraRay(const QPointF &sheetPoint) const
{
    const QRectF bounds = cropLocalBoundingRect();
    const double w = bounds.width();
    const double h = bounds.height();
    if (!(w > 1e-9 && h > 1e-9)) {
        return std::nullopt;
    }
    const QPointF local = worldToLocal(sheetPoint);
    const double a = 2.0 * local.x() / w;
    const double b = -2.0 * local.y() / h;
    const double aspect = w / h;
    const CameraBasis basis = basisOf(m_cameraYaw.value(), m_cameraPitch.value());
    const double distance = effectiveCameraDistance();
    const glm::dvec3 eye = effectiveCameraTarget() - basis.forward * distance;
    CameraRay ray;
    if (!isPerspective()) {
        const double half = distance * kOrthoHeightFactor / 2.0;
        ray.origin = eye + basis.right * (a * aspect * half) + basis.up * (b * half);
        ray.direction = basis.forward;
    } else {
        ray.origin = eye;
        ray.direction = basis.forward + basis.right * (a * aspect * kPerspectiveHalfTan) +
                        basis.up * (b * kPerspectiveHalfTan);
    }
    const double length = glm::length(ray.direction);
    if (!(length > 1e-12)) {
        return std::nullopt;
    }
    ray.direction /= length;
    return ray;
}

bool Viewport::isDpiRenderable(double dpi) const
{
    const double d = dpi > 0.0 ? dpi : m_dpi.value();
    if (!(d > 0.0) || !std::isfinite(d)) {
        return false;
    }
    const QRectF r = cropLocalBoundingRect().normalized();
    if (is3D()) {
        return fits3D(d, r.width(), r.height(), sanePixelRatio(g_capture3DDpr));
    }
    return fits2D(d, r.width(), r.height());
}

int Viewport::maxRenderableDpi3D(const QSizeF &paperSize, double pixelRatio)
{
    const double q = sanePixelRatio(pixelRatio);
    const double w = std::abs(paperSize.width());
    const double h = std::abs(paperSize.height());
    if (w <= 1e-9 || h <= 1e-9) {
        return 254;
    }
    const double longer = std::max(w, h);
    const int start =
        searchStart(std::min(16383.0 * 254.0 / (q * longer),
                             254.0 * std::sqrt(double(kMaxDevicePixels3D) / (w * h)) / q));
    for (int d = start; d > 1; --d) {
        if (fits3D(d, w, h, q)) {
            return d;
        }
    }
    return 1;
}

int Viewport::maxRenderableDpiForSource() const
{
    const QRectF r = cropLocalBoundingRect().normalized();
    if (is3D()) {
        return maxRenderableDpi3D(r.size(), g_capture3DDpr);
    }
    const double w = r.width();
    const double h = r.height();
    if (w <= 1e-9 || h <= 1e-9) {
        return 254;
    }
    const int start = searchStart(std::min(16383.0 * 254.0 / std::max(w, h),
                                           254.0 * std::sqrt(double(kMaxPixels2D) / (w * h))));
    for (int d = start; d > 1; --d) {
        if (fits2D(d, w, h)) {
            return d;
        }
    }
    return 1;
}

Viewport::ContentAnchor Viewport::contentAnchor() const
{
    ContentAnchor anchor;
    anchor.cropBounds = cropLocalBoundingRect();
    if (!(anchor.cropBounds.width() > 0.0 && anchor.cropBounds.height() > 1e-9)) {
        return anchor;
    }
    anchor.valid = true;
    anchor.is3D = is3D();
    anchor.sourceCenter = m_sourceCenter.value();
    anchor.sourceScale = effectiveScale();
    anchor.yaw = m_cameraYaw.value();
    anchor.pitch = m_cameraPitch.value();
    anchor.perspective = isPerspective();
    anchor.cameraTarget = effectiveCameraTarget();
    anchor.worldPerPaper =
        effectiveCameraDistance() * kOrthoHeightFactor / anchor.cropBounds.height();
    return anchor;
}

bool Viewport::anchorAffine(const ContentAnchor &a, const ContentAnchor &b, double *scale,
                            QPointF *offset)
{
    if (!scale || !offset || !a.valid || !b.valid || a.is3D != b.is3D) {
        return false;
    }
    if (!a.is3D) {
        *scale = a.sourceScale / b.sourceScale;
        *offset = QPointF((a.sourceCenter.x - b.sourceCenter.x) / b.sourceScale,
                          (a.sourceCenter.y - b.sourceCenter.y) / b.sourceScale);
        return true;
    }
    if (a.perspective != b.perspective || std::abs(a.yaw - b.yaw) > 1e-9 ||
        std::abs(a.pitch - b.pitch) > 1e-9 || !(a.worldPerPaper > 0.0) ||
        !(b.worldPerPaper > 0.0)) {
        return false;
    }
    const glm::dvec3 d = a.cameraTarget - b.cameraTarget;
    const double y = glm::radians(b.yaw);
    const double p = glm::radians(b.pitch);
    const double m = std::cos(y) * d.x - std::sin(y) * d.y;
    const double n = std::sin(p) * (std::sin(y) * d.x + std::cos(y) * d.y) + std::cos(p) * d.z;
    *scale = a.worldPerPaper / b.worldPerPaper;
    const QPointF ca = a.cropBounds.center();
    const QPointF cb = b.cropBounds.center();
    *offset = QPointF(cb.x() + m / b.worldPerPaper, cb.y() - n / b.worldPerPaper) - ca * *scale;
    return true;
}

bool Viewport::mapAnchoredRect(const ContentAnchor &a, const ContentAnchor &b, QRectF *rect)
{
    double scale = 0.0;
    QPointF offset;
    if (!rect || !anchorAffine(a, b, &scale, &offset)) {
        return false;
    }
    *rect = QRectF(a.cropBounds.topLeft() * scale + offset, a.cropBounds.size() * scale);
    return true;
}

bool Viewport::anchoredImageStillCovers(const ContentAnchor &a, const ContentAnchor &b,
                                        const QRectF &imageRect, const QRectF &neededRect,
                                        double maxZoom)
{
    double scale = 0.0;
    QPointF offset;
    if (!(imageRect.width() > 0.0 && imageRect.height() > 0.0) ||
        !anchorAffine(a, b, &scale, &offset) || !(scale > 0.0) || !std::isfinite(scale) ||
        !std::isfinite(offset.x()) || !std::isfinite(offset.y())) {
        return false;
    }
    const double t = std::max({imageRect.width(), 1.0, imageRect.height()}) * 1e-6;
    if (a.is3D) {
        return std::abs(scale - 1.0) < 1e-6 && std::hypot(offset.x(), offset.y()) < t;
    }
    if (!(maxZoom > 1.0) || !(1.0 / maxZoom < scale) || !(scale < maxZoom)) {
        return false;
    }
    if (!(neededRect.width() > 0.0 && neededRect.height() > 0.0)) {
        return true;
    }
    const QRectF mapped(imageRect.topLeft() * scale + offset, imageRect.size() * scale);
    return mapped.adjusted(-t, -t, t, t).contains(neededRect);
}

bool Viewport::contextCaptureFraming(const QRectF &frame, const QRectF &capture,
                                     const QSize &pixels, double *scale, QPointF *offset)
{
    if (!scale || !offset || pixels.width() <= 0 || pixels.height() <= 0 ||
        !(frame.width() > 0.0) || !(frame.height() > 1e-9) ||
        !(capture.width() > 1e-9 && capture.height() > 1e-9)) {
        return false;
    }
    *scale = frame.height() * pixels.height() / capture.height();
    const QPointF shift = capture.center() - frame.center();
    *offset = QPointF(pixels.width() / capture.width() * shift.x(),
                      pixels.height() / capture.height() * shift.y());
    return std::isfinite(*scale) && std::isfinite(offset->x()) && std::isfinite(offset->y());
}

QSize Viewport::contextCapturePixelSize(const QRectF &rect, double pixelsPerUnit,
                                        double pixelBudget, int maxSide)
{
    const QSize none(-1, -1);
    if (!(rect.width() > 1e-9 && rect.height() > 1e-9) || !(pixelsPerUnit > 0.0) ||
        !std::isfinite(pixelsPerUnit) || !(pixelBudget > 0.0) || maxSide <= 0) {
        return none;
    }
    const double w = rect.width() * pixelsPerUnit;
    const double h = rect.height() * pixelsPerUnit;
    if (!std::isfinite(w) || !std::isfinite(h)) {
        return none;
    }
    const double g = w * h > pixelBudget ? std::sqrt(pixelBudget / (w * h)) : 1.0;
    const double m = std::min(double(maxSide) / std::max(w, h), g);
    const double pw = std::floor(w * m + 1e-6);
    const double ph = std::floor(h * m + 1e-6);
    if (pw < 1.0 || ph < 1.0) {
        return none;
    }
    return QSize(int(pw), int(ph));
}

} // namespace Tavrin
