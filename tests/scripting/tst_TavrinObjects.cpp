// Python handles on document objects: handles name objects by id only (ObjectGone once gone,
// alive again after undo), every value crosses in public units (mm, plan Y up, degrees) both
// ways with the exact refusal texts, writes are refused outside a run, off the main thread, on
// generated parts and accessories before anything changes, and layer, class and bounds queries
// give the documented results.
#include <pybind11/embed.h>

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeIntList.h"
#include "core/AttributeString.h"
#include "core/AttributeStringList.h"
#include "core/AttributeVector.h"
#include "core/Document.h"
#include "core/Transaction.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/CircleObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SceneObject3D.h"
#include "scripting/AttributeBridge.h"
#include "scripting/Bridge.h"
#include "scripting/ObjectBounds.h"
#include "scripting/ObjectRefs.h"
#include "scripting/PublicUnits.h"
#include "scripting/PythonRuntime.h"
#include "scripting/QStringCaster.h"
#include "scripting/RunDocument.h"
#include "scripting/ScriptHost.h"

#include <QtTest>

#include <glm/vec3.hpp>

#include <memory>

using namespace Tavrin;
using namespace Tavrin::Scripting;
namespace py = pybind11;

namespace {

const char *const kHelpers = R"PY(
def err(f):
    try:
        f()
    except Exception as e:
        return type(e).__name__ + ': ' + (str(e.args[0]) if e.args else '')
    return 'no error'

def put(obj, name, value):
    obj[name] = value

def col(value):
    try:
        probe['StrokeColor'] = value
    except Exception as e:
        return type(e).__name__ + ': ' + str(e.args[0])
    return '%08X' % (raw(probe, 'StrokeColor') & 0xFFFFFFFF)
)PY";

AttributeDefinition leaf(const char *key, AttributeType type,
                         QuantityKind quantity = QuantityKind::None,
                         AttributeShape shape = AttributeShape::Single)
{
    AttributeDefinition d;
    d.key = QString::fromLatin1(key);
    d.label = d.key;
    d.type = type;
    d.quantity = quantity;
    d.shape = shape;
    return d;
}

template <class T>
T *dynamicAttribute(DocumentObject *object, const char *name, AttributeType type,
                    AttributeShape shape = AttributeShape::Single)
{
    return dynamic_cast<T *>(
        object->addDynamicAttribute(leaf(name, type, QuantityKind::None, shape)));
}

void link(SceneGroup *group, SceneObject *member)
{
    group->children().addLink(member);
    member->parentGroup().setLink(group);
}

// The stored value of an attribute, unconverted, for checking the document side of a write.
py::object rawValue(const ObjRef &ref, const QString &name)
{
    const Attribute *attribute = resolve(ref)->attributeByName(name);
    if (const auto *a = dynamic_cast<const AttributeFloat *>(attribute)) {
        return py::float_(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeInt *>(attribute)) {
        return py::int_(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeVector *>(attribute)) {
        return py::make_tuple(a->value().x, a->value().y, a->value().z);
    }
    if (const auto *a = dynamic_cast<const AttributeFloatList *>(attribute)) {
        py::list values;
        for (double v : a->value()) {
            values.append(v);
        }
        return values;
    }
    if (const auto *a = dynamic_cast<const AttributeStringList *>(attribute)) {
        py::list values;
        for (const QString &v : a->value()) {
            values.append(py::cast(v));
        }
        return values;
    }
    if (const auto *a = dynamic_cast<const AttributeBool *>(attribute)) {
        return py::bool_(a->value());
    }
    return py::cast(attribute ? attribute->toVariant().toString() : QStringLiteral("<none>"));
}

} // namespace

class tst_TavrinObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void namesAndSuggestions_data();
    void namesAndSuggestions();
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void guards_data();
    void guards();
    void organisation_data();
    void organisation();
    void geometry_data();
    void geometry();
    void arguments_data();
    void arguments();
    void handlesFollowDeletionUndoAndClose();
    void writesJoinTheOpenStep();
    void renameIsOneUndoableEdit();
    void perCopyLeafMarksOnlyRealChanges();
    void rollbackRepairsSurvivors();
    void textBoxesFollowLayout();
    void contentOfAPlanArea();
    void documentChoice();
    void canvasScopeRestores();
    void registrationOrder();

private:
    void expect(const QString &source, const QString &expected);
    void bind(const char *name, DocumentObject *object) { ns()[name] = wrap(m_doc.get(), object); }

    std::unique_ptr<Document> m_doc;
    std::unique_ptr<Document> m_other;
    // Held as a plain reference: pybind11's types are hidden from other libraries.
    PyObject *m_ns = nullptr;
    py::dict ns() const { return py::reinterpret_borrow<py::dict>(m_ns); }
    DesignLayer *m_layer1 = nullptr;
    DesignLayer *m_layer2 = nullptr;
    ObjectType *m_truss = nullptr;
    LineObject *m_member = nullptr;
    SceneObject *m_part = nullptr;
    EquipmentObject *m_copy = nullptr;
    Asset *m_asset = nullptr;
};

void tst_TavrinObjects::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerPrimitiveTypes();
    QVERIFY(initialize());
}

