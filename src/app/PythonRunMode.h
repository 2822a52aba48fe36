#pragma once

#include "scripting/ScriptHost.h"

#include <QString>
#include <QStringList>

namespace Tavrin {

class Document;

// The headless script runner: runs one Python file against a fresh, empty document that it
// never saves itself, with the script's own arguments in sys.argv, the script's output on
// standard output and its error on standard error. No window, no event loop.
class PythonRunMode
{
public:
    enum ExitCode { Success = 0, Failure = 1, NoScript = 2 };

    // The whole mode; arguments as the program got them, the program path first.
    static int run(const QStringList &arguments);

    // The host table of a headless run: the active document is document, and a save under a
    // path writes that document as a document file there. Nothing else is available.
    static Scripting::ScriptHost headlessHost(Document *document);

    // Writes the document into a new document file at path, replacing what was there only once
    // the whole file has been written.
    static bool saveDocumentAs(Document *document, const QString &path,
                               QString *errorText = nullptr);
};

} // namespace Tavrin
