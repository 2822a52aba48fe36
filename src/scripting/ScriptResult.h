#pragma once

#include <QString>

namespace Tavrin::Scripting {

// The outcome of one guarded run.
struct ScriptResult
{
    bool ok = false;        // finished without error
    bool cancelled = false; // stopped by a cancel request
    bool timedOut = false;  // stopped by the time budget
    QString output;         // what the script printed (stdout and stderr) and the after-run notes
    QString error;          // why the run failed, with notes
    QString value;          // the repr handed back under returnRepr
};

} // namespace Tavrin::Scripting
