// The theme starts in Light unless "Dark" is stored, switches only on the two exact names, stores
// only real changes, tints the paperwork palette without touching the installed sheet, and the
// palettes, colour texts and style sheet hold their exact values.
#include "gui/theme/ThemeManager.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace Tavrin;

namespace {

QString storeFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") +
           QStringLiteral("/tavrinvandrel.com/Tavrin Vandrel.conf");
}

QString storedTheme()
{
    return QSettings().value(QStringLiteral("theme/name")).toString();
}

} // namespace

class tst_ThemeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void palettes_data();
    void palettes();
    void tintColor_data();
    void tintColor();
    void styleSheetShape();
    void setTheme_data();
    void setTheme();
    void paperworkTint();
};

void tst_ThemeManager::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
    QFont font = QApplication::font();
    font.setPointSizeF(13);
    QApplication::setFont(font);
    // The folder outlives the run; start from a store without a theme.
    QFile::remove(storeFile());

    // Nothing stored: Light, installed, and nothing written until a theme is chosen.
    ThemeManager &theme = ThemeManager::instance();
    QCOMPARE(theme.currentName(), "Light");
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xfa, 0xfb, 0xfc));
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text),
             QColor(0xa8, 0xad, 0xb2));
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Text),
             QColor(0x1b, 0x1d, 0x1f));
    QCOMPARE(QApplication::palette().color(QPalette::Mid), QColor(0xd7, 0xdc, 0xe0));
    QCOMPARE(qApp->styleSheet(), theme.generateStyleSheet());
    QSettings().sync();
    QVERIFY(!QFile::exists(storeFile()));
}

void tst_ThemeManager::palettes_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("dark");
    QTest::addColumn<QString>("light");
    const char *rows[][3] = {
        {"window", "rgba(26,27,29,255)", "rgba(250,251,252,255)"},
        {"surface", "rgba(43,45,48,255)", "rgba(241,243,245,255)"},
        {"border", "rgba(58,61,64,255)", "rgba(215,220,224,255)"},
        {"text", "rgba(232,234,237,255)", "rgba(27,29,31,255)"},
        {"textMuted", "rgba(160,164,168,255)", "rgba(90,95,100,255)"},
        {"textStrong", "rgba(232,234,237,255)", "rgba(27,29,31,255)"},
        {"hover", "rgba(255,255,255,24)", "rgba(0,0,0,20)"},
        {"accent", "rgba(59,130,196,255)", "rgba(42,111,176,255)"},
        {"accentSoft", "rgba(59,130,196,71)", "rgba(42,111,176,51)"},
        {"base", "rgba(34,36,38,255)", "rgba(255,255,255,255)"},
        {"alternateBase", "rgba(43,45,48,255)", "rgba(241,243,245,255)"},
        {"shadow", "rgba(0,0,0,153)", "rgba(0,0,0,102)"},
        {"subtleFill", "rgba(46,48,51,255)", "rgba(232,235,238,255)"},
        {"focus", "rgba(59,130,196,255)", "rgba(42,111,176,255)"},
        {"textPrimary", "rgba(232,234,237,255)", "rgba(27,29,31,255)"},
        {"textSecondary", "rgba(160,164,168,255)", "rgba(90,95,100,255)"},
        {"textDisabled", "rgba(92,96,100,255)", "rgba(168,173,178,255)"},
        {"textOnAccent", "rgba(255,255,255,255)", "rgba(255,255,255,255)"},
        {"hoverFill", "rgba(255,255,255,24)", "rgba(0,0,0,20)"},
        {"pressedFill", "rgba(255,255,255,40)", "rgba(0,0,0,36)"},
        {"selectionFill", "rgba(59,130,196,71)", "rgba(42,111,176,51)"},
        {"highlight", "rgba(59,130,196,255)", "rgba(42,111,176,255)"},
        {"highlightHover", "rgba(74,147,214,255)", "rgba(53,128,196,255)"},
        {"success", "rgba(63,166,106,255)", "rgba(46,139,87,255)"},
        {"warning", "rgba(217,162,59,255)", "rgba(194,135,30,255)"},
        {"error", "rgba(212,87,87,255)", "rgba(194,59,59,255)"},
        {"info", "rgba(74,147,214,255)", "rgba(42,111,176,255)"},
    };
    QCOMPARE(int(std::size(rows)), UiTheme::k_roleCount);
    for (int i = 0; i < UiTheme::k_roleCount; ++i) {
        QTest::newRow(rows[i][0]) << i << rows[i][1] << rows[i][2];
    }
}

void tst_ThemeManager::palettes()
{
    QFETCH(int, role);
    QFETCH(QString, dark);
    QFETCH(QString, light);
    QCOMPARE(UiTheme::k_themes[0].name, "Dark");
    QCOMPARE(UiTheme::k_themes[1].name, "Light");
    const UiTheme::ColorMember member = UiTheme::k_roles[role];
    QCOMPARE(UiTheme::rgba(UiTheme::k_themes[0].*member), dark);
    QCOMPARE(UiTheme::rgba(UiTheme::k_themes[1].*member), light);
}

