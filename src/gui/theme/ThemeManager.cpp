#include "gui/theme/ThemeManager.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>

#include <cmath>

namespace Tavrin {

namespace {

const char *const k_themeKey = "theme/name";

// The style sheet's templates, filled per theme. Each placeholder set is substituted in one pass
// so that a substituted value is never substituted again.
const char *const k_baseWidgets =
    "QWidget { background-color: %1; }QLabel  { background: transparent; color: %2; }"
    "QToolTip { background-color: %3; color: %2; border: 1px solid %4; padding: %5 %6; }";

const char *const k_menus =
    "QMenuBar { background-color: %1; color: %2; }"
    "QMenuBar::item { padding: %6 %7; background: transparent; }"
    "QMenuBar::item:selected { background: %3; border-radius: %8; }"
    "QMenu { background-color: %1; color: %2; border: 1px solid %4; padding: %9; }"
    "QMenu::item { background-color: transparent; color: %2; padding: %6 24px; border-radius: %8; }"
    "QMenu::item:selected { background-color: %3; color: %2; }"
    "QMenu::item:disabled { color: %5; }"
    "QMenu::separator { height: 1px; background: %4; margin: %6 %7; }"
    "QStatusBar { background-color: %1; color: %2; }"
    "QStatusBar::item { border: none; }"
    "QMainWindow::separator { background: %4; width: %10; height: %10; }";

const char *const k_buttons =
    "QPushButton { background-color: %1; color: %2; border: 1px solid %3;   border-radius: %7; "
    "padding: %8 14px; }"
    "QPushButton:hover { background-color: %4; }"
    "QPushButton:pressed { background-color: %5; }QPushButton:disabled { color: %6; }"
    "QPushButton#tavrin-primary { background-color: %9; color: %10; border: 1px solid %9; }"
    "QPushButton#tavrin-primary:hover { background-color: %11; border-color: %11; }"
    "QPushButton#tavrin-primary:pressed { background-color: %9; }"
    "QPushButton#tavrin-segment:checked { background-color: %9; color: %10; border: 1px solid %9; }"
    "QToolButton { background: transparent; border: none; color: %2; border-radius: %7; }"
    "QToolButton:hover { background: %4; }QToolButton:pressed { background: %5; }"
    "QToolButton:checked { background: %3; }";

const char *const k_snapToggles =
    "QToolButton#tavrin-snap-toggle { background-color: %1; border: 1px solid %2;  border-radius: "
    "%3; padding: 1px; }"
    "QToolButton#tavrin-snap-toggle:hover { background-color: %4; border-color: %5; }"
    "QToolButton#tavrin-snap-toggle:pressed { background-color: %6; }"
    "QToolButton#tavrin-snap-toggle:checked { background-color: %7; border-color: %8; }"
    "QToolButton#tavrin-snap-toggle:checked:hover { background-color: %9; }"
    "QToolButton#tavrin-snap-toggle:disabled { background-color: transparent;  border-color: %10; "
    "}";

const char *const k_editBanner =
    "#tavrin-edit-banner { background-color: %1; border: 1px solid %2;  border-radius: %3; }"
    "#tavrin-edit-banner QLabel { color: %8; background: transparent; }"
    "#tavrin-vp-edit-switch { background-color: %1; border: 1px solid %2;  border-radius: 0px; }"
    "#tavrin-vp-edit-switch #tavrin-vp-edit-divider { background-color: %2; }"
    "#tavrin-vp-edit-switch QPushButton#tavrin-segment { background-color: transparent;  color: "
    "%4; border: none; border-radius: 0px; padding: %5 14px; %10 }"
    "#tavrin-vp-edit-switch QPushButton#tavrin-segment:hover { background-color: %6; color: %8; }"
    "#tavrin-vp-edit-switch QPushButton#tavrin-segment:checked, #tavrin-vp-edit-switch "
    "QPushButton#tavrin-segment:checked:hover {  background-color: %7; color: %9; border: none; }";

const char *const k_inputs =
    "QLineEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit {  background-color: %1; "
    "color: %2; border: 1px solid %3;   border-radius: %5; padding: 1px %6; }"
    "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QPlainTextEdit:focus, QTextEdit:focus "
    "{ border: 1px solid %4; }"
    "QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { color: %7; }"
    "QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, "
    "QDoubleSpinBox::down-button {  background-color: %1; border: none; width: 16px; }"
    "QComboBox { background-color: %1; color: %2; border: 1px solid %3;   border-radius: %5; "
    "padding: 1px %6; }"
    "QComboBox:focus { border: 1px solid %4; }"
    "QComboBox::drop-down { border: none; width: 18px; }"
    "QComboBox QAbstractItemView { background-color: %8; color: %2;   selection-background-color: "
    "%9; border: 1px solid %3; outline: none; }";

const char *const k_itemViews =
    "QListWidget, QListView, QTreeWidget, QTreeView {   background-color: %1; color: %2; border: "
    "none; outline: none; }"
    "QListWidget::item, QTreeWidget::item, QTreeView::item { padding: %5 %6; }"
    "QListWidget::item:hover, QTreeWidget::item:hover, QTreeView::item:hover { background-color: "
    "%3; }"
    "QListWidget::item:selected, QListView::item:selected, QTreeWidget::item:selected, "
    "QTreeView::item:selected { background-color: %4; color: %2; }"
    "QHeaderView::section { background-color: %7; color: %2; border: none; padding: %5 %6; }"
    "QCheckBox { color: %2; spacing: %6; background: transparent; }"
    "QCheckBox::indicator { width: 13px; height: 13px; }"
    "QRadioButton { color: %2; spacing: %6; background: transparent; }";

const char *const k_scrolling =
    "QSplitter::handle { background-color: %1; }"
    "QSlider::groove:horizontal { background: %1; height: 4px; border-radius: 2px; margin: 0; }"
    "QSlider::sub-page:horizontal { background: %2; height: 4px; border-radius: 2px; }"
    "QSlider::handle:horizontal { background: %2; width: 12px; height: 12px;   margin: -4px 0; "
    "border-radius: 6px; }"
    "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
    "QScrollBar::handle:vertical { background: %1; min-height: 24px; border-radius: 4px; }"
    "QScrollBar::handle:vertical:hover { background: %3; }"
    "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
    "QScrollBar::handle:horizontal { background: %1; min-width: 24px; border-radius: 4px; }"
    "QScrollBar::handle:horizontal:hover { background: %3; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; background: none; border: "
    "none; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

const char *const k_docks =
    "QDockWidget { color: %1; titlebar-close-icon: none; titlebar-normal-icon: none; }"
    "QDockWidget::title { background-color: %2; padding: %3 %4; %5 color: %1; }";

const char *const k_documentTabs =
    "QToolBar#document-tab-toolbar { background: %1; border: none; padding: 0;  margin: 0; "
    "spacing: 0; }"
    "QTabBar#document-tabs { background: transparent; border: none; }"
    "QTabBar#document-tabs::tab { background: %1; color: %2; border: none;   border-top: 2px solid "
    "transparent; padding: %5 %6; }"
    "QTabBar#document-tabs::tab:selected { background: %3; color: %4;   border-top: 2px solid %7; }"
    "QTabBar#document-tabs::tab:hover:!selected { color: %4; }";

const char *const k_labels =
    "QLabel#tavrin-section-header { color: %1; %2 background: transparent; }"
    "QLabel#tavrin-form-label     { color: %3; %4 background: transparent; }"
    "QLabel#tavrin-small-label    { color: %3; %4 background: transparent; }"
    "QFrame#tavrin-h-separator    { color: %5; background: transparent; }"
    "QToolButton#tavrin-section-header, QToolButton#tavrin-section-header:checked  { color: %1; %2 "
    "background: transparent; }"
    "QToolButton#tavrin-section-header:hover { background: %6; }";

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

QString withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return UiTheme::rgba(color);
}

const UiTheme::Palette &themeNamed(QByteArrayView name)
{
    return name == QByteArrayView("Dark") ? UiTheme::k_themes[0] : UiTheme::k_themes[1];
}

} // namespace

