#include "gui/theme/FontManager.h"

#include <QGuiApplication>

#include <algorithm>

namespace Tavrin {

namespace {

struct RoleStep
{
    int step;
    int weight;
};

constexpr RoleStep k_steps[FontManager::k_roleCount] = {{5, 600},  {2, 600}, {1, 600}, {0, 400},
                                                        {-1, 400}, {0, 400}, {0, 400}, {-1, 400}};

} // namespace

FontManager &FontManager::instance()
{
    static FontManager manager;
    return manager;
}

FontManager::FontManager()
{
    rebuild();
}

QFont FontManager::font(Role role) const
{
    return role >= 0 && role < k_roleCount ? m_fonts[role] : QGuiApplication::font();
}

void FontManager::rebuild()
{
    const QFont base = QGuiApplication::font();
    for (int role = 0; role < k_roleCount; ++role) {
        QFont font = base;
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(std::max(font.pointSizeF() + k_steps[role].step, 1.0));
        } else if (font.pixelSize() > 0) {
            font.setPixelSize(std::max(font.pixelSize() + k_steps[role].step, 1));
        }
        font.setWeight(QFont::Weight(k_steps[role].weight));
        m_fonts[role] = font;
    }
}

} // namespace Tavrin

#include "moc_FontManager.cpp"
