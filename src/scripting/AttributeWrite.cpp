#include "scripting/AttributeBridge.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeIntList.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/AttributeStringList.h"
#include "core/AttributeVector.h"
#include "core/AttributeVectorList.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/data/Asset.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/assets/EquipmentAssetDerived.h"
#include "scene/data/LedWallMesh.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/SceneGroup.h"
#include "scripting/Bridge.h"
#include "scripting/ObjectRefs.h"
#include "scripting/QStringCaster.h"
#include "scripting/TavrinObjects.h"

#include <QColor>

#include <cmath>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

const char *const kBadColour =
    "expected a colour: '#RRGGBB', '#AARRGGBB', (r, g, b[, a]) or an RGB / 0xAARRGGBB int";

QString pyText(py::handle value)
{
    return py::cast<QString>(py::str(value));
}

qint32 intFromPy(py::handle value)
{
    return py::cast<qint32>(value);
}

std::vector<qint32> intListFromPy(py::handle value)
{
    if (!PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) ||
        PyBytes_Check(value.ptr())) {
        throw py::cast_error("Unable to cast Python instance of type " +
                             py::cast<std::string>(py::str(py::type::handle_of(value))) +
                             " to a list of integers");
    }
    std::vector<qint32> values;
    for (py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
        values.push_back(intFromPy(item));
    }
    return values;
}

std::vector<double> floatListFromPy(py::handle value, Unit unit)
{
    std::vector<double> values;
    for (py::handle item : iterableOf(value)) {
        const double v = requireFinite(py::cast<double>(item));
        values.push_back(unit == Unit::Bulge ? -v : v);
    }
    return values;
}

bool isFixtureLink(const QString &name)
{
    return name == QLatin1String("ParentGroup") || name == QLatin1String("AttachParent");
}

void writeFollowUps(DocumentObject *owner, Attribute *attribute, const QVariant &previous)
{
    const QString name = attribute->name();
    // Only a real change is the copy's own value: an unchanged write must not mark it.
    if (qobject_cast<AssetInstance *>(owner) && attribute->toVariant() != previous) {
        EquipmentAsset::writeSchemaValue(owner, name, attribute->toVariant());
    }
    EquipmentAsset::writeDerivedValues(owner, name, previous);
    applyViewportAttributeCoupling(owner, name, previous);
}

} // namespace

double floatFromPy(py::handle value, Unit unit)
{
    double v = requireFinite(py::cast<double>(value));
    switch (unit) {
    case Unit::Length:
        v *= 10.0;
        break;
    case Unit::PlanAngle:
        v = v * kPi / -180.0;
        break;
    case Unit::Angle:
        v = v * kPi / 180.0;
        break;
    default:
        break;
    }
    return requireFinite(v);
}

uint32_t colourFromPy(py::handle value)
{
    if (PyBool_Check(value.ptr())) {
        throw py::type_error("expected a colour, not a bool");
    }
    QColor colour;
    bool alphaGiven = false;
    if (PyUnicode_Check(value.ptr())) {
        const QString text = py::cast<QString>(value);
        colour = QColor::fromString(text);
        alphaGiven = text.startsWith(QLatin1Char('#')) && (text.size() == 9 || text.size() == 5);
    } else if (PyLong_Check(value.ptr())) {
        const long long number = py::cast<long long>(value);
        if (number < 0 || number > 0xFFFFFFFFLL) {
            throw py::value_error("colour int is out of range (0 .. 0xFFFFFFFF)");
        }
        alphaGiven = number >= 0x1000000LL;
        colour = QColor::fromRgba(alphaGiven ? QRgb(number) : QRgb(0xFF000000u | quint32(number)));
    } else if (PySequence_Check(value.ptr())) {
        const Py_ssize_t count = PySequence_Size(value.ptr());
        if (count < 0) {
            throw py::error_already_set();
        }
        if (count == 3 || count == 4) {
            int channels[4] = {0, 0, 0, 255};
            bool inRange = true;
            for (Py_ssize_t i = 0; i < count; ++i) {
                PyObject *raw = PySequence_GetItem(value.ptr(), i);
                if (!raw) {
                    throw py::error_already_set();
                }
                channels[i] = intFromPy(py::reinterpret_steal<py::object>(raw));
                inRange = inRange && channels[i] >= 0 && channels[i] <= 255;
            }
            if (inRange) {
                colour = QColor(channels[0], channels[1], channels[2], channels[3]);
                alphaGiven = count == 4;
            }
        }
    }
    if (!colour.isValid()) {
        throw py::value_error(kBadColour);
    }
    if (colour.alpha() == 0 && !alphaGiven) {
        throw py::value_error(
            "colour has alpha 0 (fully transparent) by accident; pass alpha explicitly via "
            "(r, g, b, a) or '#AARRGGBB' if that is intended");
    }
    return colour.rgba();
}

