// The tool base keeps its identity, tooltip and shortcuts from the key bindings of its
// English name, reports option and mode changes only when values really change, hears of
// removals only while active, and runs the shared typed-entry machine: which characters a
// field accepts, how Tab, Backspace and Return move between its states, and how fields parse.

#include "../ConfigSandbox.h"
#include "core/Document.h"
#include "scene/data/SceneUnits.h"
#include "scene/objects/2d/LineObject.h"
#include "tools/drawing/InputMap.h"
#include "tools/drawing/KeybindingsManager.h"
#include "tools/drawing/Tool.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

namespace {

class TestTool : public Tool
{
public:
    int maxFields = 1;
    QString extraChars;
    int commits = 0;
    QString chosenItem;
    QStringList events;

    QList<InsertionMode> insertionModes() const override
    {
        return {{QStringLiteral("Plain"), QString()},
                {QStringLiteral("Fancy"), QStringLiteral(":/icons/tools/fancy.svg")}};
    }
    QList<NumericOption> numericOptions() const override
    {
        NumericOption width;
        width.key = QStringLiteral("width");
        width.defaultValue = 1.0;
        return {width};
    }
    QList<BoolOption> boolOptions() const override
    {
        BoolOption snap;
        snap.key = QStringLiteral("snap");
        snap.defaultValue = true;
        return {snap};
    }
    int typedValueMaxFields() const override { return maxFields; }
    bool typedValueAllowsChar(QChar c) const override { return extraChars.contains(c); }
    void commitTypedValue(Document *) override
    {
        ++commits;
        clearTypedValue();
    }
    QString libraryItemName() const override { return chosenItem; }
    void onObjectAboutToBeRemoved(DocumentObject *object) override
    {
        events << QStringLiteral("about");
        Tool::onObjectAboutToBeRemoved(object);
    }
    void onObjectRemoved(const UniqueId &) override { events << QStringLiteral("removed"); }
};

// Presses one token: "<Tab>", "<Bksp>", "<Ret>", "<Enter>" or a single character.
bool press(Tool &tool, const QString &token)
{
    int key = Qt::Key_unknown;
    QString text;
    if (token == u"<Tab>") {
        key = Qt::Key_Tab;
        text = QStringLiteral("\t");
    } else if (token == u"<Bksp>") {
        key = Qt::Key_Backspace;
        text = QStringLiteral("\b");
    } else if (token == u"<Ret>") {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (token == u"<Enter>") {
        key = Qt::Key_Enter;
        text = QStringLiteral("\r");
    } else {
        text = token;
        key = token.at(0).isDigit() ? Qt::Key_0 + token.at(0).digitValue() : Qt::Key_Comma;
    }
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    return tool.handleTypedValueKey(&event, nullptr);
}

} // namespace

class tst_Tool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tooltipFromKeyBindings_data();
    void tooltipFromKeyBindings();
    void optionsReportRealChangesOnly();
    void insertionModeAndIcon();
    void removalsReachOnlyAnActiveTool();
    void libraryPickerAndRays();
    void typedKeys_data();
    void typedKeys();
    void typedFields_data();
    void typedFields();
    void typedHintsAndStartKeys();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_Tool::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    KeybindingsManager::instance();
    SceneUnits::instance()->setUnit(SceneUnits::Millimetres);
}

void tst_Tool::tooltipFromKeyBindings_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("settingsKey");
    const auto row = [](const char *tag, const char *english, const char *display,
                        const char *tooltip, const char *settingsKey) {
        QTest::newRow(tag) << QString::fromUtf8(english) << QString::fromUtf8(display)
                           << QString::fromUtf8(tooltip) << QString::fromUtf8(settingsKey);
    };
    row("bound name", "Line", "", "Line  (L)", "Line");
    row("two keys, primary shown", "Select", "", "Select  (Esc)", "Select");
    row("nothing bound", "Spiral", "", "Spiral", "Spiral");
    row("display text differs", "Text", "Text Box", "Text Box  (T)", "Text");
    row("empty English name uses the action text", "", "Rectangle", "Rectangle  (B)", "Rectangle");
}

void tst_Tool::tooltipFromKeyBindings()
{
    QFETCH(QString, english);
    QFETCH(QString, display);
    QFETCH(QString, tooltip);
    QFETCH(QString, settingsKey);
    TestTool tool;
    const QByteArray englishBytes = english.toUtf8();
    const QByteArray displayBytes = display.toUtf8();
    if (english.isEmpty()) {
        tool.setText(display);
    } else if (display.isEmpty()) {
        tool.setToolName(englishBytes.constData());
    } else {
        tool.setToolName(englishBytes.constData(), displayBytes.constData());
    }
    tool.buildTooltip();
    QCOMPARE(tool.toolTip(), tooltip);
    QCOMPARE(tool.insertionModeSettingsKey(), settingsKey);
    QCOMPARE(tool.property("tavrinEnglishText").toString(), english);
    QVERIFY(tool.isCheckable());
}

