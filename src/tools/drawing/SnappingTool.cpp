#include "tools/drawing/SnappingTool.h"

#include <QIcon>

namespace Tavrin {

SnappingTool::SnappingTool(QObject *parent) : Tool(parent)
{
    setToolName("Snapping");
    setIconPath(QStringLiteral(":/icons/tools/drawing/Snapping.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool SnappingTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_SnappingTool.cpp"
