#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QString>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting {

class RunWatcher;
struct RunDocState;

// The state of the script run in progress, shared by the runner, the run's document binding
// and the module functions. GUI thread only.
namespace detail {

extern bool g_running;           // from the start of a run to its end, before queued actions
extern quint64 g_runSerial;      // runs started; per-run caches compare it
extern QString g_runUndoName;    // the run's undo step name
extern Document *g_currentDocument; // the document the run is bound to
extern QList<UniqueId> *g_created;  // objects created in the run's open transaction
extern int g_userTxnDepth;          // nesting of `with doc.transaction()` blocks
extern RunWatcher *g_watcher;       // while the script callback runs
extern RunDocState *currentRunState;

// Notes the runner appends to a failed run's error.
extern bool importsKept;      // an import made its own undo step during the run
extern bool switchedDocument; // the run moved to a new document after working on another
extern bool switchFailedKept; // a failed move to a new document committed the earlier work

} // namespace detail

} // namespace Tavrin::Scripting
