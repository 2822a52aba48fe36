#include "gui/dock/CDockManager.h"

#include "gui/dock/CDockAreaTitleBar.h"
#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockOverlay.h"
#include "gui/dock/CDockSplitter.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace ads {

namespace {

CDockManager::ConfigFlags s_config = CDockManager::DefaultConfig;
CDockManager::AutoHideFlags s_autoHide = CDockManager::DefaultAutoHideConfig;

// The outermost area on one side of a splitter tree.
CDockAreaWidget *outermostArea(QWidget *w, DockWidgetArea side)
{
    while (auto *s = qobject_cast<CDockSplitter *>(w)) {
        if (s->count() == 0) {
            return nullptr;
        }
        const bool first = side == LeftDockWidgetArea || side == TopDockWidgetArea;
        w = s->widget(first ? 0 : s->count() - 1);
    }
    return qobject_cast<CDockAreaWidget *>(w);
}

} // namespace

CDockManager::CDockManager(QWidget *parent) : CDockContainerWidget(this, parent)
{
    setObjectName(QStringLiteral("DockManagerWidget"));
    if (auto *window = qobject_cast<QMainWindow *>(parent)) {
        window->setCentralWidget(this);
    }
}

CDockManager::~CDockManager()
{
    m_destroying = true;
    for (CDockWidget *d : std::as_const(m_docks)) {
        d->setManager(nullptr);
    }
    const QList<CFloatingDockContainer *> floating = m_floating;
    m_floating.clear();
    qDeleteAll(floating);
    m_docks.clear();
}

void CDockManager::setConfigFlags(ConfigFlags flags)
{
    s_config = flags;
}

void CDockManager::setConfigFlag(eConfigFlag flag, bool on)
{
    s_config.setFlag(flag, on);
}

bool CDockManager::testConfigFlag(eConfigFlag flag)
{
    return s_config.testFlag(flag);
}

CDockManager::ConfigFlags CDockManager::configFlags()
{
    return s_config;
}

void CDockManager::setAutoHideConfigFlags(AutoHideFlags flags)
{
    s_autoHide = flags;
}

void CDockManager::setAutoHideConfigFlag(eAutoHideFlag flag, bool on)
{
    s_autoHide.setFlag(flag, on);
}

CDockManager::AutoHideFlags CDockManager::autoHideConfigFlags()
{
    return s_autoHide;
}

CDockAreaWidget *CDockManager::addDockWidget(DockWidgetArea area, CDockWidget *dock,
                                             CDockAreaWidget *targetArea, int index)
{
    if (targetArea && targetArea->dockContainer()) {
        return targetArea->dockContainer()->addDockWidget(area, dock, targetArea, index);
    }
    return CDockContainerWidget::addDockWidget(area, dock, nullptr, index);
}

CDockAreaWidget *CDockManager::addDockWidgetTab(DockWidgetArea area, CDockWidget *dock)
{
    CDockAreaWidget *target = nullptr;
    if (area == CenterDockWidgetArea) {
        target = m_central ? m_central->dockAreaWidget() : dockArea(0);
    } else {
        target = outermostArea(m_root, area);
    }
    if (target && target != dock->dockAreaWidget()) {
        return addDockWidget(CenterDockWidgetArea, dock, target);
    }
    return addDockWidget(area, dock);
}

CDockAreaWidget *CDockManager::addDockWidgetTabToArea(CDockWidget *dock,
                                                      CDockAreaWidget *targetArea, int index)
{
    return addDockWidget(CenterDockWidgetArea, dock, targetArea, index);
}

CFloatingDockContainer *CDockManager::addDockWidgetFloating(CDockWidget *dock)
{
    if (!dock) {
        return nullptr;
    }
    registerDockWidget(dock);
    return floatOut(dock, nullptr, QRect());
}

void CDockManager::removeDockWidget(CDockWidget *dock)
{
    if (!dock || !m_docks.contains(dock)) {
        return;
    }
    emit dockWidgetAboutToBeRemoved(dock);
    if (CDockAreaWidget *area = dock->dockAreaWidget()) {
        area->removeDockWidget(dock);
        dock->hide();
        dock->setParent(this);
    }
    m_docks.removeAll(dock);
    dock->setManager(nullptr);
    emit dockWidgetRemoved(dock);
    settle();
}

CDockWidget *CDockManager::findDockWidget(const QString &objectName) const
{
    for (CDockWidget *d : m_docks) {
        if (d->objectName() == objectName) {
            return d;
        }
    }
    return nullptr;
}