ThemeManager &ThemeManager::instance()
{
    static ThemeManager manager;
    return manager;
}

ThemeManager::ThemeManager()
{
    const QString stored = QSettings().value(QLatin1String(k_themeKey)).toString();
    m_base = &themeNamed(stored == QLatin1String("Dark") ? QByteArrayView("Dark")
                                                         : QByteArrayView("Light"));
    m_current = *m_base;
    applyPalette();
    installStyleSheet();
    // Qt 6.4 cannot set the platform colour scheme; the palette and the sheet carry the theme.
    connect(&FontManager::instance(), &FontManager::fontsChanged, this, [this] {
        installStyleSheet();
        emit themeChanged();
    });
}

void ThemeManager::setTheme(QByteArrayView name)
{
    if (name != QByteArrayView("Light") && name != QByteArrayView("Dark")) {
        return;
    }
    const UiTheme::Palette &selected = themeNamed(name);
    if (&selected == m_base) {
        return;
    }
    m_base = &selected;
    QSettings().setValue(QLatin1String(k_themeKey),
                         QString::fromLatin1(m_base->name.data(), qsizetype(m_base->name.size())));
    m_current = m_tint ? tintPalette(*m_base) : *m_base;
    applyPalette();
    installStyleSheet();
    emit themeChanged();
}

