#include "tools/drawing/ConvertShapeTool.h"

#include <QIcon>

namespace Tavrin {

ConvertShapeTool::ConvertShapeTool(QObject *parent) : Tool(parent)
{
    setToolName("Convert Shape");
    setIconPath(QStringLiteral(":/icons/tools/drawing/ConvertShape.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool ConvertShapeTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_ConvertShapeTool.cpp"
