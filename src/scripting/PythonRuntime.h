#pragma once

#include <QString>

namespace Tavrin::Scripting {

// The one embedded interpreter of the process, started on first need and isolated from the
// user's environment: its home is the "python" folder shipped with the program, environment
// variables such as PYTHONPATH are ignored and there is no user site folder. Start-up also
// loads the host helper module through which the runtime executes scripts and loads plugins.
// GUI thread only; the calling thread becomes the interpreter's main thread.

// Starts the interpreter when it is not running; true when it runs afterwards. On false the
// reason is in errorText and no interpreter is left running.
bool initialize(QString *errorText = nullptr);
// Releases the persistent namespaces, the registered commands and the host module, then
// finalises the interpreter; nothing when none runs. initialize may start a new one afterwards.
void shutdown();
bool isInitialized();

} // namespace Tavrin::Scripting
