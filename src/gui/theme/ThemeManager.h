#pragma once

#include "gui/theme/FontManager.h"
#include "gui/theme/UiTheme.h"

#include <QByteArrayView>
#include <QObject>

namespace Tavrin {

// The one process-wide theme: which palette is chosen ("theme/name" in the platform settings
// store, Light unless it says "Dark"), the current palette that widgets paint with (a cooler copy
// while the paperwork tint is on), the application QPalette and the generated style sheet.
// Widgets never keep colours across themeChanged: they read palette() again.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    static ThemeManager &instance();

    const UiTheme::Palette &palette() const { return m_current; }
    std::string_view currentName() const { return m_current.name; }

    // Only "Light" and "Dark", spelled exactly, switch; anything else is ignored.
    void setTheme(QByteArrayView name);
    void setPaperworkTint(bool on);
    bool paperworkTint() const { return m_tint; }

    static UiTheme::Palette tintPalette(const UiTheme::Palette &palette);
    static QColor tintColor(const QColor &color);

    void applyPalette() const;
    QString generateStyleSheet() const;

    // Style-sheet text of a font role's size and weight, e.g. "font-size:14.0pt;font-weight:600;".
    static QString fontCss(FontManager::Role role);

signals:
    void themeChanged();

private:
    ThemeManager();
    void installStyleSheet() const;

    const UiTheme::Palette *m_base = nullptr;
    UiTheme::Palette m_current;
    bool m_tint = false;
};

} // namespace Tavrin
