#pragma once

#include "gui/dock/DockGlobals.h"

#include <QFrame>
#include <QList>

class QStackedLayout;

namespace ads {

class CDockAreaTitleBar;
class CDockContainerWidget;
class CDockManager;
class CDockWidget;
class CTitleBarButton;

// A group of docks shown as tabs under one title bar; one of them is current. The area is
// hidden while none of its docks is open. Its allowed areas say which drop targets its drop
// overlay offers (OuterDockAreas: no centre, so nothing can be tabbed into it by dragging).
class CDockAreaWidget : public QFrame
{
    Q_OBJECT

public:
    CDockAreaWidget(CDockManager *manager, CDockContainerWidget *container);
    ~CDockAreaWidget() override;

    CDockAreaTitleBar *titleBar() const { return m_titleBar; }
    CTitleBarButton *titleBarButton(TitleBarButton which) const;
    CDockContainerWidget *dockContainer() const { return m_container; }
    CDockManager *dockManager() const { return m_manager; }

    QList<CDockWidget *> dockWidgets() const { return m_docks; }
    QList<CDockWidget *> openedDockWidgets() const;
    int dockWidgetsCount() const { return m_docks.size(); }
    int openDockWidgetsCount() const;
    CDockWidget *dockWidget(int index) const;
    int indexOf(CDockWidget *dock) const { return m_docks.indexOf(dock); }

    CDockWidget *currentDockWidget() const;
    int currentIndex() const { return m_current; }
    void setCurrentDockWidget(CDockWidget *dock);
    void setCurrentIndex(int index);

    void setAllowedAreas(DockWidgetAreas areas);
    DockWidgetAreas allowedAreas() const { return m_allowed; }
    bool isCentralWidgetArea() const;
    // Every dock may be moved and floated, so the whole area may leave for a window.
    bool canFloat() const;

    // Layer bookkeeping: the container moves docks in and out through these.
    void insertDockWidget(int index, CDockWidget *dock, bool activate = true);
    void removeDockWidget(CDockWidget *dock);
    // Takes a dock out without removing the area, parking it hidden under park.
    void removeDockWidgetForRestore(CDockWidget *dock, QWidget *park);
    void setDockContainer(CDockContainerWidget *container) { m_container = container; }
    // Shows or hides the area after its docks opened or closed and picks a current open dock.
    void updateOpenState();

public Q_SLOTS:
    void closeArea();
    void undockArea();

Q_SIGNALS:
    void currentChanged(int index);
    void viewToggled(bool open);

private:
    void refreshTabs();

    CDockManager *m_manager;
    CDockContainerWidget *m_container;
    CDockAreaTitleBar *m_titleBar;
    QWidget *m_content;
    QStackedLayout *m_stack;
    QList<CDockWidget *> m_docks;
    int m_current = -1;
    DockWidgetAreas m_allowed = AllDockAreas;
    bool m_lastOpen = false;
};

} // namespace ads
