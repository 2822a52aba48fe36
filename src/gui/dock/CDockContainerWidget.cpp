#include "gui/dock/CDockContainerWidget.h"

#include "gui/dock/CDockAreaTitleBar.h"
#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockSplitter.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QVBoxLayout>

namespace ads {

namespace {

Qt::Orientation orientationFor(DockWidgetArea side)
{
    return (side == LeftDockWidgetArea || side == RightDockWidgetArea) ? Qt::Horizontal
                                                                       : Qt::Vertical;
}

bool insertsBefore(DockWidgetArea side)
{
    return side == LeftDockWidgetArea || side == TopDockWidgetArea;
}

int sumOf(const QList<int> &sizes)
{
    int total = 0;
    for (int s : sizes) {
        total += s;
    }
    return total;
}

} // namespace

CDockContainerWidget::CDockContainerWidget(CDockManager *manager, QWidget *parent)
    : QFrame(parent), m_manager(manager)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_root = new CDockSplitter(Qt::Horizontal, this);
    layout->addWidget(m_root);
}

CDockContainerWidget::~CDockContainerWidget() = default;

CDockAreaWidget *CDockContainerWidget::addDockWidget(DockWidgetArea side, CDockWidget *dock,
                                                     CDockAreaWidget *target, int index)
{
    if (!dock) {
        return nullptr;
    }
    if (target && target->dockContainer() != this) {
        return target->dockContainer()->addDockWidget(side, dock, target, index);
    }
    m_manager->registerDockWidget(dock);
    CDockManager::SettleBlocker blocker(m_manager);
    CDockAreaWidget *old = dock->dockAreaWidget();

    if (side == CenterDockWidgetArea && !target) {
        // Into the middle of the container: beside the central dock when there is one.
        CDockWidget *central = m_manager->centralWidget();
        if (central && central != dock && central->dockContainer() == this) {
            target = central->dockAreaWidget();
        }
    }
    if (side == CenterDockWidgetArea && target) {
        if (old != target) {
            if (old) {
                old->removeDockWidget(dock);
            }
            target->insertDockWidget(index, dock, true);
        } else if (index >= 0 && index != target->indexOf(dock)
                   && target->dockWidgetsCount() > 1) {
            target->removeDockWidget(dock);
            target->insertDockWidget(index, dock, true);
        }
        return target;
    }
    if (old && old == target && old->dockWidgetsCount() == 1) {
        return target; // nothing to split: the dock already fills that area
    }
    if (old) {
        old->removeDockWidget(dock);
    }
    CDockAreaWidget *area = createArea();
    area->insertDockWidget(0, dock, true);
    insertIntoLayout(area, side, target);
    emit dockAreasAdded();
    return area;
}

QList<CDockAreaWidget *> CDockContainerWidget::openedDockAreas() const
{
    QList<CDockAreaWidget *> open;
    for (CDockAreaWidget *a : m_areas) {
        if (a->openDockWidgetsCount() > 0) {
            open.append(a);
        }
    }
    return open;
}

CDockAreaWidget *CDockContainerWidget::dockArea(int index) const
{
    return m_areas.value(index, nullptr);
}

QList<CDockWidget *> CDockContainerWidget::dockWidgets() const
{
    QList<CDockWidget *> docks;
    for (CDockAreaWidget *a : m_areas) {
        docks += a->dockWidgets();
    }
    return docks;
}

QList<CDockWidget *> CDockContainerWidget::openedDockWidgets() const
{
    QList<CDockWidget *> docks;
    for (CDockAreaWidget *a : m_areas) {
        docks += a->openedDockWidgets();
    }
    return docks;
}

CDockAreaWidget *CDockContainerWidget::dockAreaAt(const QPoint &globalPos) const
{
    for (CDockAreaWidget *a : m_areas) {
        if (a->isVisible() && a->rect().contains(a->mapFromGlobal(globalPos))) {
            return a;
        }
    }
    return nullptr;
}

bool CDockContainerWidget::isFloating() const
{
    return floatingWidget() != nullptr;
}

CFloatingDockContainer *CDockContainerWidget::floatingWidget() const
{
    return qobject_cast<CFloatingDockContainer *>(parentWidget());
}

bool CDockContainerWidget::hasOpenContent() const
{
    for (CDockAreaWidget *a : m_areas) {
        if (a->openDockWidgetsCount() > 0) {
            return true;
        }
    }
    return false;
}

CDockAreaWidget *CDockContainerWidget::createArea()
{
    auto *area = new CDockAreaWidget(m_manager, this);
    m_areas.append(area);
    emit m_manager->dockAreaCreated(area);
    return area;
}

