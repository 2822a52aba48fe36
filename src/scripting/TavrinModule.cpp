#include <pybind11/embed.h>

#include "scripting/TavrinModule.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scripting/CommandRegistry.h"
#include "scripting/QStringCaster.h"
#include "scripting/RunState.h"
#include "scripting/ScriptManager.h"
#include "scripting/TavrinBindings.h"
#include "scripting/TavrinObjects.h"

#include <glm/vec3.hpp>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

// help, table, ObjectSet.table and the "did you mean" fallback, executed into the module's
// own namespace. Imports happen inside the functions so that no helper module becomes a
// public name of tavrin.
const char *const kModuleLayer = R"PY(
def _num(v, places=1):
    text = '%.*f' % (places, v)
    if places > 0:
        text = text.rstrip('0').rstrip('.')
    if text in ('-0', ''):
        text = '0'
    return text


def _xyz(t, places=1):
    if t is None:
        return ''
    return '(' + ', '.join(_num(v, places) for v in t) + ')'


class _Bounds3d(dict):
    __slots__ = ()

    def __repr__(self):
        return 'Bounds3d(center=%s, size=%s)' % (_xyz(self.get('center')), _xyz(self.get('size')))


def _doc(obj):
    import inspect
    try:
        return inspect.getdoc(obj) or ''
    except Exception:
        return ''


def _public_names(obj):
    names = []
    for name in sorted(dir(obj)):
        if name.startswith('_'):
            continue
        try:
            getattr(obj, name)
        except Exception:
            continue
        names.append(name)
    return names


def _shorten(text, limit=100):
    text = ' '.join(text.split())
    stop = text.find('. ')
    if 0 < stop < limit:
        text = text[:stop + 1]
    if len(text) > limit:
        text = text[:limit - 3].rstrip() + '...'
    return text


def _summary(obj, member=None, limit=100):
    lines = _doc(obj).splitlines()
    if member and lines and lines[0].startswith(member + '('):
        lines = lines[1:]
    paragraph = []
    for line in lines:
        if not line.strip():
            if paragraph:
                break
            continue
        paragraph.append(line.strip())
    return _shorten(' '.join(paragraph), limit)


def _split_top(text):
    parts, depth, current = [], 0, ''
    for c in text:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += c
    if current.strip():
        parts.append(current)
    return parts


def _compact(sig):
    start = sig.find('(')
    if start < 0:
        return sig
    depth, end = 0, len(sig)
    for i in range(start, len(sig)):
        if sig[i] in '([{':
            depth += 1
        elif sig[i] in ')]}':
            depth -= 1
            if depth == 0:
                end = i
                break
    out = []
    for part in _split_top(sig[start + 1:end]):
        cut = len(part)
        for sep in (':', '='):
            at = part.find(sep)
            if at >= 0:
                cut = min(cut, at)
        name = part[:cut].strip()
        if not name or name == 'self':
            continue
        equals = part.find('=')
        out.append(name + ('=' + part[equals + 1:].strip() if equals >= 0 else ''))
    return sig[:start] + '(' + ', '.join(out) + ')'


def _signature(obj, name):
    doc = _doc(obj)
    first = doc.splitlines()[0] if doc else ''
    if first.startswith(name + '('):
        return _compact(first)
    if first.startswith('Overloaded'):
        return ' | '.join(_compact(line.split('. ', 1)[1]) for line in doc.splitlines()
                          if line[:1].isdigit() and '. ' in line)
    try:
        import inspect
        return _compact(name + str(inspect.signature(obj)))
    except Exception:
        return name + '(...)'


def _listing(head, summary):
    return '  %s - %s' % (head, summary) if summary else '  ' + head


def _is_property(obj):
    return isinstance(obj, property)


def _help_index(module):
    import inspect
    lines = ['tavrin - Tavrin Vandrel Python API (mm, plan Y up, Z up, degrees CCW).',
             'help(topic) for detail: help("ops.rigging"), help("Object"), '
             'help("ops.rigging.place_truss").',
             '']
    modules, classes, functions = [], [], []
    for name in _public_names(module):
        obj = getattr(module, name)
        if inspect.ismodule(obj):
            modules.append((name, obj))
        elif inspect.isclass(obj):
            classes.append((name, obj))
        elif callable(obj):
            functions.append((name, obj))
    lines.append('Modules:')
    for name, obj in modules:
        if name == 'ops':
            for sub in _public_names(obj):
                child = getattr(obj, sub)
                if inspect.ismodule(child):
                    lines.append(_listing('ops.' + sub, _summary(child, limit=70)))
        else:
            lines.append(_listing(name, _summary(obj, limit=70)))
    lines += ['', 'Classes:']
    lines += [_listing(name, _summary(obj, limit=70)) for name, obj in classes]
    lines += ['', 'Functions:']
    lines += ['  ' + _signature(obj, name) for name, obj in functions]
    lines += ['', "Ask for the narrowest topic you need: help('ops.rigging.hang') beats "
                  "help('ops.rigging'). help('conventions') for units/axes/transactions "
                  "(the docs('conventions') MCP tool has the full guide)."]
    return '\n'.join(lines)


