#pragma once

#include "core/AttributeVector.h"
#include "core/AttributeVectorList.h"
#include "scene/objects/SceneObject2D.h"

#include <vector>

namespace Tavrin {

// The fit-point spline sampled into a polyline: samplesPerSpan points along every cubic span
// (at least 1), starting with the first fit point; a closed curve does not repeat its start.
// Empty when the points give no span.
std::vector<QPointF> splineFitPolyline(const std::vector<QPointF> &points, bool closed,
                                       const QPointF &beginTangent, const QPointF &endTangent,
                                       int samplesPerSpan);

// A smooth curve through the fit points FitPts, open or closed (periodic), with optional end
// tangent directions for an open curve. The curve is the shared fit-point spline; the object
// caches nothing and the vertex tools edit the fit points as they edit a polyline's vertices.
class SplineObject : public SceneObject2D
{
    Q_OBJECT

public:
    SplineObject();
    ~SplineObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QList<EditableAttribute> editableAttributes() const override;
    // The box of the fit points; the curve may bulge beyond it.
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    bool insertEditVertex(int index, const QPointF &local) override;
    bool removeEditVertex(int index) override;

    int edgeCount() const;
    // The fit points' plan positions.
    std::vector<QPointF> fitPointsPlan() const;

    AttributeVectorList &fitPoints() { return m_fitPoints; }
    const AttributeVectorList &fitPoints() const { return m_fitPoints; }
    AttributeVector &beginTangent() { return m_beginTangent; }
    const AttributeVector &beginTangent() const { return m_beginTangent; }
    AttributeVector &endTangent() { return m_endTangent; }
    const AttributeVector &endTangent() const { return m_endTangent; }

private:
    AttributeVectorList m_fitPoints;
    AttributeVector m_beginTangent;
    AttributeVector m_endTangent;
};

} // namespace Tavrin