QMap<QString, CDockWidget *> CDockManager::dockWidgetsMap() const
{
    QMap<QString, CDockWidget *> map;
    for (CDockWidget *d : m_docks) {
        map.insert(d->objectName(), d);
    }
    return map;
}

QList<CDockContainerWidget *> CDockManager::dockContainers() const
{
    QList<CDockContainerWidget *> containers{const_cast<CDockManager *>(this)};
    for (CFloatingDockContainer *f : m_floating) {
        containers.append(f->dockContainer());
    }
    return containers;
}

QList<CFloatingDockContainer *> CDockManager::floatingWidgets() const
{
    return m_floating;
}

CDockAreaWidget *CDockManager::setCentralWidget(CDockWidget *dock)
{
    if (!dock) {
        return nullptr;
    }
    m_central = dock;
    dock->setFeature(CDockWidget::DockWidgetClosable, false);
    dock->setFeature(CDockWidget::DockWidgetMovable, false);
    dock->setFeature(CDockWidget::DockWidgetFloatable, false);
    CDockAreaWidget *area = CDockContainerWidget::addDockWidget(CenterDockWidgetArea, dock);
    if (area) {
        area->setAllowedAreas(OuterDockAreas);
        area->updateOpenState();
    }
    return area;
}

QList<int> CDockManager::splitterSizes(CDockAreaWidget *area) const
{
    auto *s = area ? qobject_cast<CDockSplitter *>(area->parentWidget()) : nullptr;
    return s ? s->sizes() : QList<int>();
}

void CDockManager::setSplitterSizes(CDockAreaWidget *area, const QList<int> &sizes)
{
    auto *s = area ? qobject_cast<CDockSplitter *>(area->parentWidget()) : nullptr;
    if (s && s->count() == sizes.size()) {
        s->applySizes(sizes);
    }
}

CDockOverlay *CDockManager::dockOverlay() const
{
    if (!m_overlay) {
        m_overlay = new CDockOverlay(const_cast<CDockManager *>(this));
    }
    return m_overlay;
}

QPoint CDockManager::defaultFloatingPos(const QSize &size) const
{
    QRect frame = window()->isVisible() ? window()->frameGeometry() : QRect();
    if (frame.isEmpty()) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            frame = screen->availableGeometry();
        } else {
            frame = QRect(0, 0, 1024, 768);
        }
    }
    QRect r(QPoint(), size);
    r.moveCenter(frame.center());
    return r.topLeft();
}

CFloatingDockContainer *CDockManager::createFloating(const QRect &geometry)
{
    auto *floating = new CFloatingDockContainer(this);
    floating->setGeometry(geometry);
    registerFloatingWidget(floating);
    return floating;
}

CFloatingDockContainer *CDockManager::floatOut(CDockWidget *dock, CDockAreaWidget *area,
                                               const QRect &geometry)
{
    if (!dock && !area) {
        return nullptr;
    }
    QWidget *source = dock ? static_cast<QWidget *>(dock) : area;
    QSize size = source->isVisible() ? source->size() : source->sizeHint();
    size = size.expandedTo(QSize(240, 180));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableSize() * 2 / 3);
    }
    QRect rect = geometry.isValid() ? geometry : QRect(defaultFloatingPos(size), size);
    SettleBlocker blocker(this);
    CFloatingDockContainer *floating = createFloating(rect);
    CDockContainerWidget *target = floating->dockContainer();
    if (dock) {
        target->addDockWidget(CenterDockWidgetArea, dock);
    } else {
        CDockContainerWidget *from = area->dockContainer();
        from->detachArea(area);
        target->adoptArea(area);
        target->insertIntoLayout(area, CenterDockWidgetArea, nullptr);
        area->updateOpenState();
        emit from->dockAreasRemoved();
        emit target->dockAreasAdded();
    }
    floating->updateTitleAndVisibility();
    emit floatingWidgetCreated(floating);
    return floating;
}

CFloatingDockContainer *CDockManager::startDrag(CDockWidget *dock, CDockAreaWidget *area,
                                                const QPoint &globalPos)
{
    CFloatingDockContainer *floating = nullptr;
    CDockAreaWidget *from = dock ? dock->dockAreaWidget() : area;
    CDockContainerWidget *container = from ? from->dockContainer() : nullptr;
    if (container && container->isFloating() && container->dockAreaCount() == 1 &&
        (!dock || from->dockWidgetsCount() == 1)) {
        floating = container->floatingWidget(); // already alone in its window: move that
    } else {
        QWidget *source = dock ? static_cast<QWidget *>(dock) : area;
        const QSize size = source->size().expandedTo(QSize(240, 180));
        floating = floatOut(dock, dock ? nullptr : area,
                            QRect(globalPos - QPoint(size.width() / 2, 10), size));
    }
    if (!floating) {
        return nullptr;
    }
    m_drag = floating;
    floating->startDrag(globalPos, globalPos - floating->pos());
    return floating;
}

