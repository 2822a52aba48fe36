// The module "tavrin": add_line converts public millimetres (plan Y up) to a line in scene
// units inside the run's undo step, count counts by exact type name, both refuse to run
// without a run's document, commands get their documented ids, and the help, table and
// misspelling helpers give the documented texts without ever raising.
#include <pybind11/pybind11.h>

#include "scripting/GuardedRun.h"

#include "core/Document.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scripting/PythonRuntime.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptRunner.h"

#include <QtTest>

#include <glm/vec3.hpp>

using namespace Tavrin;
using namespace Tavrin::Scripting;

class tst_TavrinModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void addLineMakesOneUndoableLine();
    void moduleFunctions_data();
    void moduleFunctions();
    void helpOfBoundClasses();
};

void tst_TavrinModule::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    QVERIFY(initialize());
}

void tst_TavrinModule::addLineMakesOneUndoableLine()
{
    Document document;
    document.setActiveContainer(document.addObject(std::make_unique<GeneralSceneDescription>()));
    const ScriptResult result = runScript(
        &document,
        QStringLiteral("i = tavrin.add_line(0, 0, 10, 10)\nprint(len(i), '{' in i, "
                       "tavrin.count(), tavrin.count('LineObject'), tavrin.count('lineobject'))"),
        QStringLiteral("Draw"));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.output, QStringLiteral("36 False 2 1 0\n"));

    LineObject *line = nullptr;
    for (const auto &object : document.objects()) {
        if (auto *found = qobject_cast<LineObject *>(object.get())) {
            line = found;
        }
    }
    QVERIFY(line);
    QCOMPARE(line->location().value(), glm::dvec3(50, -50, 0));
    QCOMPARE(line->startPoint().value(), glm::dvec3(-50, 50, 0));
    QCOMPARE(line->endPoint().value(), glm::dvec3(50, -50, 0));
    QCOMPARE(document.undoStackNames(), QStringList{QStringLiteral("Draw")});
    document.undo();
    QCOMPARE(document.objects().size(), size_t(1));
}

