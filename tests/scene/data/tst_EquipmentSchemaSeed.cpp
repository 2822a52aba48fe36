// The built-in equipment seed holds exactly its 42 types in their fixed order, with the
// inheritance, scopes, editor flags, categories and typed defaults that placement, import and
// paperwork code rely on.
#include "core/VariantCompare.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/MvrAttributeGroup.h"

#include <QSet>
#include <QtTest>

#include <thread>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::AttributeScope)
Q_DECLARE_METATYPE(Tavrin::AttributeShape)

namespace {

// "group/leaf" or "group/nested/leaf" in the type's resolved schema; the first match wins.
const AttributeDefinition *findPath(const std::vector<AttributeDefinition> &schema,
                                    const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    const std::vector<AttributeDefinition> *level = &schema;
    const AttributeDefinition *found = nullptr;
    for (const QString &part : parts) {
        found = nullptr;
        for (const AttributeDefinition &definition : *level) {
            if (definition.key == part) {
                found = &definition;
                break;
            }
        }
        if (!found) {
            return nullptr;
        }
        level = &found->children;
    }
    return found;
}

QStringList keysOf(const std::vector<AttributeDefinition> &definitions)
{
    QStringList keys;
    for (const AttributeDefinition &definition : definitions) {
        keys.append(definition.key);
    }
    return keys;
}

int leafCount(const std::vector<AttributeDefinition> &definitions)
{
    int count = 0;
    for (const AttributeDefinition &definition : definitions) {
        count += definition.isGroup() ? leafCount(definition.children) : 1;
    }
    return count;
}

void collectDefaults(const std::vector<AttributeDefinition> &definitions, const QString &prefix,
                     QStringList &out)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.key == QLatin1String(MvrBag::GroupName)) {
            continue;
        }
        if (definition.isGroup()) {
            collectDefaults(definition.children, prefix + definition.key + QLatin1Char('/'), out);
        } else if (definition.defaultValue.isValid()) {
            out.append(prefix + definition.key);
        }
    }
}

} // namespace

class tst_EquipmentSchemaSeed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seedList_data();
    void seedList();
    void onlyThreeTypesHaveParents();
    void resolvedGroups_data();
    void resolvedGroups();
    void typedDefaults_data();
    void typedDefaults();
    void noOtherLeafHasADefault();
    void leafFlags_data();
    void leafFlags();
    void groupFlags_data();
    void groupFlags();
    void everyTopLevelGroupIsACategory();
    void devicePassChangesOnlyTheTypesCopies();
    void schemaTextHasNoNullDefaults();
    void processWideSeedIsBuiltOnce();
    void canonicalSeedTypeName_data();
    void canonicalSeedTypeName();
    void equipmentTypeGroupName_data();
    void equipmentTypeGroupName();
    void creatableAssetTypeNames();
};

void tst_EquipmentSchemaSeed::seedList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("ownLeaves");
    struct Row
    {
        const char *name;
        const char *parent;
        int ownLeaves; // leaves at any depth of the type's own groups
    };
    const Row rows[] = {
        {"Lighting Device", "", 57},
        {"Lighting Accessory", "", 7},
        {"Lighting Position (Pipe)", "", 11},
        {"Lighting Position (Ladder)", "", 8},
        {"GDTF Fixture Definition", "", 10},
        {"Focus Point", "", 25},
        {"Effect", "", 14},
        {"Laser", "", 14},
        {"Power/Data Device", "", 14},
        {"Control Device", "", 14},
        {"Misc Device", "", 14},
        {"Accessory", "", 4},
        {"Straight Truss", "", 55},
        {"Truss Corner", "", 61},
        {"Circular Truss", "", 60},
        {"Truss Hinge", "", 60},
        {"Truss Accessory", "", 51},
        {"Truss Cross-Section", "", 17},
        {"Hoist", "", 40},
        {"Hoist Origin", "", 2},
        {"House Rigging Point", "", 4},
        {"Insert Connection", "", 5},
        {"Insert Drop", "", 5},
        {"Speaker", "", 21},
        {"Speaker- Passive", "Speaker", 8},
        {"Speaker- Active", "Speaker", 6},
        {"Speaker Frame", "", 15},
        {"Speaker Array", "", 39},
        {"Cable Run", "", 8},
        {"LED Panel", "", 19},
        {"Curved LED Panel", "LED Panel", 1},
        {"LED Screen", "", 64},
        {"Projector", "", 38},
        {"Video Screen", "", 31},
        {"Camera", "", 7},
        {"Stage Deck", "", 7},
        {"Custom Stage Piece", "", 12},
        {"Stage Ramp", "", 11},
        {"Stage Steps", "", 12},
        {"Soft Goods", "", 11},
        {"Seating Section", "", 12},
        {"Seating Aisle", "", 7},
    };
    int index = 0;
    for (const auto &row : rows) {
        QTest::addRow("%d %s", index + 1, row.name)
            << index << QString::fromUtf8(row.name) << QString::fromUtf8(row.parent)
            << row.ownLeaves;
        ++index;
    }
}

