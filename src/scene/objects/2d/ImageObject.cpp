#include "scene/objects/2d/ImageObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <cmath>

namespace Tavrin {

namespace {

double signOf(double v)
{
    return v < 0.0 ? -1.0 : 1.0;
}

// A value with the magnitude of m and the sign of s.
double withSign(double m, double s)
{
    return std::abs(m) * signOf(s);
}

} // namespace

ImageObject::ImageObject()
{
    label().setValue(QStringLiteral("Image"));
    addAttribute(&m_width, QStringLiteral("Width"));
    addAttribute(&m_height, QStringLiteral("Height"));
    addAttribute(&m_aspect, QStringLiteral("Aspect"));
    addAttribute(&m_lockAspect, QStringLiteral("LockAspect"));
    addAttribute(&m_sourceAssetId, QStringLiteral("SourceAssetId"));
    m_lockAspect.setValue(true);
    connect(this, &DocumentObject::objectChanged, this, &ImageObject::onOwnChange);
}

ImageObject::~ImageObject() = default;

QString ImageObject::typeName() const
{
    return QStringLiteral("ImageObject");
}

void ImageObject::compute2DGeometry() {}

QList<QPointF> ImageObject::cornersLocal() const
{
    const double hw = m_width.value() / 2.0;
    const double hh = m_height.value() / 2.0;
    return {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)};
}

QRectF ImageObject::worldBounds() const
{
    return PlanGeometry::boundsOf(keyVertices());
}

QList<QPointF> ImageObject::keyVertices() const
{
    QList<QPointF> result;
    for (const QPointF &c : cornersLocal()) {
        result.append(localToWorld(c));
    }
    return result;
}

QList<EditHandle> ImageObject::editHandles() const
{
    const QList<QPointF> c = cornersLocal();
    QList<EditHandle> handles;
    for (int k = 0; k < 4; ++k) {
        handles.append({k, c[k], false});
    }
    return handles;
}

QList<QLineF> ImageObject::editEdgesLocal() const
{
    const QList<QPointF> c = cornersLocal();
    return {QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3]), QLineF(c[3], c[0])};
}

void ImageObject::ensureResizeCaptured()
{
    if (m_resizeCaptured) {
        return;
    }
    const QList<QPointF> c = cornersLocal();
    for (int k = 0; k < 4; ++k) {
        m_capturedCorners[size_t(k)] = localToWorld(c[k]);
    }
    m_resizeCaptured = true;
}

QPointF ImageObject::capturedLocal(int corner) const
{
    const Transform3D t = worldTransform();
    const double c = std::cos(t.rotation.z);
    const double s = std::sin(t.rotation.z);
    const double sx = std::abs(t.scale.x) > 1e-12 ? t.scale.x : 1.0;
    const double sy = std::abs(t.scale.y) > 1e-12 ? t.scale.y : 1.0;
    const QPointF d = m_capturedCorners[size_t(corner)] - QPointF(t.location.x, t.location.y);
    return QPointF((c * d.x() + s * d.y()) / sx, (c * d.y() - s * d.x()) / sy);
}

double ImageObject::keptRatio() const
{
    if (m_aspect.value() > 1e-9) {
        return m_aspect.value();
    }
    if (m_width.value() > 1e-9 && m_height.value() > 1e-9) {
        return m_width.value() / m_height.value();
    }
    return 1.0;
}

void ImageObject::applyResize(const QPointF &centre, double halfWidth, double halfHeight)
{
    shiftOriginLocal(centre);
    m_width.setValue(2.0 * halfWidth);
    m_height.setValue(2.0 * halfHeight);
}

bool ImageObject::moveEditVertex(int index, const QPointF &local)
{
    if (index < 0 || index > 3) {
        return false;
    }
    m_resizeInHandleEdit = true;
    ensureResizeCaptured();
    const QPointF anchor = capturedLocal(index ^ 2);
    QPointF v = local - anchor;
    if (resizeKeepsAspect) {
        const double r = keptRatio();
        if (std::abs(v.x()) < std::abs(v.y()) * r) {
            v = QPointF(withSign(std::abs(v.y()) * r, v.x()), withSign(v.y(), v.y()));
        } else {
            v = QPointF(withSign(v.x(), v.x()), withSign(std::abs(v.x()) / r, v.y()));
        }
    }
    const double hw = std::max(std::abs(v.x()) / 2.0, kMinHalfSize);
    const double hh = std::max(std::abs(v.y()) / 2.0, kMinHalfSize);
    const QPointF centre = anchor + QPointF(withSign(hw, v.x()), withSign(hh, v.y()));
    applyResize(centre, hw, hh);
    m_resizeInHandleEdit = false;
    return true;
}

bool ImageObject::moveEditEdge(int index, const QPointF &start, const QPointF &)
{
    if (index < 0 || index > 3) {
        return false;
    }
    m_resizeInHandleEdit = true;
    ensureResizeCaptured();
    const double left = capturedLocal(0).x();
    const double right = capturedLocal(1).x();
    const double low = capturedLocal(0).y();
    const double high = capturedLocal(2).y();
    QPointF centre;
    double hw;
    double hh;
    if (index == 0 || index == 2) {
        const double fixed = index == 0 ? high : low;
        hh = std::max(std::abs(start.y() - fixed) / 2.0, kMinHalfSize);
        centre = QPointF((left + right) / 2.0, fixed + withSign(hh, start.y() - fixed));
        hw = std::abs(right - left) / 2.0;
        if (resizeKeepsAspect) {
            hw = hh * keptRatio();
        }
    } else {
        const double fixed = index == 1 ? left : right;
        hw = std::max(std::abs(start.x() - fixed) / 2.0, kMinHalfSize);
        centre = QPointF(fixed + withSign(hw, start.x() - fixed), (low + high) / 2.0);
        hh = std::abs(high - low) / 2.0;
        if (resizeKeepsAspect) {
            hh = hw / keptRatio();
        }
    }
    applyResize(centre, hw, hh);
    m_resizeInHandleEdit = false;
    return true;
}

void ImageObject::normalizeAfterEdit()
{
    resizeDragActive = false;
    resizeKeepsAspect = false;
    m_resizeCaptured = false;
    m_lastWidth = m_width.value();
    m_lastHeight = m_height.value();
}

void ImageObject::onOwnChange()
{
    if (m_applyingAspect) {
        return;
    }
    if (resizeDragActive) {
        m_lastWidth = m_width.value();
        m_lastHeight = m_height.value();
        return;
    }
    if (!m_resizeInHandleEdit) {
        resizeKeepsAspect = false;
        m_resizeCaptured = false;
    }
    double w = m_width.value();
    double h = m_height.value();
    const double aspect = m_aspect.value();
    if (m_lockAspect.value() && aspect > 0.0 && m_lastWidth > 0.0 && m_lastHeight > 0.0) {
        const bool widthChanged = std::abs(w - m_lastWidth) > 1e-9;
        const bool heightChanged = std::abs(h - m_lastHeight) > 1e-9;
        if (widthChanged != heightChanged) {
            m_applyingAspect = true;
            if (widthChanged) {
                if (!(m_height.value() == w / aspect)) {
                    m_height.setValue(w / aspect);
                }
            } else if (!(m_width.value() == h * aspect)) {
                m_width.setValue(h * aspect);
            }
            m_applyingAspect = false;
            w = m_width.value();
            h = m_height.value();
        }
    }
    m_lastWidth = w;
    m_lastHeight = h;
}

} // namespace Tavrin
