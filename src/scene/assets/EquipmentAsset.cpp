#include "scene/assets/EquipmentAsset.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeIntList.h"
#include "core/AttributeString.h"
#include "core/AttributeStringList.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/VariantCompare.h"
#include "scene/assets/EquipmentAssetDerived.h"
#include "scene/data/Asset.h"
#include "scene/data/LedWallMesh.h"
#include "scene/data/ObjectType.h"
#include "scene/data/TransientEditHost.h"
#include "scene/data/TrussFinish.h"
#include "scene/objects/AssetOwnership.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/RigMemberObject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tavrin::EquipmentAsset {

namespace {


// Joins the caller's open transaction, or opens a named one and commits it on every way out.
class StepScope
{
public:
    StepScope(Document *document, const QString &name) : m_document(document)
    {
        if (m_document && !m_document->canJoinTransaction()) {
            m_document->openTransaction(name);
            m_opened = true;
        }
    }
    ~StepScope()
    {
        if (m_opened) {
            m_document->commitTransaction();
        }
    }
    StepScope(const StepScope &) = delete;
    StepScope &operator=(const StepScope &) = delete;

private:
    Document *m_document = nullptr;
    bool m_opened = false;
};

// Nothing recorded, and the modified flag as it was: for objects the user never sees as an
// edit of the document.
class UnrecordedScope
{
public:
    explicit UnrecordedScope(Document *document)
        : m_document(document), m_wasSilent(document->isSilent()),
          m_wasModified(document->isModified())
    {
        m_document->setSilent(true);
    }
    ~UnrecordedScope()
    {
        m_document->setSilent(m_wasSilent);
        m_document->setModified(m_wasModified);
    }
    UnrecordedScope(const UnrecordedScope &) = delete;
    UnrecordedScope &operator=(const UnrecordedScope &) = delete;

private:
    Document *m_document;
    bool m_wasSilent;
    bool m_wasModified;
};

const AttributeDefinition *firstLeaf(const std::vector<AttributeDefinition> &schema,
                                     const QString &key)
{
    for (const AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            if (definition.key == key) {
                return &definition;
            }
        } else if (const AttributeDefinition *found = firstLeaf(definition.children, key)) {
            return found;
        }
    }
    return nullptr;
}

bool isFinishKey(const QString &key)
{
    return key == QLatin1String("partNumber") || key == QLatin1String("itemCode") ||
           key == QLatin1String("model");
}

void collectLeaves(const std::vector<AttributeDefinition> &schema, LeafScopes &out)
{
    for (const AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            out.push_back({definition.key, int(definition.scope)});
        } else {
            collectLeaves(definition.children, out);
        }
    }
}

bool isList(const QVariant &value)
{
    const int id = value.typeId();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

template <typename T, typename Convert>
std::vector<T> listOf(const QVariant &value, Convert convert)
{
    std::vector<T> result;
    for (const QVariant &element : value.toList()) {
        result.push_back(convert(element));
    }
    return result;
}

template <typename A, typename V> void setIfChanged(A *attribute, const V &value)
{
    if (!(attribute->value() == value)) {
        attribute->setValue(value);
    }
}

QString instanceTypeName(const DocumentObject *instance)
{
    const auto *equipment = qobject_cast<const EquipmentObject *>(instance);
    return equipment ? equipment->equipmentTypeName() : QString();
}

QString objectTypeNameOf(const EquipmentObject *object)
{
    const Document *document = object->document();
    DocumentObject *target = object->objectType().target();
    if (!target && document && !object->objectType().targetId().isNull()) {
        target = document->findObject(object->objectType().targetId());
    }
    const auto *type = qobject_cast<const ObjectType *>(target);
    return type ? type->name().value() : QString();
}

void setDefinitionLink(DocumentObject *instance, Asset *target)
{
    if (auto *placed = qobject_cast<AssetInstance *>(instance)) {
        placed->definitionAsset().setLink(target);
    }
}

void emitChanged(Asset *asset)
{
    if (asset) {
        emit asset->objectChanged();
    }
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool hasFinishPair(const DocumentObject *object)
{
    return object->attributeByName(QStringLiteral("finishes")) &&
           object->attributeByName(QStringLiteral("finish"));
}

QMap<QString, QVariant> trussFinishValues(const DocumentObject *object)
{
    const QVariantMap derived =
        TrussFinish::derivedValues(bagValue(object, QStringLiteral("finishes")).toString(),
                                   bagValue(object, QStringLiteral("finish")).toString());
    QMap<QString, QVariant> values;
    for (auto it = derived.cbegin(); it != derived.cend(); ++it) {
        values.insert(it.key(), it.value());
    }
    return values;
}

} // namespace

// --- value model ---------------------------------------------------------------------------

int ownershipScope(const std::vector<AttributeDefinition> &schema, const QString &key)
{
    if (isFinishKey(key) && firstLeaf(schema, QStringLiteral("finishes"))) {
        return 0;
    }
    const AttributeDefinition *leaf = firstLeaf(schema, key);
    return leaf ? int(leaf->scope) : 0;
}

bool isSchemaLeaf(const std::vector<AttributeDefinition> &schema, const QString &key)
{
    return firstLeaf(schema, key) != nullptr;
}

LeafScopes leafScopes(const std::vector<AttributeDefinition> &schema)
{
    LeafScopes scopes;
    collectLeaves(schema, scopes);
    if (firstLeaf(schema, QStringLiteral("finishes"))) {
        for (auto &leaf : scopes) {
            if (isFinishKey(leaf.first)) {
                leaf.second = 0;
            }
        }
    }
    return scopes;
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid()) {
        return a.isValid() == b.isValid();
    }
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
        return a.toDouble() == b.toDouble();
    }
    return variantsEqual(a, b);
}

