#include "tools/drawing/ImageFillTool.h"

#include <QIcon>

namespace Tavrin {

ImageFillTool::ImageFillTool(QObject *parent) : Tool(parent)
{
    setToolName("Image Fill");
    setIconPath(QStringLiteral(":/icons/tools/drawing/ImageFill.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

bool ImageFillTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_ImageFillTool.cpp"
