#include "scene/data/ProceduralActor.h"

namespace Tavrin {

ProceduralActor::ProceduralActor()
{
    addAttribute(&m_defName, QStringLiteral("DefName"));
    addAttribute(&m_geometryType, QStringLiteral("GeometryType"));
    addAttribute(&m_geometryParams, QStringLiteral("GeometryParams"));
}

ProceduralActor::~ProceduralActor() = default;

QString ProceduralActor::typeName() const
{
    return QStringLiteral("ProceduralActor");
}

} // namespace Tavrin
