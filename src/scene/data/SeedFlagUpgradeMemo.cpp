#include "scene/data/SeedFlagUpgradeMemo.h"

#include "core/AttributeDefinition.h"
#include "core/DocumentObject.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"

namespace Tavrin {

namespace {

struct UpgradeRow
{
    QString key;
    bool takeAssetValue = false;
};

// Leaves whose flags changed between releases, per seed type, in table order. A key marked
// with '*' now belongs to the asset, so placed copies take the asset's value.
QHash<QString, QList<UpgradeRow>> buildTable()
{
    const char *const trussCommon =
        "connectionSystem compatibleSystems partNumber braceDiameter selfWeight* manufacturer "
        "series model isGeneric itemCode lengthBasis crossSection crossSectionShape width height "
        "chordDiameter bracesPerMetre bracePattern braceAngle chordInset";
    const char *const device =
        "manufacturer model gdtfDefinition dmxModes modeFootprints isMover fixtureType beamAngle "
        "lumens colorTemperature wattage powerInConnector powerThruConnector weight";
    const char *const powered = "wattage powerInConnector powerThruConnector weight";

    const QList<QPair<const char *, QString>> groups = {
        {"Stage Deck", "deckShape"},
        {"Lighting Position (Pipe)",
         "diameter trimHeight selfWeight* manufacturer series model isGeneric"},
        {"Straight Truss", trussCommon},
        {"Truss Corner",
         QString::fromLatin1(trussCommon) + " cornerStyle nodeLengths blockSize nodeCount"},
        {"Circular Truss", QString::fromLatin1(trussCommon) + " outerDiameter innerDiameter"},
        {"Truss Hinge", QString::fromLatin1(trussCommon) + " hingeLengths hingeAxis hingeStyle"},
        {"Truss Accessory",
         "connectionSystem compatibleSystems partNumber selfWeight* manufacturer series model "
         "isGeneric itemCode lengthBasis crossSection crossSectionShape width height "
         "chordDiameter bodyLength"},
        {"Lighting Position (Ladder)", "selfWeight* overallHeight width rungCount rungSpacing"},
        {"Insert Connection", "selfWeight* hardwareType wll"},
        {"Speaker Array",
         "selfWeight family manufacturer cabinetModel cabinetWeight cabinetCount deployment "
         "topAngle splayAngles flybarModel flybarWidth flybarHeight flybarDepth flybarWeight "
         "totalWeight"},
        {"Lighting Device", device},
        {"Effect", device},
        {"Accessory", device},
        {"Power/Data Device", device},
        {"Laser", device},
        {"Control Device", device},
        {"Misc Device", device},
        {"Lighting Accessory", "manufacturer model weight modelRef clampCount"},
        {"Hoist", QString::fromLatin1(powered) + " manufacturer model capacity speed"},
        {"Speaker",
         QString::fromLatin1(powered)
             + " manufacturer model coverageH coverageV maxSPL impedance cabinetKind family "
               "width height rearHeight depth orientation flown"},
        {"LED Screen",
         QString::fromLatin1(powered)
             + " pixelPitch resolutionW resolutionH brightness panelModel panelDepth panelWeight"},
        {"Projector", QString::fromLatin1(powered) + " lumens resolutionW resolutionH"},
        {"Camera", "cameraType sensorSize"},
    };

    QHash<QString, QList<UpgradeRow>> table;
    for (const auto &[name, keys] : groups) {
        QList<UpgradeRow> &rows = table[QString::fromLatin1(name)];
        for (QString key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool take = key.endsWith(QLatin1Char('*'));
            if (take) {
                key.chop(1);
            }
            rows.append(UpgradeRow{key, take});
        }
    }
    return table;
}

const QHash<QString, QList<UpgradeRow>> &upgradeTable()
{
    static const QHash<QString, QList<UpgradeRow>> table = buildTable();
    return table;
}

AttributeDefinition *findSchemaLeaf(std::vector<AttributeDefinition> &schema, const QString &key)
{
    for (AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            if (definition.key == key) {
                return &definition;
            }
        } else if (AttributeDefinition *found = findSchemaLeaf(definition.children, key)) {
            return found;
        }
    }
    return nullptr;
}

quint64 identityOf(const SchemaRef &schema)
{
    return quint64(quintptr(schema.definitions.get()));
}

} // namespace

int legacySeedFlagRowCount()
{
    int count = 0;
    for (const QList<UpgradeRow> &rows : upgradeTable()) {
        count += int(rows.size());
    }
    return count;
}

bool upgradeLegacySeedFlagSchema(DocumentObject *object, const QString &seedTypeName,
                                 SeedFlagUpgradeMemo *memo, QList<QString> *takeKeysOut)
{
    if (takeKeysOut) {
        takeKeysOut->clear();
    }
    if (!object) {
        return false;
    }
    const auto rowsIt = upgradeTable().constFind(seedTypeName);
    if (rowsIt == upgradeTable().cend()) {
        return false;
    }
    auto *type = qobject_cast<ObjectType *>(object);
    const bool memoised = memo && !type;

    std::vector<AttributeDefinition> schema;
    SchemaRef before;
    if (type) {
        schema = type->attributeDefinitions();
    } else {
        before = object->schemaRef();
        if (memoised && !before.isEmpty()) {
            const auto hit = memo->entries.constFind({seedTypeName, identityOf(before)});
            if (hit != memo->entries.cend()) {
                if (hit->changed) {
                    object->applySchemaRef(hit->after);
                }
                if (takeKeysOut) {
                    *takeKeysOut = hit->takeKeys;
                }
                return hit->changed;
            }
        }
        schema = object->schemaDefinitions();
    }
    if (schema.empty()) {
        return false;
    }
    if (memoised) {
        ++memo->computed;
    }

    std::vector<AttributeDefinition> seed = equipmentSeedCatalog().resolvedSchema(seedTypeName);
    bool changed = false;
    QList<QString> takeKeys;
    for (const UpgradeRow &row : *rowsIt) {
        AttributeDefinition *stored = findSchemaLeaf(schema, row.key);
        if (!stored) {
            continue;
        }
        if (const AttributeDefinition *current = findSchemaLeaf(seed, row.key)) {
            if (row.takeAssetValue) {
                takeKeys.append(row.key);
            }
            if (stored->editorVisible != current->editorVisible || stored->scope != current->scope
                || stored->readOnly != current->readOnly) {
                stored->editorVisible = current->editorVisible;
                stored->scope = current->scope;
                stored->readOnly = current->readOnly;
                changed = true;
            }
        } else if (stored->editorVisible) {
            // Withdrawn from the seed: kept with its value, no longer shown.
            stored->editorVisible = false;
            changed = true;
        }
    }

    if (changed) {
        if (type) {
            type->setAttributeDefinitions(schema);
        } else {
            object->applySchema(schema);
        }
    }
    if (memoised && !before.isEmpty()) {
        SeedFlagUpgradeMemo::Entry entry;
        entry.before = before;
        entry.takeKeys = takeKeys;
        entry.changed = changed;
        if (changed) {
            entry.after = object->schemaRef();
        }
        memo->entries.insert({seedTypeName, identityOf(before)}, entry);
    }
    if (takeKeysOut) {
        *takeKeysOut = takeKeys;
    }
    return changed;
}

} // namespace Tavrin
