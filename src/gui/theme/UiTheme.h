#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <string_view>

namespace Tavrin::UiTheme {

// One colour theme: the roles every widget of the program paints and styles with. Several roles
// share values but are read by different users, so each keeps its own entry.
struct Palette
{
    std::string_view name; // "Dark" or "Light"
    QColor window;
    QColor surface;
    QColor border;
    QColor text;
    QColor textMuted;
    QColor textStrong;
    QColor hover;
    QColor accent;
    QColor accentSoft;
    QColor base;
    QColor alternateBase;
    QColor shadow;
    QColor subtleFill;
    QColor focus;
    QColor textPrimary;
    QColor textSecondary;
    QColor textDisabled;
    QColor textOnAccent;
    QColor hoverFill;
    QColor pressedFill;
    QColor selectionFill;
    QColor highlight;
    QColor highlightHover;
    QColor success;
    QColor warning;
    QColor error;
    QColor info;
};

inline constexpr int k_roleCount = 27;

// The 27 colour members in declaration order, for code that treats every role alike.
using ColorMember = QColor Palette::*;
extern const std::array<ColorMember, k_roleCount> k_roles;

// The built-in palettes: Dark first, Light second.
extern const std::array<Palette, 2> k_themes;

// Style-sheet text of a colour: "rgba(r,g,b,a)" with every channel 0-255.
QString rgba(const QColor &color);

} // namespace Tavrin::UiTheme
