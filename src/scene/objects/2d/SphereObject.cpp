#include "scene/objects/2d/SphereObject.h"

namespace Tavrin {

SphereObject::SphereObject()
{
    label().setValue(QStringLiteral("Sphere"));
}

SphereObject::~SphereObject() = default;

QString SphereObject::typeName() const
{
    return QStringLiteral("SphereObject");
}

} // namespace Tavrin
