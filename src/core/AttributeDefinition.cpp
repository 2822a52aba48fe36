#include "core/AttributeDefinition.h"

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
#include "core/EditableAttribute.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>

namespace Tavrin {

namespace {

// Who owned the attributes below a node in schemas written before "attributeScope" existed.
enum class LegacyOwner { None, Asset, Instance };

const QString KeyKey = QStringLiteral("key");
const QString KeyLabel = QStringLiteral("label");
const QString KeyType = QStringLiteral("type");
const QString KeyShape = QStringLiteral("shape");
const QString KeyAttributeScope = QStringLiteral("attributeScope");
const QString KeyQuantity = QStringLiteral("quantity");
const QString KeyOptions = QStringLiteral("options");
const QString KeyRefCategory = QStringLiteral("refCategory");
const QString KeyDefault = QStringLiteral("default");
const QString KeyDescription = QStringLiteral("desc");
const QString KeyChildren = QStringLiteral("children");
const QString KeyEditorVisible = QStringLiteral("editorVisible");
const QString KeyReadOnly = QStringLiteral("readOnly");
const QString KeyCategory = QStringLiteral("category");
const QString KeyLegacyAssetOnly = QStringLiteral("assetOnly");
const QString KeyLegacyScope = QStringLiteral("scope");
const QString KeyLegacyInstanceVisible = QStringLiteral("instanceVisible");

const std::array<const char *, 7> TypeTexts = {"text",   "int",    "float",    "bool",
                                               "colour", "vector", "reference"};
const std::array<const char *, 11> QuantityTexts = {
    "none",    "length",  "angle", "weight", "power",      "frequency",
    "voltage", "current", "ratio", "count",  "temperature"};

template<size_t N>
int indexOfText(const std::array<const char *, N> &texts, const QString &text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(texts[i])) {
            return int(i);
        }
    }
    return -1;
}

QString typeText(AttributeType type)
{
    const auto value = qint32(type);
    return QLatin1String(value >= 0 && value < qint32(TypeTexts.size()) ? TypeTexts[value]
                                                                        : TypeTexts[0]);
}

QString quantityText(QuantityKind quantity)
{
    const auto value = qint32(quantity);
    return QLatin1String(value >= 0 && value < qint32(QuantityTexts.size())
                             ? QuantityTexts[value]
                             : QuantityTexts[0]);
}

AttributeDefinition readMap(const QVariantMap &map, LegacyOwner inheritedOwner,
                            bool inheritedHidden)
{
    AttributeDefinition d;
    d.key = map.value(KeyKey).toString();
    d.label = map.value(KeyLabel).toString();
    d.refCategory = map.value(KeyRefCategory).toString();
    d.description = map.value(KeyDescription).toString();

    const int type = indexOfText(TypeTexts, map.value(KeyType).toString());
    d.type = type > 0 ? AttributeType(type) : AttributeType::Text;

    const QString shape = map.value(KeyShape).toString();
    if (shape == QLatin1String("list")) {
        d.shape = AttributeShape::List;
    } else if (shape == QLatin1String("choice")) {
        d.shape = AttributeShape::Choice;
    }

    const int quantity = indexOfText(QuantityTexts, map.value(KeyQuantity).toString());
    d.quantity = quantity > 0 ? QuantityKind(quantity) : QuantityKind::None;

    d.options = map.value(KeyOptions).toList();
    d.defaultValue = map.value(KeyDefault);
    d.editorVisible = map.value(KeyEditorVisible, true).toBool();
    d.readOnly = map.value(KeyReadOnly, false).toBool();
    d.category = map.value(KeyCategory, false).toBool();

    LegacyOwner owner = inheritedOwner;
    if (map.value(KeyLegacyAssetOnly).toBool()) {
        owner = LegacyOwner::Asset;
    } else {
        const QString legacyScope = map.value(KeyLegacyScope).toString();
        if (legacyScope == QLatin1String("asset")) {
            owner = LegacyOwner::Asset;
        } else if (legacyScope == QLatin1String("instance")) {
            owner = LegacyOwner::Instance;
        }
    }
    const bool hidden = inheritedHidden || !map.value(KeyLegacyInstanceVisible, true).toBool();

    const QVariantList children = map.value(KeyChildren).toList();
    d.children.reserve(size_t(children.size()));
    for (const QVariant &child : children) {
        d.children.push_back(readMap(child.toMap(), owner, hidden));
    }

    if (!d.isGroup()) {
        const QVariant explicitScope = map.value(KeyAttributeScope);
        if (explicitScope.isValid()) {
            const QString text = explicitScope.toString();
            if (text == QLatin1String("hidden")) {
                d.scope = AttributeScope::Hidden;
            } else if (text == QLatin1String("uneditable")) {
                d.scope = AttributeScope::Uneditable;
            }
        } else if (hidden) {
            d.scope = AttributeScope::Hidden;
        } else if (owner == LegacyOwner::Asset) {
            d.scope = AttributeScope::Uneditable;
        }
    }
    return d;
}

} // namespace

