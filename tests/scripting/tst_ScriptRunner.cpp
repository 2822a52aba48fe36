// A guarded run is one undo step named by its label (none without net change), a failed,
// stopped or refused run leaves the document as it was, output comes back in write order, and
// actions queued by a run happen only after it succeeded - a save the host could not make fails
// the run.
#include <pybind11/eval.h>

#include "scripting/GuardedRun.h"

#include "core/Document.h"
#include "core/Transaction.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scripting/BudgetPause.h"
#include "scripting/PythonRuntime.h"
#include "scripting/RunDocument.h"
#include "scripting/RunState.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptRunner.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using namespace Tavrin;
using namespace Tavrin::Scripting;
namespace py = pybind11;

namespace {

struct Drawing
{
    Document document;
    Drawing()
    {
        auto canvas = std::make_unique<GeneralSceneDescription>();
        document.setActiveContainer(document.addObject(std::move(canvas)));
    }
    int lines() const
    {
        int n = 0;
        for (const auto &object : document.objects()) {
            n += object->typeName() == QLatin1String("LineObject");
        }
        return n;
    }
};

void exec(const char *code, py::dict &ns)
{
    py::exec(code, ns);
}

} // namespace

class tst_ScriptRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void undoStepPerRun_data();
    void undoStepPerRun();
    void refusedRuns_data();
    void refusedRuns();
    void timeBudget_data();
    void timeBudget();
    void pausedTimeIsNotCounted();
    void outputInWriteOrder();
    void echo_data();
    void echo();
    void namespaces();
    void userTransactionsSplitTheRun();
    void queuedSave_data();
    void queuedSave();
    void queuedActionOutsideARunRunsAtOnce();
    void importsAreStepsOfTheirOwn();
    void switchToANewDocument_data();
    void switchToANewDocument();
    void modelSpaceForTheRun_data();
    void modelSpaceForTheRun();
    void documentClosedDuringTheRun();
};

void tst_ScriptRunner::initTestCase()
{
    registerSceneObjectTypes();
    registerSceneDataTypes();
    registerPrimitiveTypes();
    QString error;
    QVERIFY2(initialize(&error), qPrintable(error));
}

void tst_ScriptRunner::cleanup()
{
    g_scriptHost = ScriptHost();
}

void tst_ScriptRunner::undoStepPerRun_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("no change") << "x = 1"
                               << "Draw" << true << 0 << QStringList();
    QTest::newRow("one line, default name") << "tavrin.add_line(0, 0, 10, 10)"
                                            << "" << true << 1 << QStringList{"Script"};
    QTest::newRow("two lines, one step")
        << "tavrin.add_line(0, 0, 1, 1)\ntavrin.add_line(1, 1, 2, 2)"
        << "Draw" << true << 2 << QStringList{"Draw"};
    QTest::newRow("raises after creating")
        << "tavrin.add_line(0, 0, 1, 1)\ntavrin.add_line(1, 1, 2, 2)\nraise ValueError('no')"
        << "Draw" << false << 0 << QStringList();
    QTest::newRow("syntax error") << "tavrin.add_line(0, 0,"
                                  << "Draw" << false << 0 << QStringList();
}

void tst_ScriptRunner::undoStepPerRun()
{
    QFETCH(QString, source);
    QFETCH(QString, label);
    QFETCH(bool, ok);
    QFETCH(int, lines);
    QFETCH(QStringList, steps);

    Drawing drawing;
    const size_t before = drawing.document.objects().size();
    const ScriptResult result = runScript(&drawing.document, source, label);

    QCOMPARE(result.ok, ok);
    QCOMPARE(result.error.isEmpty(), ok);
    QCOMPARE(drawing.lines(), lines);
    QCOMPARE(drawing.document.undoStackNames(), steps);
    QVERIFY(!drawing.document.currentTransaction());
    if (!ok) {
        QCOMPARE(drawing.document.objects().size(), before);
        const auto *canvas =
            static_cast<GeneralSceneDescription *>(drawing.document.activeContainer());
        QVERIFY(canvas->objects().toVariant().toList().isEmpty());
    }
}

