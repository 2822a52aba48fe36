#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Tavrin {

class Tool;

// A named, ordered set of tools that one workbench offers. It owns its tools; the palettes read
// the visible ones in registration order.
class ToolSet : public QObject
{
    Q_OBJECT

public:
    explicit ToolSet(const QString &name, QObject *parent = nullptr);

    QString name() const { return m_name; }

    // Takes ownership; a null tool is ignored.
    void addTool(Tool *tool);

    // Registered tools in order, without those in development.
    QList<Tool *> visibleTools() const;

signals:
    void toolsChanged();

private:
    QString m_name;
    QList<Tool *> m_tools;
};

} // namespace Tavrin