void tst_EquipmentSchemaSeed::seedList()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(int, ownLeaves);

    const SchemaCatalog &seed = equipmentSeedCatalog();
    QCOMPARE(seed.types.size(), std::size_t(42));
    const SchemaTypeEntry &type = seed.types.at(std::size_t(index));
    QCOMPARE(type.name, name);
    QCOMPARE(type.parent, parent);
    QVERIFY(!type.description.isEmpty());
    QVERIFY(type.behaviour.isEmpty());
    QCOMPARE(leafCount(type.schema), ownLeaves);
    QCOMPARE(equipmentSeedTypeNames().at(index), name);
}

void tst_EquipmentSchemaSeed::onlyThreeTypesHaveParents()
{
    QStringList withParent;
    for (const SchemaTypeEntry &type : equipmentSeedCatalog().types) {
        if (!type.parent.isEmpty()) {
            withParent.append(type.name);
            QVERIFY2(equipmentSeedCatalog().entry(type.parent), qPrintable(type.parent));
        }
    }
    QCOMPARE(withParent,
             QStringList({QStringLiteral("Speaker- Passive"), QStringLiteral("Speaker- Active"),
                          QStringLiteral("Curved LED Panel")}));
    QCOMPARE(equipmentSeedTypeNames().size(), 42);
}

void tst_EquipmentSchemaSeed::resolvedGroups_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("ownKeys");
    QTest::addColumn<QStringList>("resolvedKeys");

    const QStringList speaker{"identity",       "mass",     "cabinet",
                              "speakerCabinet", "acoustic", "speakerDeployment"};
    const QStringList ledPanel{"identity", "physicalData", "ledPanelImage", "ledPanelPower",
                               "ledPanelRigging"};
    const QStringList truss{"riggablePosition", "productIdentity", "trussProduct", "trussFinish",
                            "trussSection",     "bracing",         "truss",        "mvr"};
    const QStringList device{"identity", "device", "patch", "power", "mass"};

    QTest::newRow("passive speaker")
        << "Speaker- Passive" << QStringList{"speakerPassive", "speakerAmpPatch"}
        << speaker + QStringList{"speakerPassive", "speakerAmpPatch"};
    QTest::newRow("active speaker")
        << "Speaker- Active" << QStringList{"power", "speakerAmplifier", "speakerPowerPatch"}
        << speaker + QStringList{"power", "speakerAmplifier", "speakerPowerPatch"};
    QTest::newRow("curved panel") << "Curved LED Panel" << QStringList{"ledPanelCurve"}
                                  << ledPanel + QStringList{"ledPanelCurve"};
    QTest::newRow("lighting device")
        << "Lighting Device" << QStringList{"identity", "fixture", "purpose", "patch",    "beam",
                                            "circuit",  "power",   "mass",    "mounting", "mvr"}
        << QStringList{"identity", "fixture", "purpose", "patch",    "beam",
                       "circuit",  "power",   "mass",    "mounting", "mvr"};
    QTest::newRow("focus point") << "Focus Point" << QStringList{"mvr"} << QStringList{"mvr"};
    QTest::newRow("effect") << "Effect" << device << device;
    QTest::newRow("misc device") << "Misc Device" << device << device;
    QTest::newRow("straight truss") << "Straight Truss" << truss << truss;
    QTest::newRow("truss hinge") << "Truss Hinge" << truss << truss;
    QTest::newRow("truss accessory")
        << "Truss Accessory"
        << QStringList{"riggablePosition", "productIdentity", "trussProduct", "accessoryFinish",
                       "trussSection",     "trussAccessory",  "mvr"}
        << QStringList{"riggablePosition", "productIdentity", "trussProduct", "accessoryFinish",
                       "trussSection",     "trussAccessory",  "mvr"};
    QTest::newRow("cross-section")
        << "Truss Cross-Section" << QStringList{"crossSection", "trussProduct"}
        << QStringList{"crossSection", "trussProduct"};
    QTest::newRow("hoist") << "Hoist" << QStringList{"identity", "mass", "power", "hoist", "mvr"}
                           << QStringList{"identity", "mass", "power", "hoist", "mvr"};
    QTest::newRow("speaker array")
        << "Speaker Array"
        << QStringList{"arrayIdentity", "arrayCabinets", "arrayLayout", "arrayLoads",
                       "array",         "cabinet",       "flybar"}
        << QStringList{"arrayIdentity", "arrayCabinets", "arrayLayout", "arrayLoads",
                       "array",         "cabinet",       "flybar"};
    QTest::newRow("projector") << "Projector"
                               << QStringList{"mass", "power", "optics", "image", "mvr"}
                               << QStringList{"mass", "power", "optics", "image", "mvr"};
    QTest::newRow("stage deck") << "Stage Deck" << QStringList{"mass", "deck", "legs"}
                                << QStringList{"mass", "deck", "legs"};
    QTest::newRow("seating aisle")
        << "Seating Aisle" << QStringList{"aisle"} << QStringList{"aisle"};
    QTest::newRow("not a seed type") << "Truss" << QStringList{} << QStringList{};
}

