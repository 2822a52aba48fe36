#include "scene/data/LeaderAttributes.h"

#include "core/AttributeContainer.h"

namespace Tavrin {

LeaderAttributes::LeaderAttributes(AttributeContainer &owner, const QString &prefix)
{
    owner.addAttribute(&m_shape, prefix + QStringLiteral("Shape"));
    owner.addAttribute(&m_objectEnd, prefix + QStringLiteral("ObjectEnd"));
    owner.addAttribute(&m_tagEnd, prefix + QStringLiteral("TagEnd"));
    owner.addAttribute(&m_tagAttach, prefix + QStringLiteral("TagAttach"));
    owner.addAttribute(&m_shoulder, prefix + QStringLiteral("Shoulder"));
    owner.addAttribute(&m_bend, prefix + QStringLiteral("Bend"));
    owner.addAttribute(&m_markerSize, prefix + QStringLiteral("MarkerSize"));
    owner.addAttribute(&m_autoHide, prefix + QStringLiteral("AutoHide"));
    owner.addAttribute(&m_strokeColor, prefix + QStringLiteral("StrokeColor"));
    owner.addAttribute(&m_strokeWidth, prefix + QStringLiteral("StrokeWidth"));
    owner.addAttribute(&m_strokeStyle, prefix + QStringLiteral("StrokeStyle"));
    owner.addAttribute(&m_objectGap, prefix + QStringLiteral("ObjectGap"));
}

} // namespace Tavrin
