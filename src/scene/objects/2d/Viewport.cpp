#include "scene/objects/2d/Viewport.h"

namespace Tavrin {

Viewport::Viewport()
{
    addAttribute(&m_sourceScale, QStringLiteral("SourceScale"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

bool Viewport::scopeContains(const UniqueId &) const
{
    return false;
}

} // namespace Tavrin