void tst_EquipmentSchemaSeed::resolvedGroups()
{
    QFETCH(QString, type);
    QFETCH(QStringList, ownKeys);
    QFETCH(QStringList, resolvedKeys);

    const SchemaCatalog &seed = equipmentSeedCatalog();
    const SchemaTypeEntry *entry = seed.entry(type);
    QCOMPARE(entry ? keysOf(entry->schema) : QStringList(), ownKeys);
    QCOMPARE(keysOf(seed.resolvedSchema(type)), resolvedKeys);
}

void tst_EquipmentSchemaSeed::typedDefaults_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("braces per metre is a number") << "Straight Truss"
                                                  << "bracing/bracesPerMetre" << QVariant(2.0);
    QTest::newRow("brace pattern") << "Circular Truss"
                                   << "bracing/bracePattern" << QVariant(QStringLiteral("Auto"));
    QTest::newRow("corner style") << "Truss Corner"
                                  << "truss/cornerStyle" << QVariant(QStringLiteral("Welded"));
    QTest::newRow("hinge axis") << "Truss Hinge"
                                << "truss/hingeAxis" << QVariant(QStringLiteral("Vertical"));
    QTest::newRow("hinge style") << "Truss Hinge"
                                 << "truss/hingeStyle" << QVariant(QStringLiteral("Pivot"));
    QTest::newRow("accessory kind")
        << "Truss Accessory"
        << "trussAccessory/accessoryKind" << QVariant(QStringLiteral("Base Plate"));
    QTest::newRow("ways is the integer 2") << "Truss Accessory"
                                           << "trussAccessory/ways" << QVariant(2);
    QTest::newRow("clamp count is the integer 0") << "Lighting Accessory"
                                                  << "accessory/clampCount" << QVariant(0);
    QTest::newRow("led wall shape") << "LED Screen"
                                    << "ledLayout/shape" << QVariant(QStringLiteral("Flat"));
    QTest::newRow("mvr text is an empty string") << "Focus Point"
                                                 << "mvr/mvrUuid" << QVariant(QStringLiteral(""));
    QTest::newRow("mvr int") << "Hoist"
                             << "mvr/mvrFixtureIdNumeric" << QVariant(0);
    QTest::newRow("mvr float") << "LED Screen"
                               << "mvr/mvrLayerElevation" << QVariant(0.0);
    QTest::newRow("mvr bool") << "Video Screen"
                              << "mvr/mvrInvertTilt" << QVariant(false);
    QTest::newRow("choice without default") << "Speaker"
                                            << "speakerDeployment/mounting" << QVariant();
    QTest::newRow("plain leaf without default") << "Stage Deck"
                                                << "deck/width" << QVariant();
}

void tst_EquipmentSchemaSeed::typedDefaults()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    QFETCH(QVariant, expected);

    const std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    const AttributeDefinition *leaf = findPath(schema, path);
    QVERIFY2(leaf, qPrintable(path));
    QCOMPARE(leaf->defaultValue.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(leaf->defaultValue.typeId(), expected.typeId());
        QVERIFY(variantsEqual(leaf->defaultValue, expected));
        QVERIFY(!leaf->defaultValue.isNull());
    }
}