_CONVENTIONS = (
    "Conventions: lengths in mm; plan X right, Y up (north); Z up; angles in degrees CCW seen "
    "from above; colours '#RRGGBB' or '#AARRGGBB'. Objects are held by id (a deleted one "
    "raises tavrin.ObjectGone). Use ObjectSet bulk calls (set/move/delete) at scale, not "
    "per-object Python loops. `with doc.transaction('Name'):` makes its own undo step. The "
    "full guide is the docs('conventions') MCP tool / the conventions.md docs resource.")


def _tavrin_help_text(topic=None):
    import inspect
    import tavrin
    if topic is None or topic == '' or topic == 'index':
        return _help_index(tavrin)
    if topic == 'conventions':
        return _CONVENTIONS
    try:
        obj = tavrin
        for part in topic.split('.'):
            obj = getattr(obj, part)
    except Exception:
        return ('No such topic: %r. Call help() for the list of modules, classes and '
                'functions.' % (topic,))
    footer = "\nhelp('%s.<name>') prints one member's full docstring." % topic
    if inspect.ismodule(obj):
        lines = ['tavrin.%s' % topic]
        doc = _doc(obj)
        if doc:
            lines += [doc, '']
        for name in _public_names(obj):
            member = getattr(obj, name)
            if inspect.isclass(member) or inspect.ismodule(member):
                lines.append(_listing(name, _summary(member)))
            elif callable(member):
                lines.append(_listing(_signature(member, name), _summary(member, name)))
        return '\n'.join(lines) + footer
    if inspect.isclass(obj):
        lines = ['class tavrin.%s' % topic]
        doc = _doc(obj)
        if doc:
            lines += [doc, '']
        properties, methods = [], []
        for name in _public_names(obj):
            member = getattr(obj, name)
            if _is_property(member):
                head = name if member.fset is not None else name + ' (read-only)'
                properties.append(_listing(head, _summary(member)))
            elif callable(member):
                methods.append(_listing(_signature(member, name), _summary(member, name)))
        if properties:
            lines += ['Properties:'] + properties
        if methods:
            lines += ['Methods:'] + methods
        return '\n'.join(lines) + footer
    if _is_property(obj):
        return 'tavrin.%s%s\n\n%s' % (topic, '' if obj.fset is not None else ' (read-only)',
                                      _doc(obj) or '(no docstring)')
    if callable(obj):
        return 'tavrin.%s\n\n%s' % (topic, _doc(obj) or '(no docstring)')
    return 'tavrin.%s = %r' % (topic, obj)


def help(topic=None):
    """Print a compact, always-current reference for the tavrin API, built from the live doc
    strings.

    help() lists the modules, classes and functions; a module or class topic lists its members
    as name(args) with a one-line summary; a call topic prints that call's full doc string;
    help('conventions') summarises the units. The MCP docs tool returns the same text for
    clients that surface tools but not resources.

    Example: tavrin.help('ops.rigging')"""
    print(_tavrin_help_text(topic))


def _format(value):
    if value is None:
        return ''
    if isinstance(value, bool):
        return 'True' if value else 'False'
    if isinstance(value, float):
        return _num(value, 1)
    if isinstance(value, tuple) and all(
            isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
        return _xyz(value, 1)
    name = getattr(value, 'name', None)
    if isinstance(name, str) and hasattr(value, 'id'):
        return name
    return str(value)


def _cell(obj, column):
    try:
        if callable(column):
            return _format(column(obj))
        if column == 'id':
            return str(obj.id)[:8]
        if column == 'at':
            return _xyz(obj.world_location, 0)
        if column == 'size':
            box = obj.bounds3d
            if box is None:
                x0, y0, x1, y1 = obj.bounds
                return _xyz((x1 - x0, y1 - y0), 0)
            return _xyz(box['size'], 0)
        if column == 'rot':
            return _num(obj.rotation, 1)
        if column in ('layer', 'cls', 'class'):
            ref = obj.layer if column == 'layer' else obj.cls
            return '' if ref is None else ref.name
        member = getattr(type(obj), column, None)
        if hasattr(obj, column) and not callable(member):
            return _format(getattr(obj, column))
        return _format(obj.get(column))
    except Exception:
        return ''


def table(objects, *columns, limit=60):
    """A text table with one row per object, returned, not printed.

    The default columns are id (an 8-character prefix, which doc.get() and the screenshot
    tool's objects= accept), type, name, layer, at (the world origin in mm), size (the 3D box,
    else the plan box, in mm) and rot (plan degrees). A column may also be 'cls', any property
    name such as 'locked' or 'parent', any attribute name such as 'Purpose' or 'DMXAddress', or
    a function of the object. Rows past limit are counted, not printed.

    Example: print(doc.objects(type='RigMember', top_level=True).table())
    Example: print(tavrin.table(objs, 'name', 'Purpose', lambda o: o.total_weight))"""
    columns = columns or ('id', 'type', 'name', 'layer', 'at', 'size', 'rot')
    heads = [(getattr(c, '__name__', None) or 'fn') if callable(c) else str(c) for c in columns]
    items = list(objects)
    rows = [[_cell(o, c)[:40] for c in columns] for o in items[:limit]]
    widths = [max([len(h)] + [len(r[i]) for r in rows]) for i, h in enumerate(heads)]

    def line(cells):
        return '  '.join(c.ljust(w) for c, w in zip(cells, widths)).rstrip()

    out = [line(heads)] + [line(r) for r in rows]
    if len(items) > limit:
        out.append('... %d more rows (filter first, or table(..., limit=N))'
                   % (len(items) - limit))
    return '\n'.join(out)


def _objectset_table(self, *columns, limit=60):
    """A compact text table, one row per object (see tavrin.table).

    Example: print(doc.objects(type='LightingDevice', within=(0, 0, 5000, 5000)).table())"""
    return table(self, *columns, limit=limit)


if 'ObjectSet' in globals():
    ObjectSet.table = _objectset_table


def __getattr__(name):
    if name.startswith('__'):
        raise AttributeError("module 'tavrin' has no attribute %r" % (name,))
    hint = ''
    try:
        import difflib
        public = [n for n in globals() if not n.startswith('_')]
        match = difflib.get_close_matches(name, public, n=1)
        if match:
            hint = " (did you mean '%s'?)" % match[0]
    except Exception:
        hint = ''
    raise AttributeError("module 'tavrin' has no attribute '%s'%s" % (name, hint))
)PY";

