#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Tavrin {

class Document;
class Tool;

// The named, ordered tools one workbench or window offers, with at most one active tool. It
// owns its tools, keeps their registration order, hides tools still in development unless the
// process-wide switch shows them, and keeps the checked state of the tools' actions in step
// with the active tool. A triggered action never activates its tool here: the set only asks
// (toolActivationRequested) and its host decides where. GUI thread only.
class ToolSet : public QObject
{
    Q_OBJECT

public:
    ToolSet(const QString &name, QObject *parent);
    // Destroys the hidden tools, then the visible ones, each list from last to first. The
    // active tool is not deactivated.
    ~ToolSet() override;

    const QString &name() const { return m_name; }
    QList<Tool *> tools() const;
    QList<Tool *> hiddenTools() const;
    Tool *activeTool() const { return m_activeTool; }

    void addTool(std::unique_ptr<Tool> tool);
    // Null for a null or unregistered tool; deactivates the tool first when it is active.
    std::unique_ptr<Tool> removeTool(Tool *tool);
    void setActiveTool(Tool *tool, Document *document);
    // Rebuilds the visible and hidden lists from the registration order.
    void refilter();

    static void setShowInDevelopmentTools(bool show);
    static bool showInDevelopmentTools();

Q_SIGNALS:
    void activeToolChanged(Tavrin::Tool *tool);
    void toolActivationRequested(Tavrin::Tool *tool);
    void toolsChanged();

private:
    bool isShown(const Tool *tool) const;
    void dropActiveTool();

    QString m_name;
    std::vector<std::unique_ptr<Tool>> m_visible;
    std::vector<std::unique_ptr<Tool>> m_hidden;
    QList<Tool *> m_registration;
    Tool *m_activeTool = nullptr;
};

} // namespace Tavrin