void tst_EquipmentSchemaSeed::noOtherLeafHasADefault()
{
    QStringList withDefault;
    for (const SchemaTypeEntry &type : equipmentSeedCatalog().types) {
        collectDefaults(type.schema, type.name + QLatin1Char(':'), withDefault);
    }
    const QStringList expected{
        "Lighting Accessory:accessory/clampCount",
        "Straight Truss:bracing/bracesPerMetre",
        "Straight Truss:bracing/bracePattern",
        "Truss Corner:bracing/bracesPerMetre",
        "Truss Corner:bracing/bracePattern",
        "Truss Corner:truss/cornerStyle",
        "Circular Truss:bracing/bracesPerMetre",
        "Circular Truss:bracing/bracePattern",
        "Truss Hinge:bracing/bracesPerMetre",
        "Truss Hinge:bracing/bracePattern",
        "Truss Hinge:truss/hingeAxis",
        "Truss Hinge:truss/hingeStyle",
        "Truss Accessory:trussAccessory/accessoryKind",
        "Truss Accessory:trussAccessory/ways",
        "LED Screen:ledLayout/shape",
    };
    QCOMPARE(withDefault, expected);
}

void tst_EquipmentSchemaSeed::leafFlags_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<AttributeScope>("scope");
    QTest::addColumn<bool>("editorVisible");
    QTest::addColumn<bool>("readOnly");

    const auto E = AttributeScope::Editable;
    const auto U = AttributeScope::Uneditable;
    const auto H = AttributeScope::Hidden;

    // Set by the device pass.
    QTest::newRow("fixture type") << "Lighting Device"
                                  << "fixture/fixtureType" << U << true << false;
    QTest::newRow("gdtf definition") << "Lighting Device"
                                     << "fixture/gdtfDefinition" << H << true << false;
    QTest::newRow("dmx modes") << "Lighting Device"
                               << "fixture/dmxModes" << H << false << false;
    QTest::newRow("is mover") << "Lighting Device"
                              << "fixture/isMover" << H << false << false;
    QTest::newRow("mode stays editable") << "Lighting Device"
                                         << "fixture/mode" << E << true << false;
    QTest::newRow("lumens") << "Lighting Device"
                            << "beam/lumens" << U << false << false;
    QTest::newRow("device power connector") << "Lighting Device"
                                            << "power/powerInConnector" << U << false << false;
    QTest::newRow("device identity model") << "Lighting Device"
                                           << "identity/model" << H << true << false;
    QTest::newRow("effect fixture type") << "Effect"
                                         << "device/fixtureType" << U << true << false;
    QTest::newRow("effect mode footprints") << "Laser"
                                            << "device/modeFootprints" << H << false << false;
    QTest::newRow("effect weight") << "Control Device"
                                   << "mass/weight" << U << true << false;
    QTest::newRow("accessory weight") << "Accessory"
                                      << "mass/weight" << U << true << false;
    QTest::newRow("shared power keeps hidden connector")
        << "Power/Data Device"
        << "power/powerInConnector" << H << true << false;
    QTest::newRow("gdtf record untouched") << "GDTF Fixture Definition"
                                           << "definition/manufacturer" << E << true << false;

    // Made uneditable where the type takes the shared group, or by the leaf's own flag.
    QTest::newRow("stage deck weight") << "Stage Deck"
                                       << "mass/weight" << E << true << false;
    QTest::newRow("soft goods weight") << "Soft Goods"
                                       << "mass/weight" << E << true << false;
    QTest::newRow("hoist weight") << "Hoist"
                                  << "mass/weight" << U << true << false;
    QTest::newRow("speaker weight") << "Speaker- Passive"
                                    << "mass/weight" << U << true << false;
    QTest::newRow("projector weight") << "Projector"
                                      << "mass/weight" << U << true << false;
    QTest::newRow("lighting accessory weight") << "Lighting Accessory"
                                               << "accessory/weight" << U << true << false;
    QTest::newRow("lighting accessory model ref") << "Lighting Accessory"
                                                  << "accessory/modelRef" << H << false << false;
    QTest::newRow("clamp spacing") << "Lighting Accessory"
                                   << "accessory/clampSpacing" << E << false << false;

    // Group-wide steps.
    QTest::newRow("patch footprint") << "Misc Device"
                                     << "patch/footprint" << E << true << true;
    QTest::newRow("nested dmx address") << "Effect"
                                        << "patch/dmxAddress/universe" << E << true << false;
    QTest::newRow("section width") << "Straight Truss"
                                   << "trussSection/width" << H << true << false;
    QTest::newRow("truss finishes") << "Truss Hinge"
                                    << "trussFinish/finishes" << U << false << false;
    QTest::newRow("physical data nested") << "Speaker Frame"
                                          << "physicalData/dimensions/depth" << U << true << false;
    QTest::newRow("acoustic") << "Speaker"
                              << "acoustic/maxSPL" << U << true << false;
    QTest::newRow("array cabinet") << "Speaker Array"
                                   << "arrayCabinets/cabinet" << E << false << false;
    QTest::newRow("array preset") << "Speaker Array"
                                  << "arrayCabinets/preset" << U << false << false;
    QTest::newRow("array frame") << "Speaker Array"
                                 << "arrayLayout/frame" << U << true << false;
    QTest::newRow("array top angle") << "Speaker Array"
                                     << "arrayLayout/topAngle" << E << true << false;
    QTest::newRow("array total weight") << "Speaker Array"
                                        << "arrayLoads/totalWeight" << E << true << true;
    QTest::newRow("flybar") << "Speaker Array"
                            << "flybar/flybarWeight" << H << true << false;
    QTest::newRow("hidden survives group lock") << "LED Screen"
                                                << "ledLayout/panelModel" << H << true << false;
    QTest::newRow("led panel") << "LED Screen"
                               << "ledLayout/panel" << U << true << false;
    QTest::newRow("derived total") << "LED Screen"
                                   << "ledTotals/resolutionW" << U << true << true;
    QTest::newRow("curve radius") << "LED Screen"
                                  << "ledTotals/curveRadius" << U << true << false;
    QTest::newRow("panel override") << "LED Screen"
                                    << "ledPanelOverrides/row" << E << false << false;
    QTest::newRow("inherited curve") << "Curved LED Panel"
                                     << "ledPanelImage/pixelPitch" << U << true << false;
    QTest::newRow("camera sensor") << "Camera"
                                   << "camera/sensorSize" << H << true << false;
    QTest::newRow("stage footprint") << "Custom Stage Piece"
                                     << "plug/footprint" << E << false << false;
    QTest::newRow("mvr leaf") << "Straight Truss"
                              << "mvr/mvrUuid" << E << false << false;
}