void tst_TavrinObjects::init()
{
    m_doc = std::make_unique<Document>();
    Document &doc = *m_doc;
    auto *canvas = static_cast<GeneralSceneDescription *>(
        doc.addObject(std::make_unique<GeneralSceneDescription>()));
    doc.setActiveContainer(canvas);
    m_layer1 = static_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Layer 1")));
    m_layer2 = static_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Layer 2")));
    doc.setActiveDesignLayer(m_layer1);
    m_truss = static_cast<ObjectType *>(doc.addObjectTypePath(QStringLiteral("RIG-TRUSS")));
    m_truss->appearance().strokeWidth().setValue(35.0);
    doc.setActiveObjectType(nullptr);
    DocumentObject *department = doc.addDepartment(QStringLiteral("Sound"));

    auto *line = doc.addObject<LineObject>();
    line->location().setValue(glm::dvec3(1000, 2000, 0));
    line->rotation().setValue(glm::dvec3(0, 0, kPi / 2));
    line->label().setValue(QStringLiteral("L1"));
    line->sourceFile().setValue(QStringLiteral("/tmp/a.dxf"));
    auto *circle = doc.addObject<CircleObject>();
    circle->radius().setValue(2500);

    // Attributes named as other kinds carry them, so that every unit row has a subject.
    auto *probe = doc.addObject<LineObject>();
    probe->location().setValue(glm::dvec3(0, 0, 50));
    dynamicAttribute<AttributeFloat>(probe, "StartAngle", AttributeType::Float)->setValue(kPi / 2);
    dynamicAttribute<AttributeFloat>(probe, "Pan", AttributeType::Float)->setValue(kPi / 2);
    dynamicAttribute<AttributeFloat>(probe, "CameraYaw", AttributeType::Float)->setValue(30);
    dynamicAttribute<AttributeFloatList>(probe, "Bulges", AttributeType::Float,
                                         AttributeShape::List)
        ->setValue({0.5, -1.0});
    dynamicAttribute<AttributeFloatList>(probe, "Width", AttributeType::Float, AttributeShape::List)
        ->setValue({10.0});
    dynamicAttribute<AttributeInt>(probe, "Height", AttributeType::Int)->setValue(7);
    dynamicAttribute<AttributeInt>(probe, "LineColor", AttributeType::Int)
        ->setValue(qint32(0x80FF8000u));
    dynamicAttribute<AttributeIntList>(probe, "FillColour", AttributeType::Int,
                                       AttributeShape::List)
        ->setValue({1, 2});
    dynamicAttribute<AttributeStringList>(probe, "Tags", AttributeType::Text, AttributeShape::List);
    probe->addDynamicAttribute(
        leaf("Links", AttributeType::Reference, QuantityKind::None, AttributeShape::List));
    dynamicAttribute<AttributeString>(probe, "RenderAs", AttributeType::Text);
    dynamicAttribute<AttributeBool>(probe, "isMover", AttributeType::Bool);
    AttributeDefinition mode = leaf("mode", AttributeType::Text);
    mode.options = {QStringLiteral("Mode 1"), QStringLiteral("Mode 2")};
    probe->applySchema({mode, leaf("throw", AttributeType::Float, QuantityKind::Length),
                        leaf("beam", AttributeType::Float, QuantityKind::Angle),
                        leaf("mass", AttributeType::Float, QuantityKind::Weight),
                        leaf("tint", AttributeType::Colour)});
    probe->appearance().strokeColor().setValue(qint32(0xFFFF8000u));

    auto *stroked = doc.addObject<LineObject>();
    stroked->appearance().useClassStrokeColor().setValue(true);
    stroked->appearance().strokeWidth().setValue(1.0);
    stroked->objectType().setLink(m_truss);
    auto *unlinked = doc.addObject<LineObject>();
    unlinked->appearance().useClassStrokeColor().setValue(true);
    unlinked->appearance().strokeWidth().setValue(2.0);

    auto *group = doc.addObject<SceneGroup>();
    m_member = doc.addObject<LineObject>();
    link(group, m_member);
    auto *composite = doc.addObject<CompositeObject>();
    m_part = doc.addObject<LineObject>();
    composite->addChild(m_part);

    auto *text = doc.addObject<TextObject>();
    text->width().setValue(3000);
    text->height().setValue(500);

    auto *device = doc.addObject<LightingDevice>();
    auto *symbol = doc.addObject<FixtureSymbol>();
    symbol->applySchema({leaf("weight", AttributeType::Float, QuantityKind::Weight)});
    symbol->attributeByName(QStringLiteral("weight"))->fromVariant(12.5);
    link(device, symbol);
    auto *accessory = doc.addObject<LightingAccessory>();

    auto *viewport = doc.addObject<Viewport>();
    viewport->cameraYaw().setValue(15);
    viewport->renderAs().setValue(QStringLiteral("image"));

    auto *paper =
        static_cast<PaperProperties *>(doc.addObject(std::make_unique<PaperProperties>()));
    paper->label().setValue(QStringLiteral("Plot A"));
    auto *sheet = static_cast<GeneralSceneDescription *>(
        doc.addObject(std::make_unique<GeneralSceneDescription>()));
    sheet->paperSetup().setLink(paper);
    sheet->label().setValue(QStringLiteral("Plot A"));

    auto *mesh = doc.addObject<SceneObject3D>();
    mesh->meshLocalMin().setValue(glm::dvec3(-100, -200, 0));
    mesh->meshLocalMax().setValue(glm::dvec3(100, 200, 300));
    mesh->location().setValue(glm::dvec3(1000, 0, 0));
    auto *meshGroup = doc.addObject<SceneGroup>();
    link(meshGroup, mesh);

    // An asset with one per-copy leaf and one asset-owned leaf, and a copy placed from it.
    AttributeDefinition purpose = leaf("purpose", AttributeType::Text);
    AttributeDefinition owned = leaf("load", AttributeType::Float);
    owned.scope = AttributeScope::Uneditable;
    m_asset = static_cast<Asset *>(doc.addObject(std::make_unique<Asset>()));
    m_asset->applySchema({purpose, owned});
    m_asset->attributeByName(QStringLiteral("purpose"))->fromVariant(QStringLiteral("Wash"));
    m_copy = doc.addObject<EquipmentObject>();
    m_copy->applySchema({purpose, owned});
    m_copy->attributeByName(QStringLiteral("purpose"))->fromVariant(QStringLiteral("Spot"));
    m_copy->definitionAsset().setLink(m_asset);

    m_other = std::make_unique<Document>();
    DocumentObject *foreignLayer = m_other->addDesignLayer(QStringLiteral("Elsewhere"));

    py::dict fresh;
    m_ns = fresh.release().ptr();
    ns()["__builtins__"] = py::module_::import("builtins");
    ns()["tavrin"] = py::module_::import("tavrin");
    ns()["raw"] = py::cpp_function(&rawValue);
    ns()["snaps"] = py::cpp_function([this] {
        const Transaction *open = m_doc->currentTransaction();
        return open ? int(open->snapshots().size()) : -1;
    });
    ns()["ghosts"] = bridge::objectSet(&doc, {line->id(), UniqueId(), circle->id()});
    ns()["other_layer"] = wrap(m_other.get(), foreignLayer);
    bind("canvas", canvas);
    bind("layer1", m_layer1);
    bind("layer2", m_layer2);
    bind("truss", m_truss);
    bind("rig", m_truss->parentType());
    bind("dept", department);
    bind("line", line);
    bind("circle", circle);
    bind("probe", probe);
    bind("stroked", stroked);
    bind("unlinked", unlinked);
    bind("group", group);
    bind("member", m_member);
    bind("composite", composite);
    bind("part", m_part);
    bind("text", text);
    bind("device", device);
    bind("accessory", accessory);
    bind("viewport", viewport);
    bind("paper", paper);
    bind("sheet", sheet);
    bind("mesh", mesh);
    bind("mesh_group", meshGroup);
    bind("asset", m_asset);
    bind("copy", m_copy);
    py::exec(kHelpers, ns());
}

void tst_TavrinObjects::cleanup()
{
    Py_XDECREF(m_ns);
    m_ns = nullptr;
    m_doc.reset();
    m_other.reset();
}

void tst_TavrinObjects::expect(const QString &source, const QString &expected)
{
    try {
        py::exec(source.toStdString(), ns());
        QCOMPARE(py::cast<QString>(py::str(ns()["r"])), expected);
    } catch (py::error_already_set &e) {
        QFAIL(e.what());
    }
}

void tst_TavrinObjects::namesAndSuggestions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("expected");

    QTest::newRow("layer") << "type"
                           << "DesignLayer" << QStringList() << "Layer";
    QTest::newRow("class") << "type"
                           << "ObjectType" << QStringList() << "Class";
    QTest::newRow("canvas") << "type"
                            << "GeneralSceneDescription" << QStringList() << "Container";
    QTest::newRow("group") << "type"
                           << "SceneGroup" << QStringList() << "Group";
    QTest::newRow("Object ending") << "type"
                                   << "RigMemberObject" << QStringList() << "RigMember";
    QTest::newRow("circle") << "type"
                            << "CircleObject" << QStringList() << "Circle";
    QTest::newRow("Object itself") << "type"
                                   << "Object" << QStringList() << "Object";
    QTest::newRow("other") << "type"
                           << "LightingDevice" << QStringList() << "LightingDevice";
    QTest::newRow("fold") << "fold"
                          << "Lighting_Device" << QStringList() << "lightingdevice";
    QTest::newRow("fold spaces") << "fold"
                                 << "LIGHTING DEVICE" << QStringList() << "lightingdevice";
    const QStringList widths{"StrokeWidth", "Label", "Width2", "Width"};
    QTest::newRow("containment shortest") << "mean"
                                          << "width" << widths << " (did you mean 'Width'?)";
    QTest::newRow("containment before distance")
        << "mean"
        << "width" << QStringList{"Widht", "StrokeWidth"} << " (did you mean 'StrokeWidth'?)";
    QTest::newRow("equal length keeps first")
        << "mean"
        << "col" << QStringList{"ColA", "ColB"} << " (did you mean 'ColA'?)";
    QTest::newRow("empty name") << "mean"
                                << "" << widths << "";
    QTest::newRow("blanks and underscores") << "mean"
                                            << " _ " << widths << "";
    QTest::newRow("no candidates") << "mean"
                                   << "width" << QStringList() << "";
    QTest::newRow("4 chars accept 3") << "mean"
                                      << "abcd" << QStringList{"axyz"} << " (did you mean 'axyz'?)";
    QTest::newRow("3 chars refuse 3") << "mean"
                                      << "abc" << QStringList{"xyz"} << "";
    QTest::newRow("3 chars accept 2") << "mean"
                                      << "abc" << QStringList{"axy"} << " (did you mean 'axy'?)";
    QTest::newRow("opaque colour") << "colour"
                                   << "FFFF8000" << QStringList() << "#FF8000";
    QTest::newRow("translucent colour") << "colour"
                                        << "80FF8000" << QStringList() << "#80FF8000";
    QTest::newRow("unit texts") << "units"
                                << "" << QStringList()
                                << ",mm,mm,direction,deg,deg,deg,deg,colour,,kg";
}

