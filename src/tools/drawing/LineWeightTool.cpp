#include "tools/drawing/LineWeightTool.h"

#include <QIcon>

namespace Tavrin {

LineWeightTool::LineWeightTool(QObject *parent) : Tool(parent)
{
    setToolName("Line Weight");
    setIconPath(QStringLiteral(":/icons/tools/drawing/LineWeight.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool LineWeightTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_LineWeightTool.cpp"