py::object canonicaliseChoice(const QHash<QString, AttributeDefinition> &table,
                              const Attribute *attribute, py::handle value)
{
    const auto found = table.constFind(attribute->name());
    if (!dynamic_cast<const AttributeString *>(attribute) || !PyUnicode_Check(value.ptr()) ||
        found == table.constEnd() || found->options.isEmpty()) {
        return py::reinterpret_borrow<py::object>(value);
    }
    const QString text = py::cast<QString>(value);
    QString match;
    QList<QString> texts;
    for (const QVariant &option : found->options) {
        const QString optionText = option.toString();
        texts.append(optionText);
        if (optionText.compare(text, Qt::CaseInsensitive) == 0) {
            match = optionText;
        }
    }
    if (match.isEmpty()) {
        throw py::value_error(attribute->name().toStdString() +
                              " must be one of: " + texts.join(QStringLiteral(", ")).toStdString() +
                              didYouMean(text, texts));
    }
    return py::cast(match);
}

void requireLinkValue(Document *, const std::string &name, py::handle value)
{
    if (!PyUnicode_Check(value.ptr())) {
        return;
    }
    const QString text = py::cast<QString>(value).trimmed();
    if (UniqueId::fromString(text).isNull()) {
        throw py::type_error("'" + name + "' is a link to another object, not text: got '" +
                             text.toStdString() +
                             "'. Pass the target object (e.g. the hanging position) or its id "
                             "string, or None to clear it.");
    }
}

bool isBagListAttribute(const Attribute *attribute)
{
    return dynamic_cast<const AttributeFloatList *>(attribute) ||
           dynamic_cast<const AttributeIntList *>(attribute) ||
           dynamic_cast<const AttributeStringList *>(attribute);
}

void requireSameDocument(const DocumentObject *owner, const DocumentObject *target)
{
    if (target && owner && target->document() != owner->document()) {
        throw py::value_error("a link must name an object of the same document; this one "
                              "belongs to another open document");
    }
}