void tst_TavrinObjects::namesAndSuggestions()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QStringList, candidates);
    QFETCH(QString, expected);

    QString result;
    if (kind == QLatin1String("type")) {
        result = pyTypeName(input);
    } else if (kind == QLatin1String("fold")) {
        result = normType(input);
    } else if (kind == QLatin1String("mean")) {
        result = QString::fromStdString(didYouMean(input, candidates));
    } else if (kind == QLatin1String("colour")) {
        result = QString::fromStdString(colourToString(qint32(input.toUInt(nullptr, 16))));
    } else {
        QStringList texts;
        for (int unit = 0; unit <= int(Unit::Weight); ++unit) {
            texts.append(unitText(Unit(unit)));
        }
        result = texts.join(QLatin1Char(','));
    }
    QCOMPARE(result, expected);
}

void tst_TavrinObjects::reading_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("point") << "r = line['Location']"
                           << "(100.0, -200.0, 0.0)";
    QTest::newRow("rotation") << "r = round(line['Rotation'][2], 9)"
                              << "-90.0";
    QTest::newRow("plan angle") << "r = round(probe['StartAngle'], 9)"
                                << "-90.0";
    QTest::newRow("angle") << "r = round(probe['Pan'], 9)"
                           << "90.0";
    QTest::newRow("degrees") << "r = probe['CameraYaw']"
                             << "30.0";
    QTest::newRow("bulge") << "r = probe['Bulges']"
                           << "[-0.5, 1.0]";
    QTest::newRow("length") << "r = [circle[n] for n in ('Radius', 'radius', 'RADIUS', 'ra_dius')]"
                            << "[250.0, 250.0, 250.0, 250.0]";
    QTest::newRow("float list under length unscaled") << "r = probe['Width']"
                                                      << "[10.0]";
    QTest::newRow("int under length unchanged") << "r = probe['Height']"
                                                << "7";
    QTest::newRow("colour") << "r = (probe['StrokeColor'], probe['LineColor'])"
                            << "('#FF8000', '#80FF8000')";
    QTest::newRow("int list under colour") << "r = probe['FillColour']"
                                           << "[1, 2]";
    QTest::newRow("space is not folded") << "r = err(lambda: circle['ra dius'])"
                                         << "KeyError: Circle has no attribute 'ra dius' (did you "
                                            "mean 'Radius'?)";
    QTest::newRow("misspelt") << "r = err(lambda: circle['Radus'])"
                              << "KeyError: Circle has no attribute 'Radus' (did you mean "
                                 "'Radius'?)";
    QTest::newRow("hidden never read or suggested")
        << "m = [err(lambda: circle[n]) for n in ('SortKey', 'sort_key', 'ModifiedAt', "
           "'SourceFile', 'InstanceSchema')]\n"
           "r = (all(x.startswith('KeyError: Circle has no attribute') for x in m), "
           "any('SortKey' in x.split('?')[0].split('mean')[-1] for x in m), 'sort_key' in "
           "circle, 'SourceFile' in line)"
        << "(True, False, False, False)";
    QTest::newRow("empty link and link list")
        << "r = (line['ParentGroup'], repr(probe['Links']), len(probe['Links']))"
        << "(None, '<tavrin.ObjectSet of 0>', 0)";
    QTest::newRow("link is a new typed handle")
        << "a = member['ParentGroup']; b = member['parent_group']\n"
           "r = (type(a).__name__, a is b, a.id == b.id == group.id)"
        << "('Group', False, True)";
    QTest::newRow("link list as set")
        << "s = group['Children']\nr = (repr(s), s.ids == [member.id], member in s, line in s, "
           "5 in s, bool(s), s[0].id == s[-1].id == s.first().id, [o.id for o in s] == s.ids, "
           "len(s[0:0]), len(s + s), err(lambda: s[1]))"
        << "('<tavrin.ObjectSet of 1>', True, True, False, False, True, True, True, 0, 1, "
           "'IndexError: ObjectSet index out of range')";
    QTest::newRow("stroke follows the class")
        << "r = (stroked['StrokeWidth'] == truss['StrokeWidth'] != 1.0, "
           "stroked.attributes()['StrokeWidth'] == truss['StrokeWidth'], unlinked['StrokeWidth'] "
           "!= truss['StrokeWidth'])"
        << "(True, True, True)";
    QTest::newRow("fixture schema through host")
        << "n = device.attribute_names()\n"
           "r = (device['weight'], 'weight' in device, 'DefinitionAsset' in device, "
           "'InstanceSchema' in n, n[-1], n.index('weight') > n.index('Children'), "
           "device.attributes()['weight'], [d['unit'] for d in device.describe() if d['name'] == "
           "'weight'])"
        << "(12.5, True, False, False, 'weight', True, 12.5, ['kg'])";
    QTest::newRow("membership and get")
        << "r = ('start_point' in line, 'SortKey' in line, line.get('nope'), line.get('nope', 0), "
           "circle.get('radius'))"
        << "(True, False, None, 0, 250.0)";
    QTest::newRow("attributes leave unset out")
        << "a = line.attributes(); e = line.attributes(empty=True)\n"
           "r = ('ParentGroup' in a, 'ParentGroup' in e, 'Tags' in probe.attributes(), "
           "'Tags' in probe.attributes(empty=True), a['Locked'], 'Label' in a, "
           "err(lambda: line.attributes(True))[:10])"
        << "(False, True, False, True, False, True, 'TypeError:')";
    QTest::newRow("describe")
        << "d = {x['name']: x for x in probe.describe()}\n"
           "r = (d['Bulges'], d['Location']['unit'], d['Location']['storage'], "
           "[(d[k]['unit'], d[k]['label']) for k in ('throw', 'beam', 'mass', 'tint')], "
           "d['mode']['options'], 'SortKey' in d)"
        << "({'name': 'Bulges', 'unit': '', 'storage': 'AttributeFloatList'}, 'mm', "
           "'AttributeVector', [('mm', 'throw'), ('deg', 'beam'), ('kg', 'mass'), ('colour', "
           "'tint')], ['Mode 1', 'Mode 2'], False)";
    QTest::newRow("identity")
        << "r = (len(line.id), '{' in line.id, line.exists, line.type, layer1.type, truss.type, "
           "canvas.type, group.type, composite.type, device.type, line.name, dept.name, "
           "line.source_file, circle.source_file, layer1.source_file)"
        << "(36, False, True, 'Line', 'Layer', 'Class', 'Container', 'Group', 'Composite', "
           "'LightingDevice', 'L1', 'Sound', '/tmp/a.dxf', None, None)";
    QTest::newRow("typed handles")
        << "r = [type(o).__name__ for o in (line, circle, text, group, composite, device, layer1, "
           "truss, sheet, canvas, paper, accessory, viewport, dept)]"
        << "['Line', 'Circle', 'Text', 'Group', 'Group', 'Group', 'Layer', 'Class', 'Sheet', "
           "'Object', 'Object', 'Accessory', 'Viewport', 'Object']";
    QTest::newRow("read only parts")
        << "r = (part.read_only, member.read_only, layer1.read_only, accessory.read_only)"
        << "(True, False, False, False)";
    QTest::newRow("no constructor") << "r = err(lambda: tavrin.Object())[:9]"
                                    << "TypeError";
}

