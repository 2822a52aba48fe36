// The dock layer places, closes, floats and tabs docks by its insertion rules, never wires a
// dock twice, and saves an arrangement that restores to itself; a bad state is refused with the
// layout untouched.

#include "DockFixture.h"

#include "gui/dock/AdsThemeStyle.h"
#include "gui/dock/CDockAreaTabBar.h"
#include "gui/dock/CDockAreaTitleBar.h"
#include "gui/dock/CDockSplitter.h"
#include "gui/dock/CDockWidgetTab.h"
#include "gui/dock/CFloatingDockContainer.h"
#include "gui/dock/CTitleBarButton.h"
#include "gui/dock/DockLayouts.h"

#include <QBoxLayout>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace ads;

namespace {

// A compact picture of a splitter tree: "|(a,-(b,c))", closed docks marked "!", tabs "+".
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
        docks.append((d->isClosed() ? QStringLiteral("!") : QString()) + d->objectName().mid(5));
    }
    return docks.join(QLatin1Char('+'));
}

QByteArray baked(const QString &name)
{
    QFile f(QStringLiteral(":/layouts/%1.dat").arg(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_DockManager : public QObject
{
    Q_OBJECT

private slots:
    void placementBuildsThreeColumns();
    void insertionRules_data();
    void insertionRules();
    void closingHidesDockAndEmptyArea();
    void closeFeatures_data();
    void closeFeatures();
    void visibilityFollowsCurrentTab();
    void deletedDockLeavesLayout();
    void toggleViewOfUnplacedDockFloats();
    void floatAndTabBack();
    void titleBarWidgetsMoveNeverDuplicate();
    void removedAreaHandsBackForeignWidgets();
    void reAddedDockAnnouncedOnce();
    void centralDockStaysInTheMiddle();
    void bakedLayoutArrangement();
    void saveRestoreSave_data();
    void saveRestoreSave();
    void saveRestoreSaveAfterRandomEdits();
    void badStateRefused_data();
    void badStateRefused();
};

void tst_DockManager::placementBuildsThreeColumns()
{
    DockFixture f;
    QCOMPARE(f.manager->dockWidgetsMap().keys(), [] {
        QStringList n = DockFixture::names();
        n.sort();
        return n;
    }());
    QCOMPARE(shape(f.manager->rootSplitter()),
             QStringLiteral("|(-(basic-tools,drawing-tools,toolbox,attributes,undo-redo,"
                            "object-organization),-(document-controls,unified-view+canvas-paper,"
                            "library),-(object-attributes,|(sheets,object-stack),"
                            "!dmx-patch+!auto-rig,!schedule,!faq))"));
    QVERIFY(f.area("dock-library")->allowedAreas() == AllDockAreas);
    QVERIFY(f.area("dock-unified-view")->allowedAreas() == AllDockAreas);
    QVERIFY(f.area("dock-toolbox")->allowedAreas() == OuterDockAreas);
    QVERIFY(!f.area("dock-dmx-patch")->isVisible());
    QVERIFY(f.area("dock-library")->isVisible());
    // No tab shows a close button; every area has one in its title bar.
    QVERIFY(!f.dock("dock-library")->tabWidget()->findChild<QToolButton *>()->isVisible());
    QVERIFY(f.area("dock-library")->titleBarButton(TitleBarButtonClose)->isVisible());
    QVERIFY(!f.area("dock-library")->titleBarButton(TitleBarButtonTabsMenu)->isVisible());
    QVERIFY(!f.area("dock-unified-view")->titleBarButton(TitleBarButtonClose)->isEnabled());
}

void tst_DockManager::insertionRules_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // Around one area in a vertical column, and at the edges of the whole container.
    const QString start = QStringLiteral("|(a,-(b,c))");
    QTest::newRow("below, same orientation") << int(BottomDockWidgetArea) << "b"
                                             << "|(a,-(b,x,c))";
    QTest::newRow("above, same orientation") << int(TopDockWidgetArea) << "c"
                                             << "|(a,-(b,x,c))";
    QTest::newRow("right, wraps target") << int(RightDockWidgetArea) << "b"
                                         << "|(a,-(|(b,x),c))";
    QTest::newRow("left, wraps target") << int(LeftDockWidgetArea) << "c"
                                        << "|(a,-(b,|(x,c)))";
    QTest::newRow("centre, tab") << int(CenterDockWidgetArea) << "b"
                                 << "|(a,-(b+x,c))";
    QTest::newRow("container left") << int(LeftDockWidgetArea) << ""
                                    << "|(x,a,-(b,c))";
    QTest::newRow("container right") << int(RightDockWidgetArea) << ""
                                     << "|(a,-(b,c),x)";
    QTest::newRow("container top") << int(TopDockWidgetArea) << ""
                                   << "-(x,|(a,-(b,c)))";
    QTest::newRow("container bottom") << int(BottomDockWidgetArea) << ""
                                      << "-(|(a,-(b,c)),x)";
    QTest::newRow("container centre") << int(CenterDockWidgetArea) << ""
                                      << "|(a,x,-(b,c))";
    QTest::newRow("own area, alone") << int(RightDockWidgetArea) << "x!" << start;
}

void tst_DockManager::insertionRules()
{
    QFETCH(int, side);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    DockFixture::configure();
    QMainWindow window;
    auto *m = new CDockManager(&window);
    auto make = [&](const char *name) {
        auto *d = new CDockWidget(QString::fromLatin1(name), &window);
        d->setObjectName(QStringLiteral("dock-") + QLatin1String(name));
        return d;
    };
    CDockAreaWidget *a = m->addDockWidget(LeftDockWidgetArea, make("a"));
    CDockAreaWidget *b = m->addDockWidget(RightDockWidgetArea, make("b"));
    CDockAreaWidget *c = m->addDockWidget(BottomDockWidgetArea, make("c"), b);
    Q_UNUSED(a);
    Q_UNUSED(c);
    CDockWidget *x = make("x");
    if (target == QLatin1String("x!")) {
        // A dock alone in its area dropped beside that same area stays where it is.
        m->addDockWidget(LeftDockWidgetArea, x);
        const QString before = shape(m->rootSplitter());
        m->addDockWidget(DockWidgetArea(side), x, x->dockAreaWidget());
        QCOMPARE(shape(m->rootSplitter()), before);
        m->addDockWidget(CenterDockWidgetArea, x, x->dockAreaWidget(), 1);
        QCOMPARE(shape(m->rootSplitter()), before);
        QVERIFY(x->dockAreaWidget());
        return;
    }
    CDockAreaWidget *t =
        target.isEmpty() ? nullptr : m->findDockWidget("dock-" + target)->dockAreaWidget();
    CDockAreaWidget *got = m->addDockWidget(DockWidgetArea(side), x, t);
    QCOMPARE(got, x->dockAreaWidget());
    QCOMPARE(shape(m->rootSplitter()), expected);
}

void tst_DockManager::closingHidesDockAndEmptyArea()
{
    DockFixture f;
    CDockWidget *sheets = f.dock("dock-sheets");
    CDockWidget *stack = f.dock("dock-object-stack");
    QSignalSpy toggled(sheets, &CDockWidget::viewToggled);
    sheets->toggleView(false);
    QVERIFY(sheets->isClosed());
    QVERIFY(!f.area("dock-sheets")->isVisible());
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), false);
    // The pair splitter hides only when both of its areas are closed.
    auto *pair = qobject_cast<QWidget *>(f.area("dock-sheets")->parentWidget());
    QVERIFY(pair->isVisible());
    stack->toggleView(false);
    QVERIFY(!pair->isVisible());
    stack->toggleView(true);
    QVERIFY(pair->isVisible() && f.area("dock-object-stack")->isVisible());

    // Closing the current tab makes the other open tab current.
    CDockWidget *view = f.dock("dock-unified-view");
    CDockWidget *paper = f.dock("dock-canvas-paper");
    paper->setAsCurrentTab();
    paper->toggleView(false);
    QVERIFY(view->isCurrentTab());
    QVERIFY(!paper->tabWidget()->isVisible());
    paper->toggleView(true);
    QVERIFY(paper->isCurrentTab());
}