void ThemeManager::setPaperworkTint(bool on)
{
    if (m_tint == on) {
        return;
    }
    m_tint = on;
    // The application-wide sheet keeps its colours until the next theme or font change.
    m_current = m_tint ? tintPalette(*m_base) : *m_base;
    emit themeChanged();
}

QColor ThemeManager::tintColor(const QColor &color)
{
    const double r = color.red();
    const double g = color.green();
    const double b = color.blue();
    double rt = 0.98 * r;
    double gt = 0.98 * g;
    double bt = 0.98 * b + 5.1;
    const double m = std::max({rt, gt, bt});
    if (m > 0) {
        const double scale = std::max({r, g, b}) / m;
        rt *= scale;
        gt *= scale;
        bt *= scale;
    }
    auto channel = [](double v) { return int(std::round(std::clamp(v, 0.0, 255.0))); };
    return QColor(channel(rt), channel(gt), channel(bt), color.alpha());
}

UiTheme::Palette ThemeManager::tintPalette(const UiTheme::Palette &palette)
{
    UiTheme::Palette tinted = palette;
    for (UiTheme::ColorMember role : UiTheme::k_roles) {
        tinted.*role = tintColor(palette.*role);
    }
    return tinted;
}

void ThemeManager::applyPalette() const
{
    const UiTheme::Palette &p = m_current;
    QPalette qp;
    qp.setBrush(QPalette::Window, p.window);
    qp.setBrush(QPalette::WindowText, p.textPrimary);
    qp.setBrush(QPalette::Base, p.base);
    qp.setBrush(QPalette::AlternateBase, p.alternateBase);
    qp.setBrush(QPalette::Text, p.textPrimary);
    qp.setBrush(QPalette::Button, p.alternateBase);
    qp.setBrush(QPalette::ButtonText, p.textPrimary);
    qp.setBrush(QPalette::Highlight, p.highlight);
    qp.setBrush(QPalette::HighlightedText, p.textOnAccent);
    qp.setBrush(QPalette::ToolTipBase, p.alternateBase);
    qp.setBrush(QPalette::ToolTipText, p.textPrimary);
    qp.setBrush(QPalette::PlaceholderText, p.textDisabled);
    qp.setBrush(QPalette::Mid, p.border);
    qp.setBrush(QPalette::Dark, p.border);
    qp.setBrush(QPalette::Disabled, QPalette::Text, p.textDisabled);
    qp.setBrush(QPalette::Disabled, QPalette::ButtonText, p.textDisabled);
    qp.setBrush(QPalette::Disabled, QPalette::WindowText, p.textDisabled);
    QGuiApplication::setPalette(qp);
}