bool setBagValue(DocumentObject *object, const QString &key, const QVariant &value)
{
    if (!object) {
        return false;
    }
    Attribute *attribute = object->attributeByName(key);
    if (auto *a = dynamic_cast<AttributeFloat *>(attribute)) {
        bool ok = false;
        const double converted = value.toDouble(&ok);
        if (!ok) {
            return false;
        }
        setIfChanged(a, converted);
    } else if (auto *a = dynamic_cast<AttributeBool *>(attribute)) {
        if (!value.isValid()) {
            return false;
        }
        setIfChanged(a, value.toBool());
    } else if (auto *a = dynamic_cast<AttributeInt *>(attribute)) {
        bool ok = false;
        const int converted = value.toInt(&ok);
        if (!ok) {
            return false;
        }
        setIfChanged(a, qint32(converted));
    } else if (auto *a = dynamic_cast<AttributeString *>(attribute)) {
        a->setValue(value.toString());
    } else if (auto *a = dynamic_cast<AttributeFloatList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<double>(value, [](const QVariant &v) { return v.toDouble(); }));
    } else if (auto *a = dynamic_cast<AttributeIntList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<qint32>(value, [](const QVariant &v) { return qint32(v.toInt()); }));
    } else if (auto *a = dynamic_cast<AttributeStringList *>(attribute); a && isList(value)) {
        setIfChanged(a, listOf<QString>(value, [](const QVariant &v) { return v.toString(); }));
    } else {
        return false;
    }
    return true;
}

QVariant bagValue(const DocumentObject *object, const QString &key)
{
    if (!object) {
        return QVariant();
    }
    const Attribute *attribute = object->attributeByName(key);
    return attribute ? attribute->toVariant() : QVariant();
}

Asset *assetOf(const DocumentObject *instance)
{
    const auto *placed = qobject_cast<const AssetInstance *>(instance);
    if (!placed) {
        return nullptr;
    }
    const AttributeLink &link = placed->definitionAsset();
    if (auto *asset = qobject_cast<Asset *>(link.target())) {
        return asset;
    }
    const Document *document = placed->document();
    if (link.targetId().isNull() || !document) {
        return nullptr;
    }
    return qobject_cast<Asset *>(document->findObject(link.targetId()));
}

QMap<QString, QVariant> assetOnlyValuesMap(const DocumentObject *object,
                                           const std::vector<AttributeDefinition> &schema)
{
    QMap<QString, QVariant> values;
    for (const auto &leaf : leafScopes(schema)) {
        if (leaf.second != 0) {
            values.insert(leaf.first, bagValue(object, leaf.first));
        }
    }
    return values;
}

