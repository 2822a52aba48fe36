#pragma once

#include <QFlags>

// Names shared by every class of the docking layer. The layer lives in its own namespace
// because the application's style sheets and class-name checks address its widgets as
// "ads--CDockAreaTitleBar" and "ads::CDockWidget".
namespace ads {

enum DockWidgetArea {
    NoDockWidgetArea = 0x00,
    LeftDockWidgetArea = 0x01,
    RightDockWidgetArea = 0x02,
    TopDockWidgetArea = 0x04,
    BottomDockWidgetArea = 0x08,
    CenterDockWidgetArea = 0x10,
    InvalidDockWidgetArea = NoDockWidgetArea,
    OuterDockAreas =
        TopDockWidgetArea | LeftDockWidgetArea | RightDockWidgetArea | BottomDockWidgetArea,
    AllDockAreas = OuterDockAreas | CenterDockWidgetArea
};
Q_DECLARE_FLAGS(DockWidgetAreas, DockWidgetArea)
Q_DECLARE_OPERATORS_FOR_FLAGS(DockWidgetAreas)

// The buttons every dock area title bar carries, right of its tabs.
enum TitleBarButton { TitleBarButtonTabsMenu, TitleBarButtonUndock, TitleBarButtonClose };

} // namespace ads
