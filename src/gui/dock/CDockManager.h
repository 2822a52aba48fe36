#pragma once

#include "gui/dock/CDockContainerWidget.h"
#include "gui/dock/CDockOverlay.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>

namespace ads {

// The docking layer's entry point and the main window's container. It knows every dock added
// to it (by object name), every floating window, and the process-wide configuration; it saves
// the whole arrangement as XML and restores it. A restore is checked completely before anything
// changes, so a refused state leaves the layout as it was.
class CDockManager : public CDockContainerWidget
{
    Q_OBJECT

public:
    enum eConfigFlag {
        ActiveTabHasCloseButton = 0x0001,
        DockAreaHasCloseButton = 0x0002,
        DockAreaHasUndockButton = 0x0004,
        OpaqueSplitterResize = 0x0008,
        XmlCompressionEnabled = 0x0020,
        DockAreaHasTabsMenuButton = 0x8000,
        FloatingContainerHasWidgetTitle = 0x10000,
        FocusHighlighting = 0x200000,
        DefaultConfig = ActiveTabHasCloseButton | DockAreaHasCloseButton | DockAreaHasUndockButton |
                        OpaqueSplitterResize | DockAreaHasTabsMenuButton |
                        FloatingContainerHasWidgetTitle
    };
    Q_DECLARE_FLAGS(ConfigFlags, eConfigFlag)

    // Accepted for callers that configure side bars; the layer offers no auto-hide.
    enum eAutoHideFlag {
        AutoHideFeatureEnabled = 0x01,
        DockAreaHasAutoHideButton = 0x02,
        AutoHideButtonTogglesArea = 0x04,
        AutoHideButtonCheckable = 0x08,
        AutoHideSideBarsIconOnly = 0x10,
        AutoHideShowOnMouseOver = 0x20,
        AutoHideCloseButtonCollapsesDock = 0x40,
        AutoHideHasCloseButton = 0x80,
        AutoHideHasMinimizeButton = 0x100,
        DefaultAutoHideConfig = AutoHideFeatureEnabled | DockAreaHasAutoHideButton
    };
    Q_DECLARE_FLAGS(AutoHideFlags, eAutoHideFlag)

    // With a QMainWindow as parent the manager becomes its central widget.
    explicit CDockManager(QWidget *parent = nullptr);
    ~CDockManager() override;

    static void setConfigFlags(ConfigFlags flags);
    static void setConfigFlag(eConfigFlag flag, bool on = true);
    static bool testConfigFlag(eConfigFlag flag);
    static ConfigFlags configFlags();
    static void setAutoHideConfigFlags(AutoHideFlags flags);
    static void setAutoHideConfigFlag(eAutoHideFlag flag, bool on = true);
    static AutoHideFlags autoHideConfigFlags();

    CDockAreaWidget *addDockWidget(DockWidgetArea area, CDockWidget *dock,
                                   CDockAreaWidget *targetArea = nullptr, int index = -1);
    CDockAreaWidget *addDockWidgetTab(DockWidgetArea area, CDockWidget *dock);
    CDockAreaWidget *addDockWidgetTabToArea(CDockWidget *dock, CDockAreaWidget *targetArea,
                                            int index = -1);
    CFloatingDockContainer *addDockWidgetFloating(CDockWidget *dock);
    void removeDockWidget(CDockWidget *dock);

    CDockWidget *findDockWidget(const QString &objectName) const;
    QMap<QString, CDockWidget *> dockWidgetsMap() const;
    QList<CDockWidget *> dockWidgets() const { return m_docks; }
    QList<CDockContainerWidget *> dockContainers() const;
    QList<CFloatingDockContainer *> floatingWidgets() const;

    // A dock that stays in the middle: not closable, movable or floatable, without title bar.
    CDockAreaWidget *setCentralWidget(CDockWidget *dock);
    CDockWidget *centralWidget() const { return m_central; }

    QList<int> splitterSizes(CDockAreaWidget *area) const;
    void setSplitterSizes(CDockAreaWidget *area, const QList<int> &sizes);

    QByteArray saveState(int version = 0) const;
    bool restoreState(const QByteArray &state, int version = 0, QString *errorText = nullptr);
    bool isRestoringState() const { return m_restoring; }

    // The version this layer writes into the Version attribute and accepts back.
    static constexpr int StateFormatVersion = 1;

    // Layer internals: the drag, floating windows and docks report here.
    CDockOverlay *dockOverlay() const;
    // Moves a dock (or a whole area when dock is null) into a new floating window.
    CFloatingDockContainer *floatOut(CDockWidget *dock, CDockAreaWidget *area,
                                     const QRect &geometry);
    CFloatingDockContainer *startDrag(CDockWidget *dock, CDockAreaWidget *area,
                                      const QPoint &globalPos);
    CFloatingDockContainer *activeDrag() const { return m_drag; }
    void setActiveDrag(CFloatingDockContainer *drag) { m_drag = drag; }
    DropTarget dropTargetAt(const QPoint &globalPos, CFloatingDockContainer *dragged) const;
    bool dropFloating(CFloatingDockContainer *floating, const DropTarget &target);
    void registerFloatingWidget(CFloatingDockContainer *floating);
    void removeFloatingWidget(CFloatingDockContainer *floating);
    void registerDockWidget(CDockWidget *dock);
    void forgetDockWidget(CDockWidget *dock);
    // After every structural change: floating flags, visibilities and empty windows.
    void settle();

    // Holds off settle() while one operation passes through intermediate states (a new
    // floating window is empty until its dock arrives), then settles once.
    class SettleBlocker
    {
    public:
        explicit SettleBlocker(CDockManager *manager) : m_manager(manager)
        {
            ++m_manager->m_settleDepth;
        }
        ~SettleBlocker()
        {
            --m_manager->m_settleDepth;
            m_manager->settle();
        }
        SettleBlocker(const SettleBlocker &) = delete;
        SettleBlocker &operator=(const SettleBlocker &) = delete;

    private:
        CDockManager *m_manager;
    };

Q_SIGNALS:
    void dockWidgetAdded(ads::CDockWidget *dock);
    void dockWidgetAboutToBeRemoved(ads::CDockWidget *dock);
    void dockWidgetRemoved(ads::CDockWidget *dock);
    void floatingWidgetCreated(ads::CFloatingDockContainer *floating);
    void dockAreaCreated(ads::CDockAreaWidget *area);
    void restoringState();
    void stateRestored();

private:
    CFloatingDockContainer *createFloating(const QRect &geometry);
    QPoint defaultFloatingPos(const QSize &size) const;

    QList<CDockWidget *> m_docks;
    QList<CFloatingDockContainer *> m_floating;
    QPointer<CDockWidget> m_central;
    mutable QPointer<CDockOverlay> m_overlay; // may die with a floating window it lay over
    QPointer<CFloatingDockContainer> m_drag;
    bool m_restoring = false;
    bool m_destroying = false;
    int m_settleDepth = 0;
};

} // namespace ads

Q_DECLARE_OPERATORS_FOR_FLAGS(ads::CDockManager::ConfigFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(ads::CDockManager::AutoHideFlags)