QString assetOnlyValuesJson(const DocumentObject *object,
                            const std::vector<AttributeDefinition> &schema)
{
    QJsonObject json;
    const QMap<QString, QVariant> values = assetOnlyValuesMap(object, schema);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        json.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return compactJson(json);
}

Asset *fixtureResourceOf(const DocumentObject *instance)
{
    const auto *symbol = qobject_cast<const FixtureSymbol *>(instance);
    if (!symbol) {
        return nullptr;
    }
    const AttributeLink &link = symbol->symbolAsset();
    auto *asset = qobject_cast<Asset *>(link.target());
    if (!asset && symbol->document() && !link.targetId().isNull()) {
        asset = qobject_cast<Asset *>(symbol->document()->findObject(link.targetId()));
    }
    return asset && !asset->gdtfArchiveId().value().isEmpty() ? asset : nullptr;
}

void deriveOverrides(EquipmentObject *instance, const Asset *asset, const LeafScopes &scopes)
{
    if (!instance) {
        return;
    }
    for (const auto &leaf : scopes) {
        if (leaf.second != 0) {
            instance->setSchemaOverridden(leaf.first, false);
        } else {
            instance->setSchemaOverridden(leaf.first, !valuesEqual(bagValue(instance, leaf.first),
                                                                   bagValue(asset, leaf.first)));
        }
    }
}

bool bindFixtureSymbol(EquipmentObject *instance, bool seed)
{
    Asset *asset = fixtureResourceOf(instance);
    if (!instance || !asset || !instance->definitionAsset().targetId().isNull() ||
        instance->schemaDefinitions().empty()) {
        return false;
    }
    const std::vector<AttributeDefinition> schema = instance->schemaDefinitions();
    const LeafScopes scopes = leafScopes(schema);
    if (asset->schemaDefinitions().empty()) {
        if (!seed) {
            return false;
        }
        asset->applySchema(schema);
        for (const auto &leaf : scopes) {
            if (leaf.second != 0) {
                setBagValue(asset, leaf.first, bagValue(instance, leaf.first));
            }
        }
    } else if (assetOnlyValuesJson(asset, schema) != assetOnlyValuesJson(instance, schema)) {
        return false;
    }
    if (asset->equipmentType().value().isEmpty()) {
        asset->equipmentType().setValue(instance->equipmentTypeName());
    }
    instance->definitionAsset().setLink(asset);
    deriveOverrides(instance, asset, scopes);
    emitChanged(asset);
    return true;
}

void setAssetValue(Document *document, Asset *asset, const QString &key, const QVariant &value)
{
    if (!document || !asset || !asset->attributeByName(key) ||
        valuesEqual(bagValue(asset, key), value)) {
        return;
    }
    const int scope = ownershipScope(asset->schemaDefinitions(), key);
    const QVariant old = bagValue(asset, key);
    StepScope step(document, QStringLiteral("Edit Asset"));
    setBagValue(asset, key, value);
    const QVariant stored = bagValue(asset, key);

    document->ensureDependencyGraph();
    const std::vector<UniqueId> dependents = document->dependencyGraph().dependents(asset->id());
    QSet<UniqueId> visited;
    QList<DocumentObject *> bound;
    for (const UniqueId &id : dependents) {
        if (visited.contains(id)) {
            continue;
        }
        visited.insert(id);
        auto *instance = qobject_cast<AssetInstance *>(document->findObject(id));
        if (!instance || instance->definitionAsset().targetId() != asset->id()) {
            continue;
        }
        bound.append(instance);
        auto *equipment = qobject_cast<EquipmentObject *>(instance);
        const QVariant own = bagValue(instance, key);
        if (scope != 0) {
            if (!valuesEqual(own, stored)) {
                setBagValue(instance, key, stored);
            }
        } else if (equipment && equipment->isSchemaOverridden(key)) {
            continue;
        } else if (valuesEqual(own, old)) {
            setBagValue(instance, key, stored);
        } else if (equipment) {
            equipment->setSchemaOverridden(key, true);
        }
    }

    if (key == QLatin1String("chordDiameter")) {
        if (const std::optional<double> brace = followedBraceDiameter(asset, old)) {
            setAssetValue(document, asset, QStringLiteral("braceDiameter"), *brace);
        }
    }
    if ((key == QLatin1String("finish") || key == QLatin1String("finishes")) &&
        hasFinishPair(asset)) {
        const QMap<QString, QVariant> finish = trussFinishValues(asset);
        for (auto it = finish.cbegin(); it != finish.cend(); ++it) {
            setAssetValue(document, asset, it.key(), it.value());
        }
        for (DocumentObject *instance : bound) {
            normalizeDerivedValues(instance);
        }
    }
}