void attributeFromPy(Document *document, Attribute *attribute, Unit unit, py::handle value)
{
    if (auto *a = dynamic_cast<AttributeFloat *>(attribute)) {
        const double v = floatFromPy(value, unit);
        if (v != a->value()) {
            a->setValue(v);
        }
    } else if (auto *a = dynamic_cast<AttributeInt *>(attribute)) {
        const qint32 v = unit == Unit::Colour ? qint32(colourFromPy(value)) : intFromPy(value);
        if (v != a->value()) {
            a->setValue(v);
        }
    } else if (auto *a = dynamic_cast<AttributeBool *>(attribute)) {
        const bool v = py::cast<bool>(value);
        if (v != a->value()) {
            a->setValue(v);
        }
    } else if (auto *a = dynamic_cast<AttributeString *>(attribute)) {
        a->setValue(pyText(value));
    } else if (auto *a = dynamic_cast<AttributeVector *>(attribute)) {
        a->setValue(vecFromPy(value, unit, a->value()));
    } else if (auto *a = dynamic_cast<AttributeVectorList *>(attribute)) {
        std::vector<glm::dvec3> points;
        for (py::handle item : iterableOf(value)) {
            points.push_back(vecFromPy(item, unit, glm::dvec3(0.0)));
        }
        a->setValue(points);
    } else if (auto *a = dynamic_cast<AttributeFloatList *>(attribute)) {
        a->setValue(floatListFromPy(value, unit));
    } else if (auto *a = dynamic_cast<AttributeIntList *>(attribute)) {
        a->setValue(intListFromPy(value));
    } else if (auto *a = dynamic_cast<AttributeStringList *>(attribute)) {
        std::vector<QString> texts;
        for (py::handle item : iterableOf(value)) {
            texts.push_back(pyText(item));
        }
        a->setValue(texts);
    } else if (auto *a = dynamic_cast<AttributeLink *>(attribute)) {
        requireLinkValue(document, attribute->name().toStdString(), value);
        DocumentObject *target = objectFrom(document, value);
        requireSameDocument(attribute->ownerObject(), target);
        a->setLink(target);
    } else if (auto *a = dynamic_cast<AttributeLinkList *>(attribute)) {
        const std::vector<UniqueId> ids = idsFrom(document, value);
        a->clearLinks();
        for (const UniqueId &id : ids) {
            if (DocumentObject *target = document ? document->findObject(id) : nullptr) {
                a->addLink(target);
            }
        }
    } else {
        throw ReadOnlyError("attribute " + attribute->name().toStdString() +
                            " cannot be set from Python");
    }
}

void validateLinkAssignment(DocumentObject *owner, const QString &name, py::handle value)
{
    Document *document = owner->document();
    requireLinkValue(document, name.toStdString(), value);
    DocumentObject *target = objectFrom(document, value);
    if (!target) {
        return;
    }
    requireSameDocument(owner, target);
    struct Rule
    {
        const char *name;
        bool (*accepts)(const DocumentObject *);
        const char *kind;
    };
    static const Rule rules[] = {
        {"ObjectType",
         [](const DocumentObject *o) { return bool(qobject_cast<const ObjectType *>(o)); },
         "class"},
        {"Department",
         [](const DocumentObject *o) { return bool(qobject_cast<const Department *>(o)); },
         "department"},
        {"DesignLayer",
         [](const DocumentObject *o) { return bool(qobject_cast<const DesignLayer *>(o)); },
         "layer"},
        {"ParentAsset",
         [](const DocumentObject *o) { return bool(qobject_cast<const Asset *>(o)); }, "asset"},
        {"ParentGroup",
         [](const DocumentObject *o) { return bool(qobject_cast<const SceneGroup *>(o)); },
         "group"},
        {"AttachParent",
         [](const DocumentObject *o) { return bool(qobject_cast<const SceneObject *>(o)); },
         "scene object"},
    };
    for (const Rule &rule : rules) {
        if (name != QLatin1String(rule.name)) {
            continue;
        }
        if (!rule.accepts(target)) {
            throw py::type_error(name.toStdString() + " must be a " + rule.kind + ", got a " +
                                 pyTypeName(target->typeName()).toStdString());
        }
        const auto *scene = qobject_cast<const SceneObject *>(owner);
        if (isFixtureLink(name) && scene && scene->wouldCreateParentCycle(target)) {
            throw py::value_error(
                name == QLatin1String("ParentGroup")
                    ? "ParentGroup would create a parent cycle (an object cannot be its own "
                      "ancestor)"
                    : "AttachParent would create an attachment cycle (an object cannot hang "
                      "from itself)");
        }
        return;
    }
}

