#include "scene/data/EquipmentObjectTypes.h"

#include "core/Document.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeCatalog.h"
#include "scene/data/ObjectTypeNameIndex.h"
#include "scene/data/SeedFlagUpgradeMemo.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <limits>

namespace Tavrin {

namespace {

constexpr int kMaxTypeLevels = 32;

constexpr std::array<quint32, 12> kLightingDeviceChildPalette = {
    0xffe7a8b8, 0xffeeb39e, 0xffe9d08d, 0xffb6d9a9, 0xffa9d8d2, 0xffa8c9e8,
    0xffb9b6e7, 0xffd0afe3, 0xffe2aed0, 0xffc8d99e, 0xff9fd1e1, 0xffd2c09a,
};

const QString kLightingDevice = QStringLiteral("Lighting Device");
const QString kLightingAccessory = QStringLiteral("Lighting Accessory");
const QString kDrape = QStringLiteral("Drape");

QString trimmedFamily(const QString &family)
{
    return family.trimmed();
}

AccessoryFamilyCanonicaliser s_canonicalFamily = &trimmedFamily;

bool isRetiredLeaf(const QString &key)
{
    return key == QLatin1String("isMover");
}

bool isSeedTypeName(const QString &name)
{
    return equipmentSeedCatalog().entry(name) != nullptr;
}

void setIfDifferent(AttributeString &attribute, const QString &value)
{
    if (attribute.value() != value) {
        attribute.setValue(value);
    }
}

void setIfDifferent(AttributeInt &attribute, quint32 value)
{
    if (quint32(attribute.value()) != value) {
        attribute.setValue(qint32(value));
    }
}

void applyFillAndStroke(ObjectType *type, quint32 fill)
{
    setIfDifferent(type->fillColour(), fill);
    setIfDifferent(type->strokeColour(), darkenedColour(fill));
}

void applyCatalogueColours(ObjectType *type, const QString &typeName)
{
    if (const quint32 colour = objectTypeColourArgb(typeName)) {
        applyFillAndStroke(type, colour);
    }
}

ObjectType *addType(Document *document, std::unique_ptr<ObjectType> type)
{
    auto *added = static_cast<ObjectType *>(document->addObject(std::move(type)));
    // Inside a bulk-add scope the document announces the type only at the end; observing it
    // now lets a second call in the same scope find it instead of creating another.
    objectTypeIndex(document)->observe(added);
    return added;
}

int squaredRgbDistance(quint32 a, quint32 b)
{
    const int dr = int((a >> 16) & 0xff) - int((b >> 16) & 0xff);
    const int dg = int((a >> 8) & 0xff) - int((b >> 8) & 0xff);
    const int db = int(a & 0xff) - int(b & 0xff);
    return dr * dr + dg * dg + db * db;
}

// The first palette colour farthest from every sibling's fill.
quint32 distinctChildColour(Document *document, const ObjectType *parent)
{
    std::vector<quint32> siblingFills;
    for (const auto &object : document->objects()) {
        const auto *type = qobject_cast<const ObjectType *>(object.get());
        if (type && type->parentType() == parent) {
            siblingFills.push_back(quint32(type->fillColour().value()));
        }
    }
    if (siblingFills.empty()) {
        return kLightingDeviceChildPalette.front();
    }
    quint32 choice = kLightingDeviceChildPalette.front();
    int bestDistance = -1;
    for (const quint32 candidate : kLightingDeviceChildPalette) {
        int nearest = std::numeric_limits<int>::max();
        for (const quint32 fill : siblingFills) {
            nearest = std::min(nearest, squaredRgbDistance(candidate, fill));
        }
        if (nearest > bestDistance) {
            bestDistance = nearest;
            choice = candidate;
        }
    }
    return choice;
}

} // namespace

void setAccessoryFamilyCanonicaliser(AccessoryFamilyCanonicaliser canonicaliser)
{
    s_canonicalFamily = canonicaliser ? canonicaliser : &trimmedFamily;
}

quint32 darkenedColour(quint32 argb)
{
    const quint32 r = ((argb >> 16) & 0xff) * 78 / 100;
    const quint32 g = ((argb >> 8) & 0xff) * 78 / 100;
    const quint32 b = (argb & 0xff) * 78 / 100;
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

QString seedTypeNameOf(const ObjectType *type)
{
    if (!type) {
        return QString();
    }
    const ObjectType *current = type;
    for (int moves = 0;; ) {
        const QString &name = current->name().value();
        if (isSeedTypeName(name)) {
            return name;
        }
        const ObjectType *parent = current->parentType();
        if (!parent || parent == type) {
            return name;
        }
        current = parent;
        if (++moves == kMaxTypeLevels) {
            return current->name().value();
        }
    }
}

ObjectType *ensureEquipmentObjectType(Document *document, const QString &typeName)
{
    if (!document || typeName.isEmpty()) {
        return nullptr;
    }
    const SchemaCatalog &catalogue = equipmentSeedCatalog();
    const SchemaTypeEntry *seed = catalogue.entry(typeName);
    ObjectTypeNameIndex *index = objectTypeIndex(document);

    ObjectType *type = index->find(typeName, nullptr, false);
    if (type) {
        if (!seed) {
            return type;
        }
        if (type->attributeDefinitions().empty()) {
            setIfDifferent(type->attributeSchema(),
                           AttributeDefinition::toJson(catalogue.resolvedSchema(typeName)));
            applyCatalogueColours(type, typeName);
        }
        mergeMissingSeedLeaves(type, catalogue, typeName);
        upgradeLegacySeedFlagSchema(type, typeName, nullptr);
    } else {
        if (!seed) {
            return nullptr;
        }
        auto created = std::make_unique<ObjectType>();
        created->name().setValue(typeName);
        created->description().setValue(seed->description);
        created->attributeSchema().setValue(
            AttributeDefinition::toJson(catalogue.resolvedSchema(typeName)));
        applyCatalogueColours(created.get(), typeName);
        type = addType(document, std::move(created));
    }

    const QString groupName = equipmentTypeGroupName(typeName);
    if (!groupName.isEmpty() && !type->parentType()) {
        ObjectType *group = index->find(groupName, nullptr, true);
        if (!group) {
            auto created = std::make_unique<ObjectType>();
            created->name().setValue(groupName);
            created->description().setValue(
                QStringLiteral("Every kind of %1.").arg(groupName.toLower()));
            // The group takes the colours of the seed type that first needed it.
            applyCatalogueColours(created.get(), typeName);
            group = addType(document, std::move(created));
        }
        if (group != type) {
            type->parentLink().setLink(group);
        }
    }
    return type;
}

ObjectType *ensureChildObjectType(Document *document, ObjectType *parent, const QString &name)
{
    if (!document || !parent || name.isEmpty()) {
        return nullptr;
    }
    ObjectTypeNameIndex *index = objectTypeIndex(document);
    if (ObjectType *found = index->find(name, parent, true)) {
        mergeMissingParentDefs(found, parent);
        return found;
    }
    auto created = std::make_unique<ObjectType>();
    created->name().setValue(name);
    // A normalised copy: whatever the parent's text, the child stores what the reader made
    // of it.
    created->attributeSchema().setValue(
        AttributeDefinition::toJson(AttributeDefinition::fromJson(parent->attributeSchema().value())));
    created->strokeColour().setValue(parent->strokeColour().value());
    created->fillColour().setValue(parent->fillColour().value());
    if (parent->name().value() == kLightingDevice) {
        const quint32 fill = distinctChildColour(document, parent);
        created->fillColour().setValue(qint32(fill));
        created->strokeColour().setValue(qint32(darkenedColour(fill)));
    }
    ObjectType *child = addType(document, std::move(created));
    // Linked once in the document, so that the link's dependency edge exists and the parent
    // lists the child among its child types.
    child->parentLink().setLink(parent);
    return child;
}

ObjectType *ensureAccessoryFamilyType(Document *document, const QString &family)
{
    if (!document || family.trimmed().isEmpty()) {
        return nullptr;
    }
    ObjectType *base = ensureEquipmentObjectType(document, kLightingAccessory);
    if (!base) {
        return nullptr;
    }
    return ensureChildObjectType(document, base, s_canonicalFamily(family));
}

ObjectType *ensureDrapeObjectType(Document *document)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &object : document->objects()) {
        auto *type = qobject_cast<ObjectType *>(object.get());
        if (type && type->name().value() == kDrape && !type->parentType()) {
            return type;
        }
    }
    auto created = std::make_unique<ObjectType>();
    created->name().setValue(kDrape);
    created->description().setValue(QStringLiteral("A placed drape / soft-goods run."));
    return static_cast<ObjectType *>(document->addObject(std::move(created)));
}