void tst_DockManager::closeFeatures_data()
{
    QTest::addColumn<int>("features");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("closeRequests");
    QTest::addColumn<bool>("deleted");
    using D = CDockWidget;
    QTest::newRow("closable") << int(D::DefaultDockWidgetFeatures) << true << true << 0 << false;
    QTest::newRow("not closable") << int(D::DockWidgetMovable | D::DockWidgetFloatable) << false
                                  << false << 0 << false;
    QTest::newRow("custom handling") << int(D::DefaultDockWidgetFeatures | D::CustomCloseHandling)
                                     << true << false << 1 << false;
    QTest::newRow("custom handling, not closable")
        << int(D::DockWidgetMovable | D::CustomCloseHandling) << false << false << 0 << false;
    QTest::newRow("delete on close")
        << int(D::DefaultDockWidgetFeatures | D::DockWidgetDeleteOnClose) << true << true << 0
        << true;
}

void tst_DockManager::closeFeatures()
{
    QFETCH(int, features);
    QFETCH(bool, accepted);
    QFETCH(bool, closed);
    QFETCH(int, closeRequests);
    QFETCH(bool, deleted);
    DockFixture f;
    QPointer<CDockWidget> dock = f.dock("dock-library");
    dock->setFeatures(CDockWidget::DockWidgetFeatures(features));
    QSignalSpy requests(dock.data(), &CDockWidget::closeRequested);
    QCOMPARE(f.area("dock-library")->titleBarButton(TitleBarButtonClose)->isEnabled(), accepted);
    QCOMPARE(dock->requestCloseDockWidget(), accepted);
    QCOMPARE(requests.count(), closeRequests);
    DockFixture::settle();
    QCOMPARE(dock.isNull(), deleted);
    QCOMPARE(f.manager->dockWidgetsMap().contains("dock-library"), !deleted);
    if (!deleted) {
        QCOMPARE(dock->isClosed(), closed);
    }
}

