// Shortcuts follow the keyboard layout's defaults except for the names the user owns in
// keybindings.json; a user binding takes its key away from any default; the file is created
// in a clean configuration folder, brought up to date only when its stamp, owned list or
// (after a layout change) untouched entries change, and a broken file is left alone.

#include "../ConfigSandbox.h"
#include "tools/drawing/KeybindingsManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::KeyboardLayout)

namespace {

using Keys = QList<QKeySequence>;

Keys keys(const QString &portable)
{
    Keys list;
    for (const QString &part : portable.split(u' ', Qt::SkipEmptyParts)) {
        list.append(QKeySequence::fromString(part, QKeySequence::PortableText));
    }
    return list;
}

QJsonObject readFile()
{
    QFile file(KeybindingsManager::filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray rawFile()
{
    QFile file(KeybindingsManager::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRaw(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(KeybindingsManager::filePath()).absolutePath());
    QFile file(KeybindingsManager::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeFile(const QJsonObject &root)
{
    writeRaw(QJsonDocument(root).toJson());
}

QJsonObject userFile(const char *stamp, const QJsonObject &tools,
                     const QStringList &customised = {})
{
    QJsonObject root;
    root.insert(QStringLiteral("DefaultsLayout"), QString::fromLatin1(stamp));
    root.insert(QStringLiteral("Customised"), QJsonArray::fromStringList(customised));
    root.insert(QStringLiteral("Tools"), tools);
    return root;
}

QStringList customised(const QJsonObject &root)
{
    QStringList names;
    for (const QJsonValue &v : root.value(QStringLiteral("Customised")).toArray()) {
        names.append(v.toString());
    }
    return names;
}

} // namespace

class tst_KeybindingsManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cleanFolderGetsTheDefaults();
    void layoutDefaults_data();
    void layoutDefaults();
    void userBindingTakesADefaultsKey();
    void emptiedBindingStaysOwned();
    void layoutChangeMovesOnlyUntouchedEntries();
    void ownership_data();
    void ownership();
    void unchangedFileIsNotRewritten();
    void brokenFileIsLeftAlone();
    void layoutForLanguage_data();
    void layoutForLanguage();
    void layoutLanguage_data();
    void layoutLanguage();
    void layoutFromId_data();
    void layoutFromId();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_KeybindingsManager::initTestCase()
{
    m_sandbox = new ConfigSandbox;
}

void tst_KeybindingsManager::cleanupTestCase()
{
    delete m_sandbox;
}

void tst_KeybindingsManager::init()
{
    KeybindingsManager::setActiveLayout(KeyboardLayout::Qwerty);
    m_sandbox->fresh();
}

void tst_KeybindingsManager::cleanFolderGetsTheDefaults()
{
    QVERIFY(!QFile::exists(KeybindingsManager::filePath()));
    KeybindingsManager::instance()->reload();
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Select")),
             keys(QStringLiteral("Esc Q")));
    QVERIFY(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Nothing")).isEmpty());

    const QJsonObject root = readFile();
    QCOMPARE(root.value(QStringLiteral("DefaultsLayout")).toString(), QStringLiteral("qwerty"));
    QVERIFY(root.value(QStringLiteral("Customised")).isArray());
    QVERIFY(customised(root).isEmpty());
    const QJsonObject tools = root.value(QStringLiteral("Tools")).toObject();
    QCOMPARE(tools.value(QStringLiteral("Select")).toArray(),
             (QJsonArray{QStringLiteral("Esc"), QStringLiteral("Q")}));
    QCOMPARE(
        root.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("Bring to Front")),
        QJsonValue(QJsonArray{QStringLiteral("Ctrl+Shift+F")}));
    QCOMPARE(tools.size(), 11);
}

void tst_KeybindingsManager::layoutDefaults_data()
{
    QTest::addColumn<KeyboardLayout>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const auto rows = [](const char *tag, KeyboardLayout layout, const QStringList &values) {
        const QStringList names{"Select", "Move", "Arc", "Line", "Group"};
        for (int i = 0; i < names.size(); ++i) {
            QTest::addRow("%s %s", tag, qPrintable(names.at(i)))
                << layout << names.at(i) << values.at(i);
        }
    };
    rows("qwerty", KeyboardLayout::Qwerty, {"Esc Q", "W", "A", "L", "Ctrl+G"});
    rows("qwertz", KeyboardLayout::Qwertz, {"Esc Q", "W", "A", "L", "Ctrl+G"});
    rows("azerty", KeyboardLayout::Azerty, {"Esc A", "Z", "Q", "L", "Ctrl+G"});
}

void tst_KeybindingsManager::layoutDefaults()
{
    QFETCH(KeyboardLayout, layout);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Through a clean folder with that layout active, as start-up would do it.
    KeybindingsManager::setActiveLayout(layout);
    KeybindingsManager::instance()->reload();
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(name), keys(expected));
    QCOMPARE(readFile().value(QStringLiteral("DefaultsLayout")).toString(),
             KeybindingsManager::layoutId(layout));
}

void tst_KeybindingsManager::userBindingTakesADefaultsKey()
{
    writeFile(userFile("qwerty", {{QStringLiteral("Line"), QJsonArray{QStringLiteral("B")}}}));
    const QByteArray userBytes = rawFile();
    QFile earlier(KeybindingsManager::filePath());
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QTest::ignoreMessage(QtWarningMsg, "Keybindings: default key dropped, your own binding uses "
                                       "it: B (default of Rectangle, bound to Line)");
    KeybindingsManager::instance()->reload();
    const KeybindingsManager *manager = KeybindingsManager::instance();
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Line")), keys(QStringLiteral("B")));
    QVERIFY(manager->shortcutsFor(QStringLiteral("Rectangle")).isEmpty());
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Circle")), keys(QStringLiteral("C")));
    QCOMPARE(customised(readFile()), QStringList{"Line"});
    // The rewrite replaced the file instead of truncating it: the user's edit was never at
    // risk of a half-written file.
    QCOMPARE(earlier.readAll(), userBytes);
}

void tst_KeybindingsManager::emptiedBindingStaysOwned()
{
    writeFile(userFile("qwerty", {{QStringLiteral("Rotate"), QJsonArray{}}}));
    KeybindingsManager::instance()->reload();
    QVERIFY(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Rotate")).isEmpty());
    QCOMPARE(customised(readFile()), QStringList{"Rotate"});
    KeybindingsManager::instance()->reload();
    QVERIFY(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Rotate")).isEmpty());
}

void tst_KeybindingsManager::layoutChangeMovesOnlyUntouchedEntries()
{
    writeFile(userFile("qwerty",
                       {{QStringLiteral("Move"), QJsonArray{QStringLiteral("W")}},
                        {QStringLiteral("Scale"), QJsonArray{QStringLiteral("W")}},
                        {QStringLiteral("Line"), QJsonArray{QStringLiteral("K")}},
                        {QStringLiteral("Arc"), QJsonArray{QStringLiteral("A")}}},
                       {QStringLiteral("Scale")}));
    QTest::ignoreMessage(QtWarningMsg, "Keybindings: default key dropped, your own binding uses "
                                       "it: W (default of Move, bound to Scale)");
    KeybindingsManager::instance()->reload();
    // Under QWERTY the user's Scale takes W from Move, which is left without a key.
    QVERIFY(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Move")).isEmpty());

    KeybindingsManager::setActiveLayout(KeyboardLayout::Azerty);
    const KeybindingsManager *manager = KeybindingsManager::instance();
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Move")), keys(QStringLiteral("Z")));
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Arc")), keys(QStringLiteral("Q")));
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Scale")), keys(QStringLiteral("W")));
    QCOMPARE(manager->shortcutsFor(QStringLiteral("Line")), keys(QStringLiteral("K")));

    const QJsonObject root = readFile();
    const QJsonObject tools = root.value(QStringLiteral("Tools")).toObject();
    QCOMPARE(root.value(QStringLiteral("DefaultsLayout")).toString(), QStringLiteral("azerty"));
    QCOMPARE(tools.value(QStringLiteral("Move")).toArray(), QJsonArray{QStringLiteral("Z")});
    QCOMPARE(tools.value(QStringLiteral("Arc")).toArray(), QJsonArray{QStringLiteral("Q")});
    QCOMPARE(tools.value(QStringLiteral("Scale")).toArray(), QJsonArray{QStringLiteral("W")});
    QCOMPARE(tools.value(QStringLiteral("Line")).toArray(), QJsonArray{QStringLiteral("K")});
    QCOMPARE(tools.size(), 4);
    QCOMPARE(customised(root), (QStringList{"Line", "Scale"}));
}

void tst_KeybindingsManager::ownership_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("owned");
    QTest::newRow("same keys as the stamp's default")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Tools":{"Move":["W"]}})") << QStringList{};
    QTest::newRow("same keys in another order")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Tools":{"Select":["Q","Esc"]}})")
        << QStringList{"Select"};
    QTest::newRow("listed as customised")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Customised":["Move"],"Tools":{"Move":["W"]}})")
        << QStringList{"Move"};
    QTest::newRow("customised but in no category")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Customised":["Ghost"],"Tools":{}})")
        << QStringList{};
    QTest::newRow("no default of that name")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Mine":{"Mirror":["M"]}})")
        << QStringList{"Mirror"};
    QTest::newRow("single string reads as a list")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Tools":{"Move":"W"}})") << QStringList{};
    QTest::newRow("unknown stamp counts as qwerty")
        << QByteArray(R"({"DefaultsLayout":"dvorak","Tools":{"Move":["W"],"Arc":["Q"]}})")
        << QStringList{"Arc"};
    QTest::newRow("azerty stamp")
        << QByteArray(R"({"DefaultsLayout":"azerty","Tools":{"Move":["Z"],"Arc":["A"]}})")
        << QStringList{"Arc"};
    QTest::newRow("non-strings skipped")
        << QByteArray(R"({"DefaultsLayout":"qwerty","Tools":{"Move":[1,"","W"],"Line":5}})")
        << QStringList{"Line"};
}

