#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A circular arc about the local origin from StartAngle to EndAngle (radians; the signed
// difference is the sweep). A point at angle t is (r cos t, -r sin t), the convention of the
// painter's arcs. Dragging any of the start, end and mid handles refits the circle through
// the three points, so the arc keeps passing through the two that did not move. A closed arc
// fills as a sector through the centre (FillMode 0) or as the segment its chord closes.
class ArcObject : public SceneObject2D
{
    Q_OBJECT

public:
    enum FillMode : qint32 { FillSector = 0, FillSegment = 1 };

    ArcObject();
    ~ArcObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QList<EditableAttribute> editableAttributes() const override;
    // The box of the whole circle, whatever the angles and the rotation.
    QRectF worldBounds() const override;
    // Centre, start and end.
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    // 0 start, 1 end, 2 mid, 3 centre.
    QList<EditHandle> editHandles() const override;
    bool moveEditVertex(int index, const QPointF &local) override;

    // The local point of the arc's circle at an angle.
    QPointF pointAt(double angle) const;
    double midAngle() const;

    AttributeVector &center() { return m_center; }
    const AttributeVector &center() const { return m_center; }
    AttributeFloat &radius() { return m_radius; }
    const AttributeFloat &radius() const { return m_radius; }
    AttributeFloat &startAngle() { return m_startAngle; }
    const AttributeFloat &startAngle() const { return m_startAngle; }
    AttributeFloat &endAngle() { return m_endAngle; }
    const AttributeFloat &endAngle() const { return m_endAngle; }
    AttributeFloat &midParam() { return m_midParam; }
    const AttributeFloat &midParam() const { return m_midParam; }
    AttributeInt &fillMode() { return m_fillMode; }
    const AttributeInt &fillMode() const { return m_fillMode; }

private:
    AttributeVector m_center;
    AttributeFloat m_radius;
    AttributeFloat m_startAngle;
    AttributeFloat m_endAngle;
    AttributeFloat m_midParam;
    AttributeInt m_fillMode;
};

} // namespace Tavrin
