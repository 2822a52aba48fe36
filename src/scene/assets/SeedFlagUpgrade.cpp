#include "scene/assets/SeedFlagUpgrade.h"

#include "core/AttributeDefinition.h"
#include "core/AttributeLink.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/VariantCompare.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/data/Asset.h"
#include "scene/data/SeedFlagUpgradeMemo.h"
#include "scene/objects/other/AssetInstance.h"

namespace Tavrin {

namespace {

Asset *definitionAssetOf(DocumentObject *instance)
{
    const auto *link = dynamic_cast<const AttributeLink *>(
        instance->attributeByName(QStringLiteral("DefinitionAsset")));
    if (!link) {
        return nullptr;
    }
    if (DocumentObject *target = link->target()) {
        return qobject_cast<Asset *>(target);
    }
    Document *document = instance->document();
    if (link->targetId().isNull() || !document) {
        return nullptr;
    }
    return qobject_cast<Asset *>(document->findObject(link->targetId()));
}

bool differ(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
        return a.toDouble() != b.toDouble();
    }
    return !variantsEqual(a, b);
}

bool takeAssetValues(DocumentObject *object, const std::vector<AttributeDefinition> &schema,
                     const QList<QString> &keys, bool changed)
{
    if (!qobject_cast<AssetInstance *>(object)) {
        return changed;
    }
    Asset *asset = definitionAssetOf(object);
    if (!asset) {
        return changed;
    }
    bool result = changed;
    for (const QString &key : keys) {
        if (EquipmentAsset::ownershipScope(schema, key) == 0) {
            continue;
        }
        const Attribute *source = asset->attributeByName(key);
        if (!source) {
            continue;
        }
        const QVariant assetValue = source->toVariant();
        if (!assetValue.isValid()) {
            continue;
        }
        const Attribute *own = object->attributeByName(key);
        const QVariant ownValue = own ? own->toVariant() : QVariant();
        if (differ(assetValue, ownValue) && EquipmentAsset::setBagValue(object, key, assetValue)) {
            result = true;
        }
    }
    return result;
}

} // namespace

bool upgradeLegacySeedFlags(DocumentObject *object, const QString &seedTypeName,
                            SeedFlagUpgradeMemo *memo)
{
    QList<QString> takeKeys;
    const bool changed = upgradeLegacySeedFlagSchema(object, seedTypeName, memo, &takeKeys);
    if (takeKeys.isEmpty()) {
        return changed;
    }
    return takeAssetValues(object, object->schemaDefinitions(), takeKeys, changed);
}

} // namespace Tavrin