void tst_Tool::optionsReportRealChangesOnly()
{
    TestTool tool;
    QSignalSpy numeric(&tool, &Tool::numericOptionChanged);
    QSignalSpy boolean(&tool, &Tool::boolOptionChanged);
    QCOMPARE(tool.numericOption(QStringLiteral("width")), 1.0);
    tool.setNumericOption(QStringLiteral("width"), 1.0 + 1e-13);
    tool.setNumericOption(QStringLiteral("width"), 1.0);
    QCOMPARE(numeric.count(), 0);
    tool.setNumericOption(QStringLiteral("width"), 1.1);
    QCOMPARE(numeric.count(), 1);
    QCOMPARE(tool.numericOption(QStringLiteral("width")), 1.1);

    tool.setBoolOption(QStringLiteral("snap"), true);
    QCOMPARE(boolean.count(), 0);
    tool.setBoolOption(QStringLiteral("snap"), false);
    QCOMPARE(boolean.count(), 1);

    QCOMPARE(tool.numericOption(QStringLiteral("unknown")), 0.0);
    QCOMPARE(tool.boolOption(QStringLiteral("unknown")), false);
    tool.setNumericOption(QStringLiteral("unknown"), 3.0);
    QCOMPARE(numeric.count(), 2);
}

void tst_Tool::insertionModeAndIcon()
{
    TestTool tool;
    tool.setIconPath(QStringLiteral(":/icons/tools/plain.svg"));
    QSignalSpy changed(&tool, &Tool::insertionModeChanged);
    tool.setInsertionMode(0);
    QCOMPARE(changed.count(), 0);
    tool.setInsertionMode(1);
    QCOMPARE(tool.currentIconPath(), QStringLiteral(":/icons/tools/fancy.svg"));
    tool.setInsertionMode(5);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(tool.currentIconPath(), QStringLiteral(":/icons/tools/plain.svg"));
    QCOMPARE(Tool::insertionModeText({}), QString());
    QCOMPARE(Tool::insertionModeText({QStringLiteral("Plain"), QString()}),
             QStringLiteral("Plain"));
}

void tst_Tool::removalsReachOnlyAnActiveTool()
{
    Document doc;
    auto *viewport = doc.addObject<LineObject>();
    auto *other = doc.addObject<LineObject>();
    auto *later = doc.addObject<LineObject>();
    TestTool tool;
    tool.activate(&doc);
    tool.activate(&doc);
    tool.setViewportUnderCursor(viewport);
    doc.removeObject(other->id());
    QCOMPARE(tool.events, (QStringList{"about", "removed"}));
    QCOMPARE(tool.viewportUnderCursor(), viewport);
    doc.removeObject(viewport->id());
    QCOMPARE(tool.viewportUnderCursor(), nullptr);

    tool.deactivate();
    QCOMPARE(tool.document(), nullptr);
    tool.events.clear();
    doc.removeObject(later->id());
    QVERIFY(tool.events.isEmpty());
    tool.activate(nullptr);
    tool.deactivate();
}

void tst_Tool::libraryPickerAndRays()
{
    TestTool tool;
    QVERIFY(tool.wantsLibraryPickerOnActivate());
    tool.chosenItem = QStringLiteral("Truss 2m");
    QVERIFY(!tool.wantsLibraryPickerOnActivate());

    Tool::CursorRay3D a;
    Tool::CursorRay3D b;
    QVERIFY(!a.sameRay(b));
    a.valid = b.valid = true;
    QVERIFY(a.sameRay(b));
    b.elevation = 10.0;
    QVERIFY(!a.sameRay(b));
}

void tst_Tool::typedKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("maxFields");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("consumed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("commits");
    // tag, keys, fields, extra accepted characters, consumed per key, text, active, commits
    const auto row = [](const char *tag, const QStringList &keys, int maxFields,
                        const QString &extra, const QString &consumed, const QString &text,
                        bool active, int commits) {
        QTest::newRow(tag) << keys << maxFields << extra << consumed << text << active << commits;
    };
    const QString arabicThree(QChar(0x0663));
    row("second minus refused", {"-", "-"}, 1, {}, "10", "-", true, 0);
    row("minus after a digit", {"1", "-"}, 1, {}, "10", "1", true, 0);
    row("second point refused", {"1", ".", "5", "."}, 1, {}, "1110", "1.5", true, 0);
    row("point in a new field", {"1", ",", "2", "."}, 2, {}, "1111", "1,2.", true, 0);
    row("no third field", {"1", ",", "2", ","}, 2, {}, "1110", "1,2", true, 0);
    row("one field, no comma", {"1", ","}, 1, {}, "10", "1", true, 0);
    row("leading comma", {","}, 2, {}, "0", {}, false, 0);
    row("comma after a blank field", {"1", ",", " ", ","}, 3, " ", "1110", "1, ", true, 0);
    row("letter refused", {"x"}, 1, {}, "0", {}, false, 0);
    row("letter the tool accepts", {"2", "m"}, 1, "m", "11", "2m", true, 0);
    row("non-ASCII digit", {arabicThree}, 1, {}, "1", arabicThree, true, 0);
    row("tab turns on", {"<Tab>"}, 1, {}, "1", {}, true, 0);
    row("tab twice turns off", {"<Tab>", "<Tab>"}, 1, {}, "11", {}, false, 0);
    row("tab while typing discards", {"4", "<Tab>"}, 1, {}, "11", {}, false, 0);
    row("erase keeps entry on", {"4", "<Bksp>"}, 1, {}, "11", {}, true, 0);
    row("erase, then off, then not consumed", {"4", "<Bksp>", "<Bksp>", "<Bksp>"}, 1, {}, "1110",
        {}, false, 0);
    row("return while off", {"<Ret>"}, 1, {}, "0", {}, false, 0);
    row("return applies", {"7", "<Ret>"}, 1, {}, "11", {}, false, 1);
    row("keypad enter applies an empty entry", {"<Tab>", "<Enter>"}, 1, {}, "11", {}, false, 1);
}

