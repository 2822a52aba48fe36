#pragma once

#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A straight line between two local points. After every edit gesture its origin sits at the
// line's midpoint, so rotating and scaling the object act about the middle of the line.
class LineObject : public SceneObject2D
{
    Q_OBJECT

public:
    LineObject();
    ~LineObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    void normalizeAfterEdit() override;

    AttributeVector &startPoint() { return m_startPoint; }
    const AttributeVector &startPoint() const { return m_startPoint; }
    AttributeVector &endPoint() { return m_endPoint; }
    const AttributeVector &endPoint() const { return m_endPoint; }

private:
    AttributeVector m_startPoint;
    AttributeVector m_endPoint;
};

} // namespace Tavrin
