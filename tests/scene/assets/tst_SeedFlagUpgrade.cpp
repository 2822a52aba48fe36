// Stored schemas take the seed's current flags for the known leaves, withdrawn leaves are
// hidden but kept, placed copies take their asset's value only for leaves that now belong to
// the asset, and one load pass computes each shared schema's upgrade once.
#include "scene/assets/SeedFlagUpgrade.h"
#include "scene/data/SeedFlagUpgradeMemo.h"

#include "core/AttributeFloat.h"
#include "core/AttributeLink.h"
#include "core/Document.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/other/AssetInstance.h"

#include <QtTest>

using namespace Tavrin;

namespace {

AttributeDefinition *findLeaf(std::vector<AttributeDefinition> &schema, const QString &key)
{
    for (AttributeDefinition &definition : schema) {
        if (definition.children.empty()) {
            if (definition.key == key) {
                return &definition;
            }
        } else if (AttributeDefinition *found = findLeaf(definition.children, key)) {
            return found;
        }
    }
    return nullptr;
}

// The seed's leaf, or a default (editable, keyless) definition when the seed lacks it.
AttributeDefinition seedLeaf(const QString &type, const QString &key)
{
    std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    const AttributeDefinition *leaf = findLeaf(schema, key);
    return leaf ? *leaf : AttributeDefinition{};
}

// The seed schema with the leaf's flags made editable, shown and writable, as older releases
// stored many of them.
std::vector<AttributeDefinition> legacySchema(const QString &type, const QString &key)
{
    std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    AttributeDefinition *leaf = findLeaf(schema, key);
    leaf->scope = AttributeScope::Editable;
    leaf->editorVisible = true;
    leaf->readOnly = false;
    return schema;
}

double floatValue(const DocumentObject *object, const QString &key)
{
    return object->attributeByName(key)->toVariant().toDouble();
}

} // namespace

class tst_SeedFlagUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tableHoldsEveryRow();
    void typeSchemaTakesSeedFlags();
    void placedCopyTakesAssetValue_data();
    void placedCopyTakesAssetValue();
    void withdrawnLeafIsHidden();
    void speakerArraySelfWeightIsNeverTaken();
    void memoComputesOncePerSharedSchema();
    void ownershipScopeAndBagValues();
};

void tst_SeedFlagUpgrade::initTestCase()
{
    registerSceneDataTypes();
}

void tst_SeedFlagUpgrade::tableHoldsEveryRow()
{
    QCOMPARE(legacySeedFlagRowCount(), 285);
    Document document;
    auto *type = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    type->setAttributeDefinitions(legacySchema(QStringLiteral("Hoist"), QStringLiteral("capacity")));
    // Types without rows, unknown types and empty schemas are left alone at once.
    QVERIFY(!upgradeLegacySeedFlags(type, QStringLiteral("Seating Aisle"), nullptr));
    QVERIFY(!upgradeLegacySeedFlags(type, QStringLiteral("hoist"), nullptr));
    QVERIFY(!upgradeLegacySeedFlags(nullptr, QStringLiteral("Hoist"), nullptr));
    ObjectType empty;
    QVERIFY(!upgradeLegacySeedFlags(&empty, QStringLiteral("Hoist"), nullptr));
}

void tst_SeedFlagUpgrade::typeSchemaTakesSeedFlags()
{
    const QString truss = QStringLiteral("Straight Truss");
    const QString key = QStringLiteral("selfWeight");
    const AttributeDefinition seed = seedLeaf(truss, key);
    QCOMPARE(seed.key, key);
    QVERIFY(seed.scope != AttributeScope::Editable);

    std::vector<AttributeDefinition> stored = legacySchema(truss, key);
    findLeaf(stored, key)->label = QStringLiteral("Own Label");
    Document document;
    auto *type = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    type->setAttributeDefinitions(stored);

    QVERIFY(upgradeLegacySeedFlags(type, truss, nullptr));
    std::vector<AttributeDefinition> upgraded = type->attributeDefinitions();
    const AttributeDefinition *leaf = findLeaf(upgraded, key);
    QCOMPARE(leaf->scope, seed.scope);
    QCOMPARE(leaf->editorVisible, seed.editorVisible);
    QCOMPARE(leaf->readOnly, seed.readOnly);
    QCOMPARE(leaf->label, QStringLiteral("Own Label"));

    // Already in line: not written back.
    const QString text = type->attributeSchema().value();
    QVERIFY(!upgradeLegacySeedFlags(type, truss, nullptr));
    QCOMPARE(type->attributeSchema().value(), text);
}

