#include "app/NoMenuRoleHeuristics.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>

namespace Tavrin {

NoMenuRoleHeuristics::NoMenuRoleHeuristics(QObject *parent) : QObject(parent) {}

bool NoMenuRoleHeuristics::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActionAdded && qobject_cast<QMenu *>(watched)) {
        QAction *action = static_cast<QActionEvent *>(event)->action();
        if (action && action->menuRole() == QAction::TextHeuristicRole) {
            action->setMenuRole(QAction::NoRole);
        }
    }
    return false;
}

} // namespace Tavrin
