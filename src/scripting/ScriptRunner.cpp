#include "scripting/GuardedRun.h"

#include "scripting/ScriptRunner.h"

#include "core/Document.h"
#include "scripting/PythonHost.h"
#include "scripting/PythonRuntime.h"
#include "scripting/RunDocument.h"
#include "scripting/RunState.h"
#include "scripting/RunWatcher.h"

#include <QDir>

#include <optional>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace detail {

bool g_running = false;
quint64 g_runSerial = 0;
QString g_runUndoName;
QPointer<Document> g_currentDocument;
QList<UniqueId> *g_created = nullptr;
int g_userTxnDepth = 0;
RunWatcher *g_watcher = nullptr;
RunDocState *currentRunState = nullptr;
bool importsKept = false;
bool switchedDocument = false;
bool switchFailedKept = false;

} // namespace detail

namespace {

using namespace detail;

constexpr qint32 kDefaultBudgetMs = 120000;

py::dict runNamespace(const QString &key)
{
    QHash<QString, py::dict> *stored = persistentNamespaces();
    if (!key.isEmpty() && stored) {
        const auto it = stored->constFind(key);
        if (it != stored->constEnd()) {
            return it.value();
        }
    }
    py::dict ns;
    ns["__builtins__"] = py::module_::import("builtins");
    ns["__name__"] = "__main__";
    if (!key.isEmpty() && stored) {
        stored->insert(key, ns);
    }
    return ns;
}

// Everything the script wrote, in write order; unpaired surrogates come back escaped.
QString capturedText(const py::object &buffer)
{
    try {
        const py::bytes encoded =
            buffer.attr("getvalue")().attr("encode")("utf-8", "backslashreplace");
        return QString::fromStdString(std::string(encoded));
    } catch (const std::exception &) {
        return QStringLiteral("[output could not be decoded]");
    }
}

void appendNote(QString &text, const QString &note)
{
    text += QLatin1Char('\n') + note;
}

// The script callback under the watchdog; the error text when it failed.
std::optional<QString> runWatched(const RunOptions &options, py::dict &ns,
                                  const std::function<void(py::dict &)> &body, ScriptResult &result)
{
    const qint32 budget = options.budgetMs == 0 ? kDefaultBudgetMs : options.budgetMs;
    RunWatcher watcher(budget);
    g_watcher = &watcher;
    importsKept = false;
    std::optional<QString> error;
    try {
        body(ns);
        watcher.finishActive();
    } catch (py::error_already_set &e) {
        watcher.finishActive();
        const int reason = watcher.reason();
        if (e.matches(PyExc_KeyboardInterrupt) && reason != RunWatcher::NotInterrupted) {
            if (reason == RunWatcher::Cancelled) {
                result.cancelled = true;
                error = QStringLiteral("Script cancelled (Esc). Its changes were undone.");
            } else {
                result.timedOut = true;
                error = QStringLiteral("Script stopped: it ran past its %1 s time budget. Its "
                                       "changes were undone.")
                            .arg(budget / 1000);
            }
        } else {
            error = formatError(e);
        }
    } catch (const std::exception &e) {
        watcher.finishActive();
        error = QString::fromUtf8(e.what());
    }
    watcher.stop();
    g_watcher = nullptr;
    return error;
}

// Standard output and error of sys, both into one buffer, so that the run's output keeps the
// order in which the script wrote to either.
class OutputCapture
{
public:
    void start()
    {
        m_sys = py::module_::import("sys");
        m_buffer = py::module_::import("io").attr("StringIO")();
        m_savedOut = m_sys.attr("stdout");
        m_savedErr = m_sys.attr("stderr");
        m_sys.attr("stdout") = m_buffer;
        m_sys.attr("stderr") = m_buffer;
    }

