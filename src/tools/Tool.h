#pragma once

#include <QAction>
#include <QString>

namespace Tavrin {

// An interactive tool: a checkable action with the identity the palettes and the settings stores
// key it by. It changes the document only through document operations, never by itself.
class Tool : public QAction
{
    Q_OBJECT

public:
    explicit Tool(QObject *parent = nullptr);

    // Resource path of the tool's own SVG icon, e.g. ":/icons/tools/design/Line.svg".
    QString iconPath() const { return m_iconPath; }
    void setIconPath(const QString &path) { m_iconPath = path; }

    // Set for scripted tools only ("script:..."); built-in tools are keyed by their icon path.
    QString layoutKey() const { return m_layoutKey; }
    void setLayoutKey(const QString &key) { m_layoutKey = key; }

    // Tools still in development are hidden unless the process-wide switch shows them.
    virtual bool inDevelopment() const { return false; }

private:
    QString m_iconPath;
    QString m_layoutKey;
};

} // namespace Tavrin
