// The hint bar measures exactly what it paints (caps, glyphs, separators and gaps to the pixel),
// names keys as listed, lets mouse input through, and repaints in the current theme's colours.
#include "gui/theme/ThemeManager.h"
#include "gui/widgets/InputHintBar.h"

#include <QtTest>

using namespace Tavrin;

namespace {

InputChord key(int keyCode, int modifiers = 0, int gesture = InputChord::Press)
{
    return InputChord{InputChord::Key, 0, keyCode, Qt::KeyboardModifiers(modifiers), gesture};
}

InputChord mouse(int button, int gesture, int modifiers = 0)
{
    return InputChord{InputChord::Mouse, button, 0, Qt::KeyboardModifiers(modifiers), gesture};
}

} // namespace

class tst_InputHintBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widths_data();
    void widths();
    void keyNames_data();
    void keyNames();
    void setupAndTheme();
};

void tst_InputHintBar::initTestCase()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
}

void tst_InputHintBar::widths_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<InputHints>("hints");
    // The expected width as a sum of fixed pixels and text advances ("w:" entries).
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("empty bar") << QString() << InputHints{} << QStringList{"8"};
    QTest::newRow("caption only") << "Line: pick the start" << InputHints{}
                                  << QStringList{"4", "w:Line: pick the start", "4"};
    QTest::newRow("caption then hints") << "Line" << InputHints{{{}, "Go", false}}
                                        << QStringList{"4", "w:Line", "18", "4", "w:Go", "4"};
    QTest::newRow("no chords") << QString() << InputHints{{{}, "Label", false}}
                               << QStringList{"4", "4", "w:Label", "4"};
    QTest::newRow("shift hold: one cap, gap taken back")
        << QString() << InputHints{{{key(0, Qt::ShiftModifier, InputChord::Hold)}, "Add", true}}
        << QStringList{"4", "w:⇧", "8", "4", "w:Add", "4"};
    QTest::newRow("shift control key")
        << QString()
        << InputHints{{{key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier)}, "All", false}}
        << QStringList{"4", "w:⇧", "8", "2", "w:⌘", "8", "2", "w:A", "8", "4", "w:All", "4"};
    QTest::newRow("escape or right click")
        << QString()
        << InputHints{{{key(Qt::Key_Escape), mouse(Qt::RightButton, InputChord::Click)},
                       "Cancel",
                       false}}
        << QStringList{"4", "w:Esc", "8", "2", "w:/", "2", "10", "4", "w:Cancel", "4"};
    QTest::newRow("wheel")
        << QString() << InputHints{{{InputChord{InputChord::Wheel, 0, 0, {}, 0}}, "Zoom", false}}
        << QStringList{"4", "10", "w:↕", "1", "4", "w:Zoom", "4"};
    QTest::newRow("drag then double click, two hints")
        << QString()
        << InputHints{{{mouse(Qt::LeftButton, InputChord::Drag)}, "Move", false},
                      {{mouse(Qt::LeftButton, InputChord::DoubleClick)}, "Edit", false}}
        << QStringList{"4",  "10",   "w:↔", "1", "4",      "w:Move", "14",
                       "10", "w:×2", "1",   "4", "w:Edit", "4"};
    QTest::newRow("unknown kind draws nothing")
        << QString() << InputHints{{{InputChord{7, 0, 0, {}, 0}}, "X", false}}
        << QStringList{"4", "4", "w:X", "4"};
}

void tst_InputHintBar::widths()
{
    QFETCH(QString, caption);
    QFETCH(InputHints, hints);
    QFETCH(QStringList, parts);
    InputHintBar bar;
    bar.setCaption(caption);
    bar.setHints(hints);
    int expected = 0;
    for (const QString &part : parts) {
        expected += part.startsWith(QLatin1String("w:"))
                        ? bar.fontMetrics().horizontalAdvance(part.mid(2))
                        : part.toInt();
    }
    QCOMPARE(bar.sizeHint().width(), expected);
    QCOMPARE(bar.sizeHint().height(), std::max(bar.fontMetrics().height(), 16) + 4);
    QCOMPARE(bar.minimumSizeHint(), QSize(0, bar.sizeHint().height()));
}

void tst_InputHintBar::keyNames_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << int(Qt::Key_Space) << "Space";
    QTest::newRow("escape") << int(Qt::Key_Escape) << "Esc";
    QTest::newRow("tab") << int(Qt::Key_Tab) << "Tab";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "⌫";
    QTest::newRow("return") << int(Qt::Key_Return) << "Enter";
    QTest::newRow("enter") << int(Qt::Key_Enter) << "Enter";
    QTest::newRow("delete") << int(Qt::Key_Delete) << "⌦";
    QTest::newRow("left") << int(Qt::Key_Left) << "←";
    QTest::newRow("up") << int(Qt::Key_Up) << "↑";
    QTest::newRow("right") << int(Qt::Key_Right) << "→";
    QTest::newRow("down") << int(Qt::Key_Down) << "↓";
    QTest::newRow("letter") << int(Qt::Key_R) << "R";
    QTest::newRow("function key") << int(Qt::Key_F5) << "F5";
}

void tst_InputHintBar::keyNames()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    QCOMPARE(InputHintBar::keyName(key), name);
}

void tst_InputHintBar::setupAndTheme()
{
    ThemeManager &theme = ThemeManager::instance();
    theme.setTheme("Light");
    InputHintBar bar;
    QCOMPARE(bar.objectName(), QStringLiteral("tavrin-input-hint-bar"));
    QVERIFY(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // An active key cap is filled with the foreground colour of the current theme.
    bar.setHints({{{key(Qt::Key_Escape)}, QStringLiteral("Cancel"), true}});
    bar.resize(200, 24);
    const QPoint insideCap(6, (24 - 14) / 2 + 2);
    QCOMPARE(bar.grab().toImage().pixelColor(insideCap), QColor("#1b1d1f"));
    theme.setTheme("Dark");
    QCOMPARE(bar.grab().toImage().pixelColor(insideCap), QColor("#e8eaed"));
    theme.setTheme("Light");
}

QTEST_MAIN(tst_InputHintBar)
#include "tst_InputHintBar.moc"