void tst_EquipmentSchemaSeed::leafFlags()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    QFETCH(AttributeScope, scope);
    QFETCH(bool, editorVisible);
    QFETCH(bool, readOnly);

    const std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    const AttributeDefinition *leaf = findPath(schema, path);
    QVERIFY2(leaf, qPrintable(path));
    QVERIFY(!leaf->isGroup());
    QCOMPARE(leaf->scope, scope);
    QCOMPARE(leaf->editorVisible, editorVisible);
    QCOMPARE(leaf->readOnly, readOnly);
}

void tst_EquipmentSchemaSeed::groupFlags_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("editorVisible");
    QTest::addColumn<AttributeShape>("shape");

    const auto single = AttributeShape::Single;
    QTest::newRow("nested dmx address") << "Lighting Device"
                                        << "patch/dmxAddress" << false << true << single;
    QTest::newRow("shared patch nested") << "Effect"
                                         << "patch/dmxAddress" << false << true << single;
    QTest::newRow("nested dimensions") << "LED Panel"
                                       << "physicalData/dimensions" << false << true << single;
    QTest::newRow("mounting") << "Lighting Device"
                              << "mounting" << true << false << single;
    QTest::newRow("mvr") << "Hoist"
                         << "mvr" << true << false << single;
    QTest::newRow("array cabinets") << "Speaker Array"
                                    << "arrayCabinets" << true << true << AttributeShape::List;
    QTest::newRow("panel overrides") << "LED Screen"
                                     << "ledPanelOverrides" << true << true << AttributeShape::List;
    QTest::newRow("flybar keeps its own scope") << "Speaker Array"
                                                << "flybar" << true << true << single;
}

void tst_EquipmentSchemaSeed::groupFlags()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    QFETCH(bool, category);
    QFETCH(bool, editorVisible);
    QFETCH(AttributeShape, shape);

    const std::vector<AttributeDefinition> schema = equipmentSeedCatalog().resolvedSchema(type);
    const AttributeDefinition *group = findPath(schema, path);
    QVERIFY2(group && group->isGroup(), qPrintable(path));
    QCOMPARE(group->category, category);
    QCOMPARE(group->editorVisible, editorVisible);
    QCOMPARE(group->shape, shape);
    QCOMPARE(group->scope, AttributeScope::Editable);
}

