// The script manager lists scripts and plugin folders as their manifests say, refuses manifest
// entries that lead outside their plugin folder, loads plugins with their commands (a failing
// plugin stops nothing else), runs files, commands and console input as single undo steps,
// and keeps a bounded output log.
#include "scripting/ScriptManager.h"

#include "core/Document.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scripting/PythonRuntime.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;
using namespace Tavrin::Scripting;

namespace {

using Kind = ScriptManager::OutputKind;

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

const ScriptManager::PluginEntry *plugin(const QString &id)
{
    for (const ScriptManager::PluginEntry &entry : ScriptManager::instance()->plugins()) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

bool logHas(const QString &text, Kind kind)
{
    for (const ScriptManager::OutputLine &line : ScriptManager::instance()->outputLog()) {
        if (line.kind == kind && line.text.contains(text)) {
            return true;
        }
    }
    return false;
}

int lineCount(const Document &document)
{
    int n = 0;
    for (const auto &object : document.objects()) {
        n += object->typeName() == QLatin1String("LineObject");
    }
    return n;
}

} // namespace

class tst_ScriptManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void scriptsFolderFromEnvironment();
    void pythonIdentifier_data();
    void pythonIdentifier();
    void scanListsScriptsAndPlugins();
    void manifest_data();
    void manifest();
    void repositoryPlugins();
    void pluginsLoadWithTheirCommands();
    void runs_data();
    void runs();
    void outputLogKeepsTheNewest();

private:
    QTemporaryDir m_dir;
    Document m_document;
    QString m_scripts;
    QString m_folderAtStart;
};

void tst_ScriptManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("scripting"));
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    qputenv("TAVRIN_SCRIPTS_DIR", (m_dir.path() + QStringLiteral("/env//scripts/")).toUtf8());
    m_document.setActiveContainer(
        m_document.addObject(std::make_unique<GeneralSceneDescription>()));
    ScriptManager::instance()->setDocumentProvider([this] { return &m_document; });
    m_folderAtStart = ScriptManager::instance()->scriptsDir();
}

void tst_ScriptManager::init()
{
    static int round = 0;
    m_scripts = m_dir.filePath(QStringLiteral("scripts%1").arg(++round));
    ScriptManager::instance()->setScriptsDir(m_scripts);
    ScriptManager::instance()->setRepoOverride(std::nullopt);
}

void tst_ScriptManager::cleanup()
{
    ScriptManager::instance()->shutdown();
    QSettings().remove(QStringLiteral("scripting"));
}

void tst_ScriptManager::scriptsFolderFromEnvironment()
{
    // The first use made the manager, with the folder the environment named, cleaned.
    QCOMPARE(m_folderAtStart, m_dir.path() + QStringLiteral("/env/scripts"));
    QVERIFY(ScriptManager::roamingProductDir().endsWith(QLatin1String("/Tavrin Vandrel")));
}

void tst_ScriptManager::pythonIdentifier_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("blank and dash") << "my-plugin 2"
                                    << "my_plugin_2";
    QTest::newRow("leading digit") << "3d"
                                   << "_3d";
    QTest::newRow("empty") << ""
                           << "_";
    QTest::newRow("non-ASCII") << "Zürich"
                               << "Z_rich";
}

void tst_ScriptManager::pythonIdentifier()
{
    QFETCH(QString, text);
    QFETCH(QString, identifier);
    QCOMPARE(ScriptManager::pythonIdentifier(text), identifier);
}

void tst_ScriptManager::scanListsScriptsAndPlugins()
{
    for (const char *name : {"z.py", "a.py", "Two_Lines.py", "notes.txt", ".hidden.py"}) {
        writeFile(m_scripts + QLatin1Char('/') + QLatin1String(name), "");
    }
    writeFile(m_scripts + QStringLiteral("/my-plugin 2/plugin.json"), "{}");
    writeFile(m_scripts + QStringLiteral("/my-plugin 2/__init__.py"), "");
    writeFile(m_scripts + QStringLiteral("/modules/helper.py"), "");
    ScriptManager *manager = ScriptManager::instance();
    manager->scan();

    QStringList names;
    for (const ScriptManager::ScriptEntry &script : manager->scripts()) {
        names.append(script.name);
        QVERIFY(QFileInfo(script.path).isAbsolute());
    }
    QCOMPARE(names, (QStringList{"a", "Two_Lines", "z"}));
    QCOMPARE(manager->plugins().size(), 1);
    QCOMPARE(manager->plugins().constFirst().id, QStringLiteral("my_plugin_2"));
    QCOMPARE(manager->plugins().constFirst().name, QStringLiteral("my-plugin 2"));
    QVERIFY(manager->plugins().constFirst().enabled);
}

