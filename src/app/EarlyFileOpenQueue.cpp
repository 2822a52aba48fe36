#include "app/EarlyFileOpenQueue.h"

#include <QFileOpenEvent>

namespace Tavrin {

EarlyFileOpenQueue::EarlyFileOpenQueue(QObject *parent) : QObject(parent) {}

bool EarlyFileOpenQueue::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FileOpen) {
        return QObject::eventFilter(watched, event);
    }
    const QString path = static_cast<QFileOpenEvent *>(event)->file();
    if (!path.isEmpty()) {
        m_paths.append(path);
    }
    return true;
}

} // namespace Tavrin
