#include "scene/data/EquipmentSchemaSeed.h"

#include "core/SoftAssert.h"
#include "scene/data/EquipmentSeedTables.h"
#include "scene/data/MvrAttributeGroup.h"

#include <QHash>
#include <QSet>

namespace Tavrin {

namespace {

using namespace SeedTables;

QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Seed defaults are written as text in the rows; the leaf's value type decides the variant
// type, so an int leaf defaults to an int and a float leaf to a double.
QVariant defaultValueOf(Ty type, const char *utf8)
{
    if (!utf8) {
        return QVariant();
    }
    const QString value = QString::fromUtf8(utf8);
    switch (type) {
    case Ty::Int:
        return QVariant(value.toInt());
    case Ty::Float:
        return QVariant(value.toDouble());
    case Ty::Bool:
        return QVariant(value == QLatin1String("true"));
    default:
        return QVariant(value);
    }
}

QVariantList optionsOf(const char *utf8)
{
    QVariantList options;
    if (utf8) {
        const QStringList parts = QString::fromUtf8(utf8).split(QLatin1Char('|'));
        for (const QString &part : parts) {
            options.append(part);
        }
    }
    return options;
}

const GroupRow *groupRow(const QString &id)
{
    for (const GroupRow &row : groupRows()) {
        if (id == QLatin1String(row.id)) {
            return &row;
        }
    }
    return nullptr;
}

AttributeDefinition buildGroup(const QString &id);

AttributeDefinition buildChild(const LeafRow &row)
{
    if (row.type == Ty::Nested) {
        return buildGroup(QString::fromLatin1(row.key));
    }
    AttributeDefinition leaf =
        Seed::leaf(text(row.key), text(row.label), static_cast<AttributeType>(row.type),
                   static_cast<AttributeShape>(row.shape), static_cast<QuantityKind>(row.quantity),
                   text(row.description), optionsOf(row.options), text(row.refCategory));
    leaf.defaultValue = defaultValueOf(row.type, row.defaultValue);
    if (row.flags & F::Hidden) {
        setAttributeScope(leaf, AttributeScope::Hidden);
    } else if (row.flags & F::Uneditable) {
        leaf = Seed::actorUneditable(std::move(leaf));
    }
    if (row.flags & F::NotInEditor) {
        leaf.editorVisible = false;
    }
    if (row.flags & F::ReadOnly) {
        leaf.readOnly = true;
    }
    return leaf;
}

AttributeDefinition buildGroup(const QString &id)
{
    if (id == QLatin1String(MvrBag::GroupName)) {
        return mvrAttributeGroup();
    }
    const GroupRow *row = groupRow(id);
    TAVRIN_ASSERT(row, return AttributeDefinition());

    std::vector<AttributeDefinition> children;
    children.reserve(row->children.size());
    for (const LeafRow &child : row->children) {
        children.push_back(buildChild(child));
    }
    AttributeDefinition group =
        Seed::group(text(row->key), text(row->label), std::move(children), text(row->description));
    if (row->flags & G::NotInEditor) {
        group.editorVisible = false;
    }
    if (row->flags & G::ListShape) {
        group.shape = AttributeShape::List;
    }
    if (row->flags & G::AllUneditable) {
        group = Seed::actorUneditable(std::move(group));
    }
    if (row->flags & G::AllHidden) {
        setAttributeScope(group, AttributeScope::Hidden);
    }
    if (row->flags & G::LeavesOutOfEditor) {
        Seed::hideLeaves(group);
    }
    return group;
}

SchemaTypeEntry buildType(const TypeRow &row)
{
    std::vector<AttributeDefinition> groups;
    const QStringList ids =
        QString::fromLatin1(row.groups).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        if (id.startsWith(QLatin1Char('!'))) {
            groups.push_back(Seed::actorUneditable(buildGroup(id.mid(1))));
        } else {
            groups.push_back(buildGroup(id));
        }
    }
    return Seed::type(text(row.name), text(row.description), std::move(groups), text(row.parent));
}

// Nested groups are shown inline unless their key also names a top-level group somewhere, so
// that the same section looks the same wherever it appears.
void markCategories(std::vector<AttributeDefinition> &definitions, const QSet<QString> &keys)
{
    for (AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            definition.category = keys.contains(definition.key);
            markCategories(definition.children, keys);
        }
    }
}