void tst_ScriptManager::manifest_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    const QString invalid = QStringLiteral("plugin.json is not a valid JSON object");
    const QString outside = QStringLiteral("entry %1 is outside the plugin folder");
    QTest::newRow("no name") << QByteArray("{}") << "p"
                             << "";
    QTest::newRow("name not a string") << QByteArray(R"({"name": 5})") << "p"
                                       << "";
    QTest::newRow("named") << QByteArray(R"({"name": "Hello", "version": "1"})") << "Hello"
                           << "";
    QTest::newRow("older minor") << QByteArray(R"({"tavrin_api": "0.1"})") << "p"
                                 << "";
    QTest::newRow("patch ignored") << QByteArray(R"({"tavrin_api": "0.2.7"})") << "p"
                                   << "";
    QTest::newRow("other major") << QByteArray(R"({"tavrin_api": "9.0"})") << "p"
                                 << "needs tavrin API 9.0, this app has 0.2.0";
    QTest::newRow("newer minor") << QByteArray(R"({"tavrin_api": "0.3"})") << "p"
                                 << "needs tavrin API 0.3, this app has 0.2.0";
    QTest::newRow("not a version") << QByteArray(R"({"tavrin_api": "abc"})") << "p"
                                   << "tavrin_api \"abc\" is not a version";
    QTest::newRow("array") << QByteArray("[1]") << "p" << invalid;
    QTest::newRow("broken") << QByteArray("{\"name\": ") << "p" << invalid;
    QTest::newRow("entry missing") << QByteArray(R"({"entry": "main.py"})") << "p"
                                   << "entry file main.py not found";
    QTest::newRow("entry up and out")
        << QByteArray(R"({"entry": "../outside.py"})") << "p" << outside.arg("../outside.py");
    QTest::newRow("entry absolute")
        << QByteArray(R"({"entry": "OUTSIDE"})") << "p" << outside.arg("OUTSIDE");
    QTest::newRow("entry through a link")
        << QByteArray(R"({"entry": "linked.py"})") << "p" << outside.arg("linked.py");
    QTest::newRow("entry in a subfolder") << QByteArray(R"({"entry": "sub/main.py"})") << "p"
                                          << "";
}

void tst_ScriptManager::manifest()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, error);

    const QString outsideFile = m_dir.filePath(QStringLiteral("outside.py"));
    writeFile(outsideFile, "import sys\nsys.escaped = True\n");
    json.replace("OUTSIDE", outsideFile.toUtf8());
    error.replace(QLatin1String("OUTSIDE"), outsideFile);
    const QString folder = m_scripts + QStringLiteral("/p");
    writeFile(folder + QStringLiteral("/plugin.json"), json);
    writeFile(folder + QStringLiteral("/__init__.py"), "");
    writeFile(folder + QStringLiteral("/sub/main.py"), "");
    QFile::link(outsideFile, folder + QStringLiteral("/linked.py"));
    writeFile(m_scripts + QStringLiteral("/outside.py"), "");

    ScriptManager *manager = ScriptManager::instance();
    manager->startup();
    const ScriptManager::PluginEntry *entry = plugin(QStringLiteral("p"));
    QVERIFY(entry);
    QCOMPARE(entry->name, name);
    QCOMPARE(entry->error, error);
    QCOMPARE(entry->loaded, error.isEmpty());
    if (!error.isEmpty()) {
        QVERIFY(logHas(QStringLiteral("Plugin p skipped: ") + error, Kind::Error));
    }
    QVERIFY(!QDir(m_scripts + QStringLiteral("/modules")).entryList(QDir::Files).size());
}

