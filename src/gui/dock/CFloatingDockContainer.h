#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace ads {

class CDockContainerWidget;
class CDockManager;
class CDockWidget;
class CTitleBarButton;

// The title bar the floating window draws itself: there may be no window manager to draw one.
// Dragging it moves the window and offers the drop targets under the pointer.
class CFloatingWidgetTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CFloatingWidgetTitleBar(QWidget *parent);
    void setTitle(const QString &title);
    QString title() const;
    CTitleBarButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QLabel *m_label;
    CTitleBarButton *m_close;
};

// A window of its own holding a dock container. It is hidden while none of its docks is open
// and deleted by the manager once it holds no dock at all.
class CFloatingDockContainer : public QWidget
{
    Q_OBJECT

public:
    explicit CFloatingDockContainer(CDockManager *manager);
    ~CFloatingDockContainer() override;

    CDockContainerWidget *dockContainer() const { return m_container; }
    CDockManager *dockManager() const { return m_manager; }
    CFloatingWidgetTitleBar *titleBar() const { return m_titleBar; }
    QList<CDockWidget *> dockWidgets() const;
    bool hasTopLevelDockWidget() const;
    CDockWidget *topLevelDockWidget() const;

    // Interactive drag: the window follows the pointer and drops where the overlay points.
    void startDrag(const QPoint &globalPos, const QPoint &grabOffset);
    void moveDrag(const QPoint &globalPos);
    void finishDrag(const QPoint &globalPos);
    bool isDragging() const { return m_dragging; }

    void updateTitleAndVisibility();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void closeDocks();

    CDockManager *m_manager;
    CFloatingWidgetTitleBar *m_titleBar;
    CDockContainerWidget *m_container;
    QPoint m_grabOffset;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_moved = false;
};

} // namespace ads