void tst_TavrinObjects::reading()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    expect(source, expected);
}

void tst_TavrinObjects::writing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString finite = QStringLiteral("ValueError: value must be finite (not NaN or infinity)");
    QTest::newRow("length")
        << "circle['radius'] = 250\nr = (raw(circle, 'Radius'), circle['Radius'])"
        << "(2500.0, 250.0)";
    QTest::newRow("plan angle")
        << "probe['StartAngle'] = 90\nr = round(raw(probe, 'StartAngle'), 9)"
        << "-1.570796327";
    QTest::newRow("angle") << "probe['Pan'] = 90\nr = round(raw(probe, 'Pan'), 9)"
                           << "1.570796327";
    QTest::newRow("degrees") << "probe['CameraYaw'] = 30\nr = raw(probe, 'CameraYaw')"
                             << "30.0";
    QTest::newRow("bulge") << "probe['Bulges'] = [0.5, -1]\nr = raw(probe, 'Bulges')"
                           << "[-0.5, 1.0]";
    QTest::newRow("float list unscaled") << "probe['Width'] = [10]\nr = raw(probe, 'Width')"
                                         << "[10.0]";
    QTest::newRow("point keeps z") << "probe['Location'] = (100, 200)\nr = raw(probe, 'Location')"
                                   << "(1000.0, -2000.0, 50.0)";
    QTest::newRow("rotation") << "line['Rotation'] = (90, 0, 45)\nr = tuple(round(v, 9) for v in "
                                 "raw(line, 'Rotation'))"
                              << "(-1.570796327, 0.0, -0.785398163)";
    QTest::newRow("schema length") << "probe['throw'] = 1.5\nr = raw(probe, 'throw')"
                                   << "15.0";
    QTest::newRow("nan") << "r = err(lambda: put(circle, 'Radius', float('nan')))" << finite;
    QTest::newRow("overflow after scaling")
        << "r = err(lambda: put(circle, 'Radius', 1e308))" << finite;
    QTest::newRow("point overflow")
        << "r = err(lambda: put(line, 'Location', (1e308, 0)))" << finite;
    QTest::newRow("infinite list item")
        << "r = err(lambda: put(probe, 'Bulges', [1, float('inf')]))" << finite;
    QTest::newRow("text for a number") << "r = err(lambda: put(circle, 'Radius', '250'))[:13]"
                                       << "RuntimeError:";
    QTest::newRow("point shape") << "r = err(lambda: put(line, 'Location', (1, 2, 3, 4)))"
                                 << "ValueError: expected (x, y) or (x, y, z)";
    QTest::newRow("colour hex") << "r = col('#FF8000')"
                                << "FFFF8000";
    QTest::newRow("colour int") << "r = col(0xFF8000)"
                                << "FFFF8000";
    QTest::newRow("colour tuple") << "r = col((255, 128, 0))"
                                  << "FFFF8000";
    QTest::newRow("colour hex alpha") << "r = col('#80FF8000')"
                                      << "80FF8000";
    QTest::newRow("colour int alpha") << "r = col(0x80FF8000)"
                                      << "80FF8000";
    QTest::newRow("colour name") << "r = col('orange')"
                                 << "FFFFA500";
    QTest::newRow("colour tuple alpha 0") << "r = col((255, 128, 0, 0))"
                                          << "00FF8000";
    QTest::newRow("colour hex alpha 0") << "r = col('#00FF8000')"
                                        << "00FF8000";
    QTest::newRow("transparent by accident")
        << "r = col('transparent')"
        << "ValueError: colour has alpha 0 (fully transparent) by accident; pass alpha explicitly "
           "via (r, g, b, a) or '#AARRGGBB' if that is intended";
    QTest::newRow("colour bool") << "r = col(True)"
                                 << "TypeError: expected a colour, not a bool";
    const QString range =
        QStringLiteral("ValueError: colour int is out of range (0 .. 0xFFFFFFFF)");
    QTest::newRow("colour negative") << "r = col(-1)" << range;
    QTest::newRow("colour too big") << "r = col(0x100000000)" << range;
    const QString invalid = QStringLiteral("ValueError: expected a colour: '#RRGGBB', '#AARRGGBB', "
                                           "(r, g, b[, a]) or an RGB / 0xAARRGGBB int");
    QTest::newRow("colour channel") << "r = col((256, 0, 0))" << invalid;
    QTest::newRow("colour two items") << "r = col((255, 128))" << invalid;
    QTest::newRow("colour none") << "r = col(None)" << invalid;
    QTest::newRow("colour text") << "r = col('nocolour')" << invalid;
    QTest::newRow("colour float item") << "r = col((255.0, 0, 0))[:13]"
                                       << "RuntimeError:";
    QTest::newRow("schema colour") << "probe['tint'] = '#FF8000'\nr = probe['tint']"
                                   << "#FF8000";
    QTest::newRow("choice canonical") << "probe['mode'] = 'mode 2'\nr = probe['mode']"
                                      << "Mode 2";
    QTest::newRow("choice refused")
        << "r = err(lambda: put(probe, 'mode', 'Mode 9'))"
        << "ValueError: mode must be one of: Mode 1, Mode 2 (did you mean 'Mode 1'?)";
    QTest::newRow("choice not matched for ints") << "probe['mode'] = 3\nr = probe['mode']"
                                                 << "3";
    QTest::newRow("bool from None and numbers")
        << "line['Visible'] = None\na = line['Visible']\nline['Visible'] = 2.5\nr = (a, "
           "line['Visible'], err(lambda: put(line, 'Visible', 'yes'))[:13])"
        << "(False, True, 'RuntimeError:')";
    QTest::newRow("text of any value")
        << "line['Label'] = None\na = line['Label']\nline['Label'] = 12\nr = (a, line['Label'])"
        << "('None', '12')";
    QTest::newRow("string list from text") << "probe['Tags'] = 'ab'\nr = probe['Tags']"
                                           << "['a', 'b']";
    QTest::newRow("int list")
        << "probe['FillColour'] = range(3)\nr = (probe['FillColour'], err(lambda: put(probe, "
           "'FillColour', 'ab'))[:13], err(lambda: put(probe, 'FillColour', [1.5]))[:13])"
        << "([0, 1, 2], 'RuntimeError:', 'RuntimeError:')";
    QTest::newRow("link list skips deleted ids")
        << "probe['Links'] = ghosts\nr = probe['Links'].ids == [line.id, circle.id]"
        << "True";
    QTest::newRow("link list from handles") << "probe['Links'] = [circle, None, line.id]\nr = "
                                               "probe['Links'].ids == [circle.id, line.id]"
                                            << "True";
    QTest::newRow("link as text")
        << "r = err(lambda: put(line, 'DesignLayer', 'Layer 1'))"
        << "TypeError: 'DesignLayer' is a link to another object, not text: got 'Layer 1'. Pass "
           "the target object (e.g. the hanging position) or its id string, or None to clear it.";
    QTest::newRow("link kind")
        << "r = (err(lambda: put(line, 'DesignLayer', group)), err(lambda: put(line, "
           "'design_layer', group)), err(lambda: put(line, 'ObjectType', layer1)), "
           "err(lambda: put(line, 'AttachParent', layer1)))"
        << "('TypeError: DesignLayer must be a layer, got a Group', 'TypeError: DesignLayer must "
           "be a layer, got a Group', 'TypeError: ObjectType must be a class, got a Layer', "
           "'TypeError: AttachParent must be a scene object, got a Layer')";
    QTest::newRow("link by id") << "line['design_layer'] = layer2.id\nr = line['DesignLayer'].name"
                                << "Layer 2";
    QTest::newRow("link value kind")
        << "r = err(lambda: put(line, 'DesignLayer', 5))"
        << "TypeError: expected a tavrin.Object or an object id string";
    QTest::newRow("parent cycle")
        << "r = err(lambda: put(group, 'ParentGroup', group))"
        << "ValueError: ParentGroup would create a parent cycle (an object cannot be its own "
           "ancestor)";
    QTest::newRow("attach cycle")
        << "line['AttachParent'] = None\nr = (line['AttachParent'], err(lambda: put(line, "
           "'AttachParent', line)))"
        << "(None, 'ValueError: AttachParent would create an attachment cycle (an object cannot "
           "hang from itself)')";
    QTest::newRow("parent group is not a plain link")
        << "m = err(lambda: put(line, 'ParentGroup', group))\nr = (m.split(':')[0], 'Group.add()' "
           "in m, line['ParentGroup'], isinstance(tavrin.ReadOnlyError(), AttributeError))"
        << "('ReadOnlyError', True, None, True)";
    QTest::newRow("link to another document")
        << "m = err(lambda: put(line, 'DesignLayer', other_layer))\nr = (m.split(':')[0], "
           "line['DesignLayer'].name)"
        << "('ValueError', 'Layer 1')";
    QTest::newRow("render style")
        << "viewport['RenderAs'] = 'IMAGE'\nprobe['RenderAs'] = 'lines'\nr = "
           "(viewport['RenderAs'], "
           "err(lambda: put(viewport, 'RenderAs', 'lines')))"
        << "('IMAGE', \"ValueError: RenderAs must be 'image': the 'lines' (vector) viewport style "
           "is deprecated. Every viewport renders as 'image' — hidden-line for a 3D view.\")";
    QTest::newRow("equal value: no snapshot, follow-ups run")
        << "s = snaps(); viewport['CameraYaw'] = viewport['CameraYaw']\n"
           "r = (snaps() - s, raw(viewport, 'CameraRevision'))"
        << "(1, 1)";
    QTest::newRow("retired leaf")
        << "r = err(lambda: put(probe, 'isMover', True))"
        << "ReadOnlyError: isMover is retired and cannot be set from Python; the effective Moving "
           "Light state comes from the fixture resource (Asset Setup override, then the GDTF "
           "file, then the stored record) — read it, don't write it";
    QTest::newRow("stroke follows the class")
        << "unlinked['StrokeWidth'] = 0.5\nr = (err(lambda: put(stroked, 'StrokeWidth', 0.5)), "
           "unlinked['StrokeWidth'])"
        << "('ReadOnlyError: StrokeWidth follows object type \\'TRUSS\\' while UseClassStrokeColor "
           "(\"Use object type stroke\") is on, so a per-object value would not draw. Set it on "
           "the type for every linked object (doc.add_class(\\'TRUSS\\')[\\'StrokeWidth\\'] = "
           "value), or set obj[\\'UseClassStrokeColor\\'] = False first.', 0.5)";
    QTest::newRow("asset owned on a copy")
        << "r = err(lambda: put(copy, 'load', 3))"
        << "ReadOnlyError: load belongs to this object's asset and is read-only on a placed copy "
           "(as in Object Attributes). Use obj.asset.set('load', value) to change it for every "
           "copy, as the Asset Editor does.";
    QTest::newRow("asset level write") << "asset['load'] = 4\nr = (asset['load'], copy['load'])"
                                       << "(4.0, 4.0)";
    QTest::newRow("unknown name") << "r = err(lambda: put(line, 'Nope', 1))"
                                  << "KeyError: Line has no attribute 'Nope'";
    QTest::newRow("guard before lookup")
        << "r = err(lambda: put(part, 'Nope', 1))"
        << "ReadOnlyError: this object is generated by its composite; edit the composite instead";
    QTest::newRow("name writes Name or Label")
        << "dept.name = 'Video'; line.name = 'Main'\nr = (dept.name, dept['Name'], line.name, "
           "line['Label'])"
        << "('Video', 'Video', 'Main', 'Main')";
    QTest::newRow("name must be text") << "r = err(lambda: setattr(line, 'name', 5))[:10]"
                                       << "TypeError:";
}

