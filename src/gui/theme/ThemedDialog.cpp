#include "gui/theme/ThemedDialog.h"

#include "gui/theme/ThemeManager.h"

#include <QPainter>

namespace Tavrin {

ThemedDialog::ThemedDialog(QWidget *parent) : QDialog(parent)
{
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            &ThemedDialog::handleThemeChanged);
}

void ThemedDialog::handleThemeChanged()
{
    onThemeChanged();
    update();
}

void ThemedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), height()), ThemeManager::instance().palette().window);
}

} // namespace Tavrin

#include "moc_ThemedDialog.cpp"
