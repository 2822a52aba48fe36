#include "gui/dock/CFloatingDockContainer.h"

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockOverlay.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CTitleBarButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStyle>
#include <QVBoxLayout>

namespace ads {

CFloatingWidgetTitleBar::CFloatingWidgetTitleBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("floatingTitleBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(2);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("floatingTitleLabel"));
    layout->addWidget(m_label, 1);
    m_close = new CTitleBarButton(this);
    m_close->setObjectName(QStringLiteral("floatingTitleCloseButton"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(tr("Close"));
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &CFloatingWidgetTitleBar::closeRequested);
    setAutoFillBackground(true);
}

void CFloatingWidgetTitleBar::setTitle(const QString &title)
{
    m_label->setText(title);
}

QString CFloatingWidgetTitleBar::title() const
{
    return m_label->text();
}

void CFloatingWidgetTitleBar::mousePressEvent(QMouseEvent *e)
{
    auto *floating = qobject_cast<CFloatingDockContainer *>(window());
    if (e->button() == Qt::LeftButton && floating) {
        const QPoint global = e->globalPosition().toPoint();
        floating->startDrag(global, global - floating->pos());
        floating->dockManager()->setActiveDrag(floating);
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void CFloatingWidgetTitleBar::mouseMoveEvent(QMouseEvent *e)
{
    auto *floating = qobject_cast<CFloatingDockContainer *>(window());
    if (floating && floating->isDragging()) {
        floating->moveDrag(e->globalPosition().toPoint());
        return;
    }
    QWidget::mouseMoveEvent(e);
}

void CFloatingWidgetTitleBar::mouseReleaseEvent(QMouseEvent *e)
{
    auto *floating = qobject_cast<CFloatingDockContainer *>(window());
    if (floating && floating->isDragging()) {
        floating->finishDrag(e->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

CFloatingDockContainer::CFloatingDockContainer(CDockManager *manager)
    : QWidget(manager, Qt::Tool | Qt::FramelessWindowHint), m_manager(manager)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_titleBar = new CFloatingWidgetTitleBar(this);
    layout->addWidget(m_titleBar);
    m_container = new CDockContainerWidget(manager, this);
    layout->addWidget(m_container, 1);
    auto *grip = new QSizeGrip(this);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_titleBar, &CFloatingWidgetTitleBar::closeRequested, this,
            &CFloatingDockContainer::closeDocks);
}

CFloatingDockContainer::~CFloatingDockContainer()
{
    if (m_manager) {
        m_manager->removeFloatingWidget(this);
    }
}

QList<CDockWidget *> CFloatingDockContainer::dockWidgets() const
{
    return m_container->dockWidgets();
}

bool CFloatingDockContainer::hasTopLevelDockWidget() const
{
    return m_container->openedDockWidgets().size() == 1;
}

CDockWidget *CFloatingDockContainer::topLevelDockWidget() const
{
    const QList<CDockWidget *> open = m_container->openedDockWidgets();
    return open.size() == 1 ? open.first() : nullptr;
}

void CFloatingDockContainer::startDrag(const QPoint &globalPos, const QPoint &grabOffset)
{
    m_dragging = true;
    m_moved = false;
    m_dragStart = globalPos;
    m_grabOffset = grabOffset;
    if (isVisible()) {
        m_titleBar->grabMouse();
    }
    moveDrag(globalPos);
}

void CFloatingDockContainer::moveDrag(const QPoint &globalPos)
{
    if (!m_dragging) {
        return;
    }
    if ((globalPos - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        m_moved = true;
    }
    move(globalPos - m_grabOffset);
    if (m_moved) {
        m_manager->dropTargetAt(globalPos, this);
    }
}

void CFloatingDockContainer::finishDrag(const QPoint &globalPos)
{
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    if (QWidget::mouseGrabber() == m_titleBar) {
        m_titleBar->releaseMouse();
    }
    m_manager->setActiveDrag(nullptr);
    // A click on the title bar only moves nothing; a drop needs a real drag.
    const DropTarget target = m_moved ? m_manager->dropTargetAt(globalPos, this) : DropTarget();
    m_manager->dockOverlay()->hideOverlay();
    if (target.isValid()) {
        m_manager->dropFloating(this, target);
    }
}

void CFloatingDockContainer::updateTitleAndVisibility()
{
    QString title;
    const QList<CDockAreaWidget *> areas = m_container->openedDockAreas();
    if (!areas.isEmpty() && areas.first()->currentDockWidget()) {
        title = areas.first()->currentDockWidget()->windowTitle();
    }
    setWindowTitle(title);
    m_titleBar->setTitle(title);
    const bool open = m_container->hasOpenContent();
    if (open != isVisible() && (open || !m_dragging)) {
        setVisible(open);
    }
}

void CFloatingDockContainer::closeEvent(QCloseEvent *e)
{
    e->ignore();
    closeDocks();
}

void CFloatingDockContainer::closeDocks()
{
    const QList<CDockWidget *> open = m_container->openedDockWidgets();
    for (CDockWidget *d : open) {
        d->requestCloseDockWidget();
    }
}

} // namespace ads

#include "moc_CFloatingDockContainer.cpp"
