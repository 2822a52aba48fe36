#pragma once

#include "core/AttributeFloatList.h"
#include "core/AttributeVectorList.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A chain of vertices whose segments are straight or circular arcs, open or closed. Segment j
// runs from Points[j] to the next point (to Points[0] for the closing one) and takes its arc
// from Bulges[j], the tangent of a quarter of its included angle; a missing entry or one of
// magnitude at most 1e-9 is straight. Inserting a vertex on an arc splits the bulge so that
// the shape does not change.
class PolylineObject : public SceneObject2D
{
    Q_OBJECT

public:
    PolylineObject();
    ~PolylineObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QList<EditableAttribute> editableAttributes() const override;
    // The box of the vertices; arcs are not taken into account.
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    QList<EditHandle> editHandles() const override;
    // Bulged segments are offered by their chords.
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    bool insertEditVertex(int index, const QPointF &local) override;
    bool removeEditVertex(int index) override;

    // n - 1 when open; n when closed with more than two points; a closed pair has one.
    int segmentCount() const;
    // The bulge of segment j, 0 when the list is shorter.
    double bulgeAt(int segment) const;

    AttributeVectorList &points() { return m_points; }
    const AttributeVectorList &points() const { return m_points; }
    AttributeFloatList &bulges() { return m_bulges; }
    const AttributeFloatList &bulges() const { return m_bulges; }

private:
    AttributeVectorList m_points;
    AttributeFloatList m_bulges;
};

} // namespace Tavrin
