#pragma once

#include "scripting/RunOptions.h"
#include "scripting/ScriptResult.h"

#include <QString>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting {

// Runs Python source through the guarded runner: one run at a time, as one undo step named by
// the options' label (none when nothing changed), with captured output, a time budget and the
// rollback of a failed run. document may be null: the script then runs without one.
ScriptResult runScript(Document *document, const QString &source, const RunOptions &options);
ScriptResult runScript(Document *document, const QString &source, const QString &label);

} // namespace Tavrin::Scripting