void tst_DockManager::visibilityFollowsCurrentTab()
{
    DockFixture f;
    CDockWidget *view = f.dock("dock-unified-view");
    CDockWidget *paper = f.dock("dock-canvas-paper");
    view->setAsCurrentTab();
    QSignalSpy viewShown(view, &CDockWidget::visibilityChanged);
    QSignalSpy paperShown(paper, &CDockWidget::visibilityChanged);
    paper->setAsCurrentTab();
    QCOMPARE(viewShown.count(), 1);
    QCOMPARE(viewShown.at(0).at(0).toBool(), false);
    QCOMPARE(paperShown.count(), 1);
    QCOMPARE(paperShown.at(0).at(0).toBool(), true);
    QVERIFY(paper->tabWidget()->isActiveTab() && !view->tabWidget()->isActiveTab());
    paper->toggleView(false);
    QCOMPARE(paperShown.count(), 2);
    QCOMPARE(viewShown.count(), 2);
    QVERIFY(view->isVisible());
}

void tst_DockManager::deletedDockLeavesLayout()
{
    DockFixture f;
    QSignalSpy removed(f.manager, &CDockManager::dockAreasRemoved);
    delete f.dock("dock-toolbox");
    delete f.dock("dock-unified-view");
    DockFixture::settle();
    QVERIFY(!f.manager->dockWidgetsMap().contains("dock-toolbox"));
    QCOMPARE(removed.count(), 1);
    QVERIFY(shape(f.manager->rootSplitter())
                .startsWith("|(-(basic-tools,drawing-tools,attributes,undo-redo,"));
    QVERIFY(shape(f.manager->rootSplitter()).contains("-(document-controls,canvas-paper,"));
    QVERIFY(f.manager->restoreState(f.manager->saveState()));
}

