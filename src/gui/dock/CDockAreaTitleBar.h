#pragma once

#include "gui/dock/DockGlobals.h"

#include <QFrame>
#include <QPoint>

class QBoxLayout;
class QMenu;

namespace ads {

class CDockAreaTabBar;
class CDockAreaWidget;
class CTitleBarButton;

// The title bar shared by the docks of one area: the tab bar, a stretch, then the tabs menu,
// undock and close buttons. Other code may insert widgets of its own (insertWidget); the bar
// never deletes those: when its area goes away they are handed back to the dock manager.
class CDockAreaTitleBar : public QFrame
{
    Q_OBJECT

public:
    explicit CDockAreaTitleBar(CDockAreaWidget *area);
    ~CDockAreaTitleBar() override;

    CDockAreaTabBar *tabBar() const { return m_tabBar; }
    CTitleBarButton *button(TitleBarButton which) const;
    CDockAreaWidget *dockAreaWidget() const { return m_area; }

    // Index in the bar's box layout (spacers count); -1 when the widget is not in the bar.
    int indexOf(QWidget *widget) const;
    void insertWidget(int index, QWidget *widget);
    QBoxLayout *layout() const { return m_layout; }

    void updateButtons();
    // Widgets that others put into the bar, handed back before the bar is destroyed.
    void releaseForeignWidgets(QWidget *newParent);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void fillTabsMenu();

    CDockAreaWidget *m_area;
    QBoxLayout *m_layout;
    CDockAreaTabBar *m_tabBar;
    CTitleBarButton *m_tabsMenuButton;
    CTitleBarButton *m_undockButton;
    CTitleBarButton *m_closeButton;
    QMenu *m_tabsMenu;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace ads