void refreshInheritedSchema(ObjectType *type)
{
    if (!type) {
        return;
    }
    std::vector<ObjectType *> chain{type};
    int appended = 0;
    while (!isSeedTypeName(chain.back()->name().value())) {
        ObjectType *parent = chain.back()->parentType();
        if (!parent || std::find(chain.begin(), chain.end(), parent) != chain.end()) {
            break;
        }
        chain.push_back(parent);
        if (++appended == kMaxTypeLevels) {
            break;
        }
    }
    std::reverse(chain.begin(), chain.end());

    const QString seedName = chain.front()->name().value();
    const bool seeded = isSeedTypeName(seedName);
    if (seeded) {
        mergeMissingSeedLeaves(chain.front(), equipmentSeedCatalog(), seedName);
    }
    for (size_t i = 1; i < chain.size(); ++i) {
        mergeMissingParentDefs(chain[i], chain[i - 1]);
    }
    if (seeded) {
        for (ObjectType *member : chain) {
            upgradeLegacySeedFlagSchema(member, seedName, nullptr);
        }
    }
}

void mergeMissingSeedLeaves(ObjectType *type, const SchemaCatalog &catalogue,
                            const QString &seedName)
{
    if (!type) {
        return;
    }
    std::vector<AttributeDefinition> definitions = type->attributeDefinitions();
    if (definitions.empty()) {
        return; // an empty schema is only ever replaced whole
    }
    QSet<QString> present;
    collectLeafKeys(definitions, present);
    bool changed = mergeMissingDefs(definitions, catalogue.resolvedSchema(seedName), present);
    changed = hideRetiredLeaves(definitions) || changed;
    if (changed) {
        type->setAttributeDefinitions(definitions);
    }
}

