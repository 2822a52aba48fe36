#include "gui/dock/CDockAreaTabBar.h"

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockWidgetTab.h"

#include <QHBoxLayout>

namespace ads {

CDockAreaTabBar::CDockAreaTabBar(CDockAreaWidget *area, QWidget *parent)
    : QFrame(parent), m_area(area)
{
    setObjectName(QStringLiteral("tabsContainerWidget"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void CDockAreaTabBar::insertTab(int index, CDockWidgetTab *tab)
{
    m_layout->insertWidget(index < 0 ? m_layout->count() : index, tab);
}

void CDockAreaTabBar::removeTab(CDockWidgetTab *tab)
{
    m_layout->removeWidget(tab);
}

int CDockAreaTabBar::count() const
{
    return m_layout->count();
}

CDockWidgetTab *CDockAreaTabBar::tab(int index) const
{
    QLayoutItem *item = m_layout->itemAt(index);
    return item ? qobject_cast<CDockWidgetTab *>(item->widget()) : nullptr;
}

} // namespace ads

#include "moc_CDockAreaTabBar.cpp"