void runCategoryPass(SchemaCatalog &catalog)
{
    QSet<QString> topLevelGroupKeys;
    for (const SchemaTypeEntry &type : catalog.types) {
        for (const AttributeDefinition &item : type.schema) {
            if (item.isGroup()) {
                topLevelGroupKeys.insert(item.key);
            }
        }
    }
    for (SchemaTypeEntry &type : catalog.types) {
        markCategories(type.schema, topLevelGroupKeys);
    }
}

const QSet<QString> &deviceTypeNames()
{
    static const QSet<QString> names{
        QStringLiteral("Lighting Device"), QStringLiteral("Effect"),
        QStringLiteral("Accessory"),       QStringLiteral("Power/Data Device"),
        QStringLiteral("Laser"),           QStringLiteral("Control Device"),
        QStringLiteral("Misc Device"),
    };
    return names;
}

// Identity and fixture-file data belong to the asset: a placed device never carries its own.
const QSet<QString> &deviceHiddenKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("manufacturer"),   QStringLiteral("model"),
        QStringLiteral("gdtfDefinition"), QStringLiteral("dmxModes"),
        QStringLiteral("modeFootprints"), QStringLiteral("isMover"),
    };
    return keys;
}

// Physical data of the device model: shown on a placed device, but only the asset changes it.
const QSet<QString> &deviceUneditableKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("fixtureType"),
        QStringLiteral("beamAngle"),
        QStringLiteral("lumens"),
        QStringLiteral("colorTemperature"),
        QStringLiteral("wattage"),
        QStringLiteral("powerInConnector"),
        QStringLiteral("powerThruConnector"),
        QStringLiteral("weight"),
    };
    return keys;
}

void applyDeviceScopes(std::vector<AttributeDefinition> &definitions)
{
    for (AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            applyDeviceScopes(definition.children);
        } else if (deviceHiddenKeys().contains(definition.key)) {
            setAttributeScope(definition, AttributeScope::Hidden);
        } else if (deviceUneditableKeys().contains(definition.key)) {
            definition = Seed::actorUneditable(std::move(definition));
        }
    }
}

void runDevicePass(SchemaCatalog &catalog)
{
    for (SchemaTypeEntry &type : catalog.types) {
        if (deviceTypeNames().contains(type.name)) {
            applyDeviceScopes(type.schema);
        }
    }
}

AttributeDefinition sharedGroup(const char *id)
{
    return buildGroup(QString::fromLatin1(id));
}

} // namespace

namespace Seed {

SchemaTypeEntry type(const QString &name, const QString &description,
                     std::vector<AttributeDefinition> groups, const QString &parent)
{
    SchemaTypeEntry entry;
    entry.name = name;
    entry.parent = parent;
    entry.description = description;
    entry.schema = std::move(groups);
    return entry;
}

AttributeDefinition group(const QString &key, const QString &label,
                          std::vector<AttributeDefinition> children, const QString &description)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.label = label;
    definition.description = description;
    definition.children = std::move(children);
    return definition;
}

AttributeDefinition leaf(const QString &key, const QString &label, AttributeType type,
                         AttributeShape shape, QuantityKind quantity, const QString &description,
                         QVariantList options, const QString &refCategory)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.label = label;
    definition.type = type;
    definition.shape = shape;
    definition.quantity = quantity;
    definition.description = description;
    definition.options = std::move(options);
    definition.refCategory = refCategory;
    return definition;
}

AttributeDefinition actorUneditable(AttributeDefinition definition)
{
    if (definition.isGroup()) {
        for (AttributeDefinition &child : definition.children) {
            child = actorUneditable(std::move(child));
        }
    } else if (definition.scope == AttributeScope::Editable) {
        definition.scope = AttributeScope::Uneditable;
    }
    return definition;
}

