#include "gui/dock/CDockWidgetTab.h"

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"
#include "gui/dock/CTitleBarButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

namespace ads {

CDockWidgetTab::CDockWidgetTab(CDockWidget *dock, QWidget *parent)
    : QFrame(parent ? parent : dock), m_dock(dock)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(2);
    m_label = new QLabel(dock->windowTitle(), this);
    m_label->setObjectName(QStringLiteral("dockWidgetTabLabel"));
    layout->addWidget(m_label);
    m_closeButton = new CTitleBarButton(this);
    m_closeButton->setObjectName(QStringLiteral("tabCloseButton"));
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setToolTip(tr("Close Tab"));
    layout->addWidget(m_closeButton);
    connect(m_closeButton, &QToolButton::clicked, dock, &CDockWidget::requestCloseDockWidget);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateCloseButton();
}

void CDockWidgetTab::setActiveTab(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    updateCloseButton();
    // The style sheet selects on the property: polish again so the new value shows.
    style()->unpolish(this);
    style()->polish(this);
    m_label->style()->unpolish(m_label);
    m_label->style()->polish(m_label);
    update();
    emit activeTabChanged();
}

void CDockWidgetTab::setText(const QString &text)
{
    m_label->setText(text);
}

QString CDockWidgetTab::text() const
{
    return m_label->text();
}

void CDockWidgetTab::updateCloseButton()
{
    const bool show = m_active &&
                      CDockManager::testConfigFlag(CDockManager::ActiveTabHasCloseButton) &&
                      m_dock->features().testFlag(CDockWidget::DockWidgetClosable);
    m_closeButton->setVisible(show);
}

void CDockWidgetTab::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = e->globalPosition().toPoint();
        m_dock->setAsCurrentTab();
        emit clicked();
        e->accept();
        return;
    }
    QFrame::mousePressEvent(e);
}

void CDockWidgetTab::mouseMoveEvent(QMouseEvent *e)
{
    CDockManager *manager = m_dock->dockManager();
    const QPoint global = e->globalPosition().toPoint();
    if (manager && manager->activeDrag()) {
        manager->activeDrag()->moveDrag(global);
        return;
    }
    if (!m_pressed || !(e->buttons() & Qt::LeftButton) || !manager) {
        return;
    }
    if ((global - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_pressed = false;
    const auto f = m_dock->features();
    if (!f.testFlag(CDockWidget::DockWidgetMovable) ||
        !f.testFlag(CDockWidget::DockWidgetFloatable)) {
        return;
    }
    if (CFloatingDockContainer *drag = manager->startDrag(m_dock, nullptr, global)) {
        drag->moveDrag(global);
    }
}

void CDockWidgetTab::mouseReleaseEvent(QMouseEvent *e)
{
    m_pressed = false;
    CDockManager *manager = m_dock->dockManager();
    if (manager && manager->activeDrag()) {
        manager->activeDrag()->finishDrag(e->globalPosition().toPoint());
        return;
    }
    QFrame::mouseReleaseEvent(e);
}

void CDockWidgetTab::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton &&
        m_dock->features().testFlag(CDockWidget::DockWidgetFloatable)) {
        m_dock->setFloating();
        return;
    }
    QFrame::mouseDoubleClickEvent(e);
}

} // namespace ads

#include "moc_CDockWidgetTab.cpp"
