// The embedded interpreter starts isolated with its host helper, starts only once, comes back
// fresh after a restart with the module's exception classes still translated, and the helper
// runs, loads and unloads plugins and formats errors as scripts and plugins rely on.
#include <pybind11/eval.h>

#include "scripting/GuardedRun.h"

#include "scripting/PythonHost.h"
#include "scripting/PythonRuntime.h"
#include "scripting/ScriptRunner.h"
#include "scripting/TavrinObjects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin::Scripting;
namespace py = pybind11;

namespace {

QString evalText(const char *expression)
{
    return QString::fromStdString(py::str(py::eval(expression)).cast<std::string>());
}

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Runs Python through the runner with a C++ function that throws the module's error types.
ScriptResult runWithThrowers(const char *code)
{
    return detail::runGuarded(nullptr, RunOptions(), [code](py::dict &ns) {
        ns["gone"] = py::cpp_function([] { throw ObjectGoneError("object x no longer exists"); });
        ns["readonly"] = py::cpp_function([] { throw ReadOnlyError("composite part"); });
        py::exec(code, ns);
    });
}

} // namespace

class tst_PythonRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startsIsolatedAndOnlyOnce();
    void restartIsFreshAndKeepsModuleErrors();
    void helperLoadsAndUnloadsPlugins();
    void pluginEntryStaysInItsFolder();
    void tracebacksShowUserFramesOnly();
};

void tst_PythonRuntime::initTestCase()
{
    QString error;
    QVERIFY2(initialize(&error), qPrintable(error));
}

void tst_PythonRuntime::startsIsolatedAndOnlyOnce()
{
    QCOMPARE(evalText("repr(__import__('sys').argv)"), QStringLiteral("['']"));
    QCOMPARE(evalText("repr(__import__('sys').path[0])"), QStringLiteral("''"));
    QCOMPARE(evalText("__import__('sys').flags.isolated"), QStringLiteral("1"));
    py::object *host = detail::hostModule();
    QVERIFY(host);
    const py::object before = *host;
    py::module_::import("sys").attr("tavrin_marker") = 7;
    QVERIFY(initialize());
    QVERIFY(detail::hostModule()->is(before));
    QCOMPARE(evalText("__import__('sys').tavrin_marker"), QStringLiteral("7"));

    // add_path puts a folder in front once and never moves one already there.
    const py::object addPath = detail::hostFunction("add_path");
    addPath("/tavrin/test/a");
    addPath("/tavrin/test/b");
    addPath("/tavrin/test/a");
    QCOMPARE(evalText("__import__('sys').path[:2]"),
             QStringLiteral("['/tavrin/test/b', '/tavrin/test/a']"));
}

void tst_PythonRuntime::restartIsFreshAndKeepsModuleErrors()
{
    const char *catchBoth = "try:\n    gone()\nexcept LookupError as e:\n"
                            "    print(type(e) is tavrin.ObjectGone, e)\n"
                            "try:\n    readonly()\nexcept tavrin.ReadOnlyError as e:\n"
                            "    print(isinstance(e, AttributeError), e)\n";
    const QString expected =
        QStringLiteral("True object x no longer exists\nTrue composite part\n");
    QCOMPARE(runWithThrowers(catchBoth).output, expected);

    RunOptions kept;
    kept.namespaceKey = QStringLiteral("console");
    QVERIFY(runScript(nullptr, QStringLiteral("remembered = 1"), kept).ok);

    shutdown();
    QVERIFY(!isInitialized());
    QVERIFY(!detail::hostModule());
    shutdown(); // nothing to do
    QVERIFY(initialize());

    QCOMPARE(runWithThrowers(catchBoth).output, expected);
    const ScriptResult forgotten = runScript(nullptr, QStringLiteral("remembered"), kept);
    QVERIFY(forgotten.error.contains(QLatin1String("NameError")));
    QVERIFY(
        !evalText("hasattr(__import__('sys'), 'tavrin_marker')").contains(QLatin1String("True")));
}

