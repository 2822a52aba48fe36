#include "scripting/Bridge.h"

#include "core/Attribute.h"
#include "core/AttributeLink.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scripting/ObjectRefs.h"
#include "scripting/QStringCaster.h"
#include "scripting/TavrinObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

const char *const kNotFinite = "value must be finite (not NaN or infinity)";
const char *const kTwoOrThree = "expected (x, y) or (x, y, z)";

double finiteNumber(py::handle value)
{
    return requireFinite(py::cast<double>(value));
}

} // namespace

double requireFinite(double value)
{
    if (!std::isfinite(value)) {
        throw py::value_error(kNotFinite);
    }
    return value;
}

namespace bridge {

bool xyzArg(py::handle x, py::handle y, py::handle z, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    if (!y.is_none()) {
        out[0] = finiteNumber(x);
        out[1] = finiteNumber(y);
        if (z.is_none()) {
            return false;
        }
        out[2] = finiteNumber(z);
        return true;
    }
    if (!PyList_Check(x.ptr()) && !PyTuple_Check(x.ptr())) {
        throw py::value_error("expected x, y[, z] as numbers or one (x, y[, z]) tuple");
    }
    const py::sequence items = py::reinterpret_borrow<py::sequence>(x);
    const size_t count = items.size();
    if (count != 2 && count != 3) {
        throw py::value_error(kTwoOrThree);
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = finiteNumber(items[i]);
    }
    return count == 3;
}

QList<DocumentObject *> objectsArg(Document *document, py::handle value)
{
    QList<DocumentObject *> objects;
    for (const UniqueId &id : idsFrom(document, value)) {
        if (DocumentObject *object = document ? document->findObject(id) : nullptr) {
            objects.append(object);
        }
    }
    return objects;
}

QList<DocumentObject *> writableObjectsArg(Document *document, py::handle value)
{
    const bool single = py::isinstance<ObjRef>(value) || py::isinstance<py::str>(value);
    QList<DocumentObject *> kept;
    for (DocumentObject *object : objectsArg(document, value)) {
        const bool accessory = qobject_cast<LightingAccessory *>(object) != nullptr;
        if (!accessory && !isGeneratedPart(object)) {
            kept.append(object);
        } else if (single) {
            // The accessory text wins: it names the way to change an accessory.
            throw ReadOnlyError(accessory ? kAccessoryReadOnly : kCompositeReadOnly);
        }
    }
    return kept;
}

py::object objectSet(Document *document, const QList<DocumentObject *> &objects)
{
    std::vector<UniqueId> ids;
    ids.reserve(size_t(objects.size()));
    for (const DocumentObject *object : objects) {
        if (object) {
            ids.push_back(object->id());
        }
    }
    return objectSet(document, std::move(ids));
}

py::object objectSet(Document *document, std::vector<UniqueId> ids)
{
    ObjSet set;
    set.doc = document;
    set.ids = std::move(ids);
    return py::cast(std::move(set));
}

CanvasScope::CanvasScope(Document *document, py::handle canvas) : m_document(document)
{
    if (canvas.is_none()) {
        return;
    }
    DocumentObject *target = canvasFrom(document, canvas);
    m_previous = document->activeContainer();
    // setActiveContainer announces the change itself and ignores an unchanged one.
    document->setActiveContainer(target);
    m_switched = true;
}

CanvasScope::~CanvasScope()
{
    if (m_switched && m_document && m_document->activeContainer() != m_previous.data()) {
        m_document->setActiveContainer(m_previous.data());
    }
}

void rollbackCreations(Document *document, const QList<UniqueId> &created)
{
    if (!document) {
        return;
    }
    if (document->currentTransaction()) {
        document->abortTransaction();
    }
    if (created.isEmpty()) {
        return;
    }
    // The objects that link to a created one, found while the links still exist.
    const QSet<UniqueId> createdSet(created.cbegin(), created.cend());
    document->ensureDependencyGraph();
    QList<UniqueId> dependents;
    QSet<UniqueId> seen;
    for (const UniqueId &id : created) {
        for (const UniqueId &dependent : document->dependencyGraph().dependents(id)) {
            if (!createdSet.contains(dependent) && !seen.contains(dependent)) {
                seen.insert(dependent);
                dependents.append(dependent);
            }
        }
    }
    document->removeObjects(created);
    if (dependents.isEmpty()) {
        return;
    }
    DocumentObject *fallbackLayer = nullptr;
    for (const auto &object : document->objects()) {
        if (qobject_cast<DesignLayer *>(object.get())) {
            fallbackLayer = object.get();
            break;
        }
    }
    const auto dangling = [document](const AttributeLink &link) {
        return !link.targetId().isNull() && !document->findObject(link.targetId());
    };
    for (const UniqueId &id : dependents) {
        DocumentObject *object = document->findObject(id);
        if (!object) {
            continue;
        }
        for (Attribute *attribute : object->attributes()) {
            attribute->resolveLinks(document);
        }
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene) {
            continue;
        }
        if (dangling(scene->designLayer())) {
            scene->designLayer().setLink(fallbackLayer);
        }
        for (AttributeLink *link :
             {&scene->objectType(), &scene->department(), &scene->parentGroup(),
              &scene->parentAsset(), &scene->attachParent()}) {
            if (dangling(*link)) {
                link->setLink(nullptr);
            }
        }
    }
}

} // namespace bridge

