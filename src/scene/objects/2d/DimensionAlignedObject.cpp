#include "scene/objects/2d/DimensionAlignedObject.h"

#include <cmath>

namespace Tavrin {

DimensionAlignedObject::DimensionAlignedObject()
{
    label().setValue(QStringLiteral("Aligned Dimension"));
}

DimensionAlignedObject::~DimensionAlignedObject() = default;

QString DimensionAlignedObject::typeName() const
{
    return QStringLiteral("DimensionAlignedObject");
}

double DimensionAlignedObject::measureDirectionLocal() const
{
    const glm::dvec3 a = point1().value();
    const glm::dvec3 b = point2().value();
    return std::atan2(b.y - a.y, b.x - a.x);
}

} // namespace Tavrin
