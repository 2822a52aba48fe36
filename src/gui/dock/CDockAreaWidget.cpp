#include "gui/dock/CDockAreaWidget.h"

#include "gui/dock/CDockAreaTabBar.h"
#include "gui/dock/CDockAreaTitleBar.h"
#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CDockWidgetTab.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace ads {

CDockAreaWidget::CDockAreaWidget(CDockManager *manager, CDockContainerWidget *container)
    : QFrame(container), m_manager(manager), m_container(container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleBar = new CDockAreaTitleBar(this);
    layout->addWidget(m_titleBar);
    m_content = new QWidget(this);
    m_stack = new QStackedLayout(m_content);
    m_stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content, 1);
}

CDockAreaWidget::~CDockAreaWidget()
{
    // Docks and their tabs die with this area (as in any Qt parent); they must not call back
    // into it while it is half destroyed.
    for (CDockWidget *d : std::as_const(m_docks)) {
        d->setDockArea(nullptr);
        d->tabWidget()->setParent(d);
    }
}

CTitleBarButton *CDockAreaWidget::titleBarButton(TitleBarButton which) const
{
    return m_titleBar->button(which);
}

QList<CDockWidget *> CDockAreaWidget::openedDockWidgets() const
{
    QList<CDockWidget *> open;
    for (CDockWidget *d : m_docks) {
        if (!d->isClosed()) {
            open.append(d);
        }
    }
    return open;
}

int CDockAreaWidget::openDockWidgetsCount() const
{
    return int(openedDockWidgets().size());
}

CDockWidget *CDockAreaWidget::dockWidget(int index) const
{
    return m_docks.value(index, nullptr);
}

CDockWidget *CDockAreaWidget::currentDockWidget() const
{
    return m_docks.value(m_current, nullptr);
}

void CDockAreaWidget::setCurrentDockWidget(CDockWidget *dock)
{
    const int index = m_docks.indexOf(dock);
    if (index >= 0) {
        setCurrentIndex(index);
    }
}

void CDockAreaWidget::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_docks.size()) {
        return;
    }
    const bool changed = index != m_current;
    m_current = index;
    m_stack->setCurrentWidget(m_docks.at(index));
    refreshTabs();
    if (changed) {
        emit currentChanged(index);
    }
}

void CDockAreaWidget::setAllowedAreas(DockWidgetAreas areas)
{
    m_allowed = areas;
}

bool CDockAreaWidget::isCentralWidgetArea() const
{
    return m_manager && m_manager->centralWidget() && m_docks.contains(m_manager->centralWidget());
}

bool CDockAreaWidget::canFloat() const
{
    for (CDockWidget *d : m_docks) {
        const auto f = d->features();
        if (!f.testFlag(CDockWidget::DockWidgetMovable) ||
            !f.testFlag(CDockWidget::DockWidgetFloatable)) {
            return false;
        }
    }
    return !m_docks.isEmpty();
}

void CDockAreaWidget::insertDockWidget(int index, CDockWidget *dock, bool activate)
{
    if (!dock || m_docks.contains(dock)) {
        return;
    }
    if (index < 0 || index > m_docks.size()) {
        index = int(m_docks.size());
    }
    m_docks.insert(index, dock);
    m_stack->insertWidget(index, dock);
    m_titleBar->tabBar()->insertTab(index, dock->tabWidget());
    dock->setDockArea(this);
    if (m_current >= index && m_docks.size() > 1) {
        ++m_current;
    }
    if ((activate && !dock->isClosed()) || m_current < 0) {
        m_current = index;
    }
    m_stack->setCurrentWidget(m_docks.at(m_current));
    updateOpenState();
}

void CDockAreaWidget::removeDockWidget(CDockWidget *dock)
{
    const int index = m_docks.indexOf(dock);
    if (index < 0) {
        return;
    }
    m_docks.removeAt(index);
    m_stack->removeWidget(dock);
    m_titleBar->tabBar()->removeTab(dock->tabWidget());
    dock->tabWidget()->hide();
    dock->tabWidget()->setParent(dock);
    dock->setDockArea(nullptr);
    if (m_current > index || m_current >= m_docks.size()) {
        --m_current;
    }
    if (m_docks.isEmpty()) {
        m_current = -1;
        if (m_container) {
            m_container->removeEmptyArea(this);
        }
        return;
    }
    m_stack->setCurrentWidget(m_docks.at(m_current));
    updateOpenState();
}

void CDockAreaWidget::removeDockWidgetForRestore(CDockWidget *dock, QWidget *park)
{
    if (!m_docks.removeOne(dock)) {
        return;
    }
    m_stack->removeWidget(dock);
    m_titleBar->tabBar()->removeTab(dock->tabWidget());
    dock->tabWidget()->hide();
    dock->tabWidget()->setParent(dock);
    dock->setDockArea(nullptr);
    dock->hide();
    dock->setParent(park);
    m_current = m_docks.isEmpty() ? -1 : 0;
}

void CDockAreaWidget::updateOpenState()
{
    CDockWidget *current = currentDockWidget();
    if (!current || current->isClosed()) {
        for (int i = 0; i < m_docks.size(); ++i) {
            if (!m_docks.at(i)->isClosed()) {
                m_current = i;
                break;
            }
        }
    }
    if (m_current >= 0) {
        m_stack->setCurrentWidget(m_docks.at(m_current));
    }
    refreshTabs();
    m_titleBar->updateButtons();
    const bool open = openDockWidgetsCount() > 0;
    const bool central = isCentralWidgetArea();
    m_titleBar->setVisible(!central);
    // Hidden explicitly, so that a splitter taking the area in later keeps it hidden.
    if (!open) {
        hide();
    } else if (isHidden()) {
        show();
    }
    if (m_container) {
        m_container->updateVisibility();
    }
    if (open != m_lastOpen) {
        m_lastOpen = open;
        emit viewToggled(open);
        if (m_container) {
            emit m_container->dockAreaViewToggled(this, open);
        }
    }
}

void CDockAreaWidget::refreshTabs()
{
    for (int i = 0; i < m_docks.size(); ++i) {
        CDockWidget *d = m_docks.at(i);
        d->tabWidget()->setActiveTab(i == m_current);
        d->tabWidget()->setVisible(!d->isClosed());
    }
}

void CDockAreaWidget::closeArea()
{
    const QList<CDockWidget *> docks = openedDockWidgets();
    for (CDockWidget *d : docks) {
        d->requestCloseDockWidget();
    }
}

void CDockAreaWidget::undockArea()
{
    if (m_manager && canFloat()) {
        m_manager->floatOut(nullptr, this, QRect());
    }
}

} // namespace ads

#include "moc_CDockAreaWidget.cpp"
