#include "scripting/RunDocument.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scripting/Bridge.h"
#include "scripting/BudgetPause.h"
#include "scripting/RunState.h"
#include "scripting/ScriptHost.h"

#include <exception>

namespace Tavrin::Scripting {

namespace {

QPointer<Document> g_toolDocument;
std::function<void()> g_onRunBegin;
std::function<void()> g_onRunEnd;

// Commits the open transaction, or drops it when it changed nothing in the end.
void commitOrDrop(Document *document)
{
    if (document->currentTransaction() && !document->discardIfNoNetChange()) {
        document->commitTransaction();
    }
}

void rollbackWithoutRecording(Document *document, const QList<UniqueId> &created)
{
    QList<UniqueId> *const recording = detail::g_created;
    detail::g_created = nullptr;
    bridge::rollbackCreations(document, created);
    detail::g_created = recording;
}

void requireRunDocument(Document *document, const char *message)
{
    if (!document || !detail::g_running || document != detail::g_currentDocument.data()) {
        throw std::runtime_error(message);
    }
}

Document *hostActiveDocument()
{
    return g_scriptHost.activeDocument ? g_scriptHost.activeDocument() : nullptr;
}

} // namespace

namespace detail {

QList<AfterRunEntry> afterRunQueue;
QStringList afterRunNotes;

void attachRunDocument(RunDocState &state, Document *document)
{
    state.document = document;
    state.savedContainer = nullptr;
    state.restoreContainer = false;
    g_currentDocument = document;
    if (!document) {
        return;
    }
    state.objectAddedConnection = QObject::connect(
        document, &Document::objectAdded, document,
        [](DocumentObject *object) {
            if (g_created && object) {
                g_created->append(object->id());
            }
        },
        Qt::DirectConnection);
    document->openTransaction(g_runUndoName);
    if (state.useModelSpace) {
        DocumentObject *model = modelSpace(document);
        if (model && model != document->activeContainer()) {
            state.savedContainer = document->activeContainer();
            state.restoreContainer = true;
            document->setActiveContainer(model);
        }
    }
}

void detachRunDocument(RunDocState &state, const QList<UniqueId> *rollback)
{
    if (Document *document = state.document) {
        if (rollback) {
            rollbackWithoutRecording(document, *rollback);
        } else {
            commitOrDrop(document);
        }
        if (state.restoreContainer) {
            DocumentObject *target = state.savedContainer;
            if (target != document->activeContainer()) {
                document->setActiveContainer(target);
            }
        }
    }
    QObject::disconnect(state.objectAddedConnection);
    state.objectAddedConnection = {};
    state.document = nullptr;
    state.savedContainer = nullptr;
    state.restoreContainer = false;
    g_currentDocument = nullptr;
}

void setToolDocument(Document *document)
{
    g_toolDocument = document;
}

Document *toolDocument()
{
    return g_toolDocument;
}

void beginUserTransaction(Document *document, const QString &name)
{
    requireRunDocument(document,
                       "transaction(): only the document the script runs against can open one");
    if (g_userTxnDepth++ > 0) {
        return; // a nested block shares the outer block's transaction
    }
    commitOrDrop(document);
    if (g_created) {
        g_created->clear();
    }
    document->openTransaction(name.isEmpty() ? g_runUndoName : name);
}

void endUserTransaction(Document *document, bool ok)
{
    if (!document || !g_running || document != g_currentDocument.data() || g_userTxnDepth <= 0) {
        return;
    }
    if (g_userTxnDepth-- > 1) {
        return;
    }
    if (!ok) {
        const QList<UniqueId> created = g_created ? *g_created : QList<UniqueId>();
        rollbackWithoutRecording(document, created);
    } else {
        commitOrDrop(document);
    }
    if (g_created) {
        g_created->clear();
    }
    document->openTransaction(g_runUndoName);
}

void runOwnTransaction(Document *document, const std::function<bool()> &fn)
{
    requireRunDocument(document, "only the document the script runs against can import");
    if (g_userTxnDepth > 0) {
        throw std::runtime_error(
            "can't import inside `with doc.transaction()`: an import is its own undo step");
    }
    commitOrDrop(document);
    if (g_created) {
        g_created->clear();
    }
    const QPointer<Document> guard(document);
    const auto reopen = [&guard] {
        if (Document *doc = guard) {
            commitOrDrop(doc);
            if (g_created) {
                g_created->clear();
            }
            doc->openTransaction(g_runUndoName);
        }
    };
    bool imported = false;
    try {
        BudgetPause pause;
        imported = fn();
    } catch (...) {
        reopen();
        throw;
    }
    if (imported) {
        importsKept = true;
    }
    reopen();
}

void switchRunDocument(const std::function<void()> &fn)
{
    if (!g_running || !currentRunState) {
        if (fn) {
            fn();
        }
        return;
    }
    if (g_userTxnDepth > 0) {
        throw std::runtime_error("can't start a new document inside `with doc.transaction()`");
    }
    for (const AfterRunEntry &entry : std::as_const(afterRunQueue)) {
        if (entry.kind == AfterRun::CurrentDocument) {
            throw std::runtime_error(
                "tavrin.app.new(): an action that must run after the script on the current "
                "document is queued - an interactive doc.import_file(), doc.save() of a "
                "never-saved drawing, or the Save As an export queues for an untitled drawing "
                "(each may open a dialog). Call tavrin.app.new() before it, import with "
                "interactive=False, or save with doc.save_as(path)");
        }
    }
    RunDocState &state = *currentRunState;
    const QPointer<Document> oldDocument = state.document;
    const bool oldExisted = !oldDocument.isNull();
    detachRunDocument(state, nullptr);
    if (g_created) {
        g_created->clear();
    }

    std::exception_ptr failure;
    Document *newDocument = nullptr;
    {
        BudgetPause pause;
        QList<AfterRunEntry> now;
        QList<AfterRunEntry> kept;
        for (AfterRunEntry &entry : afterRunQueue) {
            if (entry.kind == AfterRun::DocumentFile || entry.kind == AfterRun::OpenDocument) {
                now.append(std::move(entry));
            } else if (entry.kind != AfterRun::View) {
                kept.append(std::move(entry));
            }
        }
        afterRunQueue = std::move(kept);
        try {
            const QStringList failures = runAfterRunEntries(std::move(now));
            if (!failures.isEmpty()) {
                throw AfterRunFailure(failures.join(QLatin1Char('\n')).toStdString());
            }
            Document *before = hostActiveDocument();
            fn();
            Document *after = hostActiveDocument();
            if (after != before && after != oldDocument.data()) {
                newDocument = after;
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (newDocument && !failure) {
        if (oldExisted) {
            switchedDocument = true;
        }
        attachRunDocument(state, newDocument);
        if (state.onDocumentSwitched && *state.onDocumentSwitched) {
            (*state.onDocumentSwitched)(newDocument);
        }
        return;
    }
    Document *fallback = hostActiveDocument();
    if (!fallback) {
        fallback = oldDocument.data();
    }
    if (oldExisted) {
        switchFailedKept = true;
    }
    attachRunDocument(state, fallback);
    if (fallback != oldDocument.data() && state.onDocumentSwitched && *state.onDocumentSwitched) {
        (*state.onDocumentSwitched)(fallback);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    throw std::runtime_error("tavrin.app.new(): the app did not start a new document; the "
                             "script carries on in the current one");
}

void deferSaveAs(Document *document, const QString &path)
{
    if (!g_scriptHost.saveDocumentAs) {
        throw std::runtime_error("save_as(): only the active document can be saved, in the app");
    }
    deferAfterRun(
        [path] {
            if (!g_scriptHost.saveDocumentAs || !g_scriptHost.saveDocumentAs(path)) {
                throw AfterRunFailure(
                    QStringLiteral("save_as(): the drawing could not be saved to %1")
                        .arg(path)
                        .toStdString());
            }
        },
        AfterRun::DocumentFile, document);
}

namespace {

void runEntry(AfterRunEntry &entry, QStringList &failures)
{
    if (!entry.action) {
        return;
    }
    if (entry.hadDocument &&
        (entry.document.isNull() || entry.document.data() != hostActiveDocument())) {
        noteAfterRun(QStringLiteral(
            "Warning: a file action the script queued (save / save_as / export / import) was "
            "skipped - the document it was queued for is no longer the active one."));
        return;
    }
    try {
        entry.action();
    } catch (const AfterRunFailure &e) {
        failures.append(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        noteAfterRun(QStringLiteral("Warning: a file action the script queued failed: ") +
                     QString::fromUtf8(e.what()));
    } catch (...) {
        noteAfterRun(QStringLiteral("Warning: a file action the script queued failed."));
    }
}

} // namespace

QStringList runAfterRunEntries(QList<AfterRunEntry> entries)
{
    QStringList failures;
    for (AfterRunEntry &entry : entries) {
        if (entry.kind != AfterRun::OpenDocument) {
            runEntry(entry, failures);
        }
    }
    for (AfterRunEntry &entry : entries) {
        if (entry.kind == AfterRun::OpenDocument) {
            runEntry(entry, failures);
        }
    }
    return failures;
}

void noteAfterRun(const QString &text)
{
    afterRunNotes.append(text);
    if (g_scriptHost.showError) {
        g_scriptHost.showError(text);
    }
}

void callRunBeginHook()
{
    if (g_onRunBegin) {
        g_onRunBegin();
    }
}

void callRunEndHook()
{
    if (g_onRunEnd) {
        g_onRunEnd();
    }
}

} // namespace detail

void deferAfterRun(std::function<void()> action, AfterRun kind, Document *document)
{
    if (!detail::g_running) {
        if (action) {
            action();
        }
        return;
    }
    detail::afterRunQueue.append(
        AfterRunEntry{kind, QPointer<Document>(document), document != nullptr, std::move(action)});
}

void setRunHooks(std::function<void()> onBegin, std::function<void()> onEnd)
{
    g_onRunBegin = std::move(onBegin);
    g_onRunEnd = std::move(onEnd);
}

} // namespace Tavrin::Scripting