void tst_DockManager::toggleViewOfUnplacedDockFloats()
{
    DockFixture f;
    // A state without the Sheets dock leaves it known but closed and in no area.
    QByteArray state = f.manager->saveState();
    state.replace("<Widget Name=\"dock-sheets\" Closed=\"0\"/>", "");
    state.replace("<Area Tabs=\"1\" Current=\"dock-sheets\" AllowedAreas=\"f\">",
                  "<Area Tabs=\"0\" Current=\"\" AllowedAreas=\"f\">");
    QString error;
    QVERIFY2(f.manager->restoreState(state, 0, &error), qPrintable(error));
    CDockWidget *sheets = f.dock("dock-sheets");
    QVERIFY(sheets && sheets->isClosed() && !sheets->dockAreaWidget());
    QSignalSpy floating(sheets, &CDockWidget::topLevelChanged);
    QSignalSpy created(f.manager, &CDockManager::floatingWidgetCreated);
    sheets->toggleView(true);
    QVERIFY(!sheets->isClosed());
    QVERIFY(sheets->isFloating());
    QCOMPARE(created.count(), 1);
    QCOMPARE(floating.count(), 1);
    QVERIFY(sheets->floatingDockContainer()->isVisible());
}

void tst_DockManager::floatAndTabBack()
{
    DockFixture f;
    CDockWidget *library = f.dock("dock-library");
    QSignalSpy top(library, &CDockWidget::topLevelChanged);
    library->setFloating();
    QVERIFY(library->isFloating() && library->isInFloatingContainer());
    QCOMPARE(f.manager->floatingWidgets().size(), 1);
    CFloatingDockContainer *window = f.manager->floatingWidgets().first();
    QCOMPARE(window->titleBar()->title(), library->windowTitle());
    QCOMPARE(shape(f.manager->rootSplitter()).contains("library"), false);

    // A second dock tabbed into the floating window: neither floats alone any more.
    CDockWidget *faq = f.dock("dock-faq");
    f.manager->addDockWidgetTabToArea(faq, library->dockAreaWidget());
    QVERIFY(library->isInFloatingContainer() && !library->isFloating());

    // Closing the floating window through its own title bar closes its closable docks.
    faq->toggleView(true);
    window->titleBar()->closeButton()->click();
    QVERIFY(library->isClosed() && faq->isClosed());
    QVERIFY(!window->isVisible());

    // Tabbed back into the main container, the floating window goes away.
    f.manager->addDockWidgetTabToArea(library, f.area("dock-unified-view"));
    f.manager->addDockWidget(BottomDockWidgetArea, faq, f.area("dock-schedule"));
    DockFixture::settle();
    QVERIFY(f.manager->floatingWidgets().isEmpty());
    QVERIFY(!library->isFloating());
    QCOMPARE(top.count(), 2); // floated alone, then joined by FAQ; docking changes nothing
    QCOMPARE(f.area("dock-unified-view")->dockWidgetsCount(), 3);
}

