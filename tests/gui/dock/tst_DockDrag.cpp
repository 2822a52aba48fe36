// A dock dragged by its tab (or a floating window by its title bar) lands on the drop target
// the overlay shows under the pointer: each side of an area, its centre, each container edge.

#include "gui/dock/CDockAreaTabBar.h"
#include "gui/dock/CDockAreaTitleBar.h"
#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockOverlay.h"
#include "gui/dock/CDockOverlayCross.h"
#include "gui/dock/CDockSplitter.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CDockWidgetTab.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>

using namespace ads;

namespace {

QString shape(QWidget *w)
{
    if (auto *s = qobject_cast<CDockSplitter *>(w)) {
        QStringList parts;
        for (int i = 0; i < s->count(); ++i) {
            parts.append(shape(s->widget(i)));
        }
        return (s->orientation() == Qt::Horizontal ? QStringLiteral("|(") : QStringLiteral("-(")) +
               parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QStringList docks;
    for (CDockWidget *d : qobject_cast<CDockAreaWidget *>(w)->dockWidgets()) {
        docks.append(d->objectName());
    }
    return docks.join(QLatin1Char('+'));
}

void send(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const QPointF local = w->mapFromGlobal(global);
    QMouseEvent e(type, local, local, global,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint centreOf(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class tst_DockDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dragTabToTarget_data();
    void dragTabToTarget();
    void outerAreaOffersNoCentre();
    void dragFloatingWindowIntoArea();
    void releaseOffTargetLeavesDockFloating();
    void dragAreaByTitleBar();
    void dropIntoFloatingWindow();
    void overlayTakesColoursFromStyleSheet();

private:
    CDockWidget *dock(const char *name) const { return m_manager->findDockWidget(name); }

    QMainWindow *m_window = nullptr;
    CDockManager *m_manager = nullptr;
};

void tst_DockDrag::init()
{
    CDockManager::setConfigFlags(CDockManager::DefaultConfig);
    m_window = new QMainWindow;
    m_window->setGeometry(100, 100, 1000, 700);
    m_manager = new CDockManager(m_window);
    for (const char *name : {"a", "b", "c"}) {
        auto *d = new CDockWidget(QString::fromLatin1(name), m_window);
        d->setWidget(new QLabel(QString::fromLatin1(name)));
        m_manager->addDockWidget(RightDockWidgetArea, d);
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    settle();
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(a,b,c)"));
}

void tst_DockDrag::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_DockDrag::dragTabToTarget_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("edge");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left of b") << int(LeftDockWidgetArea) << false << "|(a,c,b)";
    QTest::newRow("right of b") << int(RightDockWidgetArea) << false << "|(a,b,c)";
    QTest::newRow("top of b") << int(TopDockWidgetArea) << false << "|(a,-(c,b))";
    QTest::newRow("bottom of b") << int(BottomDockWidgetArea) << false << "|(a,-(b,c))";
    QTest::newRow("centre of b") << int(CenterDockWidgetArea) << false << "|(a,b+c)";
    QTest::newRow("window left") << int(LeftDockWidgetArea) << true << "|(c,a,b)";
    QTest::newRow("window right") << int(RightDockWidgetArea) << true << "|(a,b,c)";
    QTest::newRow("window top") << int(TopDockWidgetArea) << true << "-(c,|(a,b))";
    QTest::newRow("window bottom") << int(BottomDockWidgetArea) << true << "-(|(a,b),c)";
}

void tst_DockDrag::dragTabToTarget()
{
    QFETCH(int, side);
    QFETCH(bool, edge);
    QFETCH(QString, expected);
    CDockWidget *c = dock("c");
    QWidget *tab = c->tabWidget();
    const QPoint start = centreOf(tab);
    send(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(tab, QEvent::MouseMove, start + QPoint(-40, 30), Qt::LeftButton);
    QVERIFY(m_manager->activeDrag());
    QVERIFY(c->isFloating());

    // Over b, the overlay offers b's cross and the window's edges.
    const QPoint overB = centreOf(dock("b")->dockAreaWidget());
    send(tab, QEvent::MouseMove, overB, Qt::LeftButton);
    CDockOverlay *overlay = m_manager->dockOverlay();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->targetArea(), dock("b")->dockAreaWidget());
    CDockOverlayCross *cross = overlay->cross();
    const QRect r = edge ? cross->edgeTargetRect(DockWidgetArea(side))
                         : cross->areaTargetRect(DockWidgetArea(side));
    QVERIFY(!r.isEmpty());
    const QPoint drop = cross->mapToGlobal(r.center());
    send(tab, QEvent::MouseMove, drop, Qt::LeftButton);
    send(tab, QEvent::MouseButtonRelease, drop, Qt::NoButton);
    settle();

    QVERIFY(!m_manager->activeDrag());
    QVERIFY(!overlay->isVisible());
    QVERIFY(m_manager->floatingWidgets().isEmpty());
    QVERIFY(!c->isFloating());
    QCOMPARE(shape(m_manager->rootSplitter()), expected);
    QVERIFY(c->isCurrentTab() && c->isVisible());
}

void tst_DockDrag::outerAreaOffersNoCentre()
{
    dock("b")->dockAreaWidget()->setAllowedAreas(OuterDockAreas);
    QWidget *tab = dock("c")->tabWidget();
    const QPoint start = centreOf(tab);
    send(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(tab, QEvent::MouseMove, start + QPoint(-40, 30), Qt::LeftButton);
    const QPoint overB = centreOf(dock("b")->dockAreaWidget());
    send(tab, QEvent::MouseMove, overB, Qt::LeftButton);
    CDockOverlayCross *cross = m_manager->dockOverlay()->cross();
    QVERIFY(cross->areaTargetRect(CenterDockWidgetArea).isEmpty());
    QVERIFY(!cross->areaTargetRect(LeftDockWidgetArea).isEmpty());
    // Released right over b's middle: no target there, so the dock stays floating.
    send(tab, QEvent::MouseButtonRelease, overB, Qt::NoButton);
    settle();
    QVERIFY(dock("c")->isFloating());
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(a,b)"));
}

void tst_DockDrag::dragFloatingWindowIntoArea()
{
    dock("a")->setFloating();
    settle();
    CFloatingDockContainer *floating = dock("a")->floatingDockContainer();
    QVERIFY(floating && floating->isVisible());
    QWidget *title = floating->titleBar();
    const QPoint start = centreOf(title);
    send(title, QEvent::MouseButtonPress, start, Qt::LeftButton);
    const QPoint overC = centreOf(dock("c")->dockAreaWidget());
    send(title, QEvent::MouseMove, overC, Qt::LeftButton);
    const QRect r = m_manager->dockOverlay()->cross()->areaTargetRect(CenterDockWidgetArea);
    const QPoint drop = m_manager->dockOverlay()->cross()->mapToGlobal(r.center());
    send(title, QEvent::MouseMove, drop, Qt::LeftButton);
    send(title, QEvent::MouseButtonRelease, drop, Qt::NoButton);
    settle();
    QVERIFY(m_manager->floatingWidgets().isEmpty());
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(b,c+a)"));
}

void tst_DockDrag::releaseOffTargetLeavesDockFloating()
{
    QWidget *tab = dock("b")->tabWidget();
    const QPoint start = centreOf(tab);
    send(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    const QPoint away = m_window->geometry().bottomRight() + QPoint(300, 50);
    send(tab, QEvent::MouseMove, start + QPoint(0, 40), Qt::LeftButton);
    send(tab, QEvent::MouseMove, away, Qt::LeftButton);
    QVERIFY(!m_manager->dockOverlay()->isVisible());
    send(tab, QEvent::MouseButtonRelease, away, Qt::NoButton);
    settle();
    QVERIFY(dock("b")->isFloating());
    CFloatingDockContainer *floating = m_manager->floatingWidgets().value(0);
    QVERIFY(floating && floating->isVisible());
    QVERIFY(floating->geometry().contains(away));
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(a,c)"));
}

void tst_DockDrag::dragAreaByTitleBar()
{
    m_manager->addDockWidgetTabToArea(dock("c"), dock("b")->dockAreaWidget());
    settle();
    CDockAreaWidget *area = dock("b")->dockAreaWidget();
    QWidget *bar = area->titleBar();
    // The empty stretch between the tabs and the buttons.
    const QWidget *tabs = area->titleBar()->tabBar();
    const QPoint start = bar->mapToGlobal(QPoint(tabs->geometry().right() + 10, bar->height() / 2));
    send(bar, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(bar, QEvent::MouseMove, start + QPoint(0, 40), Qt::LeftButton);
    QVERIFY(m_manager->activeDrag());
    send(bar, QEvent::MouseMove, centreOf(dock("a")->dockAreaWidget()), Qt::LeftButton);
    CDockOverlayCross *cross = m_manager->dockOverlay()->cross();
    const QPoint drop = cross->mapToGlobal(cross->edgeTargetRect(RightDockWidgetArea).center());
    send(bar, QEvent::MouseMove, drop, Qt::LeftButton);
    send(bar, QEvent::MouseButtonRelease, drop, Qt::NoButton);
    settle();
    QVERIFY(m_manager->floatingWidgets().isEmpty());
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(a,b+c)"));
    QCOMPARE(dock("b")->dockAreaWidget(), area); // the area itself moved, tabs and all
}

void tst_DockDrag::dropIntoFloatingWindow()
{
    dock("a")->setFloating();
    settle();
    CFloatingDockContainer *floating = dock("a")->floatingDockContainer();
    floating->move(m_window->geometry().right() + 40, m_window->y());
    settle();
    QWidget *tab = dock("c")->tabWidget();
    const QPoint start = centreOf(tab);
    send(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(tab, QEvent::MouseMove, start + QPoint(-40, 30), Qt::LeftButton);
    send(tab, QEvent::MouseMove, centreOf(dock("a")->dockAreaWidget()), Qt::LeftButton);
    CDockOverlay *overlay = m_manager->dockOverlay();
    QCOMPARE(overlay->targetArea(), dock("a")->dockAreaWidget());
    const QPoint drop = overlay->cross()->mapToGlobal(
        overlay->cross()->areaTargetRect(BottomDockWidgetArea).center());
    send(tab, QEvent::MouseMove, drop, Qt::LeftButton);
    send(tab, QEvent::MouseButtonRelease, drop, Qt::NoButton);
    settle();
    QCOMPARE(m_manager->floatingWidgets().size(), 1);
    QCOMPARE(shape(floating->dockContainer()->rootSplitter()), QStringLiteral("-(a,c)"));
    QVERIFY(dock("c")->isInFloatingContainer() && !dock("c")->isFloating());
    QCOMPARE(shape(m_manager->rootSplitter()), QStringLiteral("|(b)"));

    // The window the overlay last lay over goes away; the next drag still shows targets.
    m_manager->addDockWidget(RightDockWidgetArea, dock("a"));
    m_manager->addDockWidget(RightDockWidgetArea, dock("c"));
    settle();
    QVERIFY(m_manager->floatingWidgets().isEmpty());
    tab = dock("c")->tabWidget();
    send(tab, QEvent::MouseButtonPress, centreOf(tab), Qt::LeftButton);
    send(tab, QEvent::MouseMove, centreOf(tab) + QPoint(-40, 30), Qt::LeftButton);
    send(tab, QEvent::MouseMove, centreOf(dock("b")->dockAreaWidget()), Qt::LeftButton);
    QVERIFY(m_manager->dockOverlay()->isVisible());
    send(tab, QEvent::MouseButtonRelease, centreOf(dock("b")->dockAreaWidget()), Qt::NoButton);
}

void tst_DockDrag::overlayTakesColoursFromStyleSheet()
{
    m_manager->setStyleSheet(QStringLiteral(
        "ads--CDockOverlayCross { qproperty-iconColors: \"Frame=#ff102030 Background=#ffffffff "
        "Overlay=#40102030 Arrow=#ffffffff Shadow=#40000000\"; }"));
    QWidget *tab = dock("c")->tabWidget();
    const QPoint start = centreOf(tab);
    send(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(tab, QEvent::MouseMove, start + QPoint(-40, 30), Qt::LeftButton);
    send(tab, QEvent::MouseMove, centreOf(dock("b")->dockAreaWidget()), Qt::LeftButton);
    CDockOverlayCross *cross = m_manager->dockOverlay()->cross();
    QCOMPARE(cross->color(CDockOverlayCross::FrameColor), QColor(0x10, 0x20, 0x30));
    QCOMPARE(cross->color(CDockOverlayCross::OverlayColor).alpha(), 0x40);
    send(tab, QEvent::MouseButtonRelease, centreOf(dock("b")->dockAreaWidget()), Qt::NoButton);
}

QTEST_MAIN(tst_DockDrag)
#include "tst_DockDrag.moc"