QVariantMap AttributeDefinition::toMap() const
{
    QVariantMap map;
    map.insert(KeyKey, key);
    if (!label.isEmpty()) {
        map.insert(KeyLabel, label);
    }
    map.insert(KeyType, typeText(type));
    if (shape == AttributeShape::Choice) {
        map.insert(KeyShape, QStringLiteral("choice"));
    } else if (shape == AttributeShape::List) {
        map.insert(KeyShape, QStringLiteral("list"));
    }
    if (!isGroup()) {
        if (scope == AttributeScope::Uneditable) {
            map.insert(KeyAttributeScope, QStringLiteral("uneditable"));
        } else if (scope == AttributeScope::Hidden) {
            map.insert(KeyAttributeScope, QStringLiteral("hidden"));
        }
    }
    if (quantity != QuantityKind::None) {
        map.insert(KeyQuantity, quantityText(quantity));
    }
    if (!options.isEmpty()) {
        map.insert(KeyOptions, options);
    }
    if (!refCategory.isEmpty()) {
        map.insert(KeyRefCategory, refCategory);
    }
    if (defaultValue.isValid() && !defaultValue.isNull()) {
        map.insert(KeyDefault, defaultValue);
    }
    if (!description.isEmpty()) {
        map.insert(KeyDescription, description);
    }
    if (!children.empty()) {
        map.insert(KeyChildren, toVariantList(children));
    }
    if (!editorVisible) {
        map.insert(KeyEditorVisible, false);
    }
    if (readOnly) {
        map.insert(KeyReadOnly, true);
    }
    if (category) {
        map.insert(KeyCategory, true);
    }
    return map;
}

AttributeDefinition AttributeDefinition::fromMap(const QVariantMap &map)
{
    return readMap(map, LegacyOwner::None, false);
}

QVariantList AttributeDefinition::toVariantList(const std::vector<AttributeDefinition> &definitions)
{
    QVariantList list;
    list.reserve(qsizetype(definitions.size()));
    for (const AttributeDefinition &definition : definitions) {
        list.append(definition.toMap());
    }
    return list;
}

std::vector<AttributeDefinition> AttributeDefinition::fromVariantList(const QVariantList &list)
{
    std::vector<AttributeDefinition> definitions;
    definitions.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        definitions.push_back(readMap(element.toMap(), LegacyOwner::None, false));
    }
    return definitions;
}

QString AttributeDefinition::toJson(const std::vector<AttributeDefinition> &definitions)
{
    if (definitions.empty()) {
        return QString();
    }
    const QJsonArray array = QJsonArray::fromVariantList(toVariantList(definitions));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<AttributeDefinition> AttributeDefinition::fromJson(const QString &json)
{
    if (json.isEmpty()) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return {};
    }
    return fromVariantList(document.array().toVariantList());
}