void writeDerivedRouted(DocumentObject *object, const QMap<QString, QVariant> &values)
{
    if (!object || values.isEmpty()) {
        return;
    }
    StepScope step(object->document(), QStringLiteral("Edit Attribute"));
    auto *placed = qobject_cast<AssetInstance *>(object);
    if (placed && assetOf(placed)) {
        const std::vector<AttributeDefinition> &schema = placed->schemaDefinitions();
        const bool hasFinishes = isSchemaLeaf(schema, QStringLiteral("finishes"));
        bool ownedChanged = false;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!placed->attributeByName(it.key())) {
                continue;
            }
            if (isFinishKey(it.key()) && hasFinishes) {
                writeSchemaValue(placed, it.key(), it.value());
            } else if (isSchemaLeaf(schema, it.key()) && ownershipScope(schema, it.key()) != 0) {
                ownedChanged = setBagValue(placed, it.key(), it.value()) || ownedChanged;
            } else {
                writeSchemaValue(placed, it.key(), it.value());
            }
        }
        if (ownedChanged) {
            forkOrReuse(placed);
        }
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (object->attributeByName(it.key())) {
            writeSchemaValue(object, it.key(), it.value());
        }
    }
}

void setInstanceValue(DocumentObject *instance, const QString &key, const QVariant &value)
{
    if (!instance || !instance->attributeByName(key)) {
        return;
    }
    Asset *asset = assetOf(instance);
    Document *document = instance->document();
    if (!asset || !document) {
        setBagValue(instance, key, value);
        return;
    }
    const int scope = ownershipScope(instance->schemaDefinitions(), key);
    StepScope step(document, QStringLiteral("Edit Attribute"));
    if (scope != 0) {
        const QVariant old = bagValue(instance, key);
        if (setBagValue(instance, key, value)) {
            if (isLedScreenHost(instance) && LedWallMesh::layoutKeys().contains(key)) {
                writeDerivedRouted(instance, LedWallMesh::reconcileLayoutEdit(
                                                 ledLayoutValues(instance), key, old));
            }
            forkOrReuse(instance);
        }
        return;
    }
    if (setBagValue(instance, key, value)) {
        if (auto *equipment = qobject_cast<EquipmentObject *>(instance)) {
            if (!valuesEqual(bagValue(asset, key), bagValue(instance, key))) {
                equipment->setSchemaOverridden(key, true);
            }
        }
    }
}

void writeSchemaValue(DocumentObject *object, const QString &key, const QVariant &value)
{
    if (qobject_cast<AssetInstance *>(object) && assetOf(object) &&
        isSchemaLeaf(object->schemaDefinitions(), key)) {
        setInstanceValue(object, key, value);
    } else {
        setBagValue(object, key, value);
    }
}

void resetToAsset(DocumentObject *instance, const QString &key)
{
    auto *equipment = qobject_cast<EquipmentObject *>(instance);
    Asset *asset = assetOf(instance);
    if (!equipment || !asset || !equipment->isSchemaOverridden(key)) {
        return;
    }
    // Without a value of its own on the asset there is nothing to go back to; writing the
    // missing value would zero the instance's.
    if (!asset->attributeByName(key)) {
        return;
    }
    StepScope step(equipment->document(), QStringLiteral("Reset to Asset"));
    setBagValue(equipment, key, bagValue(asset, key));
    equipment->setSchemaOverridden(key, false);
    if ((key == QLatin1String("finish") || key == QLatin1String("finishes")) &&
        hasFinishPair(equipment)) {
        const QMap<QString, QVariant> finish = trussFinishValues(equipment);
        for (auto it = finish.cbegin(); it != finish.cend(); ++it) {
            if (equipment->isSchemaOverridden(it.key()) && asset->attributeByName(it.key())) {
                setBagValue(equipment, it.key(), bagValue(asset, it.key()));
                equipment->setSchemaOverridden(it.key(), false);
            }
        }
        normalizeDerivedValues(equipment);
    }
}

