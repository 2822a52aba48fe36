#include "tools/drawing/SolidFillTool.h"

#include <QIcon>

namespace Tavrin {

SolidFillTool::SolidFillTool(QObject *parent) : Tool(parent)
{
    setToolName("Solid Fill");
    setIconPath(QStringLiteral(":/icons/tools/drawing/SolidFill.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool SolidFillTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_SolidFillTool.cpp"