void tst_DockManager::titleBarWidgetsMoveNeverDuplicate()
{
    DockFixture f;
    CDockAreaTitleBar *bar = f.area("dock-unified-view")->titleBar();
    auto *widget = new QLabel(QStringLiteral("snap"));
    const int items = bar->layout()->count();
    const int tabs = bar->indexOf(bar->tabBar());

    Tavrin::insertTitleBarWidgetAfterTabs(bar, widget);
    QCOMPARE(bar->indexOf(widget), tabs + 1);
    QCOMPARE(bar->layout()->count(), items + 1);
    Tavrin::insertTitleBarWidgetAfterTabs(bar, widget);
    QCOMPARE(bar->layout()->count(), items + 1);

    // Sitting elsewhere (in front of the buttons, where panels put their own): moved.
    bar->layout()->removeWidget(widget);
    bar->insertWidget(bar->indexOf(bar->button(TitleBarButtonTabsMenu)), widget);
    QVERIFY(bar->indexOf(widget) != tabs + 1);
    Tavrin::insertTitleBarWidgetAfterTabs(bar, widget);
    QCOMPARE(bar->indexOf(widget), tabs + 1);
    QCOMPARE(bar->layout()->count(), items + 1);

    Tavrin::insertTitleBarWidgetAfterTabs(nullptr, widget);
    Tavrin::insertTitleBarWidgetAfterTabs(bar, nullptr);
    QCOMPARE(bar->layout()->count(), items + 1);

    // Repolishing reaches title bars of floating windows too, and keeps the widget.
    f.dock("dock-library")->setFloating();
    Tavrin::repolishDockTitleBars(f.manager);
    Tavrin::repolishDockTitleBars(nullptr);
    QCOMPARE(bar->indexOf(widget), tabs + 1);
}

void tst_DockManager::removedAreaHandsBackForeignWidgets()
{
    DockFixture f;
    CDockAreaWidget *area = f.area("dock-library");
    QPointer<QLabel> widget = new QLabel(QStringLiteral("help"));
    area->titleBar()->insertWidget(
        area->titleBar()->indexOf(area->titleBarButton(TitleBarButtonTabsMenu)), widget);
    // Moving the only dock away removes the area; the widget it did not create survives.
    f.manager->addDockWidget(LeftDockWidgetArea, f.dock("dock-library"));
    DockFixture::settle();
    QVERIFY(!widget.isNull());
    QCOMPARE(widget->parentWidget(), static_cast<QWidget *>(f.manager));
    QVERIFY(widget->isHidden());
}

void tst_DockManager::reAddedDockAnnouncedOnce()
{
    DockFixture f;
    QSignalSpy added(f.manager, &CDockManager::dockWidgetAdded);
    CDockWidget *stack = f.dock("dock-object-stack");
    CDockWidget *sheets = f.dock("dock-sheets");
    // The paperwork re-arrangement adds docks the manager holds already.
    f.manager->addDockWidget(BottomDockWidgetArea, sheets, f.area("dock-object-attributes"));
    f.manager->addDockWidget(RightDockWidgetArea, stack, f.area("dock-sheets"));
    QCOMPARE(added.count(), 0);
    QCOMPARE(f.manager->dockWidgets().count(stack), 1);

    auto *fresh = f.make("dock-extra");
    f.manager->addDockWidget(LeftDockWidgetArea, fresh);
    f.manager->addDockWidget(RightDockWidgetArea, fresh);
    f.manager->addDockWidgetFloating(fresh);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<CDockWidget *>(), fresh);
}

void tst_DockManager::centralDockStaysInTheMiddle()
{
    DockFixture::configure();
    QMainWindow window;
    auto *m = new CDockManager(&window);
    auto make = [&](const char *name) {
        auto *d = new CDockWidget(QString::fromLatin1(name), &window);
        d->setObjectName(QLatin1String("dock-") + QLatin1String(name));
        return d;
    };
    CDockWidget *preview = make("preview");
    CDockAreaWidget *centre = m->setCentralWidget(preview);
    QCOMPARE(m->centralWidget(), preview);
    QVERIFY(centre->isCentralWidgetArea());
    QVERIFY(!preview->features().testFlag(CDockWidget::DockWidgetClosable));
    QVERIFY(!preview->features().testFlag(CDockWidget::DockWidgetFloatable));
    window.show();
    QVERIFY(!centre->titleBar()->isVisible());
    m->addDockWidget(LeftDockWidgetArea, make("parts"));
    CDockAreaWidget *right = m->addDockWidget(RightDockWidgetArea, make("attributes"));
    m->addDockWidget(CenterDockWidgetArea, make("setup"), right);
    QCOMPARE(shape(m->rootSplitter()), QStringLiteral("|(parts,preview,attributes+setup)"));
}

