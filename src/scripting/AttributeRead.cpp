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
#include "core/EditableAttribute.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"
#include "scripting/Bridge.h"
#include "scripting/ObjectRefs.h"
#include "scripting/QStringCaster.h"

#include <QSet>

#include <algorithm>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

QString folded(const QString &name)
{
    QString key = name;
    key.remove(QLatin1Char('_'));
    return key.toLower();
}

int levenshtein(const QString &a, const QString &b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j) {
        row[size_t(j)] = j;
    }
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a.at(i - 1).toLower() == b.at(j - 1).toLower() ? 0 : 1;
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

const QHash<QString, Unit> &unitTable()
{
    static const QHash<QString, Unit> table = [] {
        QHash<QString, Unit> t;
        const auto add = [&t](Unit unit, std::initializer_list<const char *> names) {
            for (const char *name : names) {
                t.insert(QString::fromLatin1(name), unit);
            }
        };
        add(Unit::Point, {"Location", "StartPoint", "EndPoint", "Center", "ArcPoint", "LinePoint",
                          "FromPoint", "ToPoint", "TopLeft", "LeaderTarget", "TextOffset",
                          "PivotOffset", "ChainEnd", "CameraTarget", "SourceCenter",
                          "SourceCoordinate", "Points", "FitPts", "MeshVertices"});
        add(Unit::Rotation, {"Rotation"});
        add(Unit::Direction, {"Direction", "BegTanVec", "EndTanVec"});
        add(Unit::Length, {"Radius", "Width", "Height", "ExtrudeHeight", "BoxWidth", "BoxHeight",
                           "TextHeight", "Drop", "GoodsWidth", "TotalLength", "LeaderLength",
                           "MinimumWidth", "MinimumHeight", "BarHeight", "MajorInterval",
                           "MinorInterval", "ArrowSize", "MarkerSize", "CameraDistance"});
        add(Unit::PlanAngle, {"StartAngle", "EndAngle", "DimLineAngle"});
        add(Unit::Angle, {"Pan", "Tilt"});
        add(Unit::Degrees, {"CameraYaw", "CameraPitch"});
        add(Unit::Colour,
            {"StrokeColor", "FillColor", "TextColor", "StrokeColour", "FillColour", "LineColor"});
        add(Unit::Bulge, {"Bulges"});
        return t;
    }();
    return table;
}

const std::vector<AttributeDefinition> &schemaOf(const DocumentObject *object)
{
    return object ? object->schemaDefinitions() : DocumentObject::emptySchemaDefinitions();
}

bool boolNamed(const DocumentObject *object, const char *name)
{
    const auto *flag =
        dynamic_cast<const AttributeBool *>(object->attributeByName(QString::fromLatin1(name)));
    return flag && flag->value();
}

bool isOwn(const DocumentObject *owner, const Attribute *attribute, const char *name)
{
    return attribute->name() == QLatin1String(name) &&
           owner->attributeByName(QString::fromLatin1(name)) == attribute;
}

double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

} // namespace

bool isHidden(const QString &name)
{
    static const QSet<QString> hidden = {
        QStringLiteral("SortKey"),      QStringLiteral("ModifiedAt"),
        QStringLiteral("SourceFile"),   QStringLiteral("MeshLocalMin"),
        QStringLiteral("MeshLocalMax"), QStringLiteral("InstanceSchema")};
    return hidden.contains(name);
}

Attribute *findAttribute(const DocumentObject *object, const QString &name)
{
    if (!object) {
        return nullptr;
    }
    for (Attribute *attribute : object->attributes()) {
        if (attribute->name() == name) {
            if (!isHidden(name)) {
                return attribute;
            }
            break;
        }
    }
    const QString key = folded(name);
    for (Attribute *attribute : object->attributes()) {
        const QString candidate = attribute->name();
        if (!isHidden(candidate) && folded(candidate) == key) {
            return attribute;
        }
    }
    return nullptr;
}

DocumentObject *attributeHost(const DocumentObject *object)
{
    DocumentObject *host = nullptr;
    if (const auto *device = qobject_cast<const LightingDevice *>(object)) {
        for (DocumentObject *child : device->children().targets()) {
            if (qobject_cast<FixtureSymbol *>(child)) {
                host = child;
                break;
            }
        }
    }
    return host == object ? nullptr : host;
}

Attribute *findAttributeHost(DocumentObject *&object, const QString &name)
{
    if (Attribute *own = findAttribute(object, name)) {
        return own;
    }
    DocumentObject *host = attributeHost(object);
    Attribute *found = findAttribute(host, name);
    if (!found || isHidden(found->name()) || !schemaHasKey(schemaOf(host), found->name())) {
        return nullptr;
    }
    object = host;
    return found;
}

bool schemaHasKey(const std::vector<AttributeDefinition> &definitions, const QString &key)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.key == key || schemaHasKey(definition.children, key)) {
            return true;
        }
    }
    return false;
}

