#include "scene/objects/2d/EllipseObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <cmath>

namespace Tavrin {

EllipseObject::EllipseObject()
{
    label().setValue(QStringLiteral("Ellipse"));
    addAttribute(&m_semiMajor, QStringLiteral("Semi-Major"));
    addAttribute(&m_semiMinor, QStringLiteral("Semi-Minor"));
    appearance().isClosed().setValue(true);
}

EllipseObject::~EllipseObject() = default;

QString EllipseObject::typeName() const
{
    return QStringLiteral("EllipseObject");
}

void EllipseObject::compute2DGeometry() {}

QRectF EllipseObject::worldBounds() const
{
    const Transform3D t = worldTransform();
    const double a = m_semiMajor.value() * t.scale.x;
    const double b = m_semiMinor.value() * t.scale.y;
    const double c = std::cos(t.rotation.z);
    const double s = std::sin(t.rotation.z);
    const double halfWidth = std::hypot(a * c, b * s);
    const double halfHeight = std::hypot(a * s, b * c);
    return QRectF(t.location.x - halfWidth, t.location.y - halfHeight, 2.0 * halfWidth,
                  2.0 * halfHeight);
}

QList<QPointF> EllipseObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0))};
}

QList<QPointF> EllipseObject::extrusionFootprintLocal(int segments) const
{
    const double a = m_semiMajor.value();
    const double b = m_semiMinor.value();
    if (!(a > 0.0) || !(b > 0.0)) {
        return {};
    }
    const int m = PlanGeometry::turnSegments(segments);
    QList<QPointF> points;
    points.reserve(m);
    for (int k = 0; k < m; ++k) {
        const double angle = 2.0 * M_PI * k / m;
        points.append(QPointF(a * std::cos(angle), b * std::sin(angle)));
    }
    return points;
}

QList<EditHandle> EllipseObject::editHandles() const
{
    const double a = m_semiMajor.value();
    const double b = m_semiMinor.value();
    return {{0, QPointF(a, 0.0), false},
            {1, QPointF(-a, 0.0), false},
            {2, QPointF(0.0, b), false},
            {3, QPointF(0.0, -b), false}};
}

bool EllipseObject::moveEditVertex(int index, const QPointF &local)
{
    if (index == 0 || index == 1) {
        const double x = std::abs(local.x());
        if (x < 1e-6) {
            return false;
        }
        m_semiMajor.setValue(x);
        return true;
    }
    if (index == 2 || index == 3) {
        const double y = std::abs(local.y());
        if (y < 1e-6) {
            return false;
        }
        m_semiMinor.setValue(y);
        return true;
    }
    return false;
}

} // namespace Tavrin