void tst_DockManager::bakedLayoutArrangement()
{
    DockFixture f;
    QSignalSpy restored(f.manager, &CDockManager::stateRestored);
    QString error;
    QVERIFY2(f.manager->restoreState(baked("1080p"), 0, &error), qPrintable(error));
    QCOMPARE(restored.count(), 1);
    QCOMPARE(shape(f.manager->rootSplitter()),
             QStringLiteral("|(-(basic-tools,drawing-tools,toolbox,!attributes,!object-stack),"
                            "-(|(document-controls),unified-view+!canvas-paper,"
                            "|(object-organization,library)),-(object-attributes))"));
    QCOMPARE(f.manager->floatingWidgets().size(), 1);
    CFloatingDockContainer *floating = f.manager->floatingWidgets().first();
    QCOMPARE(shape(floating->dockContainer()->rootSplitter()), QStringLiteral("-(!undo-redo)"));
    QVERIFY(!floating->isVisible());
    for (const char *name :
         {"dock-sheets", "dock-dmx-patch", "dock-auto-rig", "dock-schedule", "dock-faq"}) {
        QVERIFY2(f.dock(name)->isClosed() && !f.dock(name)->dockAreaWidget(), name);
    }
    QVERIFY(f.area("dock-basic-tools")->allowedAreas() == OuterDockAreas);
    QVERIFY(f.area("dock-drawing-tools")->allowedAreas() == AllDockAreas);
    QVERIFY(f.dock("dock-unified-view")->isCurrentTab());
    // Opening the closed undo dock shows its floating window.
    f.dock("dock-undo-redo")->toggleView(true);
    QVERIFY(floating->isVisible());
    QVERIFY(f.dock("dock-undo-redo")->isFloating());
}

void tst_DockManager::saveRestoreSave_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("1080p") << "1080p";
    QTest::newRow("1440p") << "1440p";
    QTest::newRow("4K") << "4K";
    QTest::newRow("built-in") << "";
}

void tst_DockManager::saveRestoreSave()
{
    QFETCH(QString, layout);
    DockFixture f;
    QByteArray state = layout.isEmpty() ? f.builtIn : baked(layout);
    QVERIFY(!state.isEmpty());
    state = Tavrin::rescaleDockState(state, Tavrin::dockTargetSize(f.manager));
    QVERIFY(f.manager->restoreState(state));
    DockFixture::settle();
    const QByteArray first = f.manager->saveState();
    QSignalSpy restored(f.manager, &CDockManager::stateRestored);
    QVERIFY(f.manager->restoreState(first));
    DockFixture::settle();
    QCOMPARE(restored.count(), 1);
    QCOMPARE(QString::fromUtf8(f.manager->saveState()), QString::fromUtf8(first));
    // The compressed form restores the same arrangement.
    QVERIFY(f.manager->restoreState(qCompress(first)));
    DockFixture::settle();
    QCOMPARE(QString::fromUtf8(f.manager->saveState()), QString::fromUtf8(first));
}

