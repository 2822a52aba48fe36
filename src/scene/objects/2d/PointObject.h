#pragma once

#include "core/AttributeFloat.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A marked point at the object's origin. Its marker has a fixed size in scene units that is
// neither scaled nor turned with the object.
class PointObject : public SceneObject2D
{
    Q_OBJECT

public:
    static constexpr double kDefaultMarkerSize = 250.0;

    PointObject();
    ~PointObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QList<EditableAttribute> editableAttributes() const override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;

    AttributeFloat &markerSize() { return m_markerSize; }
    const AttributeFloat &markerSize() const { return m_markerSize; }

private:
    AttributeFloat m_markerSize;
};

} // namespace Tavrin
