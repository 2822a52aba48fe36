#pragma once

#include "scene/objects/2d/DimensionLinearObject.h"

namespace Tavrin {

// A linear dimension that measures along the line from Point1 to Point2: the true distance.
class DimensionAlignedObject : public DimensionLinearObject
{
    Q_OBJECT

public:
    DimensionAlignedObject();
    ~DimensionAlignedObject() override;

    QString typeName() const override;
    double measureDirectionLocal() const override;
};

} // namespace Tavrin