void hideLeaves(AttributeDefinition &definition)
{
    if (definition.isGroup()) {
        for (AttributeDefinition &child : definition.children) {
            hideLeaves(child);
        }
    } else {
        definition.editorVisible = false;
    }
}

AttributeDefinition gIdentity()
{
    return sharedGroup("identity");
}
AttributeDefinition gDmxAddress()
{
    return sharedGroup("dmxAddress");
}
AttributeDefinition gRiggablePosition()
{
    return sharedGroup("riggablePosition");
}
AttributeDefinition gProductIdentity()
{
    return sharedGroup("productIdentity");
}
AttributeDefinition gDevice()
{
    return sharedGroup("device");
}
AttributeDefinition gPatch()
{
    return sharedGroup("patch");
}
AttributeDefinition gPower()
{
    return sharedGroup("power");
}
AttributeDefinition gMass()
{
    return sharedGroup("mass");
}
AttributeDefinition gTrussProduct()
{
    return sharedGroup("trussProduct");
}
AttributeDefinition gTrussFinish()
{
    return sharedGroup("trussFinish");
}
AttributeDefinition gTrussSection()
{
    return sharedGroup("trussSection");
}
AttributeDefinition gTrussBracing()
{
    return sharedGroup("bracing");
}
AttributeDefinition gSpeakerCabinet()
{
    return sharedGroup("cabinet");
}
AttributeDefinition gPhysicalData()
{
    return sharedGroup("physicalData");
}

} // namespace Seed

SchemaCatalog buildEquipmentSeedCatalog()
{
    SchemaCatalog catalog;
    const auto rows = typeRows();
    catalog.types.reserve(rows.size());
    for (const TypeRow &row : rows) {
        catalog.types.push_back(buildType(row));
    }
    runCategoryPass(catalog);
    runDevicePass(catalog);
    return catalog;
}

const SchemaCatalog &equipmentSeedCatalog()
{
    static const SchemaCatalog catalog = buildEquipmentSeedCatalog();
    return catalog;
}

QStringList equipmentSeedTypeNames()
{
    QStringList names;
    const SchemaCatalog &catalog = equipmentSeedCatalog();
    names.reserve(qsizetype(catalog.types.size()));
    for (const SchemaTypeEntry &type : catalog.types) {
        names.append(type.name);
    }
    return names;
}

QStringList creatableAssetTypeNames()
{
    static const QStringList candidates{
        QStringLiteral("Lighting Device"), QStringLiteral("Lighting Position (Pipe)"),
        QStringLiteral("Straight Truss"),  QStringLiteral("Circular Truss"),
        QStringLiteral("Truss Corner"),    QStringLiteral("Truss Hinge"),
        QStringLiteral("Truss Accessory"), QStringLiteral("Hoist"),
        QStringLiteral("Stage Deck"),      QStringLiteral("Soft Goods"),
    };
    const SchemaCatalog &catalog = equipmentSeedCatalog();
    QStringList names;
    for (const QString &name : candidates) {
        if (catalog.entry(name) && !catalog.resolvedSchema(name).empty()) {
            names.append(name);
        }
    }
    return names;
}

QString equipmentTypeGroupName(const QString &typeName)
{
    static const QSet<QString> trussTypes{
        QStringLiteral("Straight Truss"),  QStringLiteral("Truss Corner"),
        QStringLiteral("Circular Truss"),  QStringLiteral("Truss Hinge"),
        QStringLiteral("Truss Accessory"), QStringLiteral("Truss Cross-Section"),
    };
    return trussTypes.contains(typeName) ? QStringLiteral("Truss") : QString();
}

QString canonicalSeedTypeName(const QString &name)
{
    static const QHash<QString, QString> byFoldedName = [] {
        QHash<QString, QString> table;
        for (const SchemaTypeEntry &type : equipmentSeedCatalog().types) {
            table.insert(type.name.trimmed().toCaseFolded(), type.name);
        }
        return table;
    }();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QString();
    }
    return byFoldedName.value(trimmed.toCaseFolded());
}

} // namespace Tavrin