void tst_TavrinObjects::writing()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(source, expected);
    m_doc->commitTransaction();
}

void tst_TavrinObjects::guards_data()
{
    QTest::addColumn<bool>("inRun");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString outside = QStringLiteral(
        "RuntimeError: tavrin: edits must run inside a script run (console, script, command or "
        "tool)");
    QTest::newRow("write outside a run")
        << false << "r = err(lambda: put(circle, 'Radius', 1))" << outside;
    QTest::newRow("name outside a run")
        << false << "r = err(lambda: setattr(line, 'name', 'x'))" << outside;
    QTest::newRow("guard before lookup outside")
        << false << "r = err(lambda: put(part, 'Nope', 1))" << outside;
    QTest::newRow("part") << true << "r = err(lambda: setattr(part, 'name', 'x'))"
                          << "ReadOnlyError: this object is generated by its composite; edit the "
                             "composite instead";
    QTest::newRow("accessory")
        << true << "r = err(lambda: put(accessory, 'Visible', False))"
        << "ReadOnlyError: a tavrin.Accessory is read-only; add/remove/swap it through its "
           "fixture's accessories()/add_accessory()/remove_accessory()/swap_accessory(), and "
           "mount_choice for its remembered class";
    QTest::newRow("caught as AttributeError")
        << true
        << "try:\n    part.name = 'x'\n    r = 'no'\nexcept AttributeError:\n    r = 'caught'"
        << "caught";
    QTest::newRow("background thread")
        << true
        << "import threading\nres = []\nt = threading.Thread(target=lambda: res.append(err(lambda: "
           "setattr(line, 'name', 'x'))))\nt.start(); t.join()\nr = res[0]"
        << "RuntimeError: tavrin: document and UI calls must run on the main thread. This is a "
           "background thread (e.g. threading.Thread) started by the script; the document is not "
           "thread-safe. Do all tavrin work on the run's main thread.";
    QTest::newRow("reads need no run") << false << "r = (circle['Radius'], layer1.name, truss.path)"
                                       << "(250.0, 'Layer 1', 'RIG-TRUSS')";
}

void tst_TavrinObjects::guards()
{
    QFETCH(bool, inRun);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    const QString partLabel = m_part->label().value();
    if (inRun) {
        m_doc->openTransaction(QStringLiteral("Run"));
    }
    expect(source, expected);
    QCOMPARE(m_part->label().value(), partLabel);
    if (inRun) {
        m_doc->commitTransaction();
    }
}

