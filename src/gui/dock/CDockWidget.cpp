#include "gui/dock/CDockWidget.h"

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockWidgetTab.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QToolBar>

namespace ads {

CDockWidget::CDockWidget(const QString &title, QWidget *parent) : QFrame(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setWindowTitle(title);
    setObjectName(title);
    m_tab = new CDockWidgetTab(this);
    m_tab->hide();
    m_toggleAction = new QAction(title, this);
    m_toggleAction->setCheckable(true);
    m_toggleAction->setChecked(true);
    connect(m_toggleAction, &QAction::triggered, this, [this](bool checked) {
        if (m_actionMode == ActionModeShow) {
            toggleView(true);
        } else {
            toggleView(checked);
        }
    });
}

CDockWidget::~CDockWidget()
{
    // Forgotten first, so the manager's tidying after the area change never reaches this dock.
    if (m_manager) {
        m_manager->forgetDockWidget(this);
    }
    if (m_area) {
        CDockAreaWidget *area = m_area;
        setParent(nullptr);
        area->removeDockWidget(this);
    }
    delete m_tab; // it lives in the area's tab bar, not under this widget
}

void CDockWidget::setWidget(QWidget *widget, eInsertMode insertMode)
{
    if (m_widget) {
        takeWidget();
    }
    if (!widget) {
        return;
    }
    const bool scrolls = qobject_cast<QAbstractScrollArea *>(widget) != nullptr;
    const bool wrap = insertMode == ForceScrollArea || (insertMode == AutoScrollArea && !scrolls);
    m_widget = widget;
    if (wrap) {
        m_scrollArea = new QScrollArea(this);
        m_scrollArea->setObjectName(QStringLiteral("dockWidgetScrollArea"));
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setWidget(widget);
        m_layout->addWidget(m_scrollArea, 1);
    } else {
        m_layout->addWidget(widget, 1);
    }
    widget->show();
}

QWidget *CDockWidget::takeWidget()
{
    QWidget *w = m_widget;
    if (!w) {
        return nullptr;
    }
    if (m_scrollArea) {
        m_scrollArea->takeWidget();
        delete m_scrollArea;
        m_scrollArea = nullptr;
    } else {
        m_layout->removeWidget(w);
    }
    w->setParent(nullptr);
    m_widget = nullptr;
    return w;
}

QWidget *CDockWidget::widget() const
{
    return m_widget;
}

CDockWidgetTab *CDockWidget::tabWidget() const
{
    return m_tab;
}

CDockAreaWidget *CDockWidget::dockAreaWidget() const
{
    return m_area;
}

CDockContainerWidget *CDockWidget::dockContainer() const
{
    return m_area ? m_area->dockContainer() : nullptr;
}

CDockManager *CDockWidget::dockManager() const
{
    return m_manager;
}

CFloatingDockContainer *CDockWidget::floatingDockContainer() const
{
    CDockContainerWidget *c = dockContainer();
    return c ? c->floatingWidget() : nullptr;
}

void CDockWidget::setFeatures(DockWidgetFeatures features)
{
    if (m_features == features) {
        return;
    }
    m_features = features;
    m_tab->updateCloseButton();
    if (m_area) {
        m_area->updateOpenState();
    }
    emit featuresChanged(m_features);
}

void CDockWidget::setFeature(DockWidgetFeature flag, bool on)
{
    DockWidgetFeatures f = m_features;
    f.setFlag(flag, on);
    setFeatures(f);
}

CDockWidget::DockWidgetFeatures CDockWidget::features() const
{
    return m_features;
}

bool CDockWidget::isClosed() const
{
    return m_closed;
}

bool CDockWidget::isInFloatingContainer() const
{
    CDockContainerWidget *c = dockContainer();
    return c && c->isFloating();
}

bool CDockWidget::isFloating() const
{
    CDockContainerWidget *c = dockContainer();
    return c && c->isFloating() && c->dockWidgets().size() == 1;
}

bool CDockWidget::isCurrentTab() const
{
    return m_area && m_area->currentDockWidget() == this;
}

bool CDockWidget::isTabbed() const
{
    return m_area && m_area->openDockWidgetsCount() > 1;
}

QToolBar *CDockWidget::toolBar() const
{
    return m_toolBar;
}

QToolBar *CDockWidget::createDefaultToolBar()
{
    if (!m_toolBar) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("dockWidgetToolBar"));
        bar->setIconSize(QSize(16, 16));
        setToolBar(bar);
    }
    return m_toolBar;
}

