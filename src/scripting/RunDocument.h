#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace Tavrin {
class Document;
class DocumentObject;
} // namespace Tavrin

namespace Tavrin::Scripting {

// A guarded run is bound to one document at a time. Attaching opens the run's transaction,
// records the objects the run creates and may switch to model space; detaching commits (no
// step without net change) or rolls back. The operations below let a running script split its
// work into undo steps, import as steps of their own, move to a new document and queue file
// and view actions until the script has ended. Misuse raises std::runtime_error, which
// reaches Python as RuntimeError. GUI thread only.

// The run's binding to its document.
struct RunDocState
{
    QPointer<Document> document;
    QMetaObject::Connection objectAddedConnection;
    QPointer<DocumentObject> savedContainer;
    bool restoreContainer = false;
    bool useModelSpace = false;
    const std::function<void(Document *)> *onDocumentSwitched = nullptr;
};

// The kind of a queued action, which decides what a document switch and the end of the run
// do with it.
enum class AfterRun : qint32 {
    Later = 0,           // kept across a document switch
    DocumentFile = 1,    // saves and library exports: run before a switch, on the active document
    OpenDocument = 2,    // runs last
    CurrentDocument = 3, // may open a dialog: refuses a document switch
    View = 4,            // dropped at a document switch
};

struct AfterRunEntry
{
    AfterRun kind = AfterRun::Later;
    QPointer<Document> document;
    bool hadDocument = false;
    std::function<void()> action;
};

// Thrown by a queued action whose failure must fail the run (a save that did not happen),
// instead of only leaving a warning note.
class AfterRunFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

extern QList<AfterRunEntry> afterRunQueue;
extern QStringList afterRunNotes;

void attachRunDocument(RunDocState &state, Document *document);
// rollback null commits the run's work; otherwise the listed creations are rolled back.
void detachRunDocument(RunDocState &state, const QList<UniqueId> *rollback);

// The document of the scripted tool whose Python handler runs (null to clear).
void setToolDocument(Document *document);
Document *toolDocument();

// Entering and leaving `with doc.transaction()`; ok false when left by an exception.
void beginUserTransaction(Document *document, const QString &name);
void endUserTransaction(Document *document, bool ok);
// An import as its own undo step; fn returns true when it imported something.
void runOwnTransaction(Document *document, const std::function<bool()> &fn);
// tavrin.app.new(): fn asks the host to start a new document.
void switchRunDocument(const std::function<void()> &fn);

// Queues a save of the document under path through the host, to run after a successful run;
// a host that cannot save fails the run. Raises when this host cannot save at all.
void deferSaveAs(Document *document, const QString &path);

// Runs queued entries: first all but OpenDocument, then OpenDocument, each in queue order.
// Returns the texts of failures that fail the run.
QStringList runAfterRunEntries(QList<AfterRunEntry> entries);
// Records a note for the end of the run's output and shows it through the host.
void noteAfterRun(const QString &text);

} // namespace detail

// Queues action during a run; runs it at once otherwise.
void deferAfterRun(std::function<void()> action, AfterRun kind, Document *document);
// Called when a run begins and ends; empty callbacks remove them.
void setRunHooks(std::function<void()> onBegin, std::function<void()> onEnd);

namespace detail {
void callRunBeginHook();
void callRunEndHook();
} // namespace detail

} // namespace Tavrin::Scripting
