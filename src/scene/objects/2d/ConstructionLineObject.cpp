#include "scene/objects/2d/ConstructionLineObject.h"

namespace Tavrin {

ConstructionLineObject::ConstructionLineObject()
{
    label().setValue(QStringLiteral("Construction Line"));
    addAttribute(&m_direction, QStringLiteral("Direction"));
    addAttribute(&m_infinite, QStringLiteral("Infinite"));
    m_direction.setValue(glm::dvec3(1.0, 0.0, 0.0));
    m_infinite.setValue(true);
}

ConstructionLineObject::~ConstructionLineObject() = default;

QString ConstructionLineObject::typeName() const
{
    return QStringLiteral("ConstructionLineObject");
}

void ConstructionLineObject::compute2DGeometry() {}

QRectF ConstructionLineObject::worldBounds() const
{
    const Transform3D t = worldTransform();
    return QRectF(t.location.x, t.location.y, 0.0, 0.0);
}

QList<QPointF> ConstructionLineObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0))};
}

} // namespace Tavrin