void tst_TavrinObjects::organisation_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString notScene = QStringLiteral(
        "TypeError: not a scene object (layers, classes and containers have no geometry)");
    QTest::newRow("layer of a layer") << "r = err(lambda: layer1.layer)" << notScene;
    QTest::newRow("class of a sheet") << "r = err(lambda: sheet.cls)" << notScene;
    QTest::newRow("layer None") << "r = err(lambda: setattr(line, 'layer', None))"
                                << "TypeError: layer must be a tavrin.Layer";
    QTest::newRow("class given a layer")
        << "r = (err(lambda: setattr(line, 'cls', layer1)), line.cls)"
        << "('TypeError: cls must be a tavrin.Class', None)";
    QTest::newRow("layer by id") << "line.layer = layer2.id\nr = line.layer.name"
                                 << "Layer 2";
    QTest::newRow("unknown id")
        << "r = err(lambda: setattr(line, 'layer', '1b4e28ba-2fa1-11d2-883f-0016d3cca427'))"
        << "ObjectGone: no object with id 1b4e28ba-2fa1-11d2-883f-0016d3cca427";
    QTest::newRow("another document")
        << "r = (err(lambda: setattr(line, 'layer', other_layer)).split(':')[0], line.layer.name)"
        << "('ValueError', 'Layer 1')";
    QTest::newRow("composite takes its parts")
        << "composite.layer = layer2\nr = (part.layer.name, composite.layer.name)"
        << "('Layer 2', 'Layer 2')";
    QTest::newRow("plain group keeps its members")
        << "group.layer = layer2\na = member.layer.name\ngroup.set_layer(layer2)\nb = "
           "member.layer.name\ngroup.set_layer(layer2, children=True)\nr = (a, b, "
           "member.layer.name)"
        << "('Layer 1', 'Layer 1', 'Layer 2')";
    QTest::newRow("children on a leaf")
        << "line.set_layer(layer2, children=True)\nr = line.layer.name"
        << "Layer 2";
    QTest::newRow("composite brings strays back")
        << "part_layer = part.layer\ncomposite.cls = truss\nr = (part.cls.path, "
           "composite.cls.name)"
        << "('RIG-TRUSS', 'TRUSS')";
    QTest::newRow("children flag refuses text")
        << "r = err(lambda: group.set_class(truss, children='yes'))[:10]"
        << "TypeError:";
    QTest::newRow("class names and path")
        << "rig.name = 'RIGGING'\nr = (truss.name, truss.path, rig.path, layer1.name)"
        << "('TRUSS', 'RIGGING-TRUSS', 'RIGGING', 'Layer 1')";
    QTest::newRow("renames refused")
        << "r = (err(lambda: setattr(layer1, 'name', '')), err(lambda: setattr(truss, 'name', "
           "'  ')), err(lambda: setattr(truss, 'name', 'A-B')).split(':')[0], truss.name)"
        << "('ValueError: layer name must not be empty', 'ValueError: class name must not be "
           "empty', 'ValueError', 'TRUSS')";
    QTest::newRow("layer names may hold dashes") << "layer1.name = 'FOH-Left'\nr = layer1.name"
                                                 << "FOH-Left";
    QTest::newRow("path is read-only") << "r = err(lambda: setattr(truss, 'path', 'X'))[:15]"
                                       << "AttributeError:";
}

void tst_TavrinObjects::organisation()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(source, expected);
    m_doc->commitTransaction();
}

void tst_TavrinObjects::geometry_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fixed text box") << "r = text.bounds"
                                    << "(0.0, -50.0, 300.0, -0.0)";
    QTest::newRow("no geometry") << "r = err(lambda: layer1.bounds)"
                                 << "TypeError: not a scene object (layers, classes and "
                                    "containers have no geometry)";
    QTest::newRow("no mesh") << "r = (line.bounds3d, layer1.bounds3d, line.mesh_bounds, "
                                "line.mesh_center, line.pivot, mesh_group.pivot)"
                             << "(None, None, None, None, None, None)";
    QTest::newRow("world box")
        << "b = mesh_group.bounds3d\nr = (repr(b), list(b), b['min'], b['max'], type(b).__name__)"
        << "('Bounds3d(center=(100, 0, 15), size=(20, 40, 30))', ['min', 'max', 'size', "
           "'center'], (90.0, -20.0, 0.0), (110.0, 20.0, 30.0), '_Bounds3d')";
    QTest::newRow("own box")
        << "r = (mesh.mesh_bounds['center'], mesh_group.mesh_bounds['center'], mesh.mesh_center, "
           "mesh.pivot)"
        << "((0.0, 0.0, 15.0), (100.0, 0.0, 15.0), (0.0, -0.0, 15.0), (0.0, -0.0, 0.0))";
    QTest::newRow("group moves, own box stays")
        << "before = mesh_group.mesh_bounds['center']\nmesh_group['Location'] = (500, 500, 0)\n"
           "r = (mesh_group.mesh_bounds['center'] == before, mesh_group.bounds3d['center'])"
        << "(True, (600.0, 500.0, 15.0))";
    QTest::newRow("parent") << "r = (member.parent.id == group.id, line.parent, "
                               "type(member.parent).__name__)"
                            << "(True, None, 'Group')";
    QTest::newRow("plan box of a line")
        << "line['StartPoint'] = (-10, 0)\nline['EndPoint'] = (10, 0)\nline['Rotation'] = (0, 0, "
           "0)\nr = tuple(round(v, 6) for v in line.bounds)"
        << "(90.0, -200.0, 110.0, -200.0)";
}

void tst_TavrinObjects::geometry()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(source, expected);
    m_doc->commitTransaction();
}

void tst_TavrinObjects::arguments_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString finite = QStringLiteral("ValueError: value must be finite (not NaN or infinity)");
    QTest::newRow("xyz numbers") << "r = xyz(1, 2, None)"
                                 << "(1.0, 2.0, 0.0, False)";
    QTest::newRow("xyz tuple") << "r = xyz((1, 2, 3), None, None)"
                               << "(1.0, 2.0, 3.0, True)";
    QTest::newRow("xyz list ignores z") << "r = xyz([1, 2], None, 7)"
                                        << "(1.0, 2.0, 0.0, False)";
    QTest::newRow("xyz set") << "r = err(lambda: xyz({1, 2}, None, None))"
                             << "ValueError: expected x, y[, z] as numbers or one (x, y[, z]) "
                                "tuple";
    QTest::newRow("xyz length") << "r = err(lambda: xyz((1,), None, None))"
                                << "ValueError: expected (x, y) or (x, y, z)";
    QTest::newRow("xyz nan") << "r = err(lambda: xyz(float('nan'), 0, None))" << finite;
    QTest::newRow("vec point default z") << "r = vec((100, 50), 2, (0, 0, 40))"
                                         << "(1000.0, -500.0, 40.0)";
    QTest::newRow("vec rotation")
        << "r = tuple(round(v, 9) for v in vec((90, 0, 45), 4, (0, 0, 0)))"
        << "(-1.570796327, 0.0, -0.785398163)";
    QTest::newRow("vec direction") << "r = vec((1, 2, 3), 3, (0, 0, 0))"
                                   << "(1.0, -2.0, 3.0)";
    QTest::newRow("vec overflow") << "r = err(lambda: vec((1e308, 0), 2, (0, 0, 0)))" << finite;
    QTest::newRow("vec number") << "r = err(lambda: vec(5, 2, (0, 0, 0)))[:10]"
                                << "TypeError:";
    QTest::newRow("objects of None") << "r = err(lambda: objs(None))"
                                     << "TypeError: expected a list or other iterable";
    QTest::newRow("objects of a dict")
        << "r = err(lambda: objs({}))"
        << "TypeError: expected an object, an id string or a set/list of them, not a dict (a "
           "library-search dict is not an object — resolve it first)";
    QTest::newRow("objects skip None") << "r = objs([None, line]) == [line.id]"
                                       << "True";
    QTest::newRow("objects of a set with a ghost") << "r = objs(ghosts) == [line.id, circle.id]"
                                                   << "True";
    QTest::newRow("objects wrong item") << "r = err(lambda: objs([3]))"
                                        << "TypeError: expected a tavrin.Object or an object id "
                                           "string";
    QTest::newRow("writable single accessory")
        << "r = err(lambda: writable(accessory))"
        << "ReadOnlyError: a tavrin.Accessory is read-only; add/remove/swap it through its "
           "fixture's accessories()/add_accessory()/remove_accessory()/swap_accessory(), and "
           "mount_choice for its remembered class";
    QTest::newRow("writable single part")
        << "r = err(lambda: writable(part.id))"
        << "ReadOnlyError: this object is generated by its composite; edit the composite instead";
    QTest::newRow("writable drops in a list")
        << "r = writable([accessory, line, part]) == [line.id]"
        << "True";
    QTest::newRow("canvas by name") << "r = (canvasOf('plot a') == sheet.id, canvasOf(paper) == "
                                       "sheet.id, canvasOf(canvas) == canvas.id)"
                                    << "(True, True, True)";
    QTest::newRow("canvas unknown") << "r = err(lambda: canvasOf('Nope'))"
                                    << "ValueError: no sheet named 'Nope'";
    QTest::newRow("canvas number") << "r = err(lambda: canvasOf(3))"
                                   << "TypeError: expected a sheet, a sheet name or "
                                      "doc.model_space";
    QTest::newRow("canvas of a line") << "r = err(lambda: canvasOf(line))"
                                      << "TypeError: expected a sheet, a sheet name or "
                                         "doc.model_space";
    QTest::newRow("path empty") << "r = err(lambda: paths('   ', 0))"
                                << "ValueError: the path is empty";
    QTest::newRow("path NUL") << "r = err(lambda: paths('a\\0b', 0))"
                              << "ValueError: the path contains a NUL character";
    QTest::newRow("path longest") << "r = paths('a' * 32760, 0)"
                                  << "ok";
    QTest::newRow("path too long") << "r = err(lambda: paths('a' * 32761, 0))"
                                   << "ValueError: the path is too long";
    QTest::newRow("path folder is no file") << "r = err(lambda: paths('/tmp', 1))"
                                            << "FileNotFoundError: no such file: /tmp";
    QTest::newRow("path folder missing")
        << "r = err(lambda: paths('/no/such/dir/x.pdf', 2))"
        << "FileNotFoundError: the folder does not exist: /no/such/dir";
    QTest::newRow("path writable") << "r = paths('/tmp/new.pdf', 2)"
                                   << "ok";
}