// --- fork, reuse and style binding -----------------------------------------------------------

bool isEquipmentAsset(const Asset *asset)
{
    return asset && !asset->schemaDefinitions().empty() &&
           !asset->equipmentType().value().isEmpty() && asset->gdtfArchiveId().value().isEmpty() &&
           !asset->isTitleBlockPart().value() && !asset->isEquipmentStyle().value() &&
           !asset->isDataTagStyle().value();
}

QString styleOriginField(const Asset *asset, const QString &member)
{
    if (!asset || asset->styleOrigin().value().isEmpty()) {
        return QString();
    }
    const QJsonDocument json = QJsonDocument::fromJson(asset->styleOrigin().value().toUtf8());
    if (!json.isObject()) {
        return QString();
    }
    const QJsonValue value = json.object().value(member);
    return value.isString() ? value.toString() : QString();
}

int placementHostKind(const Document *document, const EquipmentObject *object)
{
    if (!document || !object) {
        return 0;
    }
    const AttributeLink &parentLink = object->parentGroup();
    DocumentObject *parent = parentLink.target();
    if (!parent && !parentLink.targetId().isNull()) {
        parent = document->findObject(parentLink.targetId());
    }
    if (qobject_cast<const RigMemberObject *>(parent)) {
        const auto *generic = dynamic_cast<const AttributeBool *>(
            object->attributeByName(QStringLiteral("isGeneric")));
        return generic && generic->value() ? 1 : 0;
    }
    return objectTypeNameOf(object) == QLatin1String("Straight Truss") ? 2 : 0;
}

bool isParametricMemberHost(const DocumentObject *instance)
{
    const auto *equipment = qobject_cast<const EquipmentObject *>(instance);
    return equipment && placementHostKind(equipment->document(), equipment) != 0;
}

Asset *findReusableAsset(Document *document, const QString &typeName, const QString &styleId,
                         const QString &onlyJson, const std::vector<AttributeDefinition> &schema,
                         const Asset *excluded)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &owned : document->objects()) {
        auto *asset = qobject_cast<Asset *>(owned.get());
        if (!asset || asset == excluded || !isEquipmentAsset(asset) ||
            asset->isPlacementAsset().value() || asset->equipmentType().value() != typeName ||
            styleOriginField(asset, QStringLiteral("styleId")) != styleId) {
            continue;
        }
        if (assetOnlyValuesJson(asset, schema) == onlyJson) {
            return asset;
        }
    }
    return nullptr;
}

void copyLeafValues(const DocumentObject *source, DocumentObject *target,
                    const std::vector<AttributeDefinition> &schema)
{
    LeafScopes leaves;
    collectLeaves(schema, leaves);
    for (const auto &leaf : leaves) {
        setBagValue(target, leaf.first, bagValue(source, leaf.first));
    }
}

Asset *shallowClone(Document *document, const Asset *source, const DocumentObject *instance,
                    const std::vector<AttributeDefinition> &schema)
{
    if (!document) {
        return nullptr;
    }
    auto *clone = document->addObject<Asset>(nullptr, nullptr);
    if (source) {
        clone->name().setValue(source->name().value() + QStringLiteral(" 2"));
        clone->equipmentType().setValue(source->equipmentType().value());
        clone->styleOrigin().setValue(source->styleOrigin().value());
        clone->applySchema(schema);
        copyLeafValues(source, clone, schema);
    } else {
        clone->equipmentType().setValue(instanceTypeName(instance));
        clone->applySchema(schema);
    }
    const QMap<QString, QVariant> only = assetOnlyValuesMap(instance, schema);
    for (auto it = only.cbegin(); it != only.cend(); ++it) {
        setBagValue(clone, it.key(), it.value());
    }
    return clone;
}

QString uniqueAssetName(const Document *document, const QString &base)
{
    QSet<QString> used;
    if (document) {
        for (const auto &owned : document->objects()) {
            if (const auto *asset = qobject_cast<const Asset *>(owned.get())) {
                used.insert(asset->name().value());
            }
        }
    }
    if (!used.contains(base)) {
        return base;
    }
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!used.contains(candidate)) {
            return candidate;
        }
    }
}