Document *runDocument()
{
    if (!detail::g_running || !detail::g_currentDocument) {
        throw std::runtime_error(
            "tavrin: no active document (scripts must run through the script runner)");
    }
    return detail::g_currentDocument;
}

QString addLine(double x1, double y1, double x2, double y2)
{
    Document *document = runDocument();
    // Public millimetres with plan Y up to scene units of 0.1 mm with Y down.
    const glm::dvec3 start(x1 * 10.0, y1 * -10.0, 0.0);
    const glm::dvec3 end(x2 * 10.0, y2 * -10.0, 0.0);
    const glm::dvec3 middle = (start + end) * 0.5;
    auto *line = document->addObject<LineObject>();
    line->location().setValue(middle);
    line->startPoint().setValue(start - middle);
    line->endPoint().setValue(end - middle);
    return line->id().toString();
}

int countObjects(const QString &typeName)
{
    const Document *document = runDocument();
    if (typeName.isEmpty()) {
        return int(document->objects().size());
    }
    int count = 0;
    for (const auto &object : document->objects()) {
        if (object->typeName() == typeName) {
            ++count;
        }
    }
    return count;
}

void addOwnFunctions(py::module_ &m)
{
    m.def(
        "register_command",
        [](const QString &label, py::object fn) {
            if (!PyCallable_Check(fn.ptr())) {
                throw py::type_error("register_command: fn must be callable");
            }
            return commands::add(label, std::move(fn));
        },
        py::arg("label"), py::arg("fn"),
        "Add a command to the Scripts menu. Running it calls fn() as one undo step named after "
        "the label. Call from a plugin's register(); the command isremoved when the plugin "
        "unloads. Returns the command id.Example: tavrin.register_command('Number fixtures', "
        "number_fixtures)");
    m.def(
        "unregister_command", [](const QString &id) { return commands::remove(id); },
        py::arg("command_id"),
        "Remove a command added with register_command. Returns False if it was not registered.");
    m.def(
        "scripts_dir", [] { return ScriptManager::instance()->scriptsDir(); },
        "The user scripts folder (loose *.py scripts, plugin folders, modules/).");
    m.def("add_line", &addLine, py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"),
          "Add a line from (x1, y1) to (x2, y2), in mm with Y up. Returns the object id.");
    m.def("count", &countObjects, py::arg("type_name") = QString(),
          "Number of objects in the document, optionally only those of one type name.");
}

} // namespace

void buildTavrinModule(py::module_ &m)
{
    m.doc() = "Tavrin Vandrel scripting API. Public units: mm, plan Y up, Z up, degrees "
              "counter-clockwise. Start with tavrin.doc().";
    m.attr("API_VERSION") = API_VERSION;

    bindObjects(m);
    bindRigging(m);
    bindTransformOps(m);
    bindDimension(m);
    bindSolidOps(m);
    bindPaperwork(m);
    bindTool(m);
    bindLightingOps(m);
    bindVideoAudioOps(m);
    bindInspect(m);
    bindCheck(m);
    bindData(m);
    bindPresets(m);
    bindUi(m);

    addOwnFunctions(m);

    const py::module_ builtins = py::module_::import("builtins");
    const py::object dedented = py::module_::import("textwrap").attr("dedent")(kModuleLayer);
    const py::object code = builtins.attr("compile")(dedented, "<tavrin>", "exec");
    const py::object ns = m.attr("__dict__");
    builtins.attr("exec")(code, ns, ns);
}

} // namespace Tavrin::Scripting

PYBIND11_EMBEDDED_MODULE(tavrin, m)
{
    Tavrin::Scripting::buildTavrinModule(m);
}