void tst_TavrinObjects::arguments()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    Document *doc = m_doc.get();
    const auto ids = [](const QList<DocumentObject *> &objects) {
        py::list list;
        for (const DocumentObject *object : objects) {
            list.append(py::cast(object->id().toString()));
        }
        return list;
    };
    ns()["xyz"] = py::cpp_function([](py::object x, py::object y, py::object z) {
        double out[3];
        const bool hasZ = bridge::xyzArg(x, y, z, out);
        return py::make_tuple(out[0], out[1], out[2], hasZ);
    });
    ns()["vec"] = py::cpp_function([](py::object value, int unit, py::tuple fallback) {
        const glm::dvec3 v =
            vecFromPy(value, Unit(unit),
                      glm::dvec3(py::cast<double>(fallback[0]), py::cast<double>(fallback[1]),
                                 py::cast<double>(fallback[2])));
        return py::make_tuple(v.x, v.y, v.z);
    });
    ns()["objs"] = py::cpp_function(
        [doc, ids](py::object value) { return ids(bridge::objectsArg(doc, value)); });
    ns()["writable"] = py::cpp_function(
        [doc, ids](py::object value) { return ids(bridge::writableObjectsArg(doc, value)); });
    ns()["canvasOf"] = py::cpp_function(
        [doc](py::object value) { return canvasFrom(doc, value)->id().toString(); });
    ns()["paths"] = py::cpp_function([](const QString &path, int kind) {
        if (kind == 0) {
            validatePathSyntax(path);
        } else if (kind == 1) {
            validateReadablePath(path);
        } else {
            validateWritablePath(path);
        }
        return std::string("ok");
    });
    expect(source, expected);
}

void tst_TavrinObjects::handlesFollowDeletionUndoAndClose()
{
    DocumentObject *line = resolve(py::cast<ObjRef>(ns()["line"]));
    const UniqueId id = line->id();
    m_doc->openTransaction(QStringLiteral("Delete"));
    m_doc->removeObjects({id});
    m_doc->commitTransaction();
    const QString gone =
        QStringLiteral("object %1 no longer exists (deleted or undone)").arg(id.toString());
    expect(QStringLiteral("r = (line.exists, line.id == '%1', err(lambda: line.type), "
                          "isinstance(tavrin.ObjectGone(), LookupError))")
               .arg(id.toString()),
           QStringLiteral("(False, True, 'ObjectGone: %1', True)").arg(gone));
    m_doc->undo();
    expect(QStringLiteral("r = (line.exists, line.type, line['Location'])"),
           QStringLiteral("(True, 'Line', (100.0, -200.0, 0.0))"));
    m_doc.reset();
    expect(QStringLiteral("r = (line.exists, len(line.id), err(lambda: line.name))"),
           QStringLiteral("(False, 36, 'ObjectGone: the document is closed')"));
}

void tst_TavrinObjects::writesJoinTheOpenStep()
{
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(QStringLiteral("circle['Radius'] = 100\nline.layer = layer2\ncomposite.layer = layer2\n"
                          "r = 'done'"),
           QStringLiteral("done"));
    m_doc->commitTransaction();
    QCOMPARE(m_doc->undoStackNames().last(), QStringLiteral("Run"));
    m_doc->undo();
    expect(QStringLiteral("r = (circle['Radius'], line.layer.name, part.layer.name)"),
           QStringLiteral("(250.0, 'Layer 1', 'Layer 1')"));
}

void tst_TavrinObjects::renameIsOneUndoableEdit()
{
    m_doc->setModified(false);
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(QStringLiteral("layer1.name = 'Renamed'\ntruss.name = 'BEAM'\nr = truss.path"),
           QStringLiteral("RIG-BEAM"));
    m_doc->commitTransaction();
    QVERIFY(m_doc->isModified());
    QCOMPARE(m_layer1->name().value(), QStringLiteral("Renamed"));
    m_doc->undo();
    QCOMPARE(m_layer1->name().value(), QStringLiteral("Layer 1"));
    QCOMPARE(m_truss->name().value(), QStringLiteral("TRUSS"));
}

void tst_TavrinObjects::perCopyLeafMarksOnlyRealChanges()
{
    // The copy holds its own value without being marked: writing that same value back is no
    // edit, so it must not become an override; a different value must.
    m_doc->openTransaction(QStringLiteral("Run"));
    expect(QStringLiteral("copy['purpose'] = 'Spot'\nr = copy['purpose']"), QStringLiteral("Spot"));
    QVERIFY(!m_copy->isSchemaOverridden(QStringLiteral("purpose")));
    expect(QStringLiteral("copy['purpose'] = 'Beam'\nr = copy['purpose']"), QStringLiteral("Beam"));
    QVERIFY(m_copy->isSchemaOverridden(QStringLiteral("purpose")));
    m_doc->commitTransaction();
}

void tst_TavrinObjects::rollbackRepairsSurvivors()
{
    Document &doc = *m_doc;
    doc.openTransaction(QStringLiteral("Run"));
    DocumentObject *created = doc.addDesignLayer(QStringLiteral("Scratch"));
    auto *group = doc.addObject<SceneGroup>();
    // Links written without a snapshot survive the abort and must be repaired.
    auto *survivor = static_cast<SceneObject *>(m_member);
    survivor->designLayer().fromVariant(created->id().toString());
    survivor->designLayer().resolveLinks(&doc);
    survivor->parentGroup().fromVariant(group->id().toString());
    survivor->parentGroup().resolveLinks(&doc);
    const QStringList undoBefore = doc.undoStackNames();

    bridge::rollbackCreations(&doc, {created->id(), group->id()});

    QVERIFY(!doc.currentTransaction());
    QCOMPARE(doc.undoStackNames(), undoBefore);
    QVERIFY(!doc.findObject(group->id()));
    QCOMPARE(survivor->designLayer().target(), static_cast<DocumentObject *>(m_layer1));
    QVERIFY(survivor->parentGroup().targetId().isNull());
}

