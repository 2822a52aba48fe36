// "--python-run" runs a script file headless: the script's output on standard output, its
// traceback on standard error, its arguments in sys.argv unchanged, and the documented exit
// codes; the headless host saves the run's document as a file the document round trip accepts,
// and a save the host could not make fails the run.
#include <pybind11/eval.h>

#include "scripting/GuardedRun.h"

#include "app/HeadlessExport.h"
#include "app/PersistentTypeRegistry.h"
#include "app/PythonRunMode.h"
#include "core/Document.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scripting/PythonRuntime.h"
#include "scripting/RunDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;
namespace py = pybind11;

class tst_PythonRunMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void runsScripts_data();
    void runsScripts();
    void headlessHostSaves_data();
    void headlessHostSaves();

private:
    QTemporaryDir m_dir;
};

void tst_PythonRunMode::initTestCase()
{
    PersistentTypeRegistry::registerAll();
    QFile script(m_dir.filePath(QStringLiteral("t.py")));
    QVERIFY(m_dir.isValid());
}

void tst_PythonRunMode::runsScripts_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no file is written
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError"); // contained in what the run wrote

    QTest::newRow("prints") << QByteArray("print('hello')\n") << QStringList{"t.py"} << 0
                            << "hello\n"
                            << "";
    QTest::newRow("silent success writes nothing")
        << QByteArray("x = 1\n") << QStringList{"t.py"} << 0 << ""
        << "";
    QTest::newRow("fails after printing")
        << QByteArray("import sys\nprint('before')\nsys.stderr.write('warned\\n')\n"
                      "raise ValueError('boom')\n")
        << QStringList{"t.py"} << 1 << "before\nwarned\n"
        << "File \"DIR/t.py\", line 4, in <module>\n    raise ValueError('boom')\n"
           "ValueError: boom\n";
    QTest::newRow("arguments reach sys.argv")
        << QByteArray("import sys\nprint(sys.argv)\n")
        << QStringList{"t.py", "a", "b c", "q\"uote", "back\\slash", "grün", "--store-roundtrip"}
        << 0 << "['t.py', 'a', 'b c', 'q\"uote', 'back\\\\slash', 'grün', '--store-roundtrip']\n"
        << "";
    QTest::newRow("lines are counted")
        << QByteArray("import tavrin\nfor i in range(3):\n    tavrin.add_line(0, i, 10, i)\n"
                      "print(tavrin.count('LineObject'), tavrin.count())\n")
        << QStringList{"t.py"} << 0 << "3 3\n"
        << "";
    QTest::newRow("scripts folder from the environment")
        << QByteArray("import tavrin\nprint(tavrin.scripts_dir())\n") << QStringList{"t.py"} << 0
        << "DIR/my scripts\n"
        << "";
    QTest::newRow("no script") << QByteArray() << QStringList{} << 2 << ""
                               << "usage: --python-run <file.py> [args...]\n";
    QTest::newRow("unreadable script")
        << QByteArray() << QStringList{"sub/../missing.py"} << 2 << ""
        << "cannot read DIR/missing.py\n";
}

void tst_PythonRunMode::runsScripts()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    if (!script.isEmpty()) {
        QFile file(m_dir.filePath(QStringLiteral("t.py")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script);
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavrin.lifecycle.info=false"));
    env.insert(QStringLiteral("TAVRIN_SCRIPTS_DIR"), m_dir.filePath(QStringLiteral("my scripts/")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(TAVRIN_BINARY), QStringList{"--python-run"} + arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);

    const QString dir = QDir(m_dir.path()).absolutePath();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(out, QString(standardOutput).replace(QLatin1String("DIR"), dir));
    QVERIFY2(err.contains(QString(standardError).replace(QLatin1String("DIR"), dir)),
             qPrintable(err));
}

void tst_PythonRunMode::headlessHostSaves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::newRow("beside other files") << "out.tavrin" << true;
    QTest::newRow("over an older file") << "old.tavrin" << true;
    QTest::newRow("into a missing folder") << "no/such/folder/out.tavrin" << false;
}

void tst_PythonRunMode::headlessHostSaves()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    path = m_dir.filePath(path);
    QFile old(m_dir.filePath(QStringLiteral("old.tavrin")));
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("not a document");
    old.close();

    Document document;
    document.setActiveContainer(document.addObject(std::make_unique<GeneralSceneDescription>()));
    Scripting::g_scriptHost = PythonRunMode::headlessHost(&document);
    QVERIFY(Scripting::initialize());
    const Scripting::ScriptResult result =
        Scripting::detail::runGuarded(&document, Scripting::RunOptions(), [&](py::dict &ns) {
            py::exec("tavrin.add_line(0, 0, 10, 10)", ns);
            Scripting::detail::deferSaveAs(&document, path);
        });
    Scripting::g_scriptHost = Scripting::ScriptHost();

    QCOMPARE(result.ok, ok);
    QCOMPARE(QFileInfo::exists(path), ok);
    if (ok) {
        QVERIFY(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
        QCOMPARE(runHeadlessStoreRoundtrip(path), 0);
    } else {
        QVERIFY(result.error.contains(QLatin1String("could not be saved")));
    }
    QCOMPARE(QDir(m_dir.path())
                 .entryList({QStringLiteral(".tavrin-save-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(tst_PythonRunMode)
#include "tst_PythonRunMode.moc"
