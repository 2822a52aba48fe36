#pragma once

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/DockGlobals.h"

#include <QPointer>
#include <QWidget>

namespace ads {

class CDockAreaWidget;
class CDockContainerWidget;
class CDockOverlayCross;

// Where a dragged dock would land: a side of an area, or an edge of a whole container.
struct DropTarget
{
    CDockContainerWidget *container = nullptr;
    CDockAreaWidget *area = nullptr; // null: an edge of the container
    DockWidgetArea side = NoDockWidgetArea;
    bool isValid() const { return container && side != NoDockWidgetArea; }
};

// The drop overlay: laid over the container under the pointer while a dock is dragged, it
// shows the drop targets and answers which one the pointer is on. It never takes input.
class CDockOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit CDockOverlay(QWidget *parent = nullptr);

    // Shows the targets for the pointer over container (area may be null) and returns the
    // target the pointer is on, if any.
    DropTarget showTargets(CDockContainerWidget *container, CDockAreaWidget *area,
                           const QPoint &globalPos);
    void hideOverlay();
    CDockOverlayCross *cross() const { return m_cross; }
    CDockAreaWidget *targetArea() const { return m_area; }

private:
    CDockOverlayCross *m_cross;
    QPointer<CDockAreaWidget> m_area;
};

} // namespace ads
