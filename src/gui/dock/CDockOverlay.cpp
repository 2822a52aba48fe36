#include "gui/dock/CDockOverlay.h"

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockOverlayCross.h"

namespace ads {

namespace {

QRect sidePart(const QRect &r, DockWidgetArea side, int divisor)
{
    switch (side) {
    case LeftDockWidgetArea:
        return QRect(r.left(), r.top(), r.width() / divisor, r.height());
    case RightDockWidgetArea:
        return QRect(r.right() - r.width() / divisor + 1, r.top(), r.width() / divisor, r.height());
    case TopDockWidgetArea:
        return QRect(r.left(), r.top(), r.width(), r.height() / divisor);
    case BottomDockWidgetArea:
        return QRect(r.left(), r.bottom() - r.height() / divisor + 1, r.width(),
                     r.height() / divisor);
    default:
        return r;
    }
}

} // namespace

CDockOverlay::CDockOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cross = new CDockOverlayCross(this);
    hide();
}

DropTarget CDockOverlay::showTargets(CDockContainerWidget *container, CDockAreaWidget *area,
                                     const QPoint &globalPos)
{
    if (!container) {
        hideOverlay();
        return {};
    }
    if (parentWidget() != container) {
        setParent(container);
    }
    setGeometry(container->rect());
    m_cross->setGeometry(rect());
    m_area = area;

    QRect areaRect;
    DockWidgetAreas allowed = area ? area->allowedAreas() : DockWidgetAreas();
    QRect edgeRect = rect();
    if (area) {
        areaRect = QRect(area->mapTo(container, QPoint(0, 0)), area->size());
    } else if (container->openedDockAreas().isEmpty()) {
        // An empty container takes the dock in its middle.
        areaRect = rect();
        allowed = CenterDockWidgetArea;
        edgeRect = QRect();
    }
    m_cross->setTargets(areaRect, allowed, edgeRect);

    bool edge = false;
    const DockWidgetArea side = m_cross->targetAt(container->mapFromGlobal(globalPos), &edge);
    DropTarget target;
    if (side != NoDockWidgetArea) {
        target.container = container;
        target.area = edge ? nullptr : area;
        target.side = side;
        m_cross->setHighlight(sidePart(edge ? rect() : areaRect, side, edge ? 3 : 2));
    } else {
        m_cross->setHighlight(QRect());
    }
    show();
    raise();
    return target;
}

void CDockOverlay::hideOverlay()
{
    hide();
    m_area = nullptr;
}

} // namespace ads

#include "moc_CDockOverlay.cpp"
