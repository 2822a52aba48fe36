#pragma once

#include "core/AttributeFloat.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// An ellipse about the local origin with radius Semi-Major along local X and Semi-Minor along
// local Y (either may be the larger).
class EllipseObject : public SceneObject2D
{
    Q_OBJECT

public:
    EllipseObject();
    ~EllipseObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    // The exact box of the turned and scaled ellipse.
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    QList<EditHandle> editHandles() const override;
    bool moveEditVertex(int index, const QPointF &local) override;

    AttributeFloat &semiMajor() { return m_semiMajor; }
    const AttributeFloat &semiMajor() const { return m_semiMajor; }
    AttributeFloat &semiMinor() { return m_semiMinor; }
    const AttributeFloat &semiMinor() const { return m_semiMinor; }

private:
    AttributeFloat m_semiMajor;
    AttributeFloat m_semiMinor;
};

} // namespace Tavrin
