#include "scene/assets/EquipmentStyle.h"

#include "core/Document.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/SchemaCatalog.h"
#include "scene/objects/other/EquipmentObject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {

namespace {

// A pipe's trim height belongs to where it hangs, never to its style.
const QString kPipeType = QStringLiteral("Lighting Position (Pipe)");
const QString kTrimHeight = QStringLiteral("trimHeight");

void collectLeafKeys(const std::vector<AttributeDefinition> &schema, QStringList &keys)
{
    for (const AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            keys.append(definition.key);
        } else {
            collectLeafKeys(definition.children, keys);
        }
    }
}

QMap<QString, QVariant> valueSnapshot(const DocumentObject *object,
                                      const std::vector<AttributeDefinition> &schema,
                                      const QString &typeName)
{
    QMap<QString, QVariant> values;
    if (!object) {
        return values;
    }
    QStringList keys;
    collectLeafKeys(schema, keys);
    for (const QString &key : keys) {
        if (typeName == kPipeType && key == kTrimHeight) {
            continue;
        }
        const QVariant value = EquipmentAsset::bagValue(object, key);
        if (value.isValid()) {
            values.insert(key, value);
        }
    }
    return values;
}

} // namespace

EquipmentStyle EquipmentStyle::fromHost(const DocumentObject *instance, const QString &id,
                                        const QString &name)
{
    EquipmentStyle style;
    if (!instance) {
        return style;
    }
    style.id = id;
    style.name = name;
    if (const auto *equipment = qobject_cast<const EquipmentObject *>(instance)) {
        style.type = equipment->equipmentTypeName();
    }
    style.values = valueSnapshot(instance, instance->schemaDefinitions(), style.type);
    return style;
}

std::optional<EquipmentStyle> EquipmentStyle::fromAsset(const Asset *asset)
{
    if (!asset || !asset->isEquipmentStyle().value()) {
        return std::nullopt;
    }
    EquipmentStyle style;
    style.type = asset->equipmentType().value();
    style.name = asset->name().value();
    const QJsonObject origin =
        QJsonDocument::fromJson(asset->styleOrigin().value().toUtf8()).object();
    style.id = origin.value(QStringLiteral("styleId")).toString();
    if (style.id.isEmpty()) {
        style.id = asset->id().toString();
    }
    const QString styleName = origin.value(QStringLiteral("styleName")).toString();
    if (!styleName.isEmpty()) {
        style.name = styleName;
    }
    style.segments = SchemaPreset::segmentsFromJson(origin.value(QStringLiteral("segments")));
    style.values = valueSnapshot(asset, asset->schemaDefinitions(), style.type);
    return style;
}

EquipmentStyle EquipmentStyle::fromPreset(const SchemaPreset &preset)
{
    EquipmentStyle style;
    style.id = preset.id;
    style.type = preset.type;
    style.name = preset.name;
    const QVariantMap values = preset.values.toVariantMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!(style.type == kPipeType && it.key() == kTrimHeight)) {
            style.values.insert(it.key(), it.value());
        }
    }
    style.segments = preset.segments;
    return style;
}

SchemaPreset EquipmentStyle::toPreset() const
{
    SchemaPreset preset;
    preset.id = id;
    preset.type = type;
    preset.name = name;
    QVariantMap map;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        map.insert(it.key(), it.value());
    }
    preset.values = QJsonObject::fromVariantMap(map);
    preset.segments = segments;
    return preset;
}

Asset *EquipmentStyle::toAsset(Document *document) const
{
    if (!document || type.isEmpty() || !equipmentSeedCatalog().entry(type)) {
        return nullptr;
    }
    const std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    auto *asset = document->addObject<Asset>(nullptr, nullptr);
    asset->name().setValue(name.isEmpty() ? type : name);
    asset->equipmentType().setValue(type);
    asset->isEquipmentStyle().setValue(true);
    QJsonObject origin;
    if (!segments.isEmpty()) {
        origin.insert(QStringLiteral("segments"), SchemaPreset::segmentsToJson(segments));
    }
    origin.insert(QStringLiteral("styleId"), id);
    origin.insert(QStringLiteral("styleName"), name);
    asset->styleOrigin().setValue(
        QString::fromUtf8(QJsonDocument(origin).toJson(QJsonDocument::Compact)));
    asset->applySchema(schema);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        EquipmentAsset::setBagValue(asset, it.key(), it.value());
    }
    return asset;
}

} // namespace Tavrin