void tst_ScriptRunner::refusedRuns_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("error");
    QTest::newRow("run inside a run") << "nested"
                                      << "Another script is already running.";
    QTest::newRow("edit holding its transaction")
        << "open"
        << "An edit is in progress; finish it before running a script.";
    QTest::newRow("held transaction is finished first") << "held"
                                                        << "";
}

void tst_ScriptRunner::refusedRuns()
{
    QFETCH(QString, situation);
    QFETCH(QString, error);

    Drawing drawing;
    Document &document = drawing.document;
    ScriptResult inner;
    if (situation == QLatin1String("open")) {
        document.openTransaction(QStringLiteral("Drag"));
    } else if (situation == QLatin1String("held")) {
        document.openTransaction(QStringLiteral("Nudge"));
        document.addObject<GeneralSceneDescription>();
        document.holdTransaction([](Document::HeldInterrupt) {});
    }
    const ScriptResult outer = detail::runGuarded(&document, RunOptions(), [&](py::dict &ns) {
        if (situation == QLatin1String("nested")) {
            inner = runScript(&document, QStringLiteral("tavrin.add_line(0, 0, 1, 1)"),
                              QStringLiteral("Inner"));
        }
        exec("tavrin.add_line(0, 0, 5, 5)", ns);
    });

    if (situation == QLatin1String("nested")) {
        QCOMPARE(inner.ok, false);
        QCOMPARE(inner.error, error);
        QVERIFY(inner.output.isEmpty());
        QVERIFY(outer.ok);
        QCOMPARE(drawing.lines(), 1);
    } else if (error.isEmpty()) {
        QVERIFY2(outer.ok, qPrintable(outer.error));
        QCOMPARE(document.undoStackNames(), (QStringList{"Nudge", "Script"}));
    } else {
        QCOMPARE(outer.ok, false);
        QCOMPARE(outer.error, error);
        QCOMPARE(drawing.lines(), 0);
        QVERIFY(document.currentTransaction());
        document.abortTransaction();
    }
}

void tst_ScriptRunner::timeBudget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<QString>("error");
    QTest::newRow("endless loop is stopped")
        << "tavrin.add_line(0, 0, 1, 1)\nwhile True:\n    pass" << true
        << "Script stopped: it ran past its 0 s time budget. Its changes were undone.";
    QTest::newRow("own KeyboardInterrupt is an ordinary error")
        << "raise KeyboardInterrupt()" << false << "KeyboardInterrupt";
}

void tst_ScriptRunner::timeBudget()
{
    QFETCH(QString, source);
    QFETCH(bool, timedOut);
    QFETCH(QString, error);

    Drawing drawing;
    RunOptions options;
    options.budgetMs = 300;
    QElapsedTimer clock;
    clock.start();
    const ScriptResult result = runScript(&drawing.document, source, options);

    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(result.ok, false);
    QCOMPARE(result.timedOut, timedOut);
    QCOMPARE(result.cancelled, false);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QCOMPARE(drawing.lines(), 0);
    QVERIFY(drawing.document.undoStackNames().isEmpty());
    // A later run is not hit by a stale interrupt.
    QVERIFY(runScript(&drawing.document, QStringLiteral("sum(range(100000))"), QString()).ok);
}

void tst_ScriptRunner::pausedTimeIsNotCounted()
{
    RunOptions options;
    options.budgetMs = 200;
    const ScriptResult result = detail::runGuarded(nullptr, options, [](py::dict &ns) {
        for (int i = 0; i < 2; ++i) {
            detail::BudgetPause outer;
            detail::BudgetPause inner;
            QThread::msleep(250);
        }
        exec("x = sum(range(1000))", ns);
    });
    QVERIFY2(result.ok, qPrintable(result.error));
}