void tst_PythonRuntime::helperLoadsAndUnloadsPlugins()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hello"));
    writeFile(folder + QStringLiteral("/__init__.py"),
              "from . import helper\nstate = []\n"
              "def register():\n    state.append(helper.VALUE)\n"
              "def unregister():\n    import sys\n    sys.unloaded = True\n");
    writeFile(folder + QStringLiteral("/helper.py"), "VALUE = 'one'\n");
    const py::object load = detail::hostFunction("load_plugin");
    const py::object unload = detail::hostFunction("unload_plugin");

    QCOMPARE(QString::fromStdString(
                 py::str(load("hello", folder.toStdString(), "__init__.py").attr("state"))),
             QStringLiteral("['one']"));
    writeFile(folder + QStringLiteral("/helper.py"), "VALUE = 'two'\n");
    QCOMPARE(QString::fromStdString(
                 py::str(load("hello", folder.toStdString(), "__init__.py").attr("state"))),
             QStringLiteral("['two']"));
    unload("hello");
    QCOMPARE(evalText("[m for m in __import__('sys').modules if m.startswith('tavrin_plugins.')]"),
             QStringLiteral("[]"));
    QCOMPARE(evalText("__import__('sys').unloaded"), QStringLiteral("True"));

    const QString broken = dir.filePath(QStringLiteral("broken"));
    writeFile(broken + QStringLiteral("/__init__.py"),
              "def register():\n    raise RuntimeError('broken plugin')\n");
    QVERIFY_THROWS_EXCEPTION(py::error_already_set,
                             load("broken", broken.toStdString(), "__init__.py"));
    QCOMPARE(evalText("'tavrin_plugins.broken' in __import__('sys').modules"),
             QStringLiteral("False"));
}

void tst_PythonRuntime::pluginEntryStaysInItsFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("plugin"));
    const QString outside = dir.filePath(QStringLiteral("outside.py"));
    writeFile(outside, "import sys\nsys.escaped = True\n");
    writeFile(folder + QStringLiteral("/inside.py"), "");
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/linked.py")));
    const py::object load = detail::hostFunction("load_plugin");
    for (const QString &entry :
         {QStringLiteral("../outside.py"), outside, QStringLiteral("linked.py"), QString()}) {
        try {
            load("escape", folder.toStdString(), entry.toStdString());
            QFAIL(qPrintable(QStringLiteral("loaded ") + entry));
        } catch (py::error_already_set &e) {
            QVERIFY(e.matches(PyExc_ImportError));
        }
    }
    QCOMPARE(evalText("hasattr(__import__('sys'), 'escaped')"), QStringLiteral("False"));
}

void tst_PythonRuntime::tracebacksShowUserFramesOnly()
{
    const ScriptResult result = [] {
        RunOptions options;
        options.filename = QStringLiteral("/scripts/user.py");
        return runScript(nullptr, QStringLiteral("def f():\n    1 / 0\nf()\n"), options);
    }();
    const QStringList lines = result.error.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Traceback (most recent call last):"));
    QVERIFY2(lines.value(1).startsWith(QLatin1String("  File \"/scripts/user.py\", line 3")),
             qPrintable(result.error));
    QVERIFY(!result.error.contains(QLatin1String("tavrin_host")));
    QVERIFY(result.error.contains(QLatin1String("ZeroDivisionError: division by zero")));

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("bad"));
    writeFile(folder + QStringLiteral("/__init__.py"), "x = 1\nraise ValueError('at import')\n");
    const ScriptResult import = detail::runGuarded(nullptr, RunOptions(), [&](py::dict &) {
        detail::hostFunction("load_plugin")("bad", folder.toStdString(), "__init__.py");
    });
    const QStringList importLines = import.error.split(QLatin1Char('\n'));
    QVERIFY2(importLines.value(1).contains(QLatin1String("__init__.py")), qPrintable(import.error));
    QVERIFY(!importLines.value(1).contains(QLatin1String("frozen")));
}

QTEST_GUILESS_MAIN(tst_PythonRuntime)
#include "tst_PythonRuntime.moc"
