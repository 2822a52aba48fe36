#include "scene/objects/2d/PointObject.h"

#include "core/EditableAttribute.h"

namespace Tavrin {

PointObject::PointObject()
{
    label().setValue(QStringLiteral("Point"));
    addAttribute(&m_markerSize, QStringLiteral("MarkerSize"));
    m_markerSize.setValue(kDefaultMarkerSize);
}

PointObject::~PointObject() = default;

QString PointObject::typeName() const
{
    return QStringLiteral("PointObject");
}

void PointObject::compute2DGeometry() {}

QList<EditableAttribute> PointObject::editableAttributes() const
{
    auto *size = const_cast<AttributeFloat *>(&m_markerSize);
    return {EditableAttribute{.label = QStringLiteral("Marker Size"),
                              .attribute = size,
                              .kind = EditableAttribute::Length}};
}

QRectF PointObject::worldBounds() const
{
    const Transform3D t = worldTransform();
    const double m = m_markerSize.value();
    return QRectF(t.location.x - m / 2.0, t.location.y - m / 2.0, m, m);
}

QList<QPointF> PointObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0))};
}

} // namespace Tavrin
