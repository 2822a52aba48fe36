#include "tools/drawing/GroupTool.h"

#include <QIcon>

namespace Tavrin {

GroupTool::GroupTool(QObject *parent) : Tool(parent)
{
    setToolName("Group");
    setIconPath(QStringLiteral(":/icons/tools/drawing/Group.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
    // The binding named "Group" belongs to the canvas's group command, not to this
    // placeholder.
    setShortcuts({});
    setToolTip(text());
}

bool GroupTool::inDevelopment() const
{
    return true;
}

} // namespace Tavrin

#include "moc_GroupTool.cpp"