void tst_ScriptRunner::outputInWriteOrder()
{
    const ScriptResult result = runScript(
        nullptr,
        QStringLiteral("import sys\nprint('a')\nsys.stderr.write('b\\n')\nprint('c\\udc80', "
                       "end='')"),
        QString());
    QVERIFY(result.ok);
    QCOMPARE(result.output, QStringLiteral("a\nb\nc\\udc80"));
}

void tst_ScriptRunner::echo_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("returnRepr");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("value");
    QTest::newRow("printed repr") << "1 + 1" << false << "2\n"
                                  << "";
    QTest::newRow("returned repr") << "1 + 1" << true << ""
                                   << "2";
    QTest::newRow("None shows nothing") << "print('x')\nNone" << true << "x\n"
                                        << "";
    QTest::newRow("statement only") << "y = 3" << true << ""
                                    << "";
}

void tst_ScriptRunner::echo()
{
    QFETCH(QString, source);
    QFETCH(bool, returnRepr);
    QFETCH(QString, output);
    QFETCH(QString, value);

    RunOptions options;
    options.echo = true;
    options.returnRepr = returnRepr;
    const ScriptResult result = runScript(nullptr, source, options);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.output, output);
    QCOMPARE(result.value, value);
}

void tst_ScriptRunner::namespaces()
{
    RunOptions kept;
    kept.namespaceKey = QStringLiteral("console");
    QVERIFY(runScript(nullptr, QStringLiteral("shared = 41"), kept).ok);
    QCOMPARE(runScript(nullptr, QStringLiteral("print(shared + 1)"), kept).output,
             QStringLiteral("42\n"));

    RunOptions fresh;
    fresh.filename = QDir::temp().absoluteFilePath(QStringLiteral("fresh.py"));
    const ScriptResult result = runScript(
        nullptr, QStringLiteral("print(sorted(k for k in globals() if k != 'k'))"), fresh);
    QCOMPARE(result.output, QStringLiteral("['__builtins__', '__file__', '__name__', 'tavrin']\n"));
}

void tst_ScriptRunner::userTransactionsSplitTheRun()
{
    Drawing drawing;
    Document *document = &drawing.document;
    const ScriptResult result =
        detail::runGuarded(document, RunOptions(), [document](py::dict &ns) {
            exec("tavrin.add_line(0, 0, 1, 1)", ns);
            detail::beginUserTransaction(document, QStringLiteral("Grid"));
            detail::beginUserTransaction(document, QStringLiteral("Inner"));
            exec("for i in range(10): tavrin.add_line(i, 0, i, 10)", ns);
            detail::endUserTransaction(document, true);
            detail::endUserTransaction(document, true);
            detail::beginUserTransaction(document, QStringLiteral("Dropped"));
            exec("tavrin.add_line(0, 0, 9, 9)", ns);
            detail::endUserTransaction(document, false);
            exec("tavrin.add_line(5, 5, 6, 6)", ns);
        });
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(document->undoStackNames(), (QStringList{"Script", "Grid", "Script"}));
    QCOMPARE(drawing.lines(), 12);

    Document other;
    const ScriptResult refused = detail::runGuarded(document, RunOptions(), [&other](py::dict &) {
        detail::beginUserTransaction(&other, QString());
    });
    QVERIFY(refused.error.contains(
        "transaction(): only the document the script runs against can open one"));
}

void tst_ScriptRunner::queuedSave_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << "saves" << true << "";
    QTest::newRow("host could not save")
        << "fails" << false << "save_as(): the drawing could not be saved to ";
    QTest::newRow("host cannot save at all")
        << "none" << false << "save_as(): only the active document can be saved, in the app";
    QTest::newRow("document no longer active")
        << "other" << true << "Warning: a file action the script queued";
}

