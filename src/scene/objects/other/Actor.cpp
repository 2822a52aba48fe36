#include "scene/objects/other/Actor.h"

namespace Tavrin {

Actor::Actor()
{
    addAttribute(&m_assetDef, QStringLiteral("AssetDef"));
    addAttribute(&m_attributeOverrides, QStringLiteral("AttributeOverrides"));
    addAttribute(&m_blockColor, QStringLiteral("BlockColor"));
    addAttribute(&m_blockColorInherited, QStringLiteral("BlockColorInherited"));
    addAttribute(&m_csgRole, QStringLiteral("CsgRole"));
    addAttribute(&m_fillOverride, QStringLiteral("FillOverride"));
    addAttribute(&m_fillColor, QStringLiteral("FillColor"));
    addAttribute(&m_useClassFillColor, QStringLiteral("UseClassFillColor"));
    addAttribute(&m_strokeOverride, QStringLiteral("StrokeOverride"));
    addAttribute(&m_strokeColor, QStringLiteral("StrokeColor"));
    addAttribute(&m_useClassStrokeColor, QStringLiteral("UseClassStrokeColor"));
    addAttribute(&m_strokeWidthOverride, QStringLiteral("StrokeWidthOverride"));
    addAttribute(&m_strokeWidth, QStringLiteral("StrokeWidth"));
}

Actor::~Actor() = default;

QString Actor::typeName() const
{
    return QStringLiteral("Actor");
}

} // namespace Tavrin