DropTarget CDockManager::dropTargetAt(const QPoint &globalPos,
                                      CFloatingDockContainer *dragged) const
{
    CDockContainerWidget *under = nullptr;
    for (auto it = m_floating.crbegin(); it != m_floating.crend() && !under; ++it) {
        CFloatingDockContainer *f = *it;
        if (f != dragged && f->isVisible() && f->frameGeometry().contains(globalPos)) {
            under = f->dockContainer();
        }
    }
    if (!under && isVisible() && rect().contains(mapFromGlobal(globalPos))) {
        under = const_cast<CDockManager *>(this);
    }
    CDockOverlay *overlay = dockOverlay();
    if (!under) {
        overlay->hideOverlay();
        return {};
    }
    return overlay->showTargets(under, under->dockAreaAt(globalPos), globalPos);
}

bool CDockManager::dropFloating(CFloatingDockContainer *floating, const DropTarget &target)
{
    if (!floating || !target.isValid()) {
        return false;
    }
    CDockContainerWidget *source = floating->dockContainer();
    CDockContainerWidget *into = target.container;
    const QList<CDockAreaWidget *> areas = source->dockAreas();
    if (areas.isEmpty() || into == source) {
        return false;
    }
    SettleBlocker blocker(this);
    if (target.side == CenterDockWidgetArea && target.area) {
        CDockWidget *current = areas.first()->currentDockWidget();
        for (CDockAreaWidget *a : areas) {
            for (CDockWidget *d : a->dockWidgets()) {
                into->addDockWidget(CenterDockWidgetArea, d, target.area);
            }
        }
        if (current && !current->isClosed()) {
            current->setAsCurrentTab();
        }
    } else {
        QWidget *moved = nullptr;
        if (areas.size() == 1) {
            moved = areas.first();
            source->detachArea(areas.first());
        } else {
            CDockSplitter *root = source->rootSplitter();
            // Several areas arrive side by side in one splitter of the window's orientation.
            auto *tree = new CDockSplitter(root->orientation());
            for (CDockAreaWidget *a : areas) {
                source->detachArea(a);
            }
            moved = tree;
            for (CDockAreaWidget *a : areas) {
                tree->addWidget(a);
            }
        }
        for (CDockAreaWidget *a : areas) {
            into->adoptArea(a);
        }
        into->insertIntoLayout(moved, target.side, target.area);
        for (CDockAreaWidget *a : areas) {
            a->updateOpenState();
        }
        emit source->dockAreasRemoved();
        emit into->dockAreasAdded();
    }
    return true;
}

void CDockManager::registerFloatingWidget(CFloatingDockContainer *floating)
{
    if (!m_floating.contains(floating)) {
        m_floating.append(floating);
    }
}

void CDockManager::removeFloatingWidget(CFloatingDockContainer *floating)
{
    m_floating.removeAll(floating);
}

void CDockManager::registerDockWidget(CDockWidget *dock)
{
    // A dock moved again (a layout re-arranging it) is the same dock: announce it once, so
    // handlers that wire each added dock never wire one twice.
    if (!dock || m_docks.contains(dock)) {
        return;
    }
    m_docks.append(dock);
    dock->setManager(this);
    emit dockWidgetAdded(dock);
}

void CDockManager::forgetDockWidget(CDockWidget *dock)
{
    if (m_destroying) {
        return;
    }
    m_docks.removeAll(dock);
}

void CDockManager::settle()
{
    if (m_destroying || m_settleDepth > 0) {
        return;
    }
    ++m_settleDepth;
    const QList<CFloatingDockContainer *> floating = m_floating;
    for (CFloatingDockContainer *f : floating) {
        if (f->dockContainer()->dockAreaCount() == 0 && !f->isDragging()) {
            m_floating.removeAll(f);
            f->hide();
            f->deleteLater();
        } else {
            f->updateTitleAndVisibility();
        }
    }
    for (CDockContainerWidget *c : dockContainers()) {
        c->updateVisibility();
        for (CDockAreaWidget *a : c->dockAreas()) {
            a->titleBar()->updateButtons();
        }
    }
    const QList<CDockWidget *> docks = m_docks;
    for (CDockWidget *d : docks) {
        d->syncFloatingState();
    }
    --m_settleDepth;
}

} // namespace ads

#include "moc_CDockManager.cpp"
