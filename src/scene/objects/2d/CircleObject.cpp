#include "scene/objects/2d/CircleObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <cmath>

namespace Tavrin {

CircleObject::CircleObject()
{
    label().setValue(QStringLiteral("Circle"));
    addAttribute(&m_center, QStringLiteral("Center"));
    addAttribute(&m_radius, QStringLiteral("Radius"));
    appearance().isClosed().setValue(true);
}

CircleObject::~CircleObject() = default;

QString CircleObject::typeName() const
{
    return QStringLiteral("CircleObject");
}

void CircleObject::compute2DGeometry() {}

QRectF CircleObject::worldBounds() const
{
    const Transform3D t = worldTransform();
    const double r = m_radius.value();
    const double rx = r * std::abs(t.scale.x);
    const double ry = r * std::abs(t.scale.y);
    return QRectF(t.location.x - rx, t.location.y - ry, 2.0 * rx, 2.0 * ry);
}

QList<QPointF> CircleObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0))};
}

QList<QPointF> CircleObject::extrusionFootprintLocal(int segments) const
{
    const double r = m_radius.value();
    if (!(r > 0.0)) {
        return {};
    }
    const int m = PlanGeometry::turnSegments(segments);
    QList<QPointF> points;
    points.reserve(m);
    for (int k = 0; k < m; ++k) {
        const double a = 2.0 * M_PI * k / m;
        points.append(QPointF(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

QList<EditHandle> CircleObject::editHandles() const
{
    const double r = m_radius.value();
    return {{0, QPointF(r, 0.0), false},
            {1, QPointF(0.0, -r), false},
            {2, QPointF(-r, 0.0), false},
            {3, QPointF(0.0, r), false}};
}

bool CircleObject::moveEditVertex(int index, const QPointF &local)
{
    if (index < 0 || index > 3) {
        return false;
    }
    const double d = std::hypot(local.x(), local.y());
    if (d < 1e-6) {
        return false;
    }
    m_radius.setValue(d);
    return true;
}

} // namespace Tavrin
