#pragma once

#include "core/AttributeFloatList.h"
#include "core/AttributeVectorList.h"
#include "scene/objects/SceneObject2D.h"

#include <vector>

namespace Tavrin {

// A filled region bounded by loops of points combined by the even-odd rule, so an inner loop
// makes a hole. Points holds every loop's points one loop after the other; LoopSizes says how
// many belong to each loop. A loop of fewer than three points, or one that runs past the end
// of Points, adds nothing. A hatch offers no snap points or handles.
class HatchObject : public SceneObject2D
{
    Q_OBJECT

public:
    HatchObject();
    ~HatchObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;

    // The loops that bound the region, in local plan coordinates.
    std::vector<std::vector<QPointF>> regionLoops() const;

    AttributeVectorList &points() { return m_points; }
    const AttributeVectorList &points() const { return m_points; }
    AttributeFloatList &loopSizes() { return m_loopSizes; }
    const AttributeFloatList &loopSizes() const { return m_loopSizes; }

private:
    AttributeVectorList m_points;
    AttributeFloatList m_loopSizes;
};

} // namespace Tavrin