glm::dvec3 vecFromPy(py::handle value, Unit unit, const glm::dvec3 &fallback)
{
    const Py_ssize_t count = PyObject_Length(value.ptr());
    if (count < 0) {
        throw py::error_already_set();
    }
    if (count != 2 && count != 3) {
        throw py::value_error(kTwoOrThree);
    }
    const auto item = [&](Py_ssize_t i) {
        PyObject *raw = PySequence_GetItem(value.ptr(), i);
        if (!raw) {
            throw py::error_already_set();
        }
        return finiteNumber(py::reinterpret_steal<py::object>(raw));
    };
    glm::dvec3 v(item(0), item(1), fallback.z);
    const bool hasZ = count == 3;
    if (hasZ) {
        v.z = item(2);
    }
    switch (unit) {
    case Unit::Point:
        v.x *= 10.0;
        v.y *= -10.0;
        if (hasZ) {
            v.z *= 10.0;
        }
        break;
    case Unit::Direction:
        v.y = -v.y;
        break;
    case Unit::Rotation:
        v.x = v.x * kPi / -180.0;
        v.y = v.y * kPi / 180.0;
        if (hasZ) {
            v.z = v.z * kPi / -180.0;
        }
        break;
    default:
        break;
    }
    requireFinite(v.x);
    requireFinite(v.y);
    requireFinite(v.z);
    return v;
}

DocumentObject *objectFrom(Document *document, py::handle value)
{
    if (value.is_none()) {
        return nullptr;
    }
    if (py::isinstance<ObjRef>(value)) {
        return resolve(py::cast<const ObjRef &>(value));
    }
    if (py::isinstance<py::str>(value)) {
        const QString text = py::cast<QString>(value);
        const UniqueId id = UniqueId::fromString(text);
        DocumentObject *object = document && !id.isNull() ? document->findObject(id) : nullptr;
        if (!object) {
            throw ObjectGoneError("no object with id " + text.toStdString());
        }
        return object;
    }
    throw py::type_error("expected a tavrin.Object or an object id string");
}

std::vector<UniqueId> idsFrom(Document *document, py::handle value)
{
    if (py::isinstance<ObjSet>(value)) {
        return py::cast<const ObjSet &>(value).ids;
    }
    if (py::isinstance<ObjRef>(value) || py::isinstance<py::str>(value)) {
        return {objectFrom(document, value)->id()};
    }
    if (py::isinstance<py::dict>(value)) {
        throw py::type_error("expected an object, an id string or a set/list of them, not a "
                             "dict (a library-search dict is not an object — resolve it first)");
    }
    std::vector<UniqueId> ids;
    for (py::handle item : iterableOf(value)) {
        if (DocumentObject *object = objectFrom(document, item)) {
            ids.push_back(object->id());
        }
    }
    return ids;
}

