#include "gui/dock/CDockAreaTitleBar.h"

#include "gui/dock/CDockAreaTabBar.h"
#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"
#include "gui/dock/CTitleBarButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace ads {

CDockAreaTitleBar::CDockAreaTitleBar(CDockAreaWidget *area) : QFrame(area), m_area(area)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tabBar = new CDockAreaTabBar(area, this);
    m_layout->addWidget(m_tabBar);
    m_layout->addStretch(1);

    m_tabsMenuButton = new CTitleBarButton(this);
    m_tabsMenuButton->setObjectName(QStringLiteral("tabsMenuButton"));
    m_tabsMenuButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    m_tabsMenuButton->setToolTip(tr("List All Tabs"));
    m_tabsMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_tabsMenu = new QMenu(m_tabsMenuButton);
    m_tabsMenuButton->setMenu(m_tabsMenu);
    connect(m_tabsMenu, &QMenu::aboutToShow, this, &CDockAreaTitleBar::fillTabsMenu);
    m_layout->addWidget(m_tabsMenuButton);

    m_undockButton = new CTitleBarButton(this);
    m_undockButton->setObjectName(QStringLiteral("detachGroupButton"));
    m_undockButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    m_undockButton->setToolTip(tr("Detach Group"));
    connect(m_undockButton, &QToolButton::clicked, area, &CDockAreaWidget::undockArea);
    m_layout->addWidget(m_undockButton);

    m_closeButton = new CTitleBarButton(this);
    m_closeButton->setObjectName(QStringLiteral("dockAreaCloseButton"));
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setToolTip(tr("Close Group"));
    connect(m_closeButton, &QToolButton::clicked, area, &CDockAreaWidget::closeArea);
    m_layout->addWidget(m_closeButton);
    updateButtons();
}

CDockAreaTitleBar::~CDockAreaTitleBar() = default;

CTitleBarButton *CDockAreaTitleBar::button(TitleBarButton which) const
{
    switch (which) {
    case TitleBarButtonTabsMenu:
        return m_tabsMenuButton;
    case TitleBarButtonUndock:
        return m_undockButton;
    case TitleBarButtonClose:
        return m_closeButton;
    }
    return nullptr;
}

int CDockAreaTitleBar::indexOf(QWidget *widget) const
{
    return widget ? m_layout->indexOf(widget) : -1;
}

void CDockAreaTitleBar::insertWidget(int index, QWidget *widget)
{
    if (!widget) {
        return;
    }
    m_layout->insertWidget(index, widget);
}

void CDockAreaTitleBar::updateButtons()
{
    bool anyClosable = false;
    for (CDockWidget *d : m_area->dockWidgets()) {
        if (!d->isClosed() && d->features().testFlag(CDockWidget::DockWidgetClosable)) {
            anyClosable = true;
        }
    }
    const bool allFloatable = m_area->canFloat();
    CDockContainerWidget *c = m_area->dockContainer();
    const bool aloneInWindow = c && c->isFloating() && c->dockAreaCount() == 1;
    m_closeButton->setVisible(CDockManager::testConfigFlag(CDockManager::DockAreaHasCloseButton));
    m_closeButton->setEnabled(anyClosable);
    m_undockButton->setVisible(CDockManager::testConfigFlag(CDockManager::DockAreaHasUndockButton));
    m_undockButton->setEnabled(allFloatable && !aloneInWindow);
    m_tabsMenuButton->setVisible(
        CDockManager::testConfigFlag(CDockManager::DockAreaHasTabsMenuButton));
}

void CDockAreaTitleBar::releaseForeignWidgets(QWidget *newParent)
{
    for (int i = m_layout->count() - 1; i >= 0; --i) {
        QWidget *w = m_layout->itemAt(i)->widget();
        if (!w || w == m_tabBar || w == m_tabsMenuButton || w == m_undockButton ||
            w == m_closeButton) {
            continue;
        }
        m_layout->removeWidget(w);
        w->hide();
        w->setParent(newParent);
    }
}

void CDockAreaTitleBar::fillTabsMenu()
{
    m_tabsMenu->clear();
    for (CDockWidget *d : m_area->openedDockWidgets()) {
        QAction *a = m_tabsMenu->addAction(d->windowTitle());
        connect(a, &QAction::triggered, d, &CDockWidget::setAsCurrentTab);
    }
}

void CDockAreaTitleBar::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = e->globalPosition().toPoint();
        e->accept();
        return;
    }
    QFrame::mousePressEvent(e);
}

void CDockAreaTitleBar::mouseMoveEvent(QMouseEvent *e)
{
    CDockManager *manager = m_area->dockManager();
    const QPoint global = e->globalPosition().toPoint();
    if (manager && manager->activeDrag()) {
        manager->activeDrag()->moveDrag(global);
        return;
    }
    if (!m_pressed || !manager ||
        (global - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_pressed = false;
    if (!m_area->canFloat()) {
        return;
    }
    if (CFloatingDockContainer *drag = manager->startDrag(nullptr, m_area, global)) {
        drag->moveDrag(global);
    }
}

void CDockAreaTitleBar::mouseReleaseEvent(QMouseEvent *e)
{
    m_pressed = false;
    CDockManager *manager = m_area->dockManager();
    if (manager && manager->activeDrag()) {
        manager->activeDrag()->finishDrag(e->globalPosition().toPoint());
        return;
    }
    QFrame::mouseReleaseEvent(e);
}

void CDockAreaTitleBar::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_undockButton->isEnabled()) {
        m_area->undockArea();
        return;
    }
    QFrame::mouseDoubleClickEvent(e);
}

} // namespace ads

#include "moc_CDockAreaTitleBar.cpp"
