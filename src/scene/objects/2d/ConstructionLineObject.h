#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A guide line through the local origin in the local direction Direction. Its bounds are a
// zero-size box at its location so that a line without ends does not widen the drawing's
// extents.
class ConstructionLineObject : public SceneObject2D
{
    Q_OBJECT

public:
    ConstructionLineObject();
    ~ConstructionLineObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;

    AttributeVector &direction() { return m_direction; }
    const AttributeVector &direction() const { return m_direction; }
    AttributeBool &infinite() { return m_infinite; }
    const AttributeBool &infinite() const { return m_infinite; }

private:
    AttributeVector m_direction;
    AttributeBool m_infinite;
};

} // namespace Tavrin
