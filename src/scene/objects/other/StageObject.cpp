#include "scene/objects/other/StageObject.h"

namespace Tavrin {

StageObject::StageObject() = default;
StageObject::~StageObject() = default;

QString StageObject::typeName() const
{
    return QStringLiteral("StageObject");
}

void StageObject::regenerateDerivedGeometry() {}

} // namespace Tavrin
