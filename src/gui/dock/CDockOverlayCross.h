#pragma once

#include "gui/dock/DockGlobals.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QWidget>

class QPainter;

namespace ads {

// The drop targets drawn over the container under a dragged dock: a cross of five targets on
// the area under the pointer (only those the area allows) and one target at the middle of each
// edge of the container. Its colours come from the style sheet property iconColors
// ("Frame=#.. Background=#.. Overlay=#.. Arrow=#.. Shadow=#..").
class CDockOverlayCross : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString iconColors READ iconColors WRITE setIconColors)

public:
    enum ColorRole { FrameColor, BackgroundColor, OverlayColor, ArrowColor, ShadowColor };

    explicit CDockOverlayCross(QWidget *parent = nullptr);

    QString iconColors() const { return m_iconColors; }
    void setIconColors(const QString &colors);
    QColor color(ColorRole role) const;

    // Places the targets: the area cross around areaRect (empty: none) and the edge targets of
    // containerRect, all in this widget's coordinates.
    void setTargets(const QRect &areaRect, DockWidgetAreas allowed, const QRect &containerRect);
    QRect areaTargetRect(DockWidgetArea side) const;
    QRect edgeTargetRect(DockWidgetArea side) const;
    // The target under pos: the side, and whether it is an edge of the whole container.
    DockWidgetArea targetAt(const QPoint &pos, bool *containerEdge) const;
    void setHighlight(const QRect &rect)
    {
        m_highlight = rect;
        update();
    }

    static constexpr int TargetSize = 32;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void paintTarget(QPainter &p, const QRect &r, DockWidgetArea side);

    QString m_iconColors;
    QHash<int, QColor> m_colors;
    QHash<int, QRect> m_areaTargets;
    QHash<int, QRect> m_edgeTargets;
    QRect m_highlight;
};

} // namespace ads
