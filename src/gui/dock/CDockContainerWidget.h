#pragma once

#include "gui/dock/DockGlobals.h"

#include <QFrame>
#include <QList>

namespace ads {

class CDockAreaWidget;
class CDockManager;
class CDockSplitter;
class CDockWidget;
class CFloatingDockContainer;

// A tree of splitters whose leaves are dock areas: the main window's container (the dock
// manager itself) or the container inside a floating window. It holds the insertion rules:
// beside a target inside its splitter when the orientations match, else the target is wrapped
// in a new splitter; without a target the edge of the whole container is used.
class CDockContainerWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CDockContainerWidget(CDockManager *manager, QWidget *parent = nullptr);
    ~CDockContainerWidget() override;

    CDockAreaWidget *addDockWidget(DockWidgetArea area, CDockWidget *dock,
                                   CDockAreaWidget *targetArea = nullptr, int index = -1);

    QList<CDockAreaWidget *> dockAreas() const { return m_areas; }
    QList<CDockAreaWidget *> openedDockAreas() const;
    CDockAreaWidget *dockArea(int index) const;
    int dockAreaCount() const { return m_areas.size(); }
    QList<CDockWidget *> dockWidgets() const;
    QList<CDockWidget *> openedDockWidgets() const;
    CDockAreaWidget *dockAreaAt(const QPoint &globalPos) const;

    CDockSplitter *rootSplitter() const { return m_root; }
    CDockManager *dockManager() const { return m_manager; }
    bool isFloating() const;
    CFloatingDockContainer *floatingWidget() const;
    bool hasOpenContent() const;

    // Layer internals used by the manager, areas and the drag: structure edits.
    CDockAreaWidget *createArea();
    void insertIntoLayout(QWidget *areaOrSplitter, DockWidgetArea side, CDockAreaWidget *target);
    void adoptArea(CDockAreaWidget *area);
    void removeEmptyArea(CDockAreaWidget *area);
    void detachArea(CDockAreaWidget *area);
    // Shows the splitters (and the floating window) that hold something shown.
    void updateVisibility();
    // Forgets every area and starts an empty root; the docks must have been taken out.
    void clearAreas();

Q_SIGNALS:
    void dockAreasAdded();
    void dockAreasRemoved();
    void dockAreaViewToggled(ads::CDockAreaWidget *area, bool open);

protected:
    CDockManager *m_manager;
    CDockSplitter *m_root;
    QList<CDockAreaWidget *> m_areas;

private:
    void replaceRoot(CDockSplitter *root);
    void collapse(CDockSplitter *splitter);
    // Shows exactly the splitters that hold something shown; true when w shows something.
    bool refreshVisibility(QWidget *w);
};

} // namespace ads