void tst_ScriptManager::repositoryPlugins()
{
    const QString repo = m_scripts + QStringLiteral("-repo");
    for (const char *folder : {"/tools/A", "/tools/A/sub", "/tools/group/same"}) {
        writeFile(repo + QLatin1String(folder) + QStringLiteral("/plugin.json"), "{}");
        writeFile(repo + QLatin1String(folder) + QStringLiteral("/__init__.py"), "");
    }
    writeFile(m_scripts + QStringLiteral("/same/plugin.json"), "{}");
    writeFile(m_scripts + QStringLiteral("/same/__init__.py"), "");
    ScriptManager *manager = ScriptManager::instance();
    manager->setRepoOverride(repo);
    manager->scan();

    QCOMPARE(manager->plugins().size(), 2);
    QVERIFY(!plugin(QStringLiteral("same"))->fromRepo);
    QVERIFY(plugin(QStringLiteral("A"))->fromRepo);
    QVERIFY(!plugin(QStringLiteral("A"))->enabled);
    QVERIFY(!plugin(QStringLiteral("sub")));
    QVERIFY(logHas(
        QStringLiteral("Plugin %1 skipped: %2 already uses the name same")
            .arg(repo + QStringLiteral("/tools/group/same"), m_scripts + QStringLiteral("/same")),
        Kind::Info));

    manager->setPluginEnabled(QStringLiteral("A"), true);
    manager->setPluginEnabled(QStringLiteral("A"), true);
    QCOMPARE(QSettings().value(QStringLiteral("scripting/enabledRepoPlugins")).toStringList(),
             QStringList{QStringLiteral("A")});
    QVERIFY(plugin(QStringLiteral("A"))->loaded);
    manager->setPluginEnabled(QStringLiteral("same"), false);
    QCOMPARE(QSettings().value(QStringLiteral("scripting/disabledPlugins")).toStringList(),
             QStringList{QStringLiteral("same")});
    manager->scan();
    QVERIFY(!plugin(QStringLiteral("same"))->enabled);
    QVERIFY(plugin(QStringLiteral("A"))->enabled);
}

void tst_ScriptManager::pluginsLoadWithTheirCommands()
{
    writeFile(m_scripts + QStringLiteral("/hello/plugin.json"),
              R"({"name": "Hello", "tavrin_api": "0.1"})");
    writeFile(m_scripts + QStringLiteral("/hello/__init__.py"),
              "import tavrin\nfrom . import shapes\n"
              "def register():\n    tavrin.register_command('Hello line', shapes.draw)\n");
    writeFile(m_scripts + QStringLiteral("/hello/shapes.py"),
              "import tavrin\ndef draw():\n    tavrin.add_line(0, 0, 10, 0)\n"
              "    tavrin.add_line(0, 0, 0, 10)\n");
    writeFile(m_scripts + QStringLiteral("/broken/plugin.json"), "{}");
    writeFile(m_scripts + QStringLiteral("/broken/__init__.py"),
              "raise RuntimeError('broken plugin')\n");
    writeFile(m_scripts + QStringLiteral("/eager/plugin.json"), "{}");
    writeFile(m_scripts + QStringLiteral("/eager/__init__.py"),
              "import tavrin\ndef register():\n    tavrin.add_line(0, 0, 1, 1)\n");
    ScriptManager *manager = ScriptManager::instance();
    QSignalSpy changed(manager, &ScriptManager::changed);
    manager->startup();

    QVERIFY(changed.count() > 0);
    QVERIFY(QFileInfo(m_scripts + QStringLiteral("/modules")).isDir());
    QVERIFY(plugin(QStringLiteral("hello"))->loaded);
    QVERIFY(logHas(QStringLiteral("Loaded plugin Hello"), Kind::Info));
    QVERIFY(!plugin(QStringLiteral("broken"))->loaded);
    QVERIFY(plugin(QStringLiteral("broken"))->error.contains(QLatin1String("broken plugin")));
    QVERIFY(logHas(QStringLiteral("Plugin broken failed to load"), Kind::Info));
    QVERIFY(logHas(QStringLiteral("RuntimeError: broken plugin"), Kind::Error));
    QVERIFY(plugin(QStringLiteral("eager"))
                ->error.contains(QLatin1String("tavrin: no active document")));
    QCOMPARE(manager->commands().size(), 1);
    const ScriptManager::Command command = manager->commands().constFirst();
    QCOMPARE(command.id, QStringLiteral("hello.Hello_line"));
    QCOMPARE(command.label, QStringLiteral("Hello line"));
    QCOMPARE(command.owner, QStringLiteral("hello"));

    const int before = lineCount(m_document);
    QVERIFY(manager->runCommand(command.id).ok);
    QCOMPARE(lineCount(m_document), before + 2);
    QCOMPARE(m_document.undoStackNames().constLast(), QStringLiteral("Hello line"));
    m_document.undo();
    QCOMPARE(lineCount(m_document), before);

    // Edited on disk, used after a reload; a console command lives until then.
    writeFile(m_scripts + QStringLiteral("/hello/shapes.py"),
              "import tavrin\ndef draw():\n    tavrin.add_line(0, 0, 5, 5)\n");
    const ScriptResult console =
        manager->runConsole(QStringLiteral("tavrin.register_command('Hello line', print)"));
    QCOMPARE(console.output, QStringLiteral("'session.Hello_line'\n"));
    QCOMPARE(manager->commands().size(), 2);
    manager->reloadAround({});
    QVERIFY(logHas(QStringLiteral("Scripts reloaded: 0 script(s), 3 plugin(s)."), Kind::Info));
    QCOMPARE(manager->commands().size(), 1);
    QVERIFY(manager->runCommand(command.id).ok);
    QCOMPARE(lineCount(m_document), before + 1);

    QCOMPARE(manager->runCommand(QStringLiteral("nope")).error,
             QStringLiteral("Unknown command nope"));
    manager->shutdown();
    QVERIFY(manager->commands().isEmpty());
    QVERIFY(manager->plugins().isEmpty());
}

