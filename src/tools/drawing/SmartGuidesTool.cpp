#include "tools/drawing/SmartGuidesTool.h"

#include <QIcon>

namespace Tavrin {

SmartGuidesTool::SmartGuidesTool(QObject *parent) : Tool(parent)
{
    setToolName("Smart Guides");
    setIconPath(QStringLiteral(":/icons/tools/drawing/SmartGuides.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool SmartGuidesTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_SmartGuidesTool.cpp"