void tst_ThemeManager::tintColor_data()
{
    QTest::addColumn<QColor>("in");
    QTest::addColumn<QColor>("out");
    QTest::newRow("white") << QColor("#ffffff") << QColor("#fafaff");
    QTest::newRow("black") << QColor("#000000") << QColor("#000000");
    QTest::newRow("light window") << QColor("#fafbfc") << QColor("#f5f6fc");
    QTest::newRow("dark window") << QColor("#1a1b1d") << QColor("#16171d");
    QTest::newRow("grey") << QColor("#808080") << QColor("#7b7b80");
    QTest::newRow("alpha kept") << QColor(255, 255, 255, 24) << QColor(250, 250, 255, 24);
}

void tst_ThemeManager::tintColor()
{
    QFETCH(QColor, in);
    QFETCH(QColor, out);
    QCOMPARE(ThemeManager::tintColor(in), out);
}

void tst_ThemeManager::styleSheetShape()
{
    const ThemeManager &theme = ThemeManager::instance();
    const QString sheet = theme.generateStyleSheet();
    QCOMPARE(sheet.count(QLatin1Char('\n')), 8);
    QVERIFY(sheet.startsWith(
        QStringLiteral("QWidget { background-color: rgba(250,251,252,255); }"
                       "QLabel  { background: transparent; color: rgba(27,29,31,255); }")));
    // Buttons, snap toggles and the edit banner run on with no line feed between them.
    QVERIFY(
        sheet.contains(QStringLiteral("QToolButton:checked { background: rgba(215,220,224,255); }"
                                      "QToolButton#tavrin-snap-toggle { ")));
    QVERIFY(sheet.contains(
        QStringLiteral("QToolButton#tavrin-snap-toggle:checked { background-color: "
                       "rgba(42,111,176,77); border-color: rgba(42,111,176,255); }")));
    QVERIFY(sheet.contains(
        QStringLiteral("border-color: rgba(232,235,238,255); }#tavrin-edit-banner { ")));
    QVERIFY(
        sheet.contains(QStringLiteral("padding: 5px 14px; font-size:14.0pt;font-weight:600; }")));
    QVERIFY(sheet.contains(
        QStringLiteral("QDockWidget::title { background-color: rgba(241,243,245,255); "
                       "padding: 4px 8px; font-size:15.0pt;font-weight:600; color: ")));
    QVERIFY(sheet.endsWith(QStringLiteral("QToolButton#tavrin-section-header:hover { background: "
                                          "rgba(0,0,0,20); }")));
    QCOMPARE(ThemeManager::fontCss(FontManager::SectionHeader),
             QStringLiteral("font-size:14.0pt;font-weight:600;"));
    QCOMPARE(ThemeManager::fontCss(FontManager::Small),
             QStringLiteral("font-size:12.0pt;font-weight:400;"));
    QVERIFY(!sheet.contains(QLatin1Char('%')));
}

void tst_ThemeManager::setTheme_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QString>("current");
    // Rows run in order against the one process-wide theme.
    QTest::newRow("dark") << QByteArray("Dark") << true << "Dark";
    QTest::newRow("dark again") << QByteArray("Dark") << false << "Dark";
    QTest::newRow("other case") << QByteArray("light") << false << "Dark";
    QTest::newRow("unknown") << QByteArray("Blue") << false << "Dark";
    QTest::newRow("empty") << QByteArray() << false << "Dark";
    QTest::newRow("light") << QByteArray("Light") << true << "Light";
}

void tst_ThemeManager::setTheme()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, emits);
    QFETCH(QString, current);
    ThemeManager &theme = ThemeManager::instance();
    const QString storedBefore = storedTheme();
    QSignalSpy spy(&theme, &ThemeManager::themeChanged);
    theme.setTheme(name);
    QCOMPARE(spy.size(), emits ? 1 : 0);
    QCOMPARE(QString::fromLatin1(theme.currentName().data(), theme.currentName().size()), current);
    QCOMPARE(storedTheme(), emits ? current : storedBefore);
    QCOMPARE(QApplication::palette().color(QPalette::Window), current == QLatin1String("Dark")
                                                                  ? QColor(0x1a, 0x1b, 0x1d)
                                                                  : QColor(0xfa, 0xfb, 0xfc));
    QCOMPARE(qApp->styleSheet(), theme.generateStyleSheet());
}

void tst_ThemeManager::paperworkTint()
{
    ThemeManager &theme = ThemeManager::instance();
    theme.setTheme("Light");
    const QString sheet = qApp->styleSheet();
    QSignalSpy spy(&theme, &ThemeManager::themeChanged);

    theme.setPaperworkTint(true);
    theme.setPaperworkTint(true);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(theme.palette().window, QColor("#f5f6fc"));
    QCOMPARE(theme.currentName(), "Light");
    QCOMPARE(qApp->styleSheet(), sheet); // the installed sheet keeps its colours

    theme.setTheme("Dark");
    QCOMPARE(theme.palette().window, QColor("#16171d"));
    QVERIFY(qApp->styleSheet().startsWith(
        QStringLiteral("QWidget { background-color: rgba(22,23,29,255); }")));

    theme.setPaperworkTint(false);
    QCOMPARE(theme.palette().window, QColor("#1a1b1d"));
    QCOMPARE(spy.size(), 3);
    theme.setTheme("Light");
}

QTEST_MAIN(tst_ThemeManager)
#include "tst_ThemeManager.moc"