void tst_ScriptRunner::queuedSave()
{
    QFETCH(QString, host);
    QFETCH(bool, ok);
    QFETCH(QString, message);

    Drawing drawing;
    Document *document = &drawing.document;
    Document other;
    QStringList saved;
    bool savedDuringRun = false;
    ScriptHost table;
    table.activeDocument = [&] { return host == QLatin1String("other") ? &other : document; };
    if (host != QLatin1String("none")) {
        table.saveDocumentAs = [&](const QString &path) {
            savedDuringRun = savedDuringRun || detail::g_running;
            saved.append(path);
            return host != QLatin1String("fails");
        };
    }
    g_scriptHost = std::move(table);

    const ScriptResult result =
        detail::runGuarded(document, RunOptions(), [document](py::dict &ns) {
            exec("tavrin.add_line(0, 0, 1, 1)", ns);
            detail::deferSaveAs(document, QStringLiteral("/tmp/out.tavrin"));
            exec("print('done')", ns);
        });

    QCOMPARE(result.ok, ok);
    QVERIFY(!savedDuringRun);
    const QString reported = result.ok ? result.output : result.error;
    QVERIFY2(reported.contains(message), qPrintable(reported));
    QCOMPARE(saved.isEmpty(), host == QLatin1String("none") || host == QLatin1String("other"));
    if (host == QLatin1String("other")) {
        QVERIFY(result.output.startsWith(QLatin1String("done\nWarning:")));
        QVERIFY(result.output.endsWith(QLatin1Char('\n')));
    }
}

void tst_ScriptRunner::queuedActionOutsideARunRunsAtOnce()
{
    int calls = 0;
    deferAfterRun([&calls] { ++calls; }, AfterRun::DocumentFile, nullptr);
    QCOMPARE(calls, 1);
}

void tst_ScriptRunner::importsAreStepsOfTheirOwn()
{
    Drawing drawing;
    Document *document = &drawing.document;
    const auto importOne = [document] {
        document->openTransaction(QStringLiteral("Import"));
        document->addObject<LineObject>();
        document->commitTransaction();
        return true;
    };
    QString refusal;
    const ScriptResult result = detail::runGuarded(document, RunOptions(), [&](py::dict &ns) {
        exec("tavrin.add_line(0, 0, 1, 1)", ns);
        detail::runOwnTransaction(document, importOne);
        exec("tavrin.add_line(0, 0, 2, 2)", ns);
        detail::beginUserTransaction(document, QString());
        try {
            detail::runOwnTransaction(document, importOne);
        } catch (const std::runtime_error &e) {
            refusal = QString::fromUtf8(e.what());
        }
        detail::endUserTransaction(document, true);
        throw std::runtime_error("failed later");
    });
    QCOMPARE(result.ok, false);
    QCOMPARE(refusal, QStringLiteral("can't import inside `with doc.transaction()`: an import "
                                     "is its own undo step"));
    QCOMPARE(result.error,
             QStringLiteral("failed later\nNote: file imports this run had already finished "
                            "were KEPT (each is its own undo step) - don't import them again."));
    // The block's start committed the second line; only work after it was taken back.
    QCOMPARE(document->undoStackNames(), (QStringList{"Script", "Import", "Script"}));
    QCOMPARE(drawing.lines(), 3);
}

void tst_ScriptRunner::switchToANewDocument_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message"); // in the error; empty: the run succeeds
    QTest::newRow("switched") << "switch"
                              << "";
    QTest::newRow("switched, then failed")
        << "fail"
        << "Note: what the script did before tavrin.app.new() was KEPT";
    QTest::newRow("host starts nothing")
        << "stay"
        << "tavrin.app.new(): the app did not start a new document; the script "
           "carries on in the current one\nNote: what the script did before the "
           "failed tavrin.app.new() call was KEPT";
    QTest::newRow("a queued dialog refuses")
        << "dialog"
        << "tavrin.app.new(): an action that must run after the script on the "
           "current document is queued";
}

