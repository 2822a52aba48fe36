#include "tools/drawing/LineStyleTool.h"

#include <QIcon>

namespace Tavrin {

LineStyleTool::LineStyleTool(QObject *parent) : Tool(parent)
{
    setToolName("Line Style");
    setIconPath(QStringLiteral(":/icons/tools/drawing/LineStyle.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool LineStyleTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_LineStyleTool.cpp"
