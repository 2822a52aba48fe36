#include "scene/data/ProceduralActor.h"

namespace Tavrin {

ProceduralActor::ProceduralActor() = default;

ProceduralActor::~ProceduralActor() = default;

QString ProceduralActor::typeName() const
{
    return QStringLiteral("ProceduralActor");
}

} // namespace Tavrin