void tst_KeybindingsManager::ownership()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, owned);
    const QSet<QString> names =
        KeybindingsManager::ownedNames(QJsonDocument::fromJson(json).object());
    QCOMPARE(names, QSet<QString>(owned.begin(), owned.end()));
}

void tst_KeybindingsManager::unchangedFileIsNotRewritten()
{
    // Move kept in Customised with its QWERTY default stays the user's across a switch.
    const QByteArray bytes = R"({"DefaultsLayout":"azerty","Customised":["Move"],
        "Tools":{"Move":"W","Line":"L"}})";
    writeRaw(bytes);
    KeybindingsManager::setActiveLayout(KeyboardLayout::Azerty);
    KeybindingsManager::instance()->reload();
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Move")),
             keys(QStringLiteral("W")));
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Line")),
             keys(QStringLiteral("L")));
    QCOMPARE(rawFile(), bytes);
}

void tst_KeybindingsManager::brokenFileIsLeftAlone()
{
    const QByteArray broken = R"({"DefaultsLayout":"qwerty","Tools":{"Line":["B"]})";
    writeRaw(broken);
    KeybindingsManager::instance()->reload();
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Line")),
             keys(QStringLiteral("L")));
    QCOMPARE(KeybindingsManager::instance()->shortcutsFor(QStringLiteral("Rectangle")),
             keys(QStringLiteral("B")));
    QCOMPARE(rawFile(), broken);
    writeRaw("[1, 2]");
    KeybindingsManager::instance()->reload();
    QCOMPARE(rawFile(), QByteArray("[1, 2]"));
}