void forkOrReuse(DocumentObject *instance)
{
    if (!instance || !instance->document()) {
        return;
    }
    Document *document = instance->document();
    const std::vector<AttributeDefinition> schema = instance->schemaDefinitions();
    Asset *current = assetOf(instance);
    const QString onlyJson = assetOnlyValuesJson(instance, schema);
    const QString styleId = styleOriginField(current, QStringLiteral("styleId"));
    QString typeName;
    if (current) {
        typeName = current->equipmentType().value();
        if (assetOnlyValuesJson(current, schema) == onlyJson) {
            return;
        }
    } else {
        typeName = instanceTypeName(instance);
    }

    Asset *resource = fixtureResourceOf(instance);
    if (resource && resource != current && !resource->schemaDefinitions().empty() &&
        assetOnlyValuesJson(resource, schema) == onlyJson) {
        StepScope step(document, QStringLiteral("Edit Attribute"));
        setDefinitionLink(instance, resource);
        emitChanged(current);
        emitChanged(resource);
        return;
    }

    if (auto *equipment = qobject_cast<EquipmentObject *>(instance);
        equipment && placementHostKind(document, equipment) != 0) {
        StepScope step(document, QStringLiteral("Edit Attribute"));
        if (!equipment->definitionAsset().targetId().isNull()) {
            equipment->definitionAsset().setLink(nullptr);
        }
        if (!equipment->schemaOverrides().value().empty()) {
            equipment->schemaOverrides().setValue({});
        }
        emitChanged(current);
        return;
    }

    StepScope step(document, QStringLiteral("Make Unique"));
    Asset *target = findReusableAsset(document, typeName, styleId, onlyJson, schema, current);
    if (!target) {
        target = shallowClone(document, current, instance, schema);
    }
    setDefinitionLink(instance, target);
    if (current && current != target) {
        emitChanged(current);
    }
    emitChanged(target);
}

void bindFromStyle(DocumentObject *instance, const QString &styleId, const QString &styleName)
{
    if (!instance || !instance->document()) {
        return;
    }
    Document *document = instance->document();
    const std::vector<AttributeDefinition> schema = instance->schemaDefinitions();
    const QString typeName = instanceTypeName(instance);
    const QString onlyJson = assetOnlyValuesJson(instance, schema);
    StepScope step(document, QStringLiteral("Place from Style"));
    Asset *target = findReusableAsset(document, typeName, styleId, onlyJson, schema, nullptr);
    if (!target) {
        target = document->addObject<Asset>(nullptr, nullptr);
        target->name().setValue(
            uniqueAssetName(document, styleName.isEmpty() ? typeName : styleName));
        target->equipmentType().setValue(typeName);
        QJsonObject origin;
        origin.insert(QStringLiteral("styleId"), styleId);
        origin.insert(QStringLiteral("styleName"), styleName);
        target->styleOrigin().setValue(compactJson(origin));
        target->applySchema(schema);
        copyLeafValues(instance, target, schema);
    }
    Asset *current = assetOf(instance);
    if (target != current) {
        setDefinitionLink(instance, target);
        if (auto *equipment = qobject_cast<EquipmentObject *>(instance)) {
            deriveOverrides(equipment, target, leafScopes(schema));
        }
        emitChanged(current);
        emitChanged(target);
    }
}

Asset *makeTransientEditAsset(DocumentObject *instance)
{
    auto *equipment = qobject_cast<EquipmentObject *>(instance);
    if (!equipment || assetOf(equipment) || !equipment->document() ||
        equipment->schemaDefinitions().empty() || equipment->equipmentTypeName().isEmpty() ||
        isParametricMemberHost(equipment)) {
        return nullptr;
    }
    Document *document = equipment->document();
    const QString typeName = equipment->equipmentTypeName();
    Asset *asset = nullptr;
    {
        UnrecordedScope unrecorded(document);
        asset = document->addObject<Asset>(nullptr, nullptr);
        const QString label = equipment->label().value();
        asset->name().setValue(label.isEmpty() ? typeName : label);
        asset->equipmentType().setValue(typeName);
        asset->isPlacementAsset().setValue(true);
        asset->applySchema(equipment->schemaDefinitions());
        copyLeafValues(equipment, asset, equipment->schemaDefinitions());
        asset->setProperty(kTransientEditHostProperty,
                           equipment->id().toString());
    }
    return asset;
}