void tst_ScriptManager::runs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("script with a module") << "file" << true << "FILE\n12\n"
                                          << "";
    QTest::newRow("missing script") << "missing" << false << ""
                                    << "Cannot read MISSING";
    QTest::newRow("no document") << "nodoc" << false << ""
                                 << "No document is open.";
    QTest::newRow("console keeps its names") << "console" << true << "6\n"
                                             << "";
}

void tst_ScriptManager::runs()
{
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    QFETCH(QString, output);
    QFETCH(QString, error);

    ScriptManager *manager = ScriptManager::instance();
    const QString script = m_scripts + QStringLiteral("/two_lines.py");
    const QString missing = m_scripts + QStringLiteral("/missing.py");
    writeFile(script, "import shapes_helper\nimport tavrin\nprint(__file__)\n"
                      "tavrin.add_line(0, 0, 1, 1)\nprint(shapes_helper.TWELVE)\n");
    writeFile(m_scripts + QStringLiteral("/modules/shapes_helper.py"), "TWELVE = 12\n");
    output.replace(QLatin1String("FILE"), script);
    error.replace(QLatin1String("MISSING"), missing);
    manager->startup();

    ScriptResult result;
    if (kind == QLatin1String("file")) {
        result = manager->runScriptFile(script);
        QCOMPARE(m_document.undoStackNames().constLast(), QStringLiteral("Script: two_lines"));
        QVERIFY(logHas(QStringLiteral("Run two_lines"), Kind::Info));
    } else if (kind == QLatin1String("missing")) {
        result = manager->runScriptFile(missing);
    } else if (kind == QLatin1String("nodoc")) {
        manager->setDocumentProvider([] { return nullptr; });
        result = manager->runConsole(QStringLiteral("1"));
        manager->setDocumentProvider([this] { return &m_document; });
    } else {
        QVERIFY(manager->runConsole(QStringLiteral("v = 2")).ok);
        result = manager->runConsole(QStringLiteral("v * 3"));
        QVERIFY(logHas(QStringLiteral("v * 3"), Kind::Input));
    }
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.output, output);
    QCOMPARE(result.error, error);
    if (!ok) {
        QVERIFY(logHas(error, Kind::Error));
    }
}

void tst_ScriptManager::outputLogKeepsTheNewest()
{
    ScriptManager *manager = ScriptManager::instance();
    QSignalSpy spy(manager, &ScriptManager::output);
    manager->post(QString(), Kind::Info);
    QCOMPARE(spy.count(), 0);
    for (int i = 0; i <= ScriptManager::kOutputLogLimit; ++i) {
        manager->post(QString::number(i), Kind::Output);
    }
    QCOMPARE(manager->outputLog().size(), ScriptManager::kOutputLogLimit);
    QCOMPARE(manager->outputLog().constFirst().text, QStringLiteral("1"));
    QCOMPARE(manager->outputLog().constLast().text, QStringLiteral("500"));
}

QTEST_GUILESS_MAIN(tst_ScriptManager)
#include "tst_ScriptManager.moc"
