#include "tools/drawing/DetailCalloutTool.h"

#include <QIcon>

namespace Tavrin {

DetailCalloutTool::DetailCalloutTool(QObject *parent) : Tool(parent)
{
    setToolName("Detail Callout");
    setIconPath(QStringLiteral(":/icons/tools/drawing/DetailCallout.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool DetailCalloutTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_DetailCalloutTool.cpp"
