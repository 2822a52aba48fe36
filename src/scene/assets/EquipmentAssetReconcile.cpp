#include "scene/assets/EquipmentAssetReconcile.h"

#include "core/Attribute.h"
#include "core/AttributeStringList.h"
#include "core/Document.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/assets/EquipmentAssetDerived.h"
#include "scene/assets/SeedFlagUpgrade.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/LedWallMesh.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SchemaCatalog.h"
#include "scene/data/SeedFlagUpgradeMemo.h"
#include "scene/data/TransientEditHost.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"

#include <QHash>
#include <QSet>
#include <QtDebug>

#include <map>
#include <optional>

namespace Tavrin::EquipmentAsset {

namespace {

thread_local ReconcileWork t_work;
thread_local ReconcileDetail *t_detail = nullptr;

const QChar kSeparator(0x1F);

// Times one stage into the thread's detail record; reads no clock without one.
class StageTimer
{
public:
    explicit StageTimer(ReconcileDetail::Stage stage) : m_stage(stage)
    {
        if (t_detail) {
            m_start = t_detail->timer.nsecsElapsed();
        }
    }
    ~StageTimer() { stop(); }
    void stop()
    {
        if (t_detail && m_start >= 0) {
            auto &stage = t_detail->stages[size_t(m_stage)];
            stage.ns += t_detail->timer.nsecsElapsed() - m_start;
            ++stage.intervals;
        }
        m_start = -1;
    }

private:
    ReconcileDetail::Stage m_stage;
    qint64 m_start = -1;
};

void count(qint64 ReconcileDetail::*counter, qint64 by = 1)
{
    if (t_detail) {
        t_detail->*counter += by;
    }
}

QString key3(const QString &a, const QString &b, const QString &c)
{
    return a + kSeparator + b + kSeparator + c;
}

QString typeNameOf(const EquipmentObject *object)
{
    DocumentObject *target = object->objectType().target();
    if (!target && object->document() && !object->objectType().targetId().isNull()) {
        target = object->document()->findObject(object->objectType().targetId());
    }
    const auto *type = qobject_cast<const ObjectType *>(target);
    return type ? type->name().value() : QString();
}

bool isRealStyleId(const QString &styleId)
{
    return !styleId.isEmpty() && !styleId.startsWith(QLatin1String("default:"));
}

bool hasName(const Attribute *attribute, const QString &key)
{
    const QString *name = attribute->internedName();
    return name && *name == key;
}

// Per call: the leaf list of each schema, computed once, and where each leaf sits among the
// attributes of an object of a given class carrying that schema. Objects of one class with one
// schema hold their attributes in the same order, so after the first of them a leaf is found
// without a name scan; the remembered position is always checked against the name.
class LeafResolver
{
public:
    const LeafScopes &schema(const std::vector<AttributeDefinition> &definitions)
    {
        const void *identity = &definitions;
        auto it = m_leaves.find(identity);
        if (it == m_leaves.end()) {
            it = m_leaves.emplace(identity, leafScopes(definitions)).first;
        }
        return it->second;
    }