void tst_TavrinModule::moduleFunctions_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");

    const QString noDocument = QStringLiteral(
        "RuntimeError tavrin: no active document (scripts must run through the script runner)\n");
    QTest::newRow("add_line without a document")
        << "try:\n    tavrin.add_line(0, 0, 1, 1)\nexcept RuntimeError as e:\n"
           "    print(type(e).__name__, e)"
        << noDocument;
    QTest::newRow("count without a document")
        << "try:\n    tavrin.count()\nexcept RuntimeError as e:\n    print(type(e).__name__, e)"
        << noDocument;
    QTest::newRow("numbers only")
        << "try:\n    tavrin.add_line(0, 0, '1', 2)\nexcept TypeError:\n    print('TypeError')"
        << "TypeError\n";
    QTest::newRow("version and doc")
        << "print(tavrin.API_VERSION, tavrin.__doc__.startswith('Tavrin Vandrel scripting API.'))"
        << "0.2.0 True\n";
    QTest::newRow("session command ids")
        << "f = lambda: None\nprint(tavrin.register_command('Hello line', f), "
           "tavrin.register_command('Hello-line', f), tavrin.unregister_command('nope'), "
           "tavrin.unregister_command('session.Hello_line'))"
        << "session.Hello_line session.Hello_line False True\n";
    QTest::newRow("command must be callable")
        << "try:\n    tavrin.register_command('Five', 5)\nexcept TypeError as e:\n    print(e)\n"
           "print(tavrin.unregister_command('session.Five'))"
        << "register_command: fn must be callable\nFalse\n";
    QTest::newRow("help index")
        << "t = tavrin._tavrin_help_text\nprint(t() == t(None) == t('index'), "
           "all(s in t() for s in ('Modules:', 'Classes:', 'Functions:', '  add_line(x1, y1, "
           "x2, y2)', \"  count(type_name='')\")))"
        << "True True\n";
    QTest::newRow("help of a class, a call and nothing")
        << "t = tavrin._tavrin_help_text\nprint(t('ObjectGone').splitlines()[0])\n"
           "print(t('add_line').splitlines()[0])\nprint(t('no.such'))\nprint(t(5)[:16])"
        << "class tavrin.ObjectGone\ntavrin.add_line\nNo such topic: 'no.such'. Call help() "
           "for the list of modules, classes and functions.\nNo such topic: 5\n";
    QTest::newRow("help prints the text")
        << "import io, contextlib\nbuf = io.StringIO()\nwith contextlib.redirect_stdout(buf):\n"
           "    tavrin.help('conventions')\n"
           "print(buf.getvalue() == tavrin._tavrin_help_text('conventions') + '\\n')"
        << "True\n";
    QTest::newRow("numbers")
        << "print(tavrin._num(-0.04), tavrin._num(12.0), tavrin._num(3.14159, 0), "
           "tavrin._xyz((1.25, 2, -0.01)), repr(tavrin._xyz(None)))"
        << "0 12 3 (1.2, 2, 0) ''\n";
    QTest::newRow("bounds repr")
        << "print(repr(tavrin._Bounds3d(min=(0, 0, 0), max=(2, 2, 2), size=(2, 2, 2), "
           "center=(1, 1, 1.05))))"
        << "Bounds3d(center=(1, 1, 1.1), size=(2, 2, 2))\n";
    QTest::newRow("table rows past the limit")
        << "class O:\n    def __init__(s, i): s.id = 'abcdefgh%04d' % i; s.type = 'T'; "
           "s.name = 'n%d' % i\n    bad = property(lambda s: 1 / 0)\n"
           "text = tavrin.table([O(i) for i in range(61)], 'id', 'name', 'bad', lambda o: 1.25)\n"
           "lines = text.splitlines()\nprint(len(lines))\nprint(lines[0])\nprint(lines[1])\n"
           "print(lines[-1])"
        << "62\nid        name  bad  <lambda>\nabcdefgh  n0         1.2\n"
           "... 1 more rows (filter first, or table(..., limit=N))\n";
    QTest::newRow("did you mean")
        << "for name in ('add_lin', '__nothing__'):\n    try:\n        getattr(tavrin, name)\n"
           "    except AttributeError as e:\n        print(e)"
        << "module 'tavrin' has no attribute 'add_lin' (did you mean 'add_line'?)\n"
           "module 'tavrin' has no attribute '__nothing__'\n";
    QTest::newRow("scripts folder") << "print(tavrin.scripts_dir() == 'SCRIPTS')"
                                    << "True\n";
}

void tst_TavrinModule::moduleFunctions()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    source.replace(QLatin1String("SCRIPTS"), ScriptManager::instance()->scriptsDir());
    const ScriptResult result = runScript(nullptr, source, QString());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.output, output);
}

namespace {

struct Probe
{
};

} // namespace

void tst_TavrinModule::helpOfBoundClasses()
{
    namespace py = pybind11;
    py::module_ tavrin = py::module_::import("tavrin");
    py::class_<Probe>(tavrin, "Probe", "A bound class for help.\n\nMore text.")
        .def_property_readonly(
            "bounds3d", [](const Probe &) { return py::none(); },
            "The 3D box in mm, or None. Never raises.")
        .def_property(
            "name", [](const Probe &) { return std::string(); },
            [](Probe &, const std::string &) {}, "The name.")
        .def(
            "move_to", [](Probe &, double, py::object, py::object) {}, py::arg("x"),
            py::arg("y") = py::none(), py::arg("z") = py::none(), "Move the object. In mm.");

    const ScriptResult result =
        runScript(nullptr,
                  QStringLiteral("t = tavrin._tavrin_help_text\nprint(t('Probe'))\nprint('--')\n"
                                 "print(t('Probe.bounds3d'))"),
                  QString());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.output, QStringLiteral("class tavrin.Probe\n"
                                           "A bound class for help.\n\nMore text.\n\n"
                                           "Properties:\n"
                                           "  bounds3d (read-only) - The 3D box in mm, or None.\n"
                                           "  name - The name.\n"
                                           "Methods:\n"
                                           "  move_to(x, y=None, z=None) - Move the object.\n"
                                           "help('Probe.<name>') prints one member's full "
                                           "docstring.\n--\n"
                                           "tavrin.Probe.bounds3d (read-only)\n\n"
                                           "The 3D box in mm, or None. Never raises.\n"));
    py::delattr(tavrin, "Probe");
}

QTEST_GUILESS_MAIN(tst_TavrinModule)
#include "tst_TavrinModule.moc"
