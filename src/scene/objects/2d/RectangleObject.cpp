#include "scene/objects/2d/RectangleObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <algorithm>

namespace Tavrin {

using namespace PlanGeometry;

RectangleObject::RectangleObject()
{
    label().setValue(QStringLiteral("Rectangle"));
    addAttribute(&m_corner1, QStringLiteral("Corner1"));
    addAttribute(&m_corner2, QStringLiteral("Corner2"));
    appearance().isClosed().setValue(true);
}

RectangleObject::~RectangleObject() = default;

QString RectangleObject::typeName() const
{
    return QStringLiteral("RectangleObject");
}

void RectangleObject::compute2DGeometry() {}

QList<QPointF> RectangleObject::cornersLocal() const
{
    const glm::dvec3 a = m_corner1.value();
    const glm::dvec3 b = m_corner2.value();
    return {QPointF(a.x, a.y), QPointF(b.x, a.y), QPointF(b.x, b.y), QPointF(a.x, b.y)};
}

QRectF RectangleObject::worldBounds() const
{
    return boundsOf(keyVertices());
}

QList<QPointF> RectangleObject::keyVertices() const
{
    QList<QPointF> points;
    for (const QPointF &c : cornersLocal()) {
        points.append(localToWorld(c));
    }
    return points;
}

QList<QPointF> RectangleObject::extrusionFootprintLocal(int) const
{
    return cornersLocal();
}

QList<EditHandle> RectangleObject::editHandles() const
{
    const QList<QPointF> c = cornersLocal();
    QList<EditHandle> handles;
    for (int k = 0; k < 4; ++k) {
        handles.append({k, c[k], false});
    }
    return handles;
}

QList<QLineF> RectangleObject::editEdgesLocal() const
{
    const QList<QPointF> c = cornersLocal();
    return {QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3]), QLineF(c[3], c[0])};
}

bool RectangleObject::moveEditVertex(int index, const QPointF &local)
{
    glm::dvec3 a = m_corner1.value();
    glm::dvec3 b = m_corner2.value();
    switch (index) {
    case 0:
        a.x = local.x();
        a.y = local.y();
        break;
    case 1:
        b.x = local.x();
        a.y = local.y();
        break;
    case 2:
        b.x = local.x();
        b.y = local.y();
        break;
    case 3:
        a.x = local.x();
        b.y = local.y();
        break;
    default:
        return false;
    }
    m_corner1.setValue(a);
    m_corner2.setValue(b);
    return true;
}

bool RectangleObject::moveEditEdge(int index, const QPointF &start, const QPointF &)
{
    glm::dvec3 a = m_corner1.value();
    glm::dvec3 b = m_corner2.value();
    switch (index) {
    case 0:
        a.y = start.y();
        break;
    case 1:
        b.x = start.x();
        break;
    case 2:
        b.y = start.y();
        break;
    case 3:
        a.x = start.x();
        break;
    default:
        return false;
    }
    m_corner1.setValue(a);
    m_corner2.setValue(b);
    return true;
}

void RectangleObject::normalizeAfterEdit()
{
    const glm::dvec3 a = m_corner1.value();
    const glm::dvec3 b = m_corner2.value();
    const QPointF c((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    shiftOriginLocal(c);
    m_corner1.setValue(glm::dvec3(std::min(a.x, b.x) - c.x(), std::min(a.y, b.y) - c.y(), a.z));
    m_corner2.setValue(glm::dvec3(std::max(a.x, b.x) - c.x(), std::max(a.y, b.y) - c.y(), b.z));
}

} // namespace Tavrin