void tst_Tool::typedKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(int, maxFields);
    QFETCH(QString, extra);
    QFETCH(QString, consumed);
    QFETCH(QString, text);
    QFETCH(bool, active);
    QFETCH(int, commits);
    TestTool tool;
    tool.maxFields = maxFields;
    tool.extraChars = extra;
    QString taken;
    for (const QString &key : keys) {
        taken += press(tool, key) ? u'1' : u'0';
    }
    QCOMPARE(taken, consumed);
    QCOMPARE(tool.typedText(), text);
    QCOMPARE(tool.typedEntryActive(), active);
    QCOMPARE(tool.commits, commits);
}

void tst_Tool::typedFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("asLength");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("past the end") << "10" << 1 << false << "" << false << -1.0;
    QTest::newRow("negative index") << "10" << -1 << false << "" << false << -1.0;
    QTest::newRow("blank field") << "10, " << 1 << false << " " << false << -1.0;
    QTest::newRow("plain number") << "10,5" << 1 << false << "5" << true << 5.0;
    QTest::newRow("length in the display unit") << "250" << 0 << true << "250" << true << 2500.0;
    QTest::newRow("length with a unit") << "2 m" << 0 << true << "2 m" << true << 20000.0;
    QTest::newRow("unparsable length") << "2 q" << 0 << true << "2 q" << false << -1.0;
    QTest::newRow("unit text is no plain number") << "2 m" << 0 << false << "2 m" << false << -1.0;
}

void tst_Tool::typedFields()
{
    QFETCH(QString, typed);
    QFETCH(int, field);
    QFETCH(bool, asLength);
    QFETCH(QString, fieldText);
    QFETCH(bool, ok);
    QFETCH(double, value);
    TestTool tool;
    tool.maxFields = 3;
    tool.extraChars = QStringLiteral(" mq");
    for (QChar c : typed) {
        QVERIFY(press(tool, QString(c)));
    }
    QCOMPARE(tool.typedFieldText(field), fieldText);
    double read = -1.0;
    QCOMPARE(tool.typedFieldValue(field, read, asLength), ok);
    QCOMPARE(read, value);
}

void tst_Tool::typedHintsAndStartKeys()
{
    TestTool tool;
    InputHints hints;
    tool.appendTypedEntryHints(hints);
    QCOMPARE(hints.size(), 1);
    QCOMPARE(hints.at(0).label, QStringLiteral("Type value"));
    QVERIFY(!hints.at(0).active);

    press(tool, QStringLiteral("3"));
    hints.clear();
    tool.appendTypedEntryHints(hints);
    QCOMPARE(hints.size(), 2);
    QCOMPARE(hints.at(0).label, QStringLiteral("Apply"));
    QCOMPARE(hints.at(0).chords.size(), 1);
    QCOMPARE(hints.at(0).chords.first().key, int(Qt::Key_Return));
    QCOMPARE(hints.at(1).label, QStringLiteral("Use cursor"));
    QVERIFY(hints.at(1).active);

    QSignalSpy typed(&tool, &Tool::typedValueChanged);
    QSignalSpy preview(&tool, &Tool::previewChanged);
    tool.clearTypedValue();
    tool.clearTypedValue();
    QCOMPARE(typed.count(), 1);
    QCOMPARE(preview.count(), 1);

    auto starts = [&tool](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        return tool.isTypedEntryStartKey(&event);
    };
    QVERIFY(starts(Qt::Key_Tab, QStringLiteral("\t")));
    QVERIFY(starts(Qt::Key_5, QStringLiteral("5")));
    QVERIFY(starts(Qt::Key_Minus, QStringLiteral("-")));
    QVERIFY(starts(Qt::Key_Period, QStringLiteral(".")));
    QVERIFY(!starts(Qt::Key_M, QStringLiteral("m")));
    QVERIFY(!tool.isTypedEntryStartKey(nullptr));

    tool.setViewScale(2.0);
    QCOMPARE(tool.readoutPos(QPointF(1, 1)), QPointF(10, 10));
    // A view that has not set its scale yet must not throw the readout to infinity.
    tool.setViewScale(0.0);
    QCOMPARE(tool.readoutPos(QPointF(1, 1)), QPointF(19, 19));
}

QTEST_MAIN(tst_Tool)
#include "tst_Tool.moc"