void tst_KeybindingsManager::layoutForLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<KeyboardLayout>("layout");
    QTest::newRow("fr_CA") << "fr_CA" << KeyboardLayout::Qwerty;
    QTest::newRow("fr-ca") << "fr-ca" << KeyboardLayout::Qwerty;
    QTest::newRow("fr-CH") << "fr-CH" << KeyboardLayout::Qwertz;
    QTest::newRow("fr") << "fr" << KeyboardLayout::Azerty;
    QTest::newRow("fr-BE") << "fr-BE" << KeyboardLayout::Azerty;
    QTest::newRow("de-AT") << "de-AT" << KeyboardLayout::Qwertz;
    QTest::newRow("sl") << " sl " << KeyboardLayout::Qwertz;
    QTest::newRow("en-GB") << "en-GB" << KeyboardLayout::Qwerty;
    QTest::newRow("empty") << "" << KeyboardLayout::Qwerty;
}

void tst_KeybindingsManager::layoutForLanguage()
{
    QFETCH(QString, name);
    QFETCH(KeyboardLayout, layout);
    QCOMPARE(KeybindingsManager::layoutForLanguage(name), layout);
}

void tst_KeybindingsManager::layoutLanguage_data()
{
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("result");
    const auto row = [](const char *tag, const char *preferred, const char *fallback,
                        const char *result) {
        QTest::newRow(tag) << QString::fromLatin1(preferred) << QString::fromLatin1(fallback)
                           << QString::fromLatin1(result);
    };
    row("bare language keeps the system region", "fr", "fr-CA", "fr-CA");
    row("other language", "fr", "de-DE", "fr");
    row("full tag wins", "fr-FR", "fr-CA", "fr-FR");
    row("blank preferred", "   ", "en-US", "en-US");
}

void tst_KeybindingsManager::layoutLanguage()
{
    QFETCH(QString, preferred);
    QFETCH(QString, fallback);
    QFETCH(QString, result);
    QCOMPARE(KeybindingsManager::layoutLanguage(preferred, fallback), result);
}

void tst_KeybindingsManager::layoutFromId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<KeyboardLayout>("layout");
    QTest::newRow("capitals and blanks") << "  AZERTY " << true << KeyboardLayout::Azerty;
    QTest::newRow("qwertz") << "qwertz" << true << KeyboardLayout::Qwertz;
    QTest::newRow("regional suffix") << "azerty-fr" << false << KeyboardLayout::Qwertz;
    QTest::newRow("automatic marker") << "auto" << false << KeyboardLayout::Qwertz;
}

void tst_KeybindingsManager::layoutFromId()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(KeyboardLayout, layout);
    KeyboardLayout parsed = KeyboardLayout::Qwertz;
    QCOMPARE(KeybindingsManager::layoutFromId(text, &parsed), ok);
    QCOMPARE(parsed, layout);
    QCOMPARE(KeybindingsManager::startupLayout(text, QStringLiteral("fr-BE")),
             ok ? layout : KeyboardLayout::Azerty);
}

QTEST_GUILESS_MAIN(tst_KeybindingsManager)
#include "tst_KeybindingsManager.moc"