void tst_SeedFlagUpgrade::placedCopyTakesAssetValue_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("own");
    QTest::addColumn<bool>("linkResolved");
    QTest::addColumn<double>("expected");
    QTest::newRow("truss self weight now belongs to the asset")
        << "Straight Truss" << 7.0 << false << 42.5;
    QTest::newRow("resolved link") << "Truss Corner" << 7.0 << true << 42.5;
}

void tst_SeedFlagUpgrade::placedCopyTakesAssetValue()
{
    QFETCH(QString, type);
    QFETCH(double, own);
    QFETCH(bool, linkResolved);
    const QString key = QStringLiteral("selfWeight");
    QVERIFY(seedLeaf(type, key).scope != AttributeScope::Editable);

    Document document;
    const std::vector<AttributeDefinition> schema = legacySchema(type, key);
    auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
    asset->applySchema(schema);
    QVERIFY(EquipmentAsset::setBagValue(asset, key, 42.5));
    auto *copy = static_cast<AssetInstance *>(document.addObject(std::make_unique<AssetInstance>()));
    copy->applySchema(schema);
    QVERIFY(EquipmentAsset::setBagValue(copy, key, own));
    if (linkResolved) {
        copy->definitionAsset().setLink(asset);
    } else {
        // Known by id only, as right after loading.
        copy->definitionAsset().fromVariant(asset->id().toString());
    }

    document.openTransaction(QStringLiteral("Upgrade"));
    QVERIFY(upgradeLegacySeedFlags(copy, type, nullptr));
    document.commitTransaction();
    QTEST(floatValue(copy, key), "expected");
    std::vector<AttributeDefinition> upgraded = copy->schemaDefinitions();
    QCOMPARE(findLeaf(upgraded, key)->scope, seedLeaf(type, key).scope);

    // Undo takes back the schema and the taken value together.
    document.undo();
    QCOMPARE(floatValue(copy, key), own);

    // The asset itself never takes values.
    QVERIFY(upgradeLegacySeedFlags(asset, type, nullptr));
    QCOMPARE(floatValue(asset, key), 42.5);
}

void tst_SeedFlagUpgrade::withdrawnLeafIsHidden()
{
    // "deckShape" is listed for "Stage Deck" but the seed no longer has it.
    const QString deck = QStringLiteral("Stage Deck");
    std::vector<AttributeDefinition> seed = equipmentSeedCatalog().resolvedSchema(deck);
    QVERIFY(!findLeaf(seed, QStringLiteral("deckShape")));

    AttributeDefinition withdrawn;
    withdrawn.key = QStringLiteral("deckShape");
    withdrawn.label = QStringLiteral("Shape");
    withdrawn.defaultValue = QStringLiteral("Square");
    AttributeDefinition holder;
    holder.key = QStringLiteral("old");
    holder.children = {withdrawn};

    Document document;
    auto *type = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    type->setAttributeDefinitions({holder});
    QVERIFY(upgradeLegacySeedFlags(type, deck, nullptr));
    std::vector<AttributeDefinition> upgraded = type->attributeDefinitions();
    const AttributeDefinition *leaf = findLeaf(upgraded, withdrawn.key);
    QVERIFY(leaf);
    QVERIFY(!leaf->editorVisible);
    QCOMPARE(leaf->label, withdrawn.label);
    QCOMPARE(leaf->defaultValue, withdrawn.defaultValue);
    // Hidden already: nothing changes.
    const QString text = type->attributeSchema().value();
    QVERIFY(!upgradeLegacySeedFlags(type, deck, nullptr));
    QCOMPARE(type->attributeSchema().value(), text);
}