void CDockContainerWidget::insertIntoLayout(QWidget *w, DockWidgetArea side,
                                            CDockAreaWidget *target)
{
    const Qt::Orientation wanted = orientationFor(side);
    CDockSplitter *parent = target ? qobject_cast<CDockSplitter *>(target->parentWidget()) : m_root;
    if (!parent) {
        parent = m_root;
        target = nullptr;
    }
    QList<int> sizes = parent->sizes();
    const int total = sumOf(sizes);

    if (!target) {
        if (side == CenterDockWidgetArea) {
            const int at = int(parent->count()) / 2;
            parent->insertWidget(at, w);
            updateVisibility();
            return;
        }
        if (parent->count() <= 1) {
            parent->setOrientation(wanted);
        }
        if (parent->orientation() != wanted) {
            // Push the present content one level down so the root can take the new side.
            auto *inner = new CDockSplitter(parent->orientation());
            const QList<int> innerSizes = parent->sizes();
            while (parent->count() > 0) {
                inner->addWidget(parent->widget(0));
            }
            parent->setOrientation(wanted);
            parent->addWidget(inner);
            inner->applySizes(innerSizes);
            sizes = {total};
        }
        const int share = parent->count() > 0 ? total / (int(parent->count()) + 1) : 0;
        const int at = insertsBefore(side) ? 0 : int(parent->count());
        parent->insertWidget(at, w);
        if (total > 0 && share > 0) {
            QList<int> scaled;
            for (int s : sizes) {
                scaled.append(int(qint64(s) * (total - share) / total));
            }
            scaled.insert(at, share);
            parent->applySizes(scaled);
        }
        updateVisibility();
        return;
    }

    const int index = int(parent->indexOf(target));
    if (parent->count() == 1) {
        parent->setOrientation(wanted);
    }
    if (parent->orientation() == wanted) {
        const int at = insertsBefore(side) ? index : index + 1;
        parent->insertWidget(at, w);
        if (total > 0) {
            const int half = sizes.value(index) / 2;
            sizes[index] -= half;
            sizes.insert(at, half);
            parent->applySizes(sizes);
        }
    } else {
        auto *wrap = new CDockSplitter(wanted);
        parent->insertWidget(index, wrap);
        wrap->addWidget(target);
        wrap->insertWidget(insertsBefore(side) ? 0 : 1, w);
        if (total > 0) {
            parent->applySizes(sizes);
            const int extent = wanted == Qt::Horizontal ? target->width() : target->height();
            const int half = qMax(1, extent / 2);
            wrap->applySizes({half, half});
        }
    }
    updateVisibility();
}

void CDockContainerWidget::adoptArea(CDockAreaWidget *area)
{
    area->setDockContainer(this);
    if (!m_areas.contains(area)) {
        m_areas.append(area);
    }
}

void CDockContainerWidget::detachArea(CDockAreaWidget *area)
{
    auto *parent = qobject_cast<CDockSplitter *>(area->parentWidget());
    m_areas.removeAll(area);
    area->hide();
    area->setParent(nullptr);
    if (parent) {
        collapse(parent);
    }
}

void CDockContainerWidget::removeEmptyArea(CDockAreaWidget *area)
{
    area->titleBar()->releaseForeignWidgets(m_manager);
    detachArea(area);
    area->deleteLater();
    emit dockAreasRemoved();
    m_manager->settle();
}

void CDockContainerWidget::collapse(CDockSplitter *splitter)
{
    if (splitter == m_root) {
        if (m_root->count() == 1) {
            if (auto *only = qobject_cast<CDockSplitter *>(m_root->widget(0))) {
                const QList<int> sizes = only->sizes();
                m_root->setOrientation(only->orientation());
                while (only->count() > 0) {
                    m_root->addWidget(only->widget(0));
                }
                only->setParent(nullptr);
                only->deleteLater();
                m_root->applySizes(sizes);
            }
        }
        return;
    }
    auto *parent = qobject_cast<CDockSplitter *>(splitter->parentWidget());
    if (!parent) {
        return;
    }
    if (splitter->count() == 0) {
        splitter->hide();
        splitter->setParent(nullptr);
        splitter->deleteLater();
        collapse(parent);
        return;
    }
    if (splitter->count() == 1) {
        const QList<int> sizes = parent->sizes();
        const int index = int(parent->indexOf(splitter));
        parent->insertWidget(index, splitter->widget(0));
        splitter->hide();
        splitter->setParent(nullptr);
        splitter->deleteLater();
        parent->applySizes(sizes);
        collapse(parent);
        return;
    }
    updateVisibility();
}

void CDockContainerWidget::updateVisibility()
{
    refreshVisibility(m_root);
    if (CFloatingDockContainer *f = floatingWidget()) {
        f->updateTitleAndVisibility();
    }
}

bool CDockContainerWidget::refreshVisibility(QWidget *w)
{
    auto *s = qobject_cast<CDockSplitter *>(w);
    if (!s) {
        return w && !w->isHidden();
    }
    bool any = false;
    for (int i = 0; i < s->count(); ++i) {
        any = refreshVisibility(s->widget(i)) || any;
    }
    if (s != m_root && any == s->isHidden()) {
        if (!any && s->isVisible()) {
            s->applySizes(s->sizes()); // keep the sizes a hidden splitter saves
        }
        s->setVisible(any);
    }
    return any;
}

void CDockContainerWidget::replaceRoot(CDockSplitter *root)
{
    layout()->replaceWidget(m_root, root);
    m_root->hide();
    m_root->setParent(nullptr);
    m_root->deleteLater();
    m_root = root;
    m_root->show();
}

void CDockContainerWidget::clearAreas()
{
    for (CDockAreaWidget *a : std::as_const(m_areas)) {
        a->titleBar()->releaseForeignWidgets(m_manager);
    }
    m_areas.clear();
    replaceRoot(new CDockSplitter(Qt::Horizontal, this));
}

} // namespace ads

#include "moc_CDockContainerWidget.cpp"
