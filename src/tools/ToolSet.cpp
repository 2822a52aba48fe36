#include "tools/ToolSet.h"

#include "tools/Tool.h"

namespace Tavrin {

ToolSet::ToolSet(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

void ToolSet::addTool(Tool *tool)
{
    if (!tool) {
        return;
    }
    tool->setParent(this);
    m_tools.append(tool);
    if (!tool->inDevelopment()) {
        emit toolsChanged();
    }
}

QList<Tool *> ToolSet::visibleTools() const
{
    QList<Tool *> visible;
    for (Tool *tool : m_tools) {
        if (!tool->inDevelopment()) {
            visible.append(tool);
        }
    }
    return visible;
}

} // namespace Tavrin

#include "moc_ToolSet.cpp"