void tst_SeedFlagUpgrade::speakerArraySelfWeightIsNeverTaken()
{
    const QString array = QStringLiteral("Speaker Array");
    const QString key = QStringLiteral("selfWeight");
    std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(array);
    QVERIFY(!findLeaf(schema, key));
    AttributeDefinition stored;
    stored.key = key;
    stored.type = AttributeType::Float;
    stored.scope = AttributeScope::Hidden;
    schema.front().children.push_back(stored);

    Document document;
    auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
    asset->applySchema(schema);
    EquipmentAsset::setBagValue(asset, key, 90.0);
    auto *copy = static_cast<AssetInstance *>(document.addObject(std::make_unique<AssetInstance>()));
    copy->applySchema(schema);
    EquipmentAsset::setBagValue(copy, key, 3.0);
    copy->definitionAsset().setLink(asset);

    QVERIFY(upgradeLegacySeedFlags(copy, array, nullptr));
    std::vector<AttributeDefinition> upgraded = copy->schemaDefinitions();
    QVERIFY(!findLeaf(upgraded, key)->editorVisible);
    QCOMPARE(floatValue(copy, key), 3.0);
}

void tst_SeedFlagUpgrade::memoComputesOncePerSharedSchema()
{
    const QString type = QStringLiteral("Straight Truss");
    const QString key = QStringLiteral("selfWeight");
    const std::vector<AttributeDefinition> schema = legacySchema(type, key);

    Document document;
    auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
    asset->applySchema(schema);
    EquipmentAsset::setBagValue(asset, key, 12.0);
    std::vector<AssetInstance *> copies;
    for (int i = 0; i < 1000; ++i) {
        auto *copy =
            static_cast<AssetInstance *>(document.addObject(std::make_unique<AssetInstance>()));
        copy->applySchema(schema);
        copy->definitionAsset().setLink(asset);
        copies.push_back(copy);
    }
    QCOMPARE(copies.front()->schemaRef().definitions, copies.back()->schemaRef().definitions);

    SeedFlagUpgradeMemo memo;
    for (AssetInstance *copy : copies) {
        QVERIFY(upgradeLegacySeedFlags(copy, type, &memo));
    }
    QCOMPARE(memo.computed, quint64(1));
    QCOMPARE(memo.entries.size(), 1);
    const auto shared = copies.front()->schemaRef().definitions;
    for (AssetInstance *copy : copies) {
        QCOMPARE(copy->schemaRef().definitions, shared);
        QCOMPARE(floatValue(copy, key), 12.0);
    }
    std::vector<AttributeDefinition> upgraded = *shared;
    QCOMPARE(findLeaf(upgraded, key)->scope, seedLeaf(type, key).scope);
}

void tst_SeedFlagUpgrade::ownershipScopeAndBagValues()
{
    AttributeDefinition hidden;
    hidden.key = QStringLiteral("model");
    hidden.scope = AttributeScope::Hidden;
    AttributeDefinition weight;
    weight.key = QStringLiteral("weight");
    weight.scope = AttributeScope::Uneditable;
    AttributeDefinition groupDef;
    groupDef.key = QStringLiteral("g");
    groupDef.children = {hidden, weight};
    std::vector<AttributeDefinition> schema{groupDef};
    QCOMPARE(EquipmentAsset::ownershipScope(schema, QStringLiteral("model")), 2);
    QCOMPARE(EquipmentAsset::ownershipScope(schema, QStringLiteral("weight")), 1);
    QCOMPARE(EquipmentAsset::ownershipScope(schema, QStringLiteral("none")), 0);
    // With a finish list, the product identity is per copy.
    AttributeDefinition finishes;
    finishes.key = QStringLiteral("finishes");
    schema.front().children.push_back(finishes);
    QCOMPARE(EquipmentAsset::ownershipScope(schema, QStringLiteral("model")), 0);
    QCOMPARE(EquipmentAsset::ownershipScope(schema, QStringLiteral("weight")), 1);

    Asset holder;
    AttributeDefinition number;
    number.key = QStringLiteral("n");
    number.type = AttributeType::Float;
    holder.applySchema({number});
    QVERIFY(EquipmentAsset::setBagValue(&holder, QStringLiteral("n"), QStringLiteral("2.5")));
    QCOMPARE(floatValue(&holder, QStringLiteral("n")), 2.5);
    QVERIFY(EquipmentAsset::setBagValue(&holder, QStringLiteral("n"), 2.5));
    QVERIFY(!EquipmentAsset::setBagValue(&holder, QStringLiteral("missing"), 1));
}

QTEST_GUILESS_MAIN(tst_SeedFlagUpgrade)
#include "tst_SeedFlagUpgrade.moc"
