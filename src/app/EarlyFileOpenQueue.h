#pragma once

#include <QObject>
#include <QStringList>

namespace Tavrin {

// Keeps the file-open requests the system delivers before the main window exists (a document
// opened from the file manager that launches the program), in arrival order, for the desktop
// start to open. Installed as an event filter on the application, it consumes every file-open
// event, so none reaches an object that cannot handle it yet. Command-line modes never read it.
class EarlyFileOpenQueue : public QObject
{
    Q_OBJECT

public:
    explicit EarlyFileOpenQueue(QObject *parent = nullptr);

    const QStringList &paths() const { return m_paths; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_paths;
};

} // namespace Tavrin