void tst_DockManager::saveRestoreSaveAfterRandomEdits()
{
    DockFixture f;
    QRandomGenerator rng(20261218);
    const QStringList names = DockFixture::names();
    const DockWidgetArea sides[] = {LeftDockWidgetArea, RightDockWidgetArea, TopDockWidgetArea,
                                    BottomDockWidgetArea, CenterDockWidgetArea};
    for (int round = 0; round < 4; ++round) {
        for (int step = 0; step < 25; ++step) {
            CDockWidget *d = f.dock(names.at(rng.bounded(int(names.size()))));
            CDockWidget *t = f.dock(names.at(rng.bounded(int(names.size()))));
            switch (rng.bounded(5)) {
            case 0:
                d->toggleView(d->isClosed());
                break;
            case 1:
                d->setFloating();
                break;
            case 2:
                if (t->dockAreaWidget()) {
                    f.manager->addDockWidget(sides[rng.bounded(5)], d, t->dockAreaWidget());
                }
                break;
            case 3:
                f.manager->addDockWidget(sides[rng.bounded(4)], d);
                break;
            default:
                d->setAsCurrentTab();
                break;
            }
            DockFixture::settle();
            for (CDockContainerWidget *c : f.manager->dockContainers()) {
                for (CDockAreaWidget *a : c->dockAreas()) {
                    QCOMPARE(a->isHidden(), a->openDockWidgetsCount() == 0);
                }
            }
        }
        const QByteArray first = f.manager->saveState();
        QVERIFY(f.manager->restoreState(first));
        DockFixture::settle();
        const QByteArray second = f.manager->saveState();
        QCOMPARE(QString::fromUtf8(second), QString::fromUtf8(first));
        QCOMPARE(f.manager->dockWidgetsMap().size(), names.size());
    }
}

void tst_DockManager::badStateRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("wrong root") << QByteArray("<QtAdvancedDockingSystem ")
                                << QByteArray("<OtherDocking ");
    QTest::newRow("wrong version") << QByteArray("Version=\"1\"") << QByteArray("Version=\"7\"");
    QTest::newRow("wrong user version")
        << QByteArray("UserVersion=\"0\"") << QByteArray("UserVersion=\"3\"");
    QTest::newRow("container count")
        << QByteArray("Containers=\"1\"") << QByteArray("Containers=\"2\"");
    QTest::newRow("size count") << QByteArray("<Sizes>") << QByteArray("<Sizes>5 ");
    QTest::newRow("tab count") << QByteArray("Tabs=\"2\"") << QByteArray("Tabs=\"3\"");
    QTest::newRow("orientation") << QByteArray("Orientation=\"|\"")
                                 << QByteArray("Orientation=\"/\"");
    QTest::newRow("malformed") << QByteArray("</Container>") << QByteArray("</Contai>");
    QTest::newRow("not xml, not compressed") << QByteArray("<?xml") << QByteArray("<?xmX");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QByteArray deep;
    for (int i = 0; i < 20000; ++i) {
        deep += "<Splitter Orientation=\"|\" Count=\"1\">";
    }
    deep += "<Splitter Orientation=\"|\" Count=\"0\"><Sizes></Sizes></Splitter>";
    for (int i = 0; i < 20000; ++i) {
        deep += "<Sizes>1 </Sizes></Splitter>";
    }
    QTest::newRow("nested too deep") << QByteArray("<Container Floating=\"0\">")
                                     << QByteArray("<Container Floating=\"0\">" + deep +
                                                   "</Container><Container Floating=\"2\">");
}

void tst_DockManager::badStateRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    DockFixture f;
    f.dock("dock-library")->setFloating();
    DockFixture::settle();
    const QByteArray before = f.manager->saveState();
    QByteArray bad;
    if (!from.isEmpty()) {
        bad = f.builtIn;
        QVERIFY(bad.contains(from));
        bad.replace(bad.indexOf(from), from.size(), to);
    }
    QSignalSpy restored(f.manager, &CDockManager::stateRestored);
    QSignalSpy restoring(f.manager, &CDockManager::restoringState);
    QString error;
    QVERIFY(!f.manager->restoreState(bad, 0, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(restored.count(), 0);
    QCOMPARE(restoring.count(), 0);
    DockFixture::settle();
    QCOMPARE(QString::fromUtf8(f.manager->saveState()), QString::fromUtf8(before));
    QVERIFY(f.dock("dock-library")->isFloating());
}

QTEST_MAIN(tst_DockManager)
#include "tst_DockManager.moc"