void discardTransientEditAsset(Asset *asset)
{
    if (!asset || !asset->property(kTransientEditHostProperty).isValid() ||
        !asset->document()) {
        return;
    }
    Document *document = asset->document();
    UnrecordedScope unrecorded(document);
    document->removeObjects({asset->id()});
}

// --- identity shared with reconcile ----------------------------------------------------------

QUuid deterministicAssetId(const QString &typeName, const QString &canonical)
{
    // Part of the document format: changing it would give the same equipment new ids.
    static const QUuid kNamespace(QStringLiteral("6d9b1e3a-7c84-5f21-9a0d-2b4e8c1f6a73"));
    return QUuid::createUuidV5(kNamespace, (typeName + QChar(0x1F) + canonical).toUtf8());
}

EquipmentObject *reconcileHost(const Document *document, DocumentObject *instance)
{
    auto *equipment = qobject_cast<EquipmentObject *>(instance);
    if (!equipment || equipment->schemaDefinitions().empty() ||
        objectTypeNameOf(equipment).isEmpty()) {
        return nullptr;
    }
    if (!owningAssetId(document ? document : equipment->document(), equipment).isNull()) {
        return nullptr;
    }
    return equipment;
}

// --- binding a newly placed instance ---------------------------------------------------------

Asset *definitionAssetFor(Document *document, EquipmentObject *object)
{
    if (!document || !object || object->schemaDefinitions().empty()) {
        return nullptr;
    }
    const QString typeName = objectTypeNameOf(object);
    if (typeName.isEmpty()) {
        return nullptr;
    }
    const std::vector<AttributeDefinition> schema = object->schemaDefinitions();
    const QString onlyJson = assetOnlyValuesJson(object, schema);
    const UniqueId derivedId(deterministicAssetId(typeName, onlyJson));
    DocumentObject *holder = document->findObject(derivedId);
    if (auto *asset = qobject_cast<Asset *>(holder);
        asset && isEquipmentAsset(asset) && !asset->isPlacementAsset().value() &&
        asset->equipmentType().value() == typeName &&
        styleOriginField(asset, QStringLiteral("styleId")).isEmpty() &&
        assetOnlyValuesJson(asset, schema) == onlyJson) {
        return asset;
    }
    if (Asset *found =
            findReusableAsset(document, typeName, QString(), onlyJson, schema, nullptr)) {
        return found;
    }
    Asset *asset = nullptr;
    if (holder) {
        asset = document->addObject<Asset>(nullptr, nullptr);
    } else {
        auto fresh = std::make_unique<Asset>();
        fresh->setId(derivedId);
        asset = static_cast<Asset *>(document->addObject(std::move(fresh)));
    }
    asset->equipmentType().setValue(typeName);
    asset->applySchema(schema);
    const QMap<QString, QVariant> only = assetOnlyValuesMap(object, schema);
    for (auto it = only.cbegin(); it != only.cend(); ++it) {
        setBagValue(asset, it.key(), it.value());
    }
    QString base;
    for (const QString &key : {QStringLiteral("model"), QStringLiteral("modelRef")}) {
        if (const auto *text = dynamic_cast<const AttributeString *>(object->attributeByName(key));
            text && !text->value().isEmpty()) {
            base = text->value();
            break;
        }
    }
    if (base.isEmpty()) {
        base = object->label().value();
    }
    if (base.isEmpty()) {
        base = typeName;
    }
    asset->name().setValue(uniqueAssetName(document, base));
    return asset;
}

Asset *bindNewHost(EquipmentObject *object)
{
    if (!object || !object->document()) {
        return nullptr;
    }
    Document *document = object->document();
    if (!reconcileHost(document, object)) {
        return nullptr;
    }
    if (!object->definitionAsset().targetId().isNull()) {
        return assetOf(object);
    }
    if (qobject_cast<FixtureSymbol *>(object) || placementHostKind(document, object) != 0) {
        return nullptr;
    }
    Asset *asset = definitionAssetFor(document, object);
    if (!asset) {
        return nullptr;
    }
    object->definitionAsset().setLink(asset);
    deriveOverrides(object, asset, leafScopes(object->schemaDefinitions()));
    emitChanged(asset);
    return asset;
}

} // namespace Tavrin::EquipmentAsset