void tst_TavrinObjects::textBoxesFollowLayout()
{
    Document &doc = *m_doc;
    auto *design = doc.addObject<TextObject>();
    design->richText().setValue(QStringLiteral("<p>Hello there</p>"));
    const QRectF base = bridge::textLocalBox(*design);
    QVERIFY(base.width() > 0 && base.height() > 0);
    QCOMPARE(base.top(), 0.0);

    design->fontSize().setValue(24);
    const QRectF doubled = bridge::textLocalBox(*design);
    QVERIFY2(doubled.height() / base.height() > 1.8 && doubled.height() / base.height() < 2.2,
             qPrintable(QString::number(doubled.height() / base.height())));

    design->fontSize().setValue(12);
    design->verticalAnchor().setValue(1);
    QCOMPARE(bridge::textLocalBox(*design).center().y(), 0.0);
    design->verticalAnchor().setValue(7);
    QCOMPARE(bridge::textLocalBox(*design).bottom(), 0.0);
    design->verticalAnchor().setValue(-3);
    QCOMPARE(bridge::textLocalBox(*design).top(), 0.0);

    // A run with its own point size is measured at that size.
    design->verticalAnchor().setValue(0);
    design->richText().setValue(
        QStringLiteral("<p>Hello <span style=\"font-size:36pt\">there</span></p>"));
    QVERIFY(bridge::textLocalBox(*design).height() > base.height() * 2.5);

    // The same text on a sheet is measured in paper points: 72 times smaller.
    auto *paper =
        static_cast<PaperProperties *>(doc.addObject(std::make_unique<PaperProperties>()));
    auto *sheet = static_cast<GeneralSceneDescription *>(
        doc.addObject(std::make_unique<GeneralSceneDescription>()));
    sheet->paperSetup().setLink(paper);
    doc.setActiveContainer(sheet);
    auto *onPaper = doc.addObject<TextObject>();
    onPaper->richText().setValue(QStringLiteral("<p>Hello there</p>"));
    const double ratio = base.height() / bridge::textLocalBox(*onPaper).height();
    QVERIFY2(qAbs(ratio - 72.0) < 1.0, qPrintable(QString::number(ratio)));

    // A turned text reports the box of its turned corners.
    design->richText().setValue(QStringLiteral("<p>Hello there</p>"));
    const QRectF flat = planWorldBox(design);
    design->rotation().setValue(glm::dvec3(0, 0, kPi / 4));
    const QRectF turned = planWorldBox(design);
    QVERIFY(turned.height() > flat.height());

    // A group measures what its members draw: a text by its laid-out box, not its origin.
    auto *group = doc.addObject<SceneGroup>();
    auto *label = doc.addObject<TextObject>();
    label->width().setValue(3000);
    label->height().setValue(500);
    label->location().setValue(glm::dvec3(100, 0, 0));
    link(group, label);
    QRectF content;
    QVERIFY(bridge::contentWorldBounds(group, content));
    QCOMPARE(content, QRectF(100, 0, 3000, 500));
    QCOMPARE(planWorldBox(group), content);
    QVERIFY(!bridge::contentWorldBounds(design, content));
}

void tst_TavrinObjects::contentOfAPlanArea()
{
    auto doc = std::make_unique<Document>();
    auto *slab = doc->addObject<CircleObject>();
    slab->radius().setValue(100);
    slab->location().setValue(glm::dvec3(0, 0, 40));
    slab->extrudeHeight().setValue(300);
    glm::dvec3 min(7.0);
    glm::dvec3 max(7.0);
    // Zero-width areas and areas beyond the 1-unit margin collect nothing.
    QVERIFY(!bridge::viewportContent3DBox(doc.get(), QRectF(0, 0, 0, 50), min, max));
    QVERIFY(!bridge::viewportContent3DBox(doc.get(), QRectF(101.5, -10, 10, 20), min, max));
    QCOMPARE(min, glm::dvec3(7.0));
    QVERIFY(bridge::viewportContent3DBox(doc.get(), QRectF(100.5, -10, 10, 20), min, max));
    QCOMPARE(min, glm::dvec3(-100, -100, 40));
    QCOMPARE(max, glm::dvec3(100, 100, 340));
    slab->extrudeHeight().setValue(-5);
    QVERIFY(bridge::viewportContent3DBox(doc.get(), QRectF(0, 0, 10, 10), min, max));
    QCOMPARE(max.z, 40.0);
}

void tst_TavrinObjects::documentChoice()
{
    const ScriptHost savedHost = g_scriptHost;
    g_scriptHost = ScriptHost();
    const auto text = [](Document *(*choose)()) {
        try {
            choose();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("chosen");
    };
    QCOMPARE(text(&bridge::readDocument), QStringLiteral("no document is open"));
    QCOMPARE(text(&bridge::opDocument), QStringLiteral("no document is open"));
    Document *doc = m_doc.get();
    g_scriptHost.activeDocument = [doc] { return doc; };
    QCOMPARE(bridge::readDocument(), doc);
    QCOMPARE(text(&bridge::opDocument),
             QStringLiteral("tavrin: edits must run inside a script run (console, script, "
                            "command or tool)"));
    doc->openTransaction(QStringLiteral("Tool"));
    QCOMPARE(bridge::opDocument(), doc);
    doc->commitTransaction();
    detail::setToolDocument(m_other.get());
    QCOMPARE(bridge::readDocument(), m_other.get());
    detail::setToolDocument(nullptr);
    g_scriptHost = savedHost;
}

void tst_TavrinObjects::canvasScopeRestores()
{
    Document &doc = *m_doc;
    DocumentObject *model = doc.activeContainer();
    QSignalSpy changes(&doc, &Document::activeContainerChanged);
    {
        bridge::CanvasScope same(&doc, ns()["canvas"]);
        bridge::CanvasScope none(&doc, py::none());
    }
    QCOMPARE(changes.count(), 0);
    try {
        bridge::CanvasScope scope(&doc, py::str("Plot A"));
        QCOMPARE(doc.activeContainer(), resolve(py::cast<ObjRef>(ns()["sheet"])));
        throw std::runtime_error("fails inside");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(doc.activeContainer(), model);
    QCOMPARE(changes.count(), 2);
}

void tst_TavrinObjects::registrationOrder()
{
    expect(QStringLiteral(
               "names = [n for n in tavrin.__dict__ if n in ('ObjectGone', 'ReadOnlyError', "
               "'Object', 'Line', 'Circle', 'Text', 'Group', 'Accessory', 'Layer', 'Class', "
               "'Sheet', 'Viewport', 'TitleBlock', 'Layout', 'TitleBlockPart', 'ObjectSet', "
               "'Transaction', 'CanvasContext', 'ProjectFields', 'Document', 'app', "
               "'ViewLighting', 'view', 'ops')]\n"
               "r = (names, tavrin.TitleBlock.__mro__[1].__name__, tavrin.ObjectGone.__doc__[:26], "
               "tavrin.ops.draw.__doc__, type(tavrin.view.lighting).__name__)"),
           QStringLiteral("(['ObjectGone', 'ReadOnlyError', 'Object', 'Line', 'Circle', 'Text', "
                          "'Group', 'Accessory', 'Layer', 'Class', 'Sheet', 'Viewport', "
                          "'TitleBlock', 'Layout', 'TitleBlockPart', 'ObjectSet', 'Transaction', "
                          "'CanvasContext', 'ProjectFields', 'Document', 'app', 'ViewLighting', "
                          "'view', 'ops'], 'Group', 'Raised when a tavrin.Objec', 'Draw "
                          "primitives. Points are (x, y) in mm, plan Y up.', 'ViewLighting')"));
}

QTEST_MAIN(tst_TavrinObjects)
#include "tst_TavrinObjects.moc"
