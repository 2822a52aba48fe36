#include <pybind11/embed.h>

#include "scripting/PythonRuntime.h"

#include "core/ShippedDataDir.h"
#include "scripting/CommandRegistry.h"
#include "scripting/PythonHost.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace py = pybind11;

// The module "tavrin" (TavrinModule.cpp); referenced here so that the linker keeps it.
extern "C" PyObject *pybind11_init_impl_tavrin();

namespace Tavrin::Scripting {

namespace {

// What the runtime asks of Python, in Python: running a script with an optional echo of its
// last expression, loading and unloading plugins as modules of their own package, the module
// search path and tracebacks without the host's own frames.
const char *const kHostSource = R"PY(
import ast
import importlib
import importlib.util
import os
import sys
import traceback
import types

PLUGIN_PACKAGE = 'tavrin_plugins'


def run(src, ns, filename, echo, return_repr=False):
    if not echo:
        exec(compile(src, filename, 'exec'), ns)
        return None
    tree = ast.parse(src, filename, 'exec')
    last = None
    if tree.body and isinstance(tree.body[-1], ast.Expr):
        last = tree.body.pop().value
    if tree.body:
        exec(compile(tree, filename, 'exec'), ns)
    if last is not None:
        value = eval(compile(ast.Expression(last), filename, 'eval'), ns)
        if value is not None:
            ns['_'] = value
            if return_repr:
                return repr(value)
            print(repr(value))
    return None


def _module_name(pid):
    return PLUGIN_PACKAGE + '.' + pid


def _purge(name):
    for key in [k for k in sys.modules if k == name or k.startswith(name + '.')]:
        del sys.modules[key]
    importlib.invalidate_caches()


def _inside(folder, path):
    root = os.path.realpath(folder)
    target = os.path.realpath(path)
    try:
        return os.path.commonpath([root, target]) == root and target != root
    except ValueError:
        return False


def load_plugin(pid, folder, entry):
    if PLUGIN_PACKAGE not in sys.modules:
        package = types.ModuleType(PLUGIN_PACKAGE)
        package.__path__ = []
        sys.modules[PLUGIN_PACKAGE] = package
    name = _module_name(pid)
    _purge(name)
    path = os.path.join(folder, entry)
    # A manifest names a file of its own folder; nothing else is ever imported as a plugin.
    if os.path.isabs(entry) or not _inside(folder, path):
        raise ImportError('plugin entry ' + entry + ' is outside the plugin folder')
    spec = importlib.util.spec_from_file_location(name, path,
                                                  submodule_search_locations=[folder])
    if spec is None or spec.loader is None:
        raise ImportError('cannot load plugin entry ' + path)
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module
    try:
        spec.loader.exec_module(module)
        register = getattr(module, 'register', None)
        if callable(register):
            register()
    except BaseException:
        _purge(name)
        raise
    return module


def unload_plugin(pid):
    name = _module_name(pid)
    module = sys.modules.get(name)
    try:
        unregister = getattr(module, 'unregister', None) if module is not None else None
        if callable(unregister):
            unregister()
    finally:
        _purge(name)


def add_path(path):
    if path not in sys.path:
        sys.path.insert(0, path)


def format_exc(etype, value, tb):
    while tb is not None:
        name = tb.tb_frame.f_code.co_filename
        if name == '<tavrin_host>' or name.startswith('<frozen importlib'):
            tb = tb.tb_next
        else:
            break
    return ''.join(traceback.format_exception(etype, value, tb))
)PY";

// Never destroyed with the process's statics: released by shutdown only, so that no Python
// reference is ever dropped after the interpreter has gone.
py::scoped_interpreter *g_interpreter = nullptr;
py::object *g_host = nullptr;
QHash<QString, py::dict> *g_namespaces = nullptr;

template <class T> void release(T *&pointer)
{
    delete pointer;
    pointer = nullptr;
}

void setError(QString *errorText, const QString &text)
{
    if (errorText) {
        *errorText = text;
    }
}

// The interpreter accepts no additions to its built-in module table once it runs; the entry
// is added before the first start of the process.
void ensureTavrinInittab()
{
    for (const _inittab *entry = PyImport_Inittab; entry && entry->name; ++entry) {
        if (std::strcmp(entry->name, "tavrin") == 0) {
            return;
        }
    }
    PyImport_AppendInittab("tavrin", &pybind11_init_impl_tavrin);
}

bool appendPath(PyConfig &config, const QString &path)
{
    const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    return !PyStatus_Exception(PyWideStringList_Append(&config.module_search_paths, wide.c_str()));
}

bool startInterpreter(const QString &home, QString *errorText)
{
    if (Py_IsInitialized()) {
        setError(errorText, QStringLiteral("The interpreter is already running"));
        return false;
    }
    ensureTavrinInittab();
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    // No bytecode caches in script and plugin folders: an edited file is always read afresh.
    config.write_bytecode = 0;
    const std::wstring wideHome = QDir::toNativeSeparators(home).toStdWString();
    if (PyStatus_Exception(PyConfig_SetString(&config, &config.home, wideHome.c_str()))) {
        PyConfig_Clear(&config);
        setError(errorText, QStringLiteral("Failed to prepare CPython"));
        return false;
    }
    const QString zip =
        home + QStringLiteral("/python%1%2.zip").arg(PY_MAJOR_VERSION).arg(PY_MINOR_VERSION);
    if (QFileInfo::exists(zip)) {
        config.module_search_paths_set = 1;
        if (!appendPath(config, zip) || !appendPath(config, home)) {
            PyConfig_Clear(&config);
            setError(errorText, QStringLiteral("Failed to prepare CPython"));
            return false;
        }
    }
    try {
        // No program arguments: sys.argv is [''] and the current folder leads sys.path.
        g_interpreter = new py::scoped_interpreter(&config, 0, nullptr, true);
    } catch (const std::exception &e) {
        setError(errorText, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace

bool initialize(QString *errorText)
{
    if (g_interpreter) {
        return true;
    }
    const QString home = shippedDataDir() + QStringLiteral("/python");
    if (!QFileInfo(home).isDir()) {
        setError(errorText, QStringLiteral("No Python runtime found next to the application."));
        return false;
    }
    if (!startInterpreter(home, errorText)) {
        return false;
    }
    try {
        py::module_ builtins = py::module_::import("builtins");
        py::module_ types = py::module_::import("types");
        py::object module = types.attr("ModuleType")("_tavrin_host");
        py::object code = builtins.attr("compile")(kHostSource, "<tavrin_host>", "exec");
        builtins.attr("exec")(code, module.attr("__dict__"));
        py::module_::import("sys").attr("modules")["_tavrin_host"] = module;
        g_host = new py::object(std::move(module));
    } catch (const std::exception &e) {
        setError(errorText,
                 QStringLiteral("Python host module failed: ") + QString::fromUtf8(e.what()));
        release(g_host);
        release(g_interpreter);
        return false;
    }
    g_namespaces = new QHash<QString, py::dict>;
    return true;
}

void shutdown()
{
    if (!g_interpreter) {
        return;
    }
    release(g_namespaces);
    commands::releaseAll();
    release(g_host);
    release(g_interpreter);
}

bool isInitialized()
{
    return g_interpreter != nullptr;
}

namespace detail {

py::object *hostModule()
{
    return g_host;
}

QHash<QString, py::dict> *persistentNamespaces()
{
    return g_namespaces;
}

py::object hostFunction(const char *name)
{
    if (!g_host) {
        throw std::runtime_error("tavrin: the Python runtime is not initialized");
    }
    return g_host->attr(name);
}

} // namespace detail

} // namespace Tavrin::Scripting