    // Restores the streams and returns what was written.
    QString finish()
    {
        if (!m_buffer) {
            return QString();
        }
        try {
            m_sys.attr("stdout") = m_savedOut;
            m_sys.attr("stderr") = m_savedErr;
        } catch (const std::exception &) {
        }
        return capturedText(m_buffer);
    }

private:
    py::object m_sys;
    py::object m_buffer;
    py::object m_savedOut;
    py::object m_savedErr;
};

// One run at a time, never during an interactive edit, and only with an interpreter.
bool mayStart(Document *document, ScriptResult &result)
{
    if (g_running) {
        result.error = QStringLiteral("Another script is already running.");
        return false;
    }
    if (document && document->canJoinTransaction()) {
        result.error = QStringLiteral("An edit is in progress; finish it before running a script.");
        return false;
    }
    QString startError;
    if (!initialize(&startError)) {
        result.error = startError;
        return false;
    }
    return true;
}

void beginRun(Document *document, const RunOptions &options, RunDocState &state,
              QList<UniqueId> &created)
{
    g_running = true;
    ++g_runSerial;
    callRunBeginHook();
    g_created = &created;
    g_userTxnDepth = 0;
    afterRunQueue.clear();
    afterRunNotes.clear();
    switchedDocument = false;
    switchFailedKept = false;
    g_runUndoName = options.label.isEmpty() ? QStringLiteral("Script") : options.label;
    state.useModelSpace = options.useModelSpace;
    state.onDocumentSwitched = options.onDocumentSwitched ? &options.onDocumentSwitched : nullptr;
    currentRunState = &state;
    attachRunDocument(state, document);
}

py::dict prepareNamespace(const RunOptions &options)
{
    py::dict ns = runNamespace(options.namespaceKey);
    if (QDir::isAbsolutePath(options.filename)) {
        ns["__file__"] = options.filename.toStdString();
    }
    if (!ns.contains("tavrin")) {
        try {
            ns["tavrin"] = py::module_::import("tavrin");
        } catch (const py::error_already_set &) {
            // The run goes on without the module.
        }
    }
    return ns;
}

// Notes on work that stays although the run failed, then commit or roll back.
void finishRun(RunDocState &state, const QList<UniqueId> &created, std::optional<QString> &error,
               ScriptResult &result)
{
    if (error) {
        if (importsKept) {
            appendNote(*error, QStringLiteral("Note: file imports this run had already finished "
                                              "were KEPT (each is its own undo step) - don't "
                                              "import them again."));
        }
        if (switchedDocument) {
            appendNote(*error, QStringLiteral("Note: what the script did before tavrin.app.new() "
                                              "was KEPT in the previous document's tab; only the "
                                              "work in the new document was undone."));
        } else if (switchFailedKept) {
            appendNote(*error, QStringLiteral("Note: what the script did before the failed "
                                              "tavrin.app.new() call was KEPT (committed as its "
                                              "own undo step); only the work after it was "
                                              "undone."));
        }
    }
    importsKept = false;
    switchedDocument = false;
    switchFailedKept = false;
    detachRunDocument(state, error ? &created : nullptr);
    currentRunState = nullptr;
    g_created = nullptr;
    g_userTxnDepth = 0;
    result.ok = !error;
    result.error = error.value_or(QString());
}

void endRun()
{
    g_currentDocument = nullptr;
    callRunEndHook();
    g_running = false;
}

// Only a successful run's actions happen; then the notes they left end the output.
void runQueuedActions(ScriptResult &result)
{
    QList<AfterRunEntry> queued = std::move(afterRunQueue);
    afterRunQueue.clear();
    if (result.ok) {
        const QStringList failures = runAfterRunEntries(std::move(queued));
        if (!failures.isEmpty()) {
            // The script ran, but what it asked to be written was not: not a success.
            result.ok = false;
            result.error = failures.join(QLatin1Char('\n'));
        }
    }
    for (const QString &note : std::as_const(afterRunNotes)) {
        if (!result.output.isEmpty() && !result.output.endsWith(QLatin1Char('\n'))) {
            result.output += QLatin1Char('\n');
        }
        result.output += note + QLatin1Char('\n');
    }
    afterRunNotes.clear();
}

} // namespace

namespace detail {

QString formatError(py::error_already_set &error)
{
    if (py::object *host = hostModule()) {
        try {
            const py::object text =
                host->attr("format_exc")(error.type(), error.value(), error.trace());
            return QString::fromStdString(text.cast<std::string>());
        } catch (const std::exception &) {
        }
    }
    return QString::fromUtf8(error.what());
}

ScriptResult runGuarded(Document *document, const RunOptions &options,
                        const std::function<void(py::dict &)> &body)
{
    ScriptResult result;
    if (!mayStart(document, result)) {
        return result;
    }
    const Document::PersistScope persist(document);
    QList<UniqueId> created;
    RunDocState state;
    beginRun(document, options, state, created);
    {
        OutputCapture capture;
        std::optional<QString> error;
        try {
            py::dict ns = prepareNamespace(options);
            capture.start();
            error = runWatched(options, ns, body, result);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        finishRun(state, created, error, result);
        result.output = capture.finish();
    }
    endRun();
    runQueuedActions(result);
    return result;
}

} // namespace detail

ScriptResult runScript(Document *document, const QString &source, const RunOptions &options)
{
    QString value;
    ScriptResult result = detail::runGuarded(document, options, [&](py::dict &ns) {
        const py::object run = detail::hostFunction("run");
        const py::object repr = run(source.toStdString(), ns, options.filename.toStdString(),
                                    options.echo, options.returnRepr);
        if (options.returnRepr && !repr.is_none()) {
            value = QString::fromStdString(py::str(repr).cast<std::string>());
        }
    });
    result.value = value;
    return result;
}

ScriptResult runScript(Document *document, const QString &source, const QString &label)
{
    RunOptions options;
    options.label = label;
    return runScript(document, source, options);
}

} // namespace Tavrin::Scripting