void raiseUnknownAttribute(const DocumentObject *object, const std::string &name)
{
    QList<QString> candidates;
    for (const Attribute *attribute : object->attributes()) {
        if (!isHidden(attribute->name())) {
            candidates.append(attribute->name());
        }
    }
    throw py::key_error(pyTypeName(object->typeName()).toStdString() + " has no attribute '" +
                        name + "'" + didYouMean(QString::fromStdString(name), candidates));
}

std::string didYouMean(const QString &name, const QList<QString> &candidates)
{
    const QString n = normType(name);
    if (n.isEmpty() || candidates.isEmpty()) {
        return {};
    }
    const auto suggest = [](const QString &best) {
        return " (did you mean '" + best.toStdString() + "'?)";
    };
    const QString *best = nullptr;
    qsizetype bestLength = 0;
    for (const QString &candidate : candidates) {
        const QString c = normType(candidate);
        if (c.contains(n) && (!best || c.size() < bestLength)) {
            best = &candidate;
            bestLength = c.size();
        }
    }
    if (best) {
        return suggest(*best);
    }
    int bestDistance = 0;
    for (const QString &candidate : candidates) {
        const int distance = levenshtein(n, normType(candidate));
        if (!best || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    const int limit = std::max<int>(1, int(n.size() / 2)) + 1;
    return bestDistance <= limit ? suggest(*best) : std::string();
}

QHash<QString, AttributeDefinition> descriptions(const DocumentObject *object)
{
    QHash<QString, AttributeDefinition> table;
    for (const EditableAttribute &editable : object->editableAttributes()) {
        if (editable.attribute) {
            table.insert(editable.attribute->name(), attributeFromEditable(editable));
        }
    }
    collectLeafDefs(schemaOf(object), table);
    return table;
}

void collectLeafDefs(const std::vector<AttributeDefinition> &definitions,
                     QHash<QString, AttributeDefinition> &out)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            collectLeafDefs(definition.children, out);
        } else {
            out.insert(definition.key, definition);
        }
    }
}

Unit unitFor(const QHash<QString, AttributeDefinition> &table, const Attribute *attribute)
{
    const QString name = attribute->name();
    const auto fixed = unitTable().constFind(name);
    if (fixed != unitTable().constEnd()) {
        return fixed.value();
    }
    const auto found = table.constFind(name);
    if (found == table.constEnd()) {
        return Unit::Raw;
    }
    const AttributeDefinition &definition = found.value();
    if (definition.type == AttributeType::Colour) {
        return Unit::Colour;
    }
    if (definition.quantity == QuantityKind::Length) {
        return definition.type == AttributeType::Vector ? Unit::Point : Unit::Length;
    }
    if (definition.type == AttributeType::Float) {
        if (definition.quantity == QuantityKind::Angle) {
            return Unit::Angle;
        }
        if (definition.quantity == QuantityKind::Weight) {
            return Unit::Weight;
        }
    }
    return Unit::Raw;
}

py::tuple vecToPy(const glm::dvec3 &v, Unit unit)
{
    switch (unit) {
    case Unit::Point:
        return py::make_tuple(v.x / 10.0, v.y / -10.0, v.z / 10.0);
    case Unit::Direction:
        return py::make_tuple(v.x, -v.y, v.z);
    case Unit::Rotation:
        return py::make_tuple(v.x * 180.0 / -kPi, degrees(v.y), v.z * 180.0 / -kPi);
    default:
        return py::make_tuple(v.x, v.y, v.z);
    }
}