    // One value per leaf in leaf order, invalid where the object lacks the attribute.
    std::vector<QVariant> values(const DocumentObject *object,
                                 const std::vector<AttributeDefinition> &definitions)
    {
        const LeafScopes &leaves = schema(definitions);
        std::vector<int> &positions = m_positions[{&definitions, object->metaObject()}];
        positions.resize(leaves.size(), -1);
        const std::vector<Attribute *> &attributes = object->attributes();
        std::vector<QVariant> result;
        result.reserve(leaves.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            const QString &key = leaves[i].first;
            const Attribute *found = nullptr;
            const int known = positions[i];
            if (known >= 0 && size_t(known) < attributes.size() &&
                hasName(attributes[size_t(known)], key)) {
                found = attributes[size_t(known)];
            } else {
                positions[i] = -1;
                for (size_t k = 0; k < attributes.size(); ++k) {
                    if (hasName(attributes[k], key)) {
                        found = attributes[k];
                        positions[i] = int(k);
                        break;
                    }
                }
                ++t_work.leafNameScans;
            }
            result.push_back(found ? found->toVariant() : QVariant());
        }
        return result;
    }

private:
    std::map<const void *, LeafScopes> m_leaves;
    std::map<std::pair<const void *, const QMetaObject *>, std::vector<int>> m_positions;
};

// Recomputes the marks: asset-owned keys unmarked; editable keys marked exactly when they
// differ (or, keepAgreeing, only marked when they differ). Writes only a real change.
bool applyMarks(EquipmentObject *member, const LeafScopes &leaves, const std::vector<QVariant> &own,
                const std::vector<QVariant> &target, bool keepAgreeing)
{
    std::vector<QString> marks = member->schemaOverrides().value();
    bool changed = false;
    auto set = [&](const QString &key, bool on) {
        const auto found = std::find(marks.begin(), marks.end(), key);
        if (on && found == marks.end()) {
            marks.push_back(key);
            changed = true;
        } else if (!on && found != marks.end()) {
            marks.erase(found);
            changed = true;
        }
    };
    for (size_t i = 0; i < leaves.size(); ++i) {
        if (leaves[i].second != 0) {
            set(leaves[i].first, false);
            continue;
        }
        const bool differs = !valuesEqual(own[i], target[i]);
        if (differs || !keepAgreeing) {
            set(leaves[i].first, differs);
        }
    }
    if (!changed || marks == member->schemaOverrides().value()) {
        return false;
    }
    member->schemaOverrides().setValue(marks);
    return true;
}

struct Group
{
    QList<EquipmentObject *> members;
    QString canonical;
    QString typeName;
    UniqueId seedId = UniqueId::null();
    bool bound = false;
    Asset *rowAsset = nullptr;
    std::vector<AttributeDefinition> schema;
};

struct ResourceView
{
    QString canonical;
    std::vector<QVariant> values;
};

} // namespace

ReconcileWork &reconcileWork()
{
    return t_work;
}

bool reconcile(Document *document, const QList<AssetInstance *> &instances)
{
    if (!document) {
        return false;
    }
    bool changed = false;
    QHash<UniqueId, qint64> references;
    QSet<UniqueId> actorReferences;
    QSet<QString> usedNames;
    QHash<QString, Asset *> styleIdIndex;
    QHash<QString, Asset *> styleNameIndex;
    LeafResolver resolver;

    {
        StageTimer timer(ReconcileDetail::IndexBuild);
        for (const auto &owned : document->objects()) {
            DocumentObject *object = owned.get();
            if (const auto *actor = qobject_cast<const Actor *>(object)) {
                const UniqueId &id = actor->assetDef().targetId();
                if (!id.isNull()) {
                    actorReferences.insert(id);
                    ++references[id];
                }
            } else if (const auto *placed = qobject_cast<const AssetInstance *>(object)) {
                const UniqueId &id = placed->definitionAsset().targetId();
                if (!id.isNull()) {
                    ++references[id];
                }
            } else if (auto *asset = qobject_cast<Asset *>(object)) {
                usedNames.insert(asset->name().value());
                if (!isEquipmentAsset(asset) || asset->isPlacementAsset().value()) {
                    continue;
                }
                const QString styleId = styleOriginField(asset, QStringLiteral("styleId"));
                const QString canonical = assetOnlyValuesJson(asset, asset->schemaDefinitions());
                const QString type = asset->equipmentType().value();
                styleIdIndex.insert(key3(type, styleId, canonical), asset);
                count(&ReconcileDetail::indexedAssets);
                if (isRealStyleId(styleId)) {
                    const QString nameKey =
                        key3(type, styleOriginField(asset, QStringLiteral("styleName")), canonical);
                    const Asset *held = styleNameIndex.value(nameKey);
                    if (!held || held->id().toString() > asset->id().toString()) {
                        styleNameIndex.insert(nameKey, asset);
                    }
                }
            }
        }
    }

    auto uniqueName = [&usedNames](const QString &name) {
        QString result = name;
        for (int n = 2; usedNames.contains(result); ++n) {
            result = name + QLatin1Char(' ') + QString::number(n);
        }
        usedNames.insert(result);
        return result;
    };

    // Only parametric hosts count as unbound in the trace; a fixture symbol losing a dangling
    // link is counted as a fixture host.
    auto unbind = [&changed](EquipmentObject *host, bool parametric = true) {
        if (!host->definitionAsset().targetId().isNull()) {
            host->definitionAsset().setLink(nullptr);
            changed = true;
        }
        if (!host->schemaOverrides().value().empty()) {
            host->schemaOverrides().setValue({});
            changed = true;
        }
        if (parametric) {
            count(&ReconcileDetail::unbound);
        }
    };

    QHash<QString, Group> groups;
    QStringList groupOrder;
    QSet<UniqueId> released;
    std::map<std::pair<const Asset *, const void *>, ResourceView> resourceViews;

    for (AssetInstance *instance : instances) {
        count(&ReconcileDetail::hosts);
        StageTimer gate(ReconcileDetail::HostGate);
        EquipmentObject *host = reconcileHost(document, instance);
        gate.stop();
        if (!host) {
            continue;
        }
        count(&ReconcileDetail::eligible);
        StageTimer canonicalTimer(ReconcileDetail::Canonical);
        const std::vector<AttributeDefinition> &schema = host->schemaDefinitions();
        const QString typeName = typeNameOf(host);
        const QString canonical = assetOnlyValuesJson(host, schema);
        canonicalTimer.stop();
        const UniqueId id = host->definitionAsset().targetId();
        auto *named = id.isNull() ? nullptr : qobject_cast<Asset *>(document->findObject(id));

        if (!named && qobject_cast<FixtureSymbol *>(host)) {
            StageTimer timer(ReconcileDetail::FixtureBind);
            count(&ReconcileDetail::fixtureHosts);
            if (!id.isNull()) {
                --references[id];
                unbind(host, false);
            }
            Asset *resource = fixtureResourceOf(host);
            if (resource && host->definitionAsset().targetId().isNull() && !schema.empty()) {
                const LeafScopes &leaves = resolver.schema(schema);
                const bool wasEmpty = resource->schemaDefinitions().empty();
                if (wasEmpty) {
                    resource->applySchema(schema);
                    for (const auto &leaf : leaves) {
                        if (leaf.second != 0) {
                            setBagValue(resource, leaf.first, bagValue(host, leaf.first));
                        }
                    }
                }
                const std::pair<const Asset *, const void *> viewKey(resource, &schema);
                auto view = resourceViews.find(viewKey);
                if (view == resourceViews.end()) {
                    view = resourceViews
                               .emplace(viewKey, ResourceView{assetOnlyValuesJson(resource, schema),
                                                              resolver.values(resource, schema)})
                               .first;
                }
                if (wasEmpty || view->second.canonical == canonical) {
                    if (resource->equipmentType().value().isEmpty()) {
                        resource->equipmentType().setValue(typeName);
                    }
                    host->definitionAsset().setLink(resource);
                    applyMarks(host, leaves, resolver.values(host, schema), view->second.values,
                               false);
                    emit resource->objectChanged();
                    ++references[resource->id()];
                    changed = true;
                    count(&ReconcileDetail::fixtureBound);
                }
            }
            continue;
        }

        StageTimer grouping(ReconcileDetail::Grouping);
        QString groupKey = key3(id.isNull() ? QString() : id.toString(), typeName, canonical);
        Asset *rowAsset = nullptr;
        const int kind = placementHostKind(document, host);
        if (kind != 0) {
            if (id.isNull()) {
                unbind(host);
                continue;
            }
            bool groupAsUsual = false;
            if (named && !named->isPlacementAsset().value()) {
                groupAsUsual = !isEquipmentAsset(named) || actorReferences.contains(id) ||
                               isRealStyleId(styleOriginField(named, QStringLiteral("styleId")));
            }
            if (!groupAsUsual) {
                const QString label = host->label().value();
                if (kind == 1 && !label.isEmpty() && label != typeName) {
                    rowAsset = styleNameIndex.value(key3(typeName, label, canonical));
                }
                if (rowAsset) {
                    groupKey += kSeparator + QStringLiteral("row:") + rowAsset->id().toString();
                } else {
                    --references[id];
                    released.insert(id);
                    unbind(host);
                    continue;
                }
            }
        }
        auto found = groups.find(groupKey);
        if (found == groups.end()) {
            Group group;
            group.canonical = canonical;
            group.typeName = typeName;
            group.seedId = id;
            group.bound = !id.isNull();
            group.rowAsset = rowAsset;
            group.schema = schema;
            found = groups.insert(groupKey, group);
            groupOrder.append(groupKey);
        }
        found->members.append(host);
    }

    for (const QString &groupKey : groupOrder) {
        Group &group = groups[groupKey];
        count(&ReconcileDetail::groups);
        StageTimer targetTimer(ReconcileDetail::AssetTarget);
        EquipmentObject *first = group.members.first();
        Asset *current =
            group.bound ? qobject_cast<Asset *>(document->findObject(group.seedId)) : nullptr;
        Asset *target = nullptr;
        if (group.rowAsset) {
            target = group.rowAsset;
        } else if (current && assetOnlyValuesJson(current, group.schema) == group.canonical) {
            target = current;
        } else if (current) {
            const QString styleKey =
                key3(group.typeName, styleOriginField(current, QStringLiteral("styleId")),
                     group.canonical);
            if (current->isPlacementAsset().value()) {
                if (references.value(current->id()) == group.members.size()) {
                    const QMap<QString, QVariant> only = assetOnlyValuesMap(first, group.schema);
                    for (auto it = only.cbegin(); it != only.cend(); ++it) {
                        setBagValue(current, it.key(), it.value());
                    }
                    target = current;
                } else {
                    target = shallowClone(document, current, first, group.schema);
                    target->name().setValue(current->name().value());
                }
                changed = true;
            } else if (Asset *indexed = styleIdIndex.value(styleKey);
                       indexed && indexed != current) {
                target = indexed;
            } else {
                target = shallowClone(document, current, first, group.schema);
                target->name().setValue(uniqueName(current->name().value()));
                styleIdIndex.insert(styleKey, target);
                changed = true;
            }
        } else if (Asset *indexed =
                       styleIdIndex.value(key3(group.typeName, QString(), group.canonical))) {
            target = indexed;
        } else {
            const UniqueId derivedId(deterministicAssetId(group.typeName, group.canonical));
            if (document->findObject(derivedId)) {
                target = document->addObject<Asset>(nullptr, nullptr);
            } else {
                auto fresh = std::make_unique<Asset>();
                fresh->setId(derivedId);
                target = static_cast<Asset *>(document->addObject(std::move(fresh)));
            }
            target->equipmentType().setValue(group.typeName);
            target->applySchema(group.schema);
            const QMap<QString, QVariant> only = assetOnlyValuesMap(first, group.schema);
            for (auto it = only.cbegin(); it != only.cend(); ++it) {
                setBagValue(target, it.key(), it.value());
            }
            const auto *model = dynamic_cast<const AttributeString *>(
                first->attributeByName(QStringLiteral("model")));
            if (model && !model->value().isEmpty()) {
                target->name().setValue(uniqueName(model->value()));
            } else {
                QString name;
                for (int n = 1;; ++n) {
                    name = group.typeName + QLatin1Char(' ') + QString::number(n);
                    if (!usedNames.contains(name)) {
                        break;
                    }
                }
                usedNames.insert(name);
                target->name().setValue(name);
            }
            styleIdIndex.insert(key3(group.typeName, QString(), group.canonical), target);
            changed = true;
            count(&ReconcileDetail::assetsCreated);
        }
        targetTimer.stop();

        StageTimer valuesTimer(ReconcileDetail::TargetValues);
        const LeafScopes &leaves = resolver.schema(group.schema);
        const std::vector<QVariant> targetValues = resolver.values(target, group.schema);
        valuesTimer.stop();

        for (EquipmentObject *member : group.members) {
            count(&ReconcileDetail::members);
            StageTimer linkTimer(ReconcileDetail::MemberLink);
            Asset *old = assetOf(member);
            if (old != target) {
                const UniqueId oldId = member->definitionAsset().targetId();
                if (!oldId.isNull()) {
                    --references[oldId];
                }
                ++references[target->id()];
                member->definitionAsset().setLink(target);
                if (old) {
                    emit old->objectChanged();
                }
                emit target->objectChanged();
                changed = true;
                count(&ReconcileDetail::relinked);
            }
            linkTimer.stop();
            StageTimer marksTimer(ReconcileDetail::MemberMarks);
            if (applyMarks(member, leaves, resolver.values(member, group.schema), targetValues,
                           group.bound)) {
                changed = true;
            }
        }
    }

    StageTimer dropTimer(ReconcileDetail::DropReleased);
    QList<UniqueId> drop;
    for (const UniqueId &id : released) {
        if (references.value(id) > 0 || actorReferences.contains(id)) {
            continue;
        }
        const auto *asset = qobject_cast<const Asset *>(document->findObject(id));
        if (asset && !asset->property(kTransientEditHostProperty).isValid()) {
            drop.append(id);
        }
    }
    if (!drop.isEmpty()) {
        document->removeObjects(drop);
        changed = true;
    }
    return changed;
}

namespace {

// For one pass: the seed's wrap leaf (looked up once) and each former schema's replacement.
struct TrussWrapMemo
{
    bool looked = false;
    std::optional<AttributeDefinition> wrapLeaf;
    std::map<const void *, SchemaRef> upgraded;
    // The replaced schemas stay alive for the pass, so no later schema can take the address
    // a memo key names.
    std::vector<SchemaRef> formerSchemas;
};

// For one pass: the shared seed flag memo and each object type's seed type name.
struct SeedFlagLoadPass
{
    SeedFlagUpgradeMemo memo;
    QHash<const ObjectType *, QString> seedNames;
};

const AttributeDefinition *findWrap(const std::vector<AttributeDefinition> &schema)
{
    for (const AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            if (definition.key == QLatin1String("wrapped")) {
                return &definition;
            }
        } else if (const AttributeDefinition *found = findWrap(definition.children)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<AttributeDefinition> seedWrapLeaf()
{
    const std::vector<AttributeDefinition> schema =
        equipmentSeedCatalog().resolvedSchema(QStringLiteral("Straight Truss"));
    if (const AttributeDefinition *leaf = findWrap(schema)) {
        return *leaf;
    }
    return std::nullopt;
}

bool ensureTrussWrapLeafImpl(DocumentObject *object, TrussWrapMemo *memo)
{
    if (!object || object->schemaDefinitions().empty() ||
        object->attributeByName(QStringLiteral("wrapped"))) {
        return false;
    }
    QString typeName;
    if (const auto *asset = qobject_cast<const Asset *>(object)) {
        typeName = asset->equipmentType().value();
    } else if (const auto *equipment = qobject_cast<const EquipmentObject *>(object)) {
        typeName = typeNameOf(equipment);
    } else {
        return false;
    }
    static const QStringList kTrussTypes = {
        QStringLiteral("Straight Truss"), QStringLiteral("Circular Truss"),
        QStringLiteral("Truss Corner"), QStringLiteral("Truss Hinge")};
    const bool truss =
        kTrussTypes.contains(typeName) ||
        (typeName.isEmpty() && !object->attributeByName(QStringLiteral("accessoryKind")) &&
         object->attributeByName(QStringLiteral("crossSectionShape")) &&
         object->attributeByName(QStringLiteral("chordDiameter")));
    if (!truss) {
        return false;
    }
    const void *former = &object->schemaDefinitions();
    if (memo) {
        const auto known = memo->upgraded.find(former);
        if (known != memo->upgraded.end()) {
            object->applySchemaRef(known->second);
            return object->attributeByName(QStringLiteral("wrapped")) != nullptr;
        }
    }
    std::optional<AttributeDefinition> wrap;
    if (memo) {
        if (!memo->looked) {
            memo->wrapLeaf = seedWrapLeaf();
            memo->looked = true;
        }
        wrap = memo->wrapLeaf;
    } else {
        wrap = seedWrapLeaf();
    }
    if (!wrap) {
        return false;
    }
    std::vector<AttributeDefinition> copy = object->schemaDefinitions();
    bool placed = false;
    for (AttributeDefinition &definition : copy) {
        if (definition.key == QLatin1String("trussFinish") && !definition.children.empty()) {
            definition.children.push_back(*wrap);
            placed = true;
            break;
        }
    }
    if (!placed) {
        AttributeDefinition group;
        group.key = QStringLiteral("trussFinish");
        group.label = QStringLiteral("Finish");
        group.children.push_back(*wrap);
        copy.push_back(group);
    }
    const SchemaRef formerRef = object->schemaRef();
    object->applySchema(copy);
    if (memo) {
        memo->upgraded.emplace(formerRef.definitions.get(), object->schemaRef());
        memo->formerSchemas.push_back(formerRef);
    }
    return object->attributeByName(QStringLiteral("wrapped")) != nullptr;
}

void upgradeLegacySeedFlagsOnLoad(DocumentObject *object, SeedFlagLoadPass &pass)
{
    if (auto *type = qobject_cast<ObjectType *>(object)) {
        upgradeLegacySeedFlags(type, seedTypeNameOf(type), nullptr);
    } else if (auto *asset = qobject_cast<Asset *>(object)) {
        upgradeLegacySeedFlags(asset, asset->equipmentType().value(), &pass.memo);
    } else if (auto *equipment = qobject_cast<EquipmentObject *>(object)) {
        const auto *type = qobject_cast<const ObjectType *>(equipment->objectType().target());
        auto cached = pass.seedNames.find(type);
        if (cached == pass.seedNames.end()) {
            cached = pass.seedNames.insert(type, seedTypeNameOf(type));
        }
        upgradeLegacySeedFlags(equipment, cached.value(), &pass.memo);
    }
}

// Restores the thread's previous detail pointer however the pass ends.
class DetailScope
{
public:
    explicit DetailScope(ReconcileDetail *detail) : m_previous(t_detail) { t_detail = detail; }
    ~DetailScope() { t_detail = m_previous; }
    DetailScope(const DetailScope &) = delete;
    DetailScope &operator=(const DetailScope &) = delete;

private:
    ReconcileDetail *m_previous;
};

} // namespace

bool reconcileAfterLoad(Document *document)
{
    if (!document) {
        return false;
    }
    std::optional<ReconcileDetail> detail;
    if (qEnvironmentVariableIntValue("TAVRIN_TRACE_STORELOAD") != 0) {
        detail.emplace();
        detail->timer.start();
        detail->workAtStart = t_work;
    }
    DetailScope scope(detail ? &*detail : nullptr);
    bool changed = false;

    {
        StageTimer timer(ReconcileDetail::LegacyBag);
        QList<LightingDevice *> devices;
        for (const auto &owned : document->objects()) {
            auto *device = qobject_cast<LightingDevice *>(owned.get());
            if (device && !device->schemaDefinitions().empty()) {
                devices.append(device);
            }
        }
        LightingDevice::DeferredRemovals removals;
        for (LightingDevice *device : devices) {
            changed = device->migrateLegacyBag(removals) || changed;
        }
        LightingDevice::removeLegacyPlans(document, removals);
        count(&ReconcileDetail::objects, qint64(document->objects().size()));
        count(&ReconcileDetail::devicesWithBag, devices.size());
    }

    {
        TrussWrapMemo wrapMemo;
        SeedFlagLoadPass seedPass;
        std::vector<DocumentObject *> objects;
        for (const auto &owned : document->objects()) {
            objects.push_back(owned.get());
        }
        for (DocumentObject *object : objects) {
            // Only objects with a schema can need the wrap leaf; the trace times just those.
            if (!object->schemaDefinitions().empty()) {
                count(&ReconcileDetail::schemaObjects);
                StageTimer timer(ReconcileDetail::TrussWrap);
                ensureTrussWrapLeafImpl(object, &wrapMemo);
            }
            StageTimer timer(ReconcileDetail::SeedFlags);
            upgradeLegacySeedFlagsOnLoad(object, seedPass);
        }
        t_work.seedResolves += seedPass.memo.computed;
    }

    {
        StageTimer timer(ReconcileDetail::NormalizeDerived);
        for (const auto &owned : document->objects()) {
            DocumentObject *object = owned.get();
            if (!isLedScreenHost(object)) {
                continue;
            }
            QMap<QString, QVariant> layout;
            for (const QString &key : LedWallMesh::layoutKeys()) {
                const QVariant value = bagValue(object, key);
                if (value.isValid()) {
                    layout.insert(key, value);
                }
            }
            const QMap<QString, QVariant> normal = LedWallMesh::normalizeLayout(layout);
            for (auto it = normal.cbegin(); it != normal.cend(); ++it) {
                const QVariant before = bagValue(object, it.key());
                if (!valuesEqual(before, it.value()) && setBagValue(object, it.key(), it.value()) &&
                    !valuesEqual(before, bagValue(object, it.key()))) {
                    changed = true;
                }
            }
        }
    }

    QList<AssetInstance *> hosts;
    {
        StageTimer timer(ReconcileDetail::CollectHosts);
        for (const auto &owned : document->objects()) {
            if (auto *instance = qobject_cast<AssetInstance *>(owned.get())) {
                hosts.append(instance);
            }
        }
    }

    {
        StageTimer timer(ReconcileDetail::Reconcile);
        changed = reconcile(document, hosts) || changed;
    }

    if (changed) {
        StageTimer timer(ReconcileDetail::RemoveUnrefPlacement);
        QSet<UniqueId> referenced;
        for (const auto &owned : document->objects()) {
            if (const auto *instance = qobject_cast<const AssetInstance *>(owned.get())) {
                referenced.insert(instance->definitionAsset().targetId());
            } else if (const auto *actor = qobject_cast<const Actor *>(owned.get())) {
                referenced.insert(actor->assetDef().targetId());
            }
        }
        QList<UniqueId> unreferenced;
        for (const auto &owned : document->objects()) {
            const auto *asset = qobject_cast<const Asset *>(owned.get());
            if (asset && asset->isPlacementAsset().value() && !referenced.contains(asset->id()) &&
                !asset->property(kTransientEditHostProperty).isValid()) {
                unreferenced.append(asset->id());
            }
        }
        if (!unreferenced.isEmpty()) {
            document->removeObjects(unreferenced);
        }
    }

    if (detail) {
        qDebug().noquote() << formatDetail(*detail, detail->timer.nsecsElapsed(), changed);
    }
    return changed;
}

QString formatDetail(const ReconcileDetail &detail, qint64 totalNs, bool changed)
{
    static const std::array<std::pair<ReconcileDetail::Stage, const char *>, 17> kReport = {{
        {ReconcileDetail::LegacyBag, "legacy-bag"},
        {ReconcileDetail::TrussWrap, "truss-wrap"},
        {ReconcileDetail::SeedFlags, "seed-flags"},
        {ReconcileDetail::NormalizeDerived, "normalize-derived"},
        {ReconcileDetail::CollectHosts, "collect-hosts"},
        {ReconcileDetail::Reconcile, "reconcile"},
        {ReconcileDetail::IndexBuild, "  index-build"},
        {ReconcileDetail::HostGate, "  host-gate"},
        {ReconcileDetail::Canonical, "  canonical"},
        {ReconcileDetail::FixtureBind, "  fixture-bind"},
        {ReconcileDetail::Grouping, "  grouping"},
        {ReconcileDetail::AssetTarget, "  asset-target"},
        {ReconcileDetail::TargetValues, "  target-values"},
        {ReconcileDetail::MemberLink, "  member-link"},
        {ReconcileDetail::MemberMarks, "  member-marks"},
        {ReconcileDetail::DropReleased, "  drop-released"},
        {ReconcileDetail::RemoveUnrefPlacement, "remove-unref-placement"},
    }};
    auto ms = [](qint64 ns) { return QString::number(double(ns) / 1000000.0, 'f', 1); };
    QString line = QStringLiteral("reconcile-assets detail: total %1 ms").arg(ms(totalNs));
    qint64 subStages = 0;
    qint64 topStages = 0;
    for (const auto &[stage, name] : kReport) {
        const auto &record = detail.stages[size_t(stage)];
        line += QStringLiteral(" | %1 %2 ms (%3)")
                    .arg(QLatin1String(name), ms(record.ns), QString::number(record.intervals));
        if (stage >= ReconcileDetail::IndexBuild && stage <= ReconcileDetail::DropReleased) {
            subStages += record.ns;
        } else {
            topStages += record.ns;
        }
    }
    line += QStringLiteral(" | reconcile-unattributed %1 ms | unattributed %2 ms")
                .arg(ms(detail.stages[ReconcileDetail::Reconcile].ns - subStages),
                     ms(totalNs - topStages));
    line += QStringLiteral(" | objects %1 devices-with-bag %2 schema-objects %3 hosts %4 eligible "
                           "%5 fixture-hosts %6 fixture-bound %7 groups %8 assets-created %9")
                .arg(detail.objects)
                .arg(detail.devicesWithBag)
                .arg(detail.schemaObjects)
                .arg(detail.hosts)
                .arg(detail.eligible)
                .arg(detail.fixtureHosts)
                .arg(detail.fixtureBound)
                .arg(detail.groups)
                .arg(detail.assetsCreated);
    line += QStringLiteral(" members %1 relinked %2 unbound %3 indexed-assets %4 leaf-name-scans "
                           "%5 seed-resolves %6")
                .arg(detail.members)
                .arg(detail.relinked)
                .arg(detail.unbound)
                .arg(detail.indexedAssets)
                .arg(t_work.leafNameScans - detail.workAtStart.leafNameScans)
                .arg(t_work.seedResolves - detail.workAtStart.seedResolves);
    line += QStringLiteral(" | changed %1").arg(changed ? 1 : 0);
    return line;
}

} // namespace Tavrin::EquipmentAsset
