#include "gui/dock/AdsThemeStyle.h"

#include "gui/dock/CDockAreaTabBar.h"
#include "gui/dock/CDockAreaTitleBar.h"

#include <QBoxLayout>
#include <QPalette>
#include <QStyle>

namespace Tavrin {

namespace {

void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->setPalette(QPalette());
    w->style()->polish(w);
    w->update();
}

} // namespace

void insertTitleBarWidgetAfterTabs(ads::CDockAreaTitleBar *titleBar, QWidget *widget)
{
    if (!titleBar || !widget) {
        return;
    }
    const int current = titleBar->indexOf(widget);
    if (current >= 0 && current == titleBar->indexOf(titleBar->tabBar()) + 1) {
        return;
    }
    if (current >= 0) {
        titleBar->layout()->removeWidget(widget);
    }
    titleBar->insertWidget(titleBar->indexOf(titleBar->tabBar()) + 1, widget);
}

void repolishDockTitleBars(QWidget *root)
{
    if (!root) {
        return;
    }
    const auto bars = root->findChildren<ads::CDockAreaTitleBar *>();
    for (ads::CDockAreaTitleBar *bar : bars) {
        repolish(bar);
        const auto inner = bar->findChildren<QWidget *>();
        for (QWidget *w : inner) {
            repolish(w);
        }
    }
}

} // namespace Tavrin
