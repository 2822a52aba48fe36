#pragma once

#include "gui/dock/DockGlobals.h"

#include <QFrame>
#include <QPointer>

class QAction;
class QBoxLayout;
class QScrollArea;
class QToolBar;

namespace ads {

class CDockAreaWidget;
class CDockContainerWidget;
class CDockManager;
class CDockWidgetTab;
class CFloatingDockContainer;

// One panel of the docking layer: a title, a content widget, an optional tool bar shown above
// the content, and the features that say what the user may do with it. The dock lives in a
// dock area (beside other docks as tabs); a dock the manager knows but no area holds is
// closed. The dock never decides where it goes: the manager and containers place it.
class CDockWidget : public QFrame
{
    Q_OBJECT

public:
    enum DockWidgetFeature {
        DockWidgetClosable = 0x001,
        DockWidgetMovable = 0x002,
        DockWidgetFloatable = 0x004,
        DockWidgetDeleteOnClose = 0x008,
        CustomCloseHandling = 0x010,
        DockWidgetFocusable = 0x020,
        DockWidgetForceCloseWithArea = 0x040,
        NoTab = 0x080,
        DeleteContentOnClose = 0x100,
        DockWidgetPinnable = 0x200,
        DefaultDockWidgetFeatures = DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable |
                                    DockWidgetFocusable | DockWidgetPinnable,
        AllDockWidgetFeatures =
            DefaultDockWidgetFeatures | DockWidgetDeleteOnClose | CustomCloseHandling,
        DockWidgetAlwaysCloseAndDelete = DockWidgetForceCloseWithArea | DockWidgetDeleteOnClose,
        NoDockWidgetFeatures = 0x000
    };
    Q_DECLARE_FLAGS(DockWidgetFeatures, DockWidgetFeature)

    // How setWidget embeds the content: AutoScrollArea wraps it in a scroll area unless it
    // scrolls itself already.
    enum eInsertMode { AutoScrollArea, ForceScrollArea, ForceNoScrollArea };

    enum eToggleViewActionMode { ActionModeToggle, ActionModeShow };

    explicit CDockWidget(const QString &title, QWidget *parent = nullptr);
    ~CDockWidget() override;

    void setWidget(QWidget *widget, eInsertMode insertMode = AutoScrollArea);
    QWidget *takeWidget();
    QWidget *widget() const;

    CDockWidgetTab *tabWidget() const;
    CDockAreaWidget *dockAreaWidget() const;
    CDockContainerWidget *dockContainer() const;
    CDockManager *dockManager() const;
    CFloatingDockContainer *floatingDockContainer() const;

    void setFeatures(DockWidgetFeatures features);
    void setFeature(DockWidgetFeature flag, bool on);
    DockWidgetFeatures features() const;

    // Closed: hidden by the user or a layout; the dock keeps its place in its area.
    bool isClosed() const;
    // Alone in a floating window (the window shows this dock only).
    bool isFloating() const;
    bool isInFloatingContainer() const;
    bool isCurrentTab() const;
    bool isTabbed() const;

    QToolBar *toolBar() const;
    QToolBar *createDefaultToolBar();
    void setToolBar(QToolBar *toolBar);

    QAction *toggleViewAction() const;
    void setToggleViewActionMode(eToggleViewActionMode mode);

    // Auto-hide side bars are not offered: these are accepted and change nothing.
    void setAutoHide(bool enable, DockWidgetArea area = NoDockWidgetArea, int tabIndex = -1);
    bool isAutoHide() const { return false; }

    QString tabText() const;

public Q_SLOTS:
    void toggleView(bool open = true);
    void setAsCurrentTab();
    void raise();
    void setFloating();
    void deleteDockWidget();
    void closeDockWidget();
    // The close buttons' path: honours Closable, CustomCloseHandling and DeleteOnClose.
    bool requestCloseDockWidget();

Q_SIGNALS:
    void viewToggled(bool open);
    void visibilityChanged(bool visible);
    void topLevelChanged(bool floating);
    void closeRequested();
    void closed();
    void titleChanged(const QString &title);
    void featuresChanged(ads::CDockWidget::DockWidgetFeatures features);

protected:
    bool event(QEvent *e) override;

public:
    // Layer bookkeeping, called by areas, containers and the manager only.
    void setDockArea(CDockAreaWidget *area);
    void setManager(CDockManager *manager);
    void setClosedState(bool closed);
    void syncFloatingState();

private:
    void emitVisibility(bool visible);

    QBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_widget;
    QScrollArea *m_scrollArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    CDockWidgetTab *m_tab = nullptr;
    QAction *m_toggleAction = nullptr;
    CDockAreaWidget *m_area = nullptr;
    CDockManager *m_manager = nullptr;
    DockWidgetFeatures m_features = DefaultDockWidgetFeatures;
    eToggleViewActionMode m_actionMode = ActionModeToggle;
    bool m_closed = false;
    bool m_lastFloating = false;
    int m_lastVisible = -1;
};

} // namespace ads

Q_DECLARE_OPERATORS_FOR_FLAGS(ads::CDockWidget::DockWidgetFeatures)
