#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include "scripting/RunOptions.h"
#include "scripting/ScriptResult.h"

#include <functional>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting::detail {

// The one path by which Python that may touch a document runs: refuses a second run and a run
// during an interactive edit, starts the interpreter, binds the run to document (which may be
// null), gives body its namespace, captures stdout and stderr in write order, watches the time
// budget, commits or rolls back, and afterwards runs the actions the script queued. body
// reports failure by throwing: a Python error as pybind11::error_already_set, anything else
// as a standard exception.
ScriptResult runGuarded(Document *document, const RunOptions &options,
                        const std::function<void(pybind11::dict &ns)> &body);

// The traceback of a Python error without the host's own frames; the error's own description
// when that cannot be had.
QString formatError(pybind11::error_already_set &error);

} // namespace Tavrin::Scripting::detail
