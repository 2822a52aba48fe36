#pragma once

#include <QFrame>
#include <QPoint>

class QHBoxLayout;

namespace ads {

class CDockAreaWidget;
class CDockWidgetTab;

// The row of tabs of one dock area, in the area's dock order. Tabs of closed docks are hidden.
// Presses on the empty part of the row reach the title bar, which drags the whole area.
class CDockAreaTabBar : public QFrame
{
    Q_OBJECT

public:
    explicit CDockAreaTabBar(CDockAreaWidget *area, QWidget *parent = nullptr);

    void insertTab(int index, CDockWidgetTab *tab);
    void removeTab(CDockWidgetTab *tab);
    int count() const;
    CDockWidgetTab *tab(int index) const;
    CDockAreaWidget *dockAreaWidget() const { return m_area; }

private:
    CDockAreaWidget *m_area;
    QHBoxLayout *m_layout;
};

} // namespace ads
