#pragma once

#include <QObject>

namespace Tavrin {

// Application-wide event filter that switches off the menu-role guess from action texts:
// every action added to a menu with the default text-heuristic role gets no role, so no
// command moves into the system's application menu because its text looks like "Quit" or
// "Preferences". Roles that code sets explicitly stay. Never consumes an event.
class NoMenuRoleHeuristics : public QObject
{
    Q_OBJECT

public:
    explicit NoMenuRoleHeuristics(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Tavrin