void rejectDeprecatedRenderAs(DocumentObject *owner, const Attribute *attribute, py::handle value)
{
    if (!qobject_cast<Viewport *>(owner) || attribute->name() != QLatin1String("RenderAs") ||
        !PyUnicode_Check(value.ptr())) {
        return;
    }
    if (py::cast<QString>(value).compare(QLatin1String("image"), Qt::CaseInsensitive) != 0) {
        throw py::value_error("RenderAs must be 'image': the 'lines' (vector) viewport style is "
                              "deprecated. Every viewport renders as 'image' — hidden-line for a "
                              "3D view.");
    }
}

void rejectRetiredLeafWrite(const Attribute *attribute)
{
    if (attribute->name() == QLatin1String("isMover")) {
        throw ReadOnlyError(attribute->name().toStdString() +
                            " is retired and cannot be set from Python; the effective Moving "
                            "Light state comes from the fixture resource (Asset Setup override, "
                            "then the GDTF file, then the stored record) — read it, don't "
                            "write it");
    }
}

bool isAssetOwnedOnBoundCopy(DocumentObject *object, const Attribute *attribute)
{
    if (!qobject_cast<AssetInstance *>(object) || !EquipmentAsset::assetOf(object)) {
        return false;
    }
    const std::vector<AttributeDefinition> &schema = object->schemaDefinitions();
    const QString key = attribute->name();
    return EquipmentAsset::isSchemaLeaf(schema, key) &&
           EquipmentAsset::ownershipScope(schema, key) != 0;
}

void rejectAssetOwnedWrite(DocumentObject *owner, const Attribute *attribute)
{
    if (isAssetOwnedOnBoundCopy(owner, attribute)) {
        const std::string name = attribute->name().toStdString();
        throw ReadOnlyError(name +
                            " belongs to this object's asset and is read-only on a placed "
                            "copy (as in Object Attributes). Use obj.asset.set('" +
                            name +
                            "', value) to change it for every copy, as the Asset Editor "
                            "does.");
    }
}

void rejectStrokeLinkedWrite(DocumentObject *owner, const Attribute *attribute)
{
    if (!owner || strokeSource(owner, attribute) == attribute) {
        return;
    }
    const auto *scene = static_cast<const SceneObject *>(owner);
    const auto *type = qobject_cast<const ObjectType *>(scene->objectType().target());
    const std::string name = attribute->name().toStdString();
    const std::string typeName = type ? type->name().value().toStdString() : std::string();
    throw ReadOnlyError(name + " follows object type '" + typeName +
                        "' while UseClassStrokeColor (\"Use object type stroke\") is on, so a "
                        "per-object value would not draw. Set it on the type for every linked "
                        "object (doc.add_class('" +
                        typeName + "')['" + name +
                        "'] = value), or set obj['UseClassStrokeColor'] = False first.");
}

bool isAssetSchemaLeaf(DocumentObject *object, const Attribute *attribute)
{
    auto *asset = qobject_cast<Asset *>(object);
    if (!asset || !EquipmentAsset::isSchemaLeaf(asset->schemaDefinitions(), attribute->name())) {
        return false;
    }
    return dynamic_cast<const AttributeFloat *>(attribute) ||
           dynamic_cast<const AttributeInt *>(attribute) ||
           dynamic_cast<const AttributeBool *>(attribute) ||
           dynamic_cast<const AttributeString *>(attribute) || isBagListAttribute(attribute);
}