void ThemeManager::installStyleSheet() const
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app->setStyleSheet(generateStyleSheet());
    }
}

QString ThemeManager::fontCss(FontManager::Role role)
{
    const QFont font = role >= 0 && role < FontManager::k_roleCount
                           ? FontManager::instance().font(role)
                           : QGuiApplication::font();
    QString css;
    if (font.pointSizeF() > 0) {
        css = QStringLiteral("font-size:%1pt;").arg(font.pointSizeF(), 0, 'f', 1);
    } else if (font.pixelSize() >= 1) {
        css = QStringLiteral("font-size:%1px;").arg(font.pixelSize());
    }
    return css + QStringLiteral("font-weight:%1;").arg(int(font.weight()));
}

QString ThemeManager::generateStyleSheet() const
{
    const UiTheme::Palette &p = m_current;
    auto c = [](const QColor &color) { return UiTheme::rgba(color); };
    auto t = [](const char *text) { return QString::fromLatin1(text); };

    const QStringList texts = {
        t(k_baseWidgets)
            .arg(c(p.window), c(p.textPrimary), c(p.alternateBase), c(p.border), px(2), px(4)),
        t(k_menus).arg(c(p.alternateBase), c(p.textPrimary), c(p.selectionFill), c(p.border),
                       c(p.textDisabled), px(4), px(8), px(3), px(4), px(2)),
        t(k_buttons).arg(c(p.alternateBase), c(p.textPrimary), c(p.border), c(p.hoverFill),
                         c(p.pressedFill), c(p.textDisabled), px(3), px(4), c(p.highlight),
                         c(p.textOnAccent), c(p.highlightHover)) +
            t(k_snapToggles)
                .arg(c(p.alternateBase), c(p.border), px(3), c(p.hoverFill), c(p.textSecondary),
                     c(p.pressedFill), withAlpha(p.highlight, 0.30), c(p.highlight),
                     withAlpha(p.highlight, 0.45), c(p.subtleFill)) +
            t(k_editBanner)
                .arg(c(p.alternateBase), c(p.border), px(0), c(p.textSecondary), px(5),
                     c(p.hoverFill), c(p.highlight), c(p.textPrimary), c(p.textOnAccent),
                     fontCss(FontManager::SectionHeader)),
        t(k_inputs).arg(c(p.base), c(p.textPrimary), c(p.border), c(p.focus), px(3), px(4),
                        c(p.textDisabled), c(p.alternateBase), c(p.selectionFill)),
        t(k_itemViews)
            .arg(c(p.base), c(p.textPrimary), c(p.hoverFill), c(p.selectionFill), px(2), px(4),
                 c(p.alternateBase)),
        t(k_scrolling).arg(c(p.border), c(p.highlight), c(p.textSecondary)),
        t(k_docks).arg(c(p.textPrimary), c(p.alternateBase), px(4), px(8),
                       fontCss(FontManager::DockTitle)),
        t(k_documentTabs)
            .arg(c(p.alternateBase), c(p.textSecondary), c(p.base), c(p.textPrimary), px(1), px(8),
                 c(p.highlight)),
        t(k_labels).arg(c(p.textPrimary), fontCss(FontManager::SectionHeader), c(p.textSecondary),
                        fontCss(FontManager::Small), c(p.border), c(p.hoverFill)),
    };
    return texts.join(QLatin1Char('\n'));
}

} // namespace Tavrin

#include "moc_ThemeManager.cpp"
