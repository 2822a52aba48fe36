#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include <QHash>
#include <QString>

namespace Tavrin::Scripting::detail {

// The host helper module "_tavrin_host" while the interpreter runs, else null. Its functions
// run, load_plugin, unload_plugin, add_path and format_exc are called as its attributes.
pybind11::object *hostModule();
// The namespaces kept between runs by key; null while no interpreter runs.
QHash<QString, pybind11::dict> *persistentNamespaces();

// The host module's attribute, or a runtime error "tavrin: the Python runtime is not
// initialized" when the module is missing.
pybind11::object hostFunction(const char *name);

} // namespace Tavrin::Scripting::detail
