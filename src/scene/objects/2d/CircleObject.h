#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A circle of radius Radius about the local origin. Center is stored for files and scripts
// that carry it, but no geometry reads it: the object's Location is the centre.
class CircleObject : public SceneObject2D
{
    Q_OBJECT

public:
    CircleObject();
    ~CircleObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    // The box of the circle under the X and Y scale; the rotation is not taken into account.
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    QList<EditHandle> editHandles() const override;
    bool moveEditVertex(int index, const QPointF &local) override;

    AttributeVector &center() { return m_center; }
    const AttributeVector &center() const { return m_center; }
    AttributeFloat &radius() { return m_radius; }
    const AttributeFloat &radius() const { return m_radius; }

private:
    AttributeVector m_center;
    AttributeFloat m_radius;
};

} // namespace Tavrin
