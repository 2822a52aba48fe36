#include "scene/objects/2d/LineObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <cmath>

namespace Tavrin {

using namespace PlanGeometry;

LineObject::LineObject()
{
    label().setValue(QStringLiteral("Line"));
    addAttribute(&m_startPoint, QStringLiteral("StartPoint"));
    addAttribute(&m_endPoint, QStringLiteral("EndPoint"));
}

LineObject::~LineObject() = default;

QString LineObject::typeName() const
{
    return QStringLiteral("LineObject");
}

void LineObject::compute2DGeometry() {}

QRectF LineObject::worldBounds() const
{
    return boundsOf(keyVertices());
}

QList<QPointF> LineObject::keyVertices() const
{
    return {localToWorld(plan(m_startPoint.value())), localToWorld(plan(m_endPoint.value()))};
}

QList<EditHandle> LineObject::editHandles() const
{
    return {{0, plan(m_startPoint.value()), false}, {1, plan(m_endPoint.value()), false}};
}

QList<QLineF> LineObject::editEdgesLocal() const
{
    return {QLineF(plan(m_startPoint.value()), plan(m_endPoint.value()))};
}

bool LineObject::moveEditVertex(int index, const QPointF &local)
{
    if (index == 0) {
        m_startPoint.setValue(withPlan(m_startPoint.value(), local));
        return true;
    }
    if (index == 1) {
        m_endPoint.setValue(withPlan(m_endPoint.value(), local));
        return true;
    }
    return false;
}

bool LineObject::moveEditEdge(int index, const QPointF &start, const QPointF &end)
{
    if (index != 0) {
        return false;
    }
    m_startPoint.setValue(withPlan(m_startPoint.value(), start));
    m_endPoint.setValue(withPlan(m_endPoint.value(), end));
    return true;
}

void LineObject::normalizeAfterEdit()
{
    const QPointF s = plan(m_startPoint.value());
    const QPointF e = plan(m_endPoint.value());
    const QPointF m = (s + e) / 2.0;
    if (std::abs(m.x()) <= 1e-12 && std::abs(m.y()) <= 1e-12) {
        return;
    }
    shiftOriginLocal(m);
    m_startPoint.setValue(withPlan(m_startPoint.value(), s - m));
    m_endPoint.setValue(withPlan(m_endPoint.value(), e - m));
}

} // namespace Tavrin