std::unique_ptr<Attribute> makeAttribute(const AttributeDefinition &definition)
{
    if (definition.isGroup()) {
        return nullptr;
    }
    const bool list = definition.shape == AttributeShape::List;
    switch (definition.type) {
    case AttributeType::Text:
        return list ? std::unique_ptr<Attribute>(std::make_unique<AttributeStringList>())
                    : std::make_unique<AttributeString>();
    case AttributeType::Int:
    case AttributeType::Colour:
        return list ? std::unique_ptr<Attribute>(std::make_unique<AttributeIntList>())
                    : std::make_unique<AttributeInt>();
    case AttributeType::Float:
        return list ? std::unique_ptr<Attribute>(std::make_unique<AttributeFloatList>())
                    : std::make_unique<AttributeFloat>();
    case AttributeType::Bool:
        // No list kind holds booleans.
        return list ? nullptr : std::make_unique<AttributeBool>();
    case AttributeType::Vector:
        return list ? std::unique_ptr<Attribute>(std::make_unique<AttributeVectorList>())
                    : std::make_unique<AttributeVector>();
    case AttributeType::Reference:
        return list ? std::unique_ptr<Attribute>(std::make_unique<AttributeLinkList>())
                    : std::make_unique<AttributeLink>();
    }
    return nullptr;
}

AttributeDefinition attributeFromEditable(const EditableAttribute &editable)
{
    AttributeDefinition d;
    d.key = editable.attribute ? editable.attribute->name() : editable.label;
    d.label = editable.label.isEmpty() ? d.key : editable.label;

    if (editable.attribute) {
        const QString typeName = editable.attribute->typeName();
        struct TypeByName
        {
            const char *name;
            AttributeType type;
        };
        static constexpr TypeByName types[] = {
            {"AttributeInt", AttributeType::Int},
            {"AttributeIntList", AttributeType::Int},
            {"AttributeFloat", AttributeType::Float},
            {"AttributeFloatList", AttributeType::Float},
            {"AttributeBool", AttributeType::Bool},
            {"AttributeVector", AttributeType::Vector},
            {"AttributeVectorList", AttributeType::Vector},
            {"AttributeLink", AttributeType::Reference},
            {"AttributeLinkList", AttributeType::Reference},
        };
        for (const TypeByName &entry : types) {
            if (typeName == QLatin1String(entry.name)) {
                d.type = entry.type;
                break;
            }
        }
        if (typeName.endsWith(QLatin1String("List"))) {
            d.shape = AttributeShape::List;
        }
    }

    d.editorKind = editable.kind;
    d.readOnly = editable.readOnly;

    switch (editable.kind) {
    case EditableAttribute::Colour:
        d.type = AttributeType::Colour;
        break;
    case EditableAttribute::Angle:
        d.type = AttributeType::Float;
        d.quantity = QuantityKind::Angle;
        break;
    case EditableAttribute::Length:
        d.type = AttributeType::Float;
        d.quantity = QuantityKind::Length;
        break;
    case EditableAttribute::MultilineText:
        d.type = AttributeType::Text;
        break;
    case EditableAttribute::FontFamily:
        d.type = AttributeType::Text;
        d.shape = AttributeShape::Choice;
        break;
    case EditableAttribute::HorizontalAlignment:
        d.type = AttributeType::Int;
        d.shape = AttributeShape::Choice;
        d.options = {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right"),
                     QStringLiteral("Justify")};
        break;
    case EditableAttribute::VerticalAlignment:
        d.type = AttributeType::Int;
        d.shape = AttributeShape::Choice;
        d.options = {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")};
        break;
    case EditableAttribute::ListStyle:
        d.type = AttributeType::Int;
        d.shape = AttributeShape::Choice;
        d.options = {QStringLiteral("None"), QStringLiteral("Ordered"),
                     QStringLiteral("Unordered")};
        break;
    case EditableAttribute::Boolean:
        d.type = AttributeType::Bool;
        break;
    case EditableAttribute::Scale:
        d.type = AttributeType::Float;
        d.quantity = QuantityKind::Ratio;
        break;
    case EditableAttribute::Choice:
        d.type = AttributeType::Text;
        d.shape = AttributeShape::Choice;
        d.options = editable.optionValues;
        break;
    default:
        break;
    }
    return d;
}

void setAttributeScope(AttributeDefinition &definition, AttributeScope scope)
{
    if (!definition.isGroup()) {
        definition.scope = scope;
        return;
    }
    for (AttributeDefinition &child : definition.children) {
        setAttributeScope(child, scope);
    }
}

} // namespace Tavrin
