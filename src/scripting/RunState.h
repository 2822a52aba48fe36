#pragma once

#include "core/Document.h"
#include "core/UniqueId.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace Tavrin::Scripting {

class RunWatcher;
struct RunDocState;

// The state of the script run in progress, shared by the runner, the run's document binding
// and the module functions. GUI thread only.
namespace detail {

extern bool g_running;        // from the start of a run to its end, before queued actions
extern quint64 g_runSerial;   // runs started; per-run caches compare it
extern QString g_runUndoName; // the run's undo step name
// The document the run is bound to; guarded, as a document may close while a script runs.
extern QPointer<Document> g_currentDocument;
extern QList<UniqueId> *g_created; // objects created in the run's open transaction
extern int g_userTxnDepth;         // nesting of `with doc.transaction()` blocks
extern RunWatcher *g_watcher;      // while the script callback runs
extern RunDocState *currentRunState;

// Notes the runner appends to a failed run's error.
extern bool importsKept;      // an import made its own undo step during the run
extern bool switchedDocument; // the run moved to a new document after working on another
extern bool switchFailedKept; // a failed move to a new document committed the earlier work

} // namespace detail

} // namespace Tavrin::Scripting
