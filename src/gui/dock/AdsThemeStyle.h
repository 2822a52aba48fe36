#pragma once

class QWidget;

namespace ads {
class CDockAreaTitleBar;
}

namespace Tavrin {

// Places widget in titleBar directly after the tab bar. A widget already there stays; one
// elsewhere in the same bar is moved, never added twice.
void insertTitleBarWidgetAfterTabs(ads::CDockAreaTitleBar *titleBar, QWidget *widget);

// Re-polishes every dock area title bar under root and everything inside it, so their buttons
// and labels take up a new style sheet and palette.
void repolishDockTitleBars(QWidget *root);

} // namespace Tavrin
