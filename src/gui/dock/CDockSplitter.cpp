#include "gui/dock/CDockSplitter.h"

#include "gui/dock/CDockManager.h"

namespace ads {

CDockSplitter::CDockSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
    setOpaqueResize(CDockManager::testConfigFlag(CDockManager::OpaqueSplitterResize));
    connect(this, &QSplitter::splitterMoved, this, [this] { m_applied = sizes(); });
}

bool CDockSplitter::hasVisibleContent() const
{
    for (int i = 0; i < count(); ++i) {
        if (!widget(i)->isHidden()) {
            return true;
        }
    }
    return false;
}

QList<int> CDockSplitter::savedSizes() const
{
    const int extent = orientation() == Qt::Horizontal ? width() : height();
    if ((isVisible() && extent > 0) || m_applied.size() != count()) {
        return sizes();
    }
    return m_applied;
}

void CDockSplitter::applySizes(const QList<int> &sizes)
{
    if (sizes.size() != count()) {
        return;
    }
    m_applied = sizes;
    setSizes(sizes);
}

} // namespace ads

#include "moc_CDockSplitter.cpp"
