#include "tools/drawing/ToolSet.h"

#include "tools/drawing/Tool.h"

#include <algorithm>

namespace Tavrin {

namespace {

QList<ToolSet *> &allSets()
{
    static QList<ToolSet *> sets;
    return sets;
}

bool s_showInDevelopment = false;

QList<Tool *> raw(const std::vector<std::unique_ptr<Tool>> &list)
{
    QList<Tool *> tools;
    tools.reserve(qsizetype(list.size()));
    for (const auto &tool : list) {
        tools.append(tool.get());
    }
    return tools;
}

std::unique_ptr<Tool> take(std::vector<std::unique_ptr<Tool>> &list, Tool *tool)
{
    auto found = std::find_if(list.begin(), list.end(), [tool](const std::unique_ptr<Tool> &held) {
        return held.get() == tool;
    });
    if (found == list.end()) {
        return nullptr;
    }
    std::unique_ptr<Tool> owned = std::move(*found);
    list.erase(found);
    return owned;
}

void destroyBackToFront(std::vector<std::unique_ptr<Tool>> &list)
{
    while (!list.empty()) {
        list.pop_back();
    }
}

} // namespace

ToolSet::ToolSet(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
    allSets().append(this);
}

ToolSet::~ToolSet()
{
    allSets().removeOne(this);
    m_registration.clear();
    m_activeTool = nullptr;
    destroyBackToFront(m_hidden);
    destroyBackToFront(m_visible);
}

QList<Tool *> ToolSet::tools() const
{
    return raw(m_visible);
}

QList<Tool *> ToolSet::hiddenTools() const
{
    return raw(m_hidden);
}

bool ToolSet::isShown(const Tool *tool) const
{
    return s_showInDevelopment || !tool->inDevelopment();
}

void ToolSet::addTool(std::unique_ptr<Tool> tool)
{
    if (!tool) {
        return;
    }
    Tool *added = tool.get();
    connect(added, &QAction::triggered, this,
            [this, added] { emit toolActivationRequested(added); });
    m_registration.append(added);
    if (isShown(added)) {
        m_visible.push_back(std::move(tool));
        emit toolsChanged();
    } else {
        m_hidden.push_back(std::move(tool));
    }
}

std::unique_ptr<Tool> ToolSet::removeTool(Tool *tool)
{
    if (!tool || !m_registration.contains(tool)) {
        return nullptr;
    }
    if (tool == m_activeTool) {
        dropActiveTool();
    }
    bool wasVisible = true;
    std::unique_ptr<Tool> owned = take(m_visible, tool);
    if (!owned) {
        owned = take(m_hidden, tool);
        wasVisible = false;
    }
    m_registration.removeOne(tool);
    disconnect(tool, nullptr, this, nullptr);
    if (wasVisible) {
        emit toolsChanged();
    }
    return owned;
}

void ToolSet::dropActiveTool()
{
    Tool *previous = m_activeTool;
    previous->deactivate();
    previous->setChecked(false);
    m_activeTool = nullptr;
    emit activeToolChanged(nullptr);
}

void ToolSet::setActiveTool(Tool *tool, Document *document)
{
    if (tool == m_activeTool) {
        return;
    }
    if (m_activeTool) {
        m_activeTool->deactivate();
        m_activeTool->setChecked(false);
    }
    m_activeTool = tool;
    if (tool) {
        tool->activate(document);
        tool->setChecked(true);
    }
    emit activeToolChanged(tool);
}

void ToolSet::refilter()
{
    const size_t visibleBefore = m_visible.size();
    std::vector<std::unique_ptr<Tool>> pool;
    for (auto &tool : m_visible) {
        pool.push_back(std::move(tool));
    }
    for (auto &tool : m_hidden) {
        pool.push_back(std::move(tool));
    }
    m_visible.clear();
    m_hidden.clear();
    for (Tool *tool : std::as_const(m_registration)) {
        std::unique_ptr<Tool> owned = take(pool, tool);
        if (!owned) {
            continue;
        }
        if (isShown(tool)) {
            m_visible.push_back(std::move(owned));
        } else {
            m_hidden.push_back(std::move(owned));
        }
    }
    if (!s_showInDevelopment && m_activeTool && m_activeTool->inDevelopment()) {
        dropActiveTool();
    }
    if (m_visible.size() != visibleBefore) {
        emit toolsChanged();
    }
}

void ToolSet::setShowInDevelopmentTools(bool show)
{
    if (show == s_showInDevelopment) {
        return;
    }
    s_showInDevelopment = show;
    const QList<ToolSet *> sets = allSets();
    for (ToolSet *set : sets) {
        set->refilter();
    }
}

bool ToolSet::showInDevelopmentTools()
{
    return s_showInDevelopment;
}

} // namespace Tavrin

#include "moc_ToolSet.cpp"
