#pragma once

// The main window's seventeen docks as placeholders, placed by the same calls the window
// makes, for the dock layer's tests.

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <memory>

struct DockFixture
{
    std::unique_ptr<QMainWindow> window;
    ads::CDockManager *manager = nullptr;
    QByteArray builtIn;

    static QStringList names()
    {
        return {"dock-unified-view",
                "dock-canvas-paper",
                "dock-library",
                "dock-document-controls",
                "dock-basic-tools",
                "dock-drawing-tools",
                "dock-toolbox",
                "dock-attributes",
                "dock-object-attributes",
                "dock-dmx-patch",
                "dock-auto-rig",
                "dock-schedule",
                "dock-faq",
                "dock-undo-redo",
                "dock-object-organization",
                "dock-sheets",
                "dock-object-stack"};
    }

    static void configure()
    {
        using M = ads::CDockManager;
        M::setConfigFlags(M::DefaultConfig);
        M::setConfigFlag(M::OpaqueSplitterResize, true);
        M::setConfigFlag(M::FocusHighlighting, false);
        M::setConfigFlag(M::ActiveTabHasCloseButton, false);
        M::setConfigFlag(M::DockAreaHasCloseButton, true);
        M::setConfigFlag(M::DockAreaHasTabsMenuButton, false);
        M::setAutoHideConfigFlags(M::AutoHideFlags(0x121));
    }

    ads::CDockWidget *make(const QString &name)
    {
        auto *dock = new ads::CDockWidget(name.mid(5), window.get());
        dock->setObjectName(name);
        dock->setWidget(new QLabel(name));
        return dock;
    }

    ads::CDockWidget *dock(const QString &name) const { return manager->findDockWidget(name); }
    ads::CDockAreaWidget *area(const QString &name) const { return dock(name)->dockAreaWidget(); }

    explicit DockFixture(const QSize &size = QSize(1600, 1000), bool show = true)
    {
        using namespace ads;
        configure();
        window = std::make_unique<QMainWindow>();
        window->resize(size);
        manager = new CDockManager(window.get());
        const QStringList n = names();
        QList<CDockWidget *> d;
        for (const QString &name : n) {
            d.append(make(name));
        }
        auto outer = [](CDockAreaWidget *a) {
            if (a) {
                a->setAllowedAreas(OuterDockAreas);
            }
            return a;
        };
        for (int i : {0, 1}) {
            d[i]->setFeature(CDockWidget::DockWidgetClosable, false);
            d[i]->setFeature(CDockWidget::CustomCloseHandling, true);
        }
        d[2]->setFeature(CDockWidget::DockWidgetPinnable, false);
        CDockAreaWidget *a1 = manager->addDockWidget(CenterDockWidgetArea, d[0]);
        manager->addDockWidgetTabToArea(d[1], a1);
        manager->addDockWidget(BottomDockWidgetArea, d[2]);
        outer(manager->addDockWidget(TopDockWidgetArea, d[3]));
        CDockAreaWidget *a5 = outer(manager->addDockWidget(LeftDockWidgetArea, d[4]));
        CDockAreaWidget *a6 = outer(manager->addDockWidget(BottomDockWidgetArea, d[5], a5));
        CDockAreaWidget *a7 = outer(manager->addDockWidget(BottomDockWidgetArea, d[6], a6));
        CDockAreaWidget *a8 = outer(manager->addDockWidget(BottomDockWidgetArea, d[7], a7));
        CDockAreaWidget *a9 = outer(manager->addDockWidget(RightDockWidgetArea, d[8]));
        CDockAreaWidget *a10 = outer(manager->addDockWidget(BottomDockWidgetArea, d[9], a9));
        d[9]->toggleView(false);
        manager->addDockWidget(CenterDockWidgetArea, d[10], a10);
        d[10]->toggleView(false);
        CDockAreaWidget *a12 = outer(manager->addDockWidget(BottomDockWidgetArea, d[11], a10));
        d[11]->toggleView(false);
        outer(manager->addDockWidget(BottomDockWidgetArea, d[12], a12));
        d[12]->toggleView(false);
        CDockAreaWidget *a14 = outer(manager->addDockWidget(BottomDockWidgetArea, d[13], a8));
        outer(manager->addDockWidget(BottomDockWidgetArea, d[14], a14));
        CDockAreaWidget *a16 = outer(manager->addDockWidget(BottomDockWidgetArea, d[15], a9));
        outer(manager->addDockWidget(RightDockWidgetArea, d[16], a16));
        if (show) {
            window->show();
            settle();
        }
        builtIn = manager->saveState();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};