py::object iterableOf(py::handle value)
{
    PyObject *iterator = value ? PyObject_GetIter(value.ptr()) : nullptr;
    if (!iterator) {
        PyErr_Clear();
        throw py::type_error("expected a list or other iterable");
    }
    Py_DECREF(iterator);
    return py::reinterpret_borrow<py::object>(value);
}

GeneralSceneDescription *sheetNamed(Document *document, const QString &name)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &object : document->objects()) {
        auto *canvas = qobject_cast<GeneralSceneDescription *>(object.get());
        if (!canvas || canvas->paperSetup().targetId().isNull()) {
            continue;
        }
        if (canvas->label().value().compare(name, Qt::CaseInsensitive) == 0) {
            return canvas;
        }
        const DocumentObject *paper = canvas->paperSetup().target();
        if (paper && paper->label().value().compare(name, Qt::CaseInsensitive) == 0) {
            return canvas;
        }
    }
    return nullptr;
}

GeneralSceneDescription *canvasFrom(Document *document, py::handle value)
{
    if (py::isinstance<py::str>(value)) {
        const QString name = py::cast<QString>(value);
        if (GeneralSceneDescription *sheet = sheetNamed(document, name)) {
            return sheet;
        }
        throw py::value_error("no sheet named '" + name.toStdString() + "'");
    }
    const char *const notCanvas = "expected a sheet, a sheet name or doc.model_space";
    if (!py::isinstance<ObjRef>(value)) {
        throw py::type_error(notCanvas);
    }
    DocumentObject *object = objectFrom(document, value);
    if (auto *canvas = qobject_cast<GeneralSceneDescription *>(object)) {
        return canvas;
    }
    if (auto *paper = qobject_cast<PaperProperties *>(object)) {
        Document *owner = paper->document();
        for (const auto &candidate : owner->objects()) {
            auto *canvas = qobject_cast<GeneralSceneDescription *>(candidate.get());
            if (canvas && canvas->paperSetup().target() == paper) {
                return canvas;
            }
        }
        if (!owner->currentTransaction()) {
            throw py::value_error("that sheet has no canvas yet — open it in Paperwork mode once");
        }
        // The sheet's canvas, made inside the open transaction as the sheet list makes it.
        auto canvas = std::make_unique<GeneralSceneDescription>();
        canvas->label().fromVariant(paper->label().value());
        canvas->paperSetup().fromVariant(paper->id().toString());
        auto *added = static_cast<GeneralSceneDescription *>(owner->addObject(std::move(canvas)));
        added->paperSetup().resolveLinks(owner);
        return added;
    }
    throw py::type_error(notCanvas);
}

DocumentObject *modelSpace(Document *document)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &object : document->objects()) {
        const auto *canvas = qobject_cast<const GeneralSceneDescription *>(object.get());
        if (canvas && canvas->paperSetup().targetId().isNull()) {
            return object.get();
        }
    }
    if (!document->currentTransaction()) {
        return nullptr;
    }
    auto canvas = std::make_unique<GeneralSceneDescription>();
    canvas->label().fromVariant(QStringLiteral("Model"));
    canvas->paperTextScale().fromVariant(1);
    return document->addObject(std::move(canvas));
}

void validatePathSyntax(const QString &path)
{
    if (path.trimmed().isEmpty()) {
        throw py::value_error("the path is empty");
    }
    if (path.contains(QChar(u'\0'))) {
        throw py::value_error("the path contains a NUL character");
    }
    if (path.size() >= 32761) {
        throw py::value_error("the path is too long");
    }
}

void validateReadablePath(const QString &path)
{
    validatePathSyntax(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        raiseFileNotFound("no such file: " + path.toStdString());
    }
}

void validateWritablePath(const QString &path)
{
    validatePathSyntax(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        raiseFileNotFound("the folder does not exist: " + folder.toStdString());
    }
}

void raiseFileNotFound(const std::string &message)
{
    PyErr_SetString(PyExc_FileNotFoundError, message.c_str());
    throw py::error_already_set();
}

} // namespace Tavrin::Scripting