void tst_EquipmentSchemaSeed::everyTopLevelGroupIsACategory()
{
    for (const SchemaTypeEntry &type : equipmentSeedCatalog().types) {
        for (const AttributeDefinition &item : type.schema) {
            QVERIFY2(item.isGroup() && item.category,
                     qPrintable(type.name + QLatin1Char(':') + item.key));
        }
    }
}

void tst_EquipmentSchemaSeed::devicePassChangesOnlyTheTypesCopies()
{
    // The shared builders hand out the group as designed; the pass works on each type's copy.
    const AttributeDefinition device = Seed::gDevice();
    QCOMPARE(findPath({device}, "device/fixtureType")->scope, AttributeScope::Editable);
    QCOMPARE(findPath({Seed::gMass()}, "mass/weight")->scope, AttributeScope::Editable);

    // A fresh build equals the process-wide copy.
    QCOMPARE(buildEquipmentSeedCatalog().toJson(), equipmentSeedCatalog().toJson());
}

void tst_EquipmentSchemaSeed::schemaTextHasNoNullDefaults()
{
    // The stored schema of a type without defaults must carry none: a null default written
    // out would give every placed copy a value the user never set.
    const QString stageDeck =
        AttributeDefinition::toJson(equipmentSeedCatalog().resolvedSchema("Stage Deck"));
    QVERIFY(!stageDeck.isEmpty());
    QVERIFY(!stageDeck.contains(QLatin1String("\"default\"")));

    const std::vector<AttributeDefinition> roundTrip = AttributeDefinition::fromJson(
        AttributeDefinition::toJson(equipmentSeedCatalog().resolvedSchema("Truss Accessory")));
    const AttributeDefinition *ways = findPath(roundTrip, "trussAccessory/ways");
    QVERIFY(ways);
    QVERIFY(variantsEqual(ways->defaultValue, QVariant(2)));
    QCOMPARE(findPath(roundTrip, "trussAccessory/bodyLength")->defaultValue.isValid(), false);
}

void tst_EquipmentSchemaSeed::processWideSeedIsBuiltOnce()
{
    const SchemaCatalog *seen[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &equipmentSeedCatalog(); });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (const SchemaCatalog *catalog : seen) {
        QCOMPARE(catalog, &equipmentSeedCatalog());
    }
}

void tst_EquipmentSchemaSeed::canonicalSeedTypeName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capitals") << "LIGHTING DEVICE"
                              << "Lighting Device";
    QTest::newRow("padded lower case") << "  lighting device \t"
                                       << "Lighting Device";
    QTest::newRow("hyphenated") << "speaker- passive"
                                << "Speaker- Passive";
    QTest::newRow("exact") << "Power/Data Device"
                           << "Power/Data Device";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("group name") << "Truss"
                                << "";
    QTest::newRow("hyphen dropped") << "Speaker Passive"
                                    << "";
}

void tst_EquipmentSchemaSeed::canonicalSeedTypeName()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Tavrin::canonicalSeedTypeName(input), expected);
}

void tst_EquipmentSchemaSeed::equipmentTypeGroupName_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cross-section") << "Truss Cross-Section"
                                   << "Truss";
    QTest::newRow("straight") << "Straight Truss"
                              << "Truss";
    QTest::newRow("accessory") << "Truss Accessory"
                               << "Truss";
    QTest::newRow("hoist") << "Hoist"
                           << "";
    QTest::newRow("lower case") << "truss corner"
                                << "";
    QTest::newRow("group itself") << "Truss"
                                  << "";
}

void tst_EquipmentSchemaSeed::equipmentTypeGroupName()
{
    QFETCH(QString, typeName);
    QFETCH(QString, expected);
    QCOMPARE(Tavrin::equipmentTypeGroupName(typeName), expected);
}

void tst_EquipmentSchemaSeed::creatableAssetTypeNames()
{
    QCOMPARE(Tavrin::creatableAssetTypeNames(),
             QStringList({"Lighting Device", "Lighting Position (Pipe)", "Straight Truss",
                          "Circular Truss", "Truss Corner", "Truss Hinge", "Truss Accessory",
                          "Hoist", "Stage Deck", "Soft Goods"}));
}

QTEST_GUILESS_MAIN(tst_EquipmentSchemaSeed)
#include "tst_EquipmentSchemaSeed.moc"