void mergeMissingParentDefs(ObjectType *child, const ObjectType *parent)
{
    if (!child || !parent) {
        return;
    }
    Document *document = child->document();
    ObjectTypeNameIndex *index = document ? objectTypeIndex(document) : nullptr;
    if (index && index->hasMergedKey(child)
        && index->mergedKey(child) == inheritedSchemaKey(child, parent)) {
        return;
    }
    std::vector<AttributeDefinition> definitions = child->attributeDefinitions();
    if (!definitions.empty()) {
        QSet<QString> present;
        collectLeafKeys(definitions, present);
        bool changed = mergeMissingDefs(definitions, parent->attributeDefinitions(), present);
        changed = hideRetiredLeaves(definitions) || changed;
        if (changed) {
            child->setAttributeDefinitions(definitions);
        }
    }
    if (index) {
        index->observe(child);
        index->setMergedKey(child, inheritedSchemaKey(child, parent));
    }
}

quint64 inheritedSchemaKey(const ObjectType *child, const ObjectType *parent)
{
    const quint64 hp = qHash(parent->attributeSchema().value(), size_t(0));
    const quint64 hc = qHash(child->attributeSchema().value(), size_t(0));
    const quint64 s = hp + 0x9e3779b9ull;
    return s ^ ((s << 6) + (s >> 2) + hc + 0x9e3779b9ull);
}

void collectLeafKeys(const std::vector<AttributeDefinition> &definitions, QSet<QString> &keys)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.children.empty()) {
            keys.insert(definition.key);
        } else {
            collectLeafKeys(definition.children, keys);
        }
    }
}

bool withoutPresentLeaves(AttributeDefinition &definition, const QSet<QString> &present)
{
    if (definition.children.empty()) {
        return !present.contains(definition.key);
    }
    std::vector<AttributeDefinition> kept;
    for (AttributeDefinition &child : definition.children) {
        if (withoutPresentLeaves(child, present)) {
            kept.push_back(std::move(child));
        }
    }
    definition.children = std::move(kept);
    return !definition.children.empty();
}

bool mergeMissingDefs(std::vector<AttributeDefinition> &destination,
                      const std::vector<AttributeDefinition> &source, const QSet<QString> &present)
{
    bool changed = false;
    for (const AttributeDefinition &incoming : source) {
        const auto match = std::find_if(destination.begin(), destination.end(),
                                        [&incoming](const AttributeDefinition &existing) {
                                            return existing.key == incoming.key;
                                        });
        if (match == destination.end()) {
            AttributeDefinition copy = incoming;
            if (withoutPresentLeaves(copy, present)) {
                destination.push_back(std::move(copy));
                changed = true;
            }
        } else if (!incoming.children.empty()) {
            changed = mergeMissingDefs(match->children, incoming.children, present) || changed;
        }
    }
    return changed;
}

bool hideRetiredLeaves(std::vector<AttributeDefinition> &definitions)
{
    bool changed = false;
    for (AttributeDefinition &definition : definitions) {
        if (!definition.children.empty()) {
            changed = hideRetiredLeaves(definition.children) || changed;
        } else if (isRetiredLeaf(definition.key) && definition.editorVisible) {
            definition.editorVisible = false;
            changed = true;
        }
    }
    return changed;
}

} // namespace Tavrin