void CDockWidget::setToolBar(QToolBar *toolBar)
{
    if (m_toolBar == toolBar) {
        return;
    }
    delete m_toolBar;
    m_toolBar = toolBar;
    if (toolBar) {
        m_layout->insertWidget(0, toolBar);
    }
}

QAction *CDockWidget::toggleViewAction() const
{
    return m_toggleAction;
}

void CDockWidget::setToggleViewActionMode(eToggleViewActionMode mode)
{
    m_actionMode = mode;
    m_toggleAction->setCheckable(mode == ActionModeToggle);
}

void CDockWidget::setAutoHide(bool, DockWidgetArea, int) {}

QString CDockWidget::tabText() const
{
    return windowTitle();
}

void CDockWidget::toggleView(bool open)
{
    if (open && !m_area) {
        // A dock that no area holds (never placed, or left out of a restored state) opens in
        // a window of its own.
        if (m_manager) {
            setClosedState(false);
            m_manager->addDockWidgetFloating(this);
            return;
        }
    }
    setClosedState(!open);
    if (m_area) {
        if (open) {
            m_area->setCurrentDockWidget(this);
        }
        m_area->updateOpenState();
    }
    if (m_manager) {
        m_manager->settle();
    }
}

void CDockWidget::setAsCurrentTab()
{
    if (m_area && !m_closed) {
        m_area->setCurrentDockWidget(this);
    }
}

void CDockWidget::raise()
{
    if (m_closed) {
        return;
    }
    setAsCurrentTab();
    if (isInFloatingContainer()) {
        QWidget *w = window();
        w->raise();
        w->activateWindow();
    }
}

void CDockWidget::setFloating()
{
    if (isFloating() || !m_manager) {
        return;
    }
    m_manager->addDockWidgetFloating(this);
}

void CDockWidget::deleteDockWidget()
{
    if (m_manager) {
        m_manager->removeDockWidget(this);
    }
    deleteLater();
}

void CDockWidget::closeDockWidget()
{
    toggleView(false);
}

bool CDockWidget::requestCloseDockWidget()
{
    if (!m_features.testFlag(DockWidgetClosable)) {
        return false;
    }
    if (m_features.testFlag(CustomCloseHandling)) {
        emit closeRequested();
        return true;
    }
    closeDockWidget();
    emit closed();
    if (m_features.testFlag(DockWidgetDeleteOnClose)) {
        deleteDockWidget();
    }
    return true;
}

bool CDockWidget::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Show:
        emitVisibility(true);
        break;
    case QEvent::Hide:
        emitVisibility(false);
        break;
    case QEvent::WindowTitleChange:
        if (!m_tab) {
            break; // still constructing
        }
        m_tab->setText(windowTitle());
        m_toggleAction->setText(windowTitle());
        if (m_area) {
            if (CFloatingDockContainer *f = floatingDockContainer()) {
                f->updateTitleAndVisibility();
            }
        }
        emit titleChanged(windowTitle());
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

void CDockWidget::setDockArea(CDockAreaWidget *area)
{
    m_area = area;
}

void CDockWidget::setManager(CDockManager *manager)
{
    m_manager = manager;
}

void CDockWidget::setClosedState(bool closed)
{
    if (m_closed == closed) {
        return;
    }
    m_closed = closed;
    m_toggleAction->setChecked(!closed);
    emit viewToggled(!closed);
}

void CDockWidget::syncFloatingState()
{
    const bool floating = isFloating();
    if (floating != m_lastFloating) {
        m_lastFloating = floating;
        emit topLevelChanged(floating);
    }
}

void CDockWidget::emitVisibility(bool visible)
{
    const int v = visible ? 1 : 0;
    if (v == m_lastVisible) {
        return;
    }
    m_lastVisible = v;
    emit visibilityChanged(visible);
}

} // namespace ads

#include "moc_CDockWidget.cpp"
