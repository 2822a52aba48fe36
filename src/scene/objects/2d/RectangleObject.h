#pragma once

#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// An axis-parallel rectangle in the local plane between two opposite corners. During a drag
// the corners may cross; the edit's end puts the origin at the centre and Corner1 at the
// lower corner in both coordinates.
class RectangleObject : public SceneObject2D
{
    Q_OBJECT

public:
    RectangleObject();
    ~RectangleObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    void normalizeAfterEdit() override;

    // c0 = (x1, y1), c1 = (x2, y1), c2 = (x2, y2), c3 = (x1, y2) in local coordinates.
    QList<QPointF> cornersLocal() const;

    AttributeVector &corner1() { return m_corner1; }
    const AttributeVector &corner1() const { return m_corner1; }
    AttributeVector &corner2() { return m_corner2; }
    const AttributeVector &corner2() const { return m_corner2; }

private:
    AttributeVector m_corner1;
    AttributeVector m_corner2;
};

} // namespace Tavrin
