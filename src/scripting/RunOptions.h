#pragma once

#include <QString>

#include <functional>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting {

// How one guarded run treats its source: the undo step's name, the file name tracebacks show,
// the namespace it runs in, console echo, the time budget and the model-space switch.
struct RunOptions
{
    QString label;                                 // undo step name; empty means "Script"
    QString filename = QStringLiteral("<script>"); // absolute paths also become __file__
    QString namespaceKey;                          // empty: a fresh namespace for this run
    bool echo = false;          // evaluate a trailing expression and show its repr
    bool returnRepr = false;    // with echo: hand the repr back instead of printing
    qint32 budgetMs = 0;        // 0: 120000 ms; negative: no limit
    bool useModelSpace = false; // run with the model-space canvas active
    std::function<void(Document *)> onDocumentSwitched; // the run moved to a new document
};

} // namespace Tavrin::Scripting
