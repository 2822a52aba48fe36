#include "gui/theme/UiTheme.h"

namespace Tavrin::UiTheme {

namespace {

QColor hex(const char *text, int alpha = 255)
{
    QColor color = QColor::fromString(QLatin1String(text));
    color.setAlpha(alpha);
    return color;
}

Palette darkPalette()
{
    Palette p;
    p.name = "Dark";
    p.window = hex("#1a1b1d");
    p.surface = hex("#2b2d30");
    p.border = hex("#3a3d40");
    p.text = hex("#e8eaed");
    p.textMuted = hex("#a0a4a8");
    p.textStrong = hex("#e8eaed");
    p.hover = hex("#ffffff", 24);
    p.accent = hex("#3b82c4");
    p.accentSoft = hex("#3b82c4", 71);
    p.base = hex("#222426");
    p.alternateBase = hex("#2b2d30");
    p.shadow = hex("#000000", 153);
    p.subtleFill = hex("#2e3033");
    p.focus = hex("#3b82c4");
    p.textPrimary = hex("#e8eaed");
    p.textSecondary = hex("#a0a4a8");
    p.textDisabled = hex("#5c6064");
    p.textOnAccent = hex("#ffffff");
    p.hoverFill = hex("#ffffff", 24);
    p.pressedFill = hex("#ffffff", 40);
    p.selectionFill = hex("#3b82c4", 71);
    p.highlight = hex("#3b82c4");
    p.highlightHover = hex("#4a93d6");
    p.success = hex("#3fa66a");
    p.warning = hex("#d9a23b");
    p.error = hex("#d45757");
    p.info = hex("#4a93d6");
    return p;
}

Palette lightPalette()
{
    Palette p;
    p.name = "Light";
    p.window = hex("#fafbfc");
    p.surface = hex("#f1f3f5");
    p.border = hex("#d7dce0");
    p.text = hex("#1b1d1f");
    p.textMuted = hex("#5a5f64");
    p.textStrong = hex("#1b1d1f");
    p.hover = hex("#000000", 20);
    p.accent = hex("#2a6fb0");
    p.accentSoft = hex("#2a6fb0", 51);
    p.base = hex("#ffffff");
    p.alternateBase = hex("#f1f3f5");
    p.shadow = hex("#000000", 102);
    p.subtleFill = hex("#e8ebee");
    p.focus = hex("#2a6fb0");
    p.textPrimary = hex("#1b1d1f");
    p.textSecondary = hex("#5a5f64");
    p.textDisabled = hex("#a8adb2");
    p.textOnAccent = hex("#ffffff");
    p.hoverFill = hex("#000000", 20);
    p.pressedFill = hex("#000000", 36);
    p.selectionFill = hex("#2a6fb0", 51);
    p.highlight = hex("#2a6fb0");
    p.highlightHover = hex("#3580c4");
    p.success = hex("#2e8b57");
    p.warning = hex("#c2871e");
    p.error = hex("#c23b3b");
    p.info = hex("#2a6fb0");
    return p;
}

} // namespace

const std::array<ColorMember, k_roleCount> k_roles = {
    &Palette::window,        &Palette::surface,        &Palette::border,
    &Palette::text,          &Palette::textMuted,      &Palette::textStrong,
    &Palette::hover,         &Palette::accent,         &Palette::accentSoft,
    &Palette::base,          &Palette::alternateBase,  &Palette::shadow,
    &Palette::subtleFill,    &Palette::focus,          &Palette::textPrimary,
    &Palette::textSecondary, &Palette::textDisabled,   &Palette::textOnAccent,
    &Palette::hoverFill,     &Palette::pressedFill,    &Palette::selectionFill,
    &Palette::highlight,     &Palette::highlightHover, &Palette::success,
    &Palette::warning,       &Palette::error,          &Palette::info};

const std::array<Palette, 2> k_themes = {darkPalette(), lightPalette()};

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace Tavrin::UiTheme