void setAssetSchemaValue(Asset *asset, const Attribute *attribute, py::handle value)
{
    rejectRetiredLeafWrite(attribute);
    const QHash<QString, AttributeDefinition> table = descriptions(asset);
    const Unit unit = unitFor(table, attribute);
    const py::object chosen = canonicaliseChoice(table, attribute, value);
    QVariant converted;
    if (isBagListAttribute(attribute)) {
        // A detached clone converts without recording or signalling anything.
        const std::unique_ptr<Attribute> clone = attribute->clone();
        attributeFromPy(nullptr, clone.get(), unit, chosen);
        converted = clone->toVariant();
    } else if (dynamic_cast<const AttributeFloat *>(attribute)) {
        converted = floatFromPy(chosen, unit);
    } else if (dynamic_cast<const AttributeInt *>(attribute)) {
        converted = unit == Unit::Colour ? qint32(colourFromPy(chosen)) : intFromPy(chosen);
    } else if (dynamic_cast<const AttributeBool *>(attribute)) {
        converted = py::cast<bool>(chosen);
    } else if (dynamic_cast<const AttributeString *>(attribute)) {
        converted = pyText(chosen);
    } else {
        throw py::type_error("this attribute is not a number, text, boolean or a list of them "
                             "and can't be set on the asset");
    }
    const QString key = attribute->name();
    const Attribute *own = asset->attributeByName(key);
    const QVariant old = own ? own->toVariant() : QVariant();
    Document *document = asset->document();
    EquipmentAsset::setAssetValue(document, asset, key, converted);

    const QStringList layoutKeys = LedWallMesh::layoutKeys();
    if (asset->equipmentType().value() != QLatin1String("LED Screen") ||
        !layoutKeys.contains(key)) {
        return;
    }
    QMap<QString, QVariant> layout;
    for (const QString &layoutKey : layoutKeys) {
        const Attribute *cell = asset->attributeByName(layoutKey);
        if (cell && cell->toVariant().isValid()) {
            layout.insert(layoutKey, cell->toVariant());
        }
    }
    const QMap<QString, QVariant> changes = LedWallMesh::reconcileLayoutEdit(layout, key, old);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        EquipmentAsset::setAssetValue(document, asset, it.key(), it.value());
    }
}

void applyViewportAttributeCoupling(DocumentObject *object, const QString &name, const QVariant &)
{
    if (!qobject_cast<Viewport *>(object)) {
        return;
    }
    static const QStringList cameraNames = {
        QStringLiteral("CameraYaw"), QStringLiteral("CameraPitch"), QStringLiteral("CameraTarget"),
        QStringLiteral("CameraDistance")};
    if (cameraNames.contains(name)) {
        // Every camera write asks for a new render, an unchanged one too.
        if (auto *revision = dynamic_cast<AttributeInt *>(
                object->attributeByName(QStringLiteral("CameraRevision")))) {
            revision->setValue(revision->value() + 1);
        }
    }
}

void setAttr(const ObjRef &ref, const std::string &name, py::handle value)
{
    DocumentObject *object = resolve(ref);
    requireWritable(object);
    DocumentObject *owner = object;
    Attribute *attribute = findAttributeHost(owner, QString::fromStdString(name));
    if (!attribute) {
        raiseUnknownAttribute(object, name);
    }
    if (isAssetSchemaLeaf(owner, attribute)) {
        setAssetSchemaValue(static_cast<Asset *>(owner), attribute, value);
        return;
    }
    const QString attributeName = attribute->name();
    if (dynamic_cast<AttributeLink *>(attribute)) {
        validateLinkAssignment(owner, attributeName, value);
        if (attributeName == QLatin1String("ParentGroup") && qobject_cast<SceneObject *>(owner)) {
            // A plain link write would leave the group's Children out of step.
            throw ReadOnlyError("ParentGroup cannot be written directly: the group's member "
                                "list would not follow. Use Group.add() to put an object in a "
                                "group, or ungroup() to take it out.");
        }
    }
    rejectDeprecatedRenderAs(owner, attribute, value);
    rejectRetiredLeafWrite(attribute);
    rejectAssetOwnedWrite(owner, attribute);
    rejectStrokeLinkedWrite(owner, attribute);
    const QHash<QString, AttributeDefinition> table = descriptions(owner);
    const py::object chosen = canonicaliseChoice(table, attribute, value);
    const QVariant previous = attribute->toVariant();
    attributeFromPy(owner->document(), attribute, unitFor(table, attribute), chosen);
    writeFollowUps(owner, attribute, previous);
}

} // namespace Tavrin::Scripting