std::string colourToString(int argb)
{
    const auto value = quint32(argb);
    if ((value >> 24) == 0xFFu) {
        return QStringLiteral("#%1")
            .arg(value & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
            .toUpper()
            .toStdString();
    }
    return QStringLiteral("#%1").arg(value, 8, 16, QLatin1Char('0')).toUpper().toStdString();
}

py::object attributeToPy(Document *document, const Attribute *attribute, Unit unit)
{
    if (const auto *a = dynamic_cast<const AttributeFloat *>(attribute)) {
        switch (unit) {
        case Unit::Length:
            return py::float_(a->value() / 10.0);
        case Unit::PlanAngle:
            return py::float_(a->value() * 180.0 / -kPi);
        case Unit::Angle:
            return py::float_(degrees(a->value()));
        default:
            return py::float_(a->value());
        }
    }
    if (const auto *a = dynamic_cast<const AttributeInt *>(attribute)) {
        if (unit == Unit::Colour) {
            return py::str(colourToString(a->value()));
        }
        return py::int_(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeBool *>(attribute)) {
        return py::bool_(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeString *>(attribute)) {
        return py::cast(a->value());
    }
    if (const auto *a = dynamic_cast<const AttributeVector *>(attribute)) {
        return vecToPy(a->value(), unit);
    }
    if (const auto *a = dynamic_cast<const AttributeVectorList *>(attribute)) {
        py::list list;
        for (const glm::dvec3 &v : a->value()) {
            list.append(vecToPy(v, unit));
        }
        return list;
    }
    if (const auto *a = dynamic_cast<const AttributeFloatList *>(attribute)) {
        py::list list;
        for (double v : a->value()) {
            list.append(py::float_(unit == Unit::Bulge ? -v : v));
        }
        return list;
    }
    if (const auto *a = dynamic_cast<const AttributeIntList *>(attribute)) {
        py::list list;
        for (qint32 v : a->value()) {
            list.append(py::int_(v));
        }
        return list;
    }
    if (const auto *a = dynamic_cast<const AttributeStringList *>(attribute)) {
        py::list list;
        for (const QString &v : a->value()) {
            list.append(py::cast(v));
        }
        return list;
    }
    if (const auto *a = dynamic_cast<const AttributeLink *>(attribute)) {
        DocumentObject *target = a->target();
        if (!target && document && !a->targetId().isNull()) {
            target = document->findObject(a->targetId());
        }
        return wrap(document, target);
    }
    if (const auto *a = dynamic_cast<const AttributeLinkList *>(attribute)) {
        std::vector<UniqueId> ids;
        const std::vector<UniqueId> linked = a->linkedIds();
        const std::vector<DocumentObject *> &targets = a->targets();
        for (size_t i = 0; i < linked.size(); ++i) {
            const bool present =
                (i < targets.size() && targets[i]) || (document && document->findObject(linked[i]));
            if (present) {
                ids.push_back(linked[i]);
            }
        }
        return bridge::objectSet(document, std::move(ids));
    }
    return py::cast(attribute->toVariant().toString());
}

const Attribute *strokeSource(const DocumentObject *owner, const Attribute *attribute)
{
    const auto typeAttribute = [](const SceneObject *object, const QString &name) -> Attribute * {
        const auto *type = qobject_cast<const ObjectType *>(object->objectType().target());
        return type ? type->attributeByName(name) : nullptr;
    };
    if (const auto *shape = qobject_cast<const SceneObject2D *>(owner)) {
        if ((isOwn(owner, attribute, "StrokeWidth") || isOwn(owner, attribute, "StrokeStyle")) &&
            boolNamed(owner, "UseClassStrokeColor")) {
            if (Attribute *source = typeAttribute(shape, attribute->name())) {
                return source;
            }
        }
        return attribute;
    }
    if (const auto *actor = qobject_cast<const Actor *>(owner)) {
        if (isOwn(owner, attribute, "StrokeWidth") && actor->strokeOverride().value() &&
            actor->useClassStrokeColor().value()) {
            if (Attribute *source = typeAttribute(actor, attribute->name())) {
                return source;
            }
        }
    }
    return attribute;
}

py::object getAttr(const ObjRef &ref, const std::string &name)
{
    DocumentObject *object = resolve(ref);
    DocumentObject *owner = object;
    Attribute *attribute = findAttributeHost(owner, QString::fromStdString(name));
    if (!attribute) {
        raiseUnknownAttribute(object, name);
    }
    const Attribute *source = strokeSource(owner, attribute);
    const Unit unit = unitFor(descriptions(owner), attribute);
    return attributeToPy(owner->document(), source, unit);
}

std::vector<DocumentObject *> scriptAttributeOwners(const DocumentObject *object)
{
    std::vector<DocumentObject *> owners{const_cast<DocumentObject *>(object)};
    if (DocumentObject *host = attributeHost(object)) {
        owners.push_back(host);
    }
    return owners;
}

bool isVisibleAttribute(const DocumentObject *owner, const DocumentObject *object,
                        const Attribute *attribute)
{
    const QString name = attribute->name();
    if (isHidden(name)) {
        return false;
    }
    return owner == object || schemaHasKey(schemaOf(owner), name);
}

py::list describeObject(const DocumentObject *object)
{
    py::list records;
    for (DocumentObject *owner : scriptAttributeOwners(object)) {
        const QHash<QString, AttributeDefinition> table = descriptions(owner);
        for (const Attribute *attribute : owner->attributes()) {
            if (!isVisibleAttribute(owner, object, attribute)) {
                continue;
            }
            py::dict record;
            record["name"] = py::cast(attribute->name());
            record["unit"] = py::cast(unitText(unitFor(table, attribute)));
            record["storage"] = py::cast(attribute->typeName());
            const auto found = table.constFind(attribute->name());
            if (found != table.constEnd()) {
                record["label"] = py::cast(found->label);
                record["description"] = py::cast(found->description);
                if (!found->options.isEmpty()) {
                    py::list options;
                    for (const QVariant &option : found->options) {
                        options.append(py::cast(option.toString()));
                    }
                    record["options"] = options;
                }
            }
            records.append(record);
        }
    }
    return records;
}

} // namespace Tavrin::Scripting