void tst_ScriptRunner::switchToANewDocument()
{
    QFETCH(QString, how);
    QFETCH(QString, message);

    Drawing first;
    Drawing second;
    Document *active = &first.document;
    ScriptHost host;
    host.activeDocument = [&active] { return active; };
    g_scriptHost = std::move(host);
    bool savedFirst = false;
    bool viewChanged = false;
    QList<Document *> told;
    RunOptions options;
    options.onDocumentSwitched = [&told](Document *document) { told.append(document); };

    const ScriptResult result = detail::runGuarded(&first.document, options, [&](py::dict &ns) {
        exec("tavrin.add_line(0, 0, 1, 1)", ns);
        deferAfterRun([&] { savedFirst = active == &first.document; }, AfterRun::DocumentFile,
                      &first.document);
        deferAfterRun([&] { viewChanged = true; }, AfterRun::View, nullptr);
        if (how == QLatin1String("dialog")) {
            deferAfterRun([] {}, AfterRun::CurrentDocument, &first.document);
        }
        detail::switchRunDocument([&] {
            if (how != QLatin1String("stay")) {
                active = &second.document;
            }
        });
        exec("tavrin.add_line(0, 0, 2, 2)\ntavrin.add_line(0, 0, 3, 3)", ns);
        if (how == QLatin1String("fail")) {
            throw std::runtime_error("late failure");
        }
    });

    QCOMPARE(result.ok, message.isEmpty());
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
    QVERIFY(!viewChanged);
    if (how == QLatin1String("dialog")) {
        QCOMPARE(first.lines(), 0);
        QVERIFY(!savedFirst);
        return;
    }
    QVERIFY(savedFirst);
    QCOMPARE(first.lines(), 1);
    QCOMPARE(first.document.undoStackNames(), QStringList{QStringLiteral("Script")});
    QCOMPARE(second.lines(), how == QLatin1String("switch") ? 2 : 0);
    QCOMPARE(told, how == QLatin1String("stay") ? QList<Document *>()
                                                : QList<Document *>{&second.document});
}

void tst_ScriptRunner::modelSpaceForTheRun_data()
{
    QTest::addColumn<bool>("startOnSheet");
    QTest::addColumn<bool>("deleteSheet");
    QTest::newRow("no canvas yet") << false << false;
    QTest::newRow("sheet active") << true << false;
    QTest::newRow("sheet deleted by the run") << true << true;
}

void tst_ScriptRunner::modelSpaceForTheRun()
{
    QFETCH(bool, startOnSheet);
    QFETCH(bool, deleteSheet);

    Document document;
    DocumentObject *sheet = nullptr;
    if (startOnSheet) {
        auto *paper = document.addObject(std::make_unique<GeneralSceneDescription>());
        auto canvas = std::make_unique<GeneralSceneDescription>();
        canvas->paperSetup().setLink(paper);
        sheet = document.addObject(std::move(canvas));
        document.setActiveContainer(sheet);
    }
    const UniqueId sheetId = sheet ? sheet->id() : UniqueId::null();
    DocumentObject *during = nullptr;
    RunOptions options;
    options.useModelSpace = true;
    const ScriptResult result = detail::runGuarded(&document, options, [&](py::dict &ns) {
        during = document.activeContainer();
        exec("tavrin.add_line(0, 0, 1, 1)", ns);
        if (deleteSheet) {
            document.removeObject(sheetId);
        }
    });
    QVERIFY2(result.ok, qPrintable(result.error));
    auto *model = qobject_cast<GeneralSceneDescription *>(during);
    QVERIFY(model && !model->isSheet());
    QCOMPARE(model->objects().toVariant().toList().size(), 1);
    QCOMPARE(document.activeContainer(), deleteSheet ? nullptr : sheet);
}

void tst_ScriptRunner::documentClosedDuringTheRun()
{
    auto drawing = std::make_unique<Drawing>();
    Document *document = &drawing->document;
    const ScriptResult result = detail::runGuarded(document, RunOptions(), [&](py::dict &ns) {
        exec("tavrin.add_line(0, 0, 1, 1)", ns);
        drawing.reset();
        exec("tavrin.add_line(0, 0, 2, 2)", ns);
    });
    QCOMPARE(result.ok, false);
    QVERIFY(result.error.contains(QLatin1String("tavrin: no active document")));
    QVERIFY(runScript(nullptr, QStringLiteral("x = 1"), QString()).ok);
}

QTEST_GUILESS_MAIN(tst_ScriptRunner)
#include "tst_ScriptRunner.moc"
