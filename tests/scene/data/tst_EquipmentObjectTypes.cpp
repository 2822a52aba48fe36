// Documents get each seed equipment type once, filed and coloured as the catalogue says, kept
// in step with the seed and with parent types without rewriting what users changed, and found
// by name through an index that follows additions, renames and deletions by itself.
#include "scene/data/EquipmentObjectTypes.h"

#include "core/Document.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeCatalog.h"
#include "scene/data/ObjectTypeNameIndex.h"
#include "scene/data/SceneDataTypes.h"

#include <QtTest>

using namespace Tavrin;

namespace {

ObjectType *addType(Document &document, const QString &name, ObjectType *parent = nullptr)
{
    auto *type = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    type->name().setValue(name);
    if (parent) {
        type->parentLink().setLink(parent);
    }
    return type;
}

int typeCount(const Document &document)
{
    int count = 0;
    for (const auto &object : document.objects()) {
        count += qobject_cast<const ObjectType *>(object.get()) ? 1 : 0;
    }
    return count;
}

AttributeDefinition leaf(const QString &key)
{
    AttributeDefinition definition;
    definition.key = key;
    return definition;
}

AttributeDefinition group(const QString &key, std::vector<AttributeDefinition> children)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.children = std::move(children);
    return definition;
}

QStringList leafKeys(const std::vector<AttributeDefinition> &definitions)
{
    QSet<QString> keys;
    collectLeafKeys(definitions, keys);
    QStringList list(keys.begin(), keys.end());
    list.sort();
    return list;
}

// key(child, child, ...) per top-level item, to compare tree shapes compactly.
QString shape(const std::vector<AttributeDefinition> &definitions)
{
    QStringList parts;
    for (const AttributeDefinition &definition : definitions) {
        parts << (definition.children.empty()
                      ? definition.key
                      : definition.key + QLatin1Char('(') + shape(definition.children)
                            + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_EquipmentObjectTypes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void seedTypeNameOfWalksUp();
    void trussTypesAreFiledUnderOneGroup();
    void lightingDeviceColours();
    void everySeedTypeIsCreatedOnce_data();
    void everySeedTypeIsCreatedOnce();
    void bulkAddScopeCreatesOneType();
    void unknownNamesCreateNothing();
    void emptyStoredSchemaIsReseeded();
    void missingSeedLeavesAreMerged();
    void retiredLeafIsHiddenOnce();
    void upToDateTypeRecordsNothing();
    void mergeMissingDefsKeepsStoredDefinitions();
    void childTypePaletteChoice();
    void childTypesFollowTheirParent();
    void accessoryFamiliesAndDrapes();
    void refreshFlowsDownTheChain();
    void nameIndexFollowsTheDocument();
    void nameIndexParentChecks();
    void nameIndexDiesWithItsDocument();
};

void tst_EquipmentObjectTypes::initTestCase()
{
    registerSceneDataTypes();
}

void tst_EquipmentObjectTypes::seedTypeNameOfWalksUp()
{
    Document document;
    ObjectType *device = addType(document, QStringLiteral("Lighting Device"));
    ObjectType *user = addType(document, QStringLiteral("Spots"), device);
    ObjectType *deeper = addType(document, QStringLiteral("Spots Small"), user);
    ObjectType *top = addType(document, QStringLiteral("Scenery"));
    ObjectType *group = addType(document, QStringLiteral("Truss"));
    ObjectType *truss = addType(document, QStringLiteral("Straight Truss"), group);

    QCOMPARE(seedTypeNameOf(user), QStringLiteral("Lighting Device"));
    QCOMPARE(seedTypeNameOf(deeper), QStringLiteral("Lighting Device"));
    QCOMPARE(seedTypeNameOf(top), QStringLiteral("Scenery"));
    QCOMPARE(seedTypeNameOf(truss), QStringLiteral("Straight Truss"));
    QVERIFY(seedTypeNameOf(nullptr).isEmpty());

    // A 40-type loop: the walk stops after 32 moves at the type it reached.
    std::vector<ObjectType *> ring;
    for (int i = 0; i < 40; ++i) {
        ring.push_back(addType(document, QStringLiteral("R%1").arg(i)));
    }
    for (int i = 0; i < 40; ++i) {
        ring[size_t(i)]->parentLink().setLink(ring[size_t((i + 1) % 40)]);
    }
    QCOMPARE(seedTypeNameOf(ring[0]), QStringLiteral("R32"));
    // A two-type loop ends where it would come back to the start.
    ObjectType *a = addType(document, QStringLiteral("A"));
    ObjectType *b = addType(document, QStringLiteral("B"), a);
    a->parentLink().setLink(b);
    QCOMPARE(seedTypeNameOf(a), QStringLiteral("B"));
}

void tst_EquipmentObjectTypes::trussTypesAreFiledUnderOneGroup()
{
    Document document;
    ObjectType *straight = ensureEquipmentObjectType(&document, QStringLiteral("Straight Truss"));
    QVERIFY(straight);
    QCOMPARE(typeCount(document), 2);
    ObjectType *group = straight->parentType();
    QVERIFY(group);
    QCOMPARE(group->name().value(), QStringLiteral("Truss"));
    QCOMPARE(group->description().value(), QStringLiteral("Every kind of truss."));
    QVERIFY(group->attributeSchema().value().isEmpty());
    QVERIFY(!group->parentType());
    const quint32 colour = objectTypeColourArgb(QStringLiteral("Straight Truss"));
    QVERIFY(colour != 0);
    QCOMPARE(quint32(group->fillColour().value()), colour);
    QCOMPARE(quint32(straight->fillColour().value()), colour);
    QCOMPARE(quint32(straight->strokeColour().value()), darkenedColour(colour));

    const SchemaTypeEntry *seed = equipmentSeedCatalog().entry(QStringLiteral("Straight Truss"));
    QCOMPARE(straight->description().value(), seed->description);
    QCOMPARE(straight->attributeSchema().value(),
             AttributeDefinition::toJson(
                 equipmentSeedCatalog().resolvedSchema(QStringLiteral("Straight Truss"))));

    ObjectType *corner = ensureEquipmentObjectType(&document, QStringLiteral("Truss Corner"));
    QCOMPARE(corner->parentType(), group);
    QCOMPARE(typeCount(document), 3);

    // A truss type the user moved elsewhere stays there.
    ObjectType *shelf = addType(document, QStringLiteral("My Rig"));
    corner->parentLink().setLink(shelf);
    QCOMPARE(ensureEquipmentObjectType(&document, QStringLiteral("Truss Corner")), corner);
    QCOMPARE(corner->parentType(), shelf);
}

void tst_EquipmentObjectTypes::lightingDeviceColours()
{
    Document document;
    ObjectType *device = ensureEquipmentObjectType(&document, QStringLiteral("Lighting Device"));
    QCOMPARE(typeCount(document), 1);
    QVERIFY(!device->parentType());
    QCOMPARE(quint32(device->fillColour().value()), 0xfff2b01eu);
    QCOMPARE(quint32(device->strokeColour().value()), 0xffbc8917u);
}

void tst_EquipmentObjectTypes::everySeedTypeIsCreatedOnce_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : equipmentSeedTypeNames()) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

void tst_EquipmentObjectTypes::everySeedTypeIsCreatedOnce()
{
    QFETCH(QString, name);
    Document document;
    ObjectType *type = ensureEquipmentObjectType(&document, name);
    QVERIFY(type);
    QCOMPARE(type->name().value(), name);
    QVERIFY(!type->attributeDefinitions().empty());
    // The catalogue's own parent relation is not turned into links.
    const bool grouped = !equipmentTypeGroupName(name).isEmpty();
    QCOMPARE(type->parentType() != nullptr, grouped);
    QCOMPARE(typeCount(document), grouped ? 2 : 1);
    QCOMPARE(ensureEquipmentObjectType(&document, name), type);
    QCOMPARE(typeCount(document), grouped ? 2 : 1);
}

void tst_EquipmentObjectTypes::bulkAddScopeCreatesOneType()
{
    Document document;
    document.beginBulkAdd();
    ObjectType *first = ensureEquipmentObjectType(&document, QStringLiteral("Hoist"));
    ObjectType *second = ensureEquipmentObjectType(&document, QStringLiteral("Hoist"));
    ObjectType *truss = ensureEquipmentObjectType(&document, QStringLiteral("Circular Truss"));
    ObjectType *hinge = ensureEquipmentObjectType(&document, QStringLiteral("Truss Hinge"));
    document.endBulkAdd();
    QCOMPARE(first, second);
    QCOMPARE(truss->parentType(), hinge->parentType());
    QCOMPARE(typeCount(document), 4);
}

void tst_EquipmentObjectTypes::unknownNamesCreateNothing()
{
    Document document;
    QVERIFY(!ensureEquipmentObjectType(&document, QStringLiteral("Scenery")));
    QVERIFY(!ensureEquipmentObjectType(&document, QString()));
    QVERIFY(!ensureEquipmentObjectType(nullptr, QStringLiteral("Hoist")));
    QVERIFY(!ensureEquipmentObjectType(&document, QStringLiteral("hoist")));
    QCOMPARE(typeCount(document), 0);

    // An existing non-seed type is returned as it is.
    ObjectType *scenery = addType(document, QStringLiteral("Scenery"));
    QCOMPARE(ensureEquipmentObjectType(&document, QStringLiteral("Scenery")), scenery);
    QVERIFY(scenery->attributeSchema().value().isEmpty());
}

void tst_EquipmentObjectTypes::emptyStoredSchemaIsReseeded()
{
    Document document;
    ObjectType *empty = addType(document, QStringLiteral("Hoist"));
    ObjectType *kept = addType(document, QStringLiteral("Projector"));
    kept->setAttributeDefinitions({leaf(QStringLiteral("lumens"))});
    kept->fillColour().setValue(qint32(0xff112233u));

    QCOMPARE(ensureEquipmentObjectType(&document, QStringLiteral("Hoist")), empty);
    QCOMPARE(leafKeys(empty->attributeDefinitions()),
             leafKeys(equipmentSeedCatalog().resolvedSchema(QStringLiteral("Hoist"))));
    QCOMPARE(quint32(empty->fillColour().value()), objectTypeColourArgb(QStringLiteral("Hoist")));

    QCOMPARE(ensureEquipmentObjectType(&document, QStringLiteral("Projector")), kept);
    QCOMPARE(quint32(kept->fillColour().value()), 0xff112233u);
    QCOMPARE(leafKeys(kept->attributeDefinitions()),
             leafKeys(equipmentSeedCatalog().resolvedSchema(QStringLiteral("Projector"))));
    QCOMPARE(kept->attributeDefinitions().front().key, QStringLiteral("lumens"));
}

void tst_EquipmentObjectTypes::missingSeedLeavesAreMerged()
{
    // A stored Hoist schema whose first seed group lacks its last leaf, and which keeps
    // another seed leaf in a group of the user's own.
    std::vector<AttributeDefinition> seed =
        equipmentSeedCatalog().resolvedSchema(QStringLiteral("Hoist"));
    QVERIFY(seed.size() >= 2 && seed[0].children.size() >= 2);
    std::vector<AttributeDefinition> stored = seed;
    const AttributeDefinition dropped = stored[0].children.back();
    stored[0].children.pop_back();
    QVERIFY(dropped.children.empty());
    // The whole second group moves into the user's group, leaf by leaf.
    AttributeDefinition moved = seed[1];
    stored.erase(stored.begin() + 1);
    stored.push_back(group(QStringLiteral("mine"), moved.children));

    Document document;
    ObjectType *type = addType(document, QStringLiteral("Hoist"));
    type->setAttributeDefinitions(stored);
    ensureEquipmentObjectType(&document, QStringLiteral("Hoist"));
    const std::vector<AttributeDefinition> merged = type->attributeDefinitions();

    QCOMPARE(merged[0].children.back().key, dropped.key);
    QCOMPARE(merged[0].children.size(), seed[0].children.size());
    // The moved leaves are not added again, and their seed group is not re-added at all.
    for (const AttributeDefinition &item : merged) {
        QVERIFY2(item.key != moved.key || moved.children.empty(), qPrintable(item.key));
    }
    QCOMPARE(leafKeys(merged), leafKeys(seed));
}

void tst_EquipmentObjectTypes::retiredLeafIsHiddenOnce()
{
    Document document;
    ObjectType *type = ensureEquipmentObjectType(&document, QStringLiteral("Misc Device"));
    std::vector<AttributeDefinition> definitions = type->attributeDefinitions();
    std::vector<AttributeDefinition> withVisible = definitions;
    withVisible.push_back(group(QStringLiteral("legacy"), {leaf(QStringLiteral("isMover"))}));
    type->setAttributeDefinitions(withVisible);

    document.openTransaction(QStringLiteral("Refresh"));
    refreshInheritedSchema(type);
    document.commitTransaction();
    bool found = false;
    for (const AttributeDefinition &item : type->attributeDefinitions()) {
        if (item.key == QLatin1String("legacy")) {
            found = true;
            QVERIFY(!item.children.front().editorVisible);
        }
    }
    QVERIFY(found);
    const qsizetype steps = document.undoStackNames().size();

    // Hidden already: nothing is written.
    document.openTransaction(QStringLiteral("Refresh again"));
    refreshInheritedSchema(type);
    document.commitTransaction();
    QCOMPARE(document.undoStackNames().size(), steps);
}

void tst_EquipmentObjectTypes::upToDateTypeRecordsNothing()
{
    Document document;
    ObjectType *truss = ensureEquipmentObjectType(&document, QStringLiteral("Truss Accessory"));
    const QString schema = truss->attributeSchema().value();
    document.openTransaction(QStringLiteral("Place"));
    QCOMPARE(ensureEquipmentObjectType(&document, QStringLiteral("Truss Accessory")), truss);
    document.commitTransaction();
    QVERIFY(document.undoStackNames().isEmpty());
    QCOMPARE(truss->attributeSchema().value(), schema);

    // The creating call's transaction takes the created types away again.
    document.openTransaction(QStringLiteral("Place hoist"));
    ensureEquipmentObjectType(&document, QStringLiteral("Hoist"));
    document.commitTransaction();
    QCOMPARE(typeCount(document), 3);
    document.undo();
    QCOMPARE(typeCount(document), 2);
    QVERIFY(!findObjectTypeByName(&document, QStringLiteral("Hoist")));
}

void tst_EquipmentObjectTypes::mergeMissingDefsKeepsStoredDefinitions()
{
    AttributeDefinition storedLeaf = leaf(QStringLiteral("a"));
    storedLeaf.label = QStringLiteral("Mine");
    std::vector<AttributeDefinition> destination{group(QStringLiteral("g"), {storedLeaf}),
                                                 group(QStringLiteral("u"),
                                                       {leaf(QStringLiteral("b"))})};
    AttributeDefinition seedLeaf = leaf(QStringLiteral("a"));
    seedLeaf.label = QStringLiteral("Seed");
    const std::vector<AttributeDefinition> source{
        group(QStringLiteral("g"), {seedLeaf, leaf(QStringLiteral("c"))}),
        group(QStringLiteral("h"), {leaf(QStringLiteral("b"))}),
        group(QStringLiteral("k"), {leaf(QStringLiteral("b")), leaf(QStringLiteral("d"))}),
        leaf(QStringLiteral("e")),
    };
    QSet<QString> present;
    collectLeafKeys(destination, present);
    QVERIFY(mergeMissingDefs(destination, source, present));
    QCOMPARE(shape(destination), QStringLiteral("g(a c) u(b) k(d) e"));
    QCOMPARE(destination[0].children[0].label, QStringLiteral("Mine"));
    // Nothing left to add.
    collectLeafKeys(destination, present);
    QVERIFY(!mergeMissingDefs(destination, source, present));
}

void tst_EquipmentObjectTypes::childTypePaletteChoice()
{
    Document document;
    ObjectType *device = ensureEquipmentObjectType(&document, QStringLiteral("Lighting Device"));
    ObjectType *first = ensureChildObjectType(&document, device, QStringLiteral("Spot"));
    QCOMPARE(quint32(first->fillColour().value()), 0xffe7a8b8u);
    QCOMPARE(quint32(first->strokeColour().value()), 0xffb4838fu);
    ObjectType *second = ensureChildObjectType(&document, device, QStringLiteral("Wash"));
    QCOMPARE(quint32(second->fillColour().value()), 0xff9fd1e1u);
    ObjectType *third = ensureChildObjectType(&document, device, QStringLiteral("Beam"));
    QCOMPARE(quint32(third->fillColour().value()), 0xffc8d99eu);
    QCOMPARE(ensureChildObjectType(&document, device, QStringLiteral("Spot")), first);

    // Children of other types copy the parent's colours.
    ObjectType *accessory =
        ensureEquipmentObjectType(&document, QStringLiteral("Lighting Accessory"));
    ObjectType *child = ensureChildObjectType(&document, accessory, QStringLiteral("Iris"));
    QCOMPARE(child->fillColour().value(), accessory->fillColour().value());
    QCOMPARE(child->strokeColour().value(), accessory->strokeColour().value());
    QVERIFY(child->description().value().isEmpty());

    QVERIFY(!ensureChildObjectType(&document, nullptr, QStringLiteral("x")));
    QVERIFY(!ensureChildObjectType(&document, device, QString()));
    QVERIFY(!ensureChildObjectType(nullptr, device, QStringLiteral("x")));
}

void tst_EquipmentObjectTypes::childTypesFollowTheirParent()
{
    Document document;
    ObjectType *parent = addType(document, QStringLiteral("Base"));
    parent->setAttributeDefinitions({group(QStringLiteral("g"), {leaf(QStringLiteral("a"))})});
    ObjectType *child = ensureChildObjectType(&document, parent, QStringLiteral("Child"));
    QCOMPARE(child->parentType(), parent);
    QCOMPARE(shape(child->attributeDefinitions()), QStringLiteral("g(a)"));
    QCOMPARE(parent->childTypes(), std::vector<ObjectType *>{child});

    parent->setAttributeDefinitions(
        {group(QStringLiteral("g"), {leaf(QStringLiteral("a")), leaf(QStringLiteral("b"))})});
    QCOMPARE(ensureChildObjectType(&document, parent, QStringLiteral("Child")), child);
    QCOMPARE(shape(child->attributeDefinitions()), QStringLiteral("g(a b)"));

    // A second merge with nothing changed writes nothing.
    document.openTransaction(QStringLiteral("Again"));
    mergeMissingParentDefs(child, parent);
    document.commitTransaction();
    QVERIFY(document.undoStackNames().isEmpty());

    // The merged key is what makes it skip: a changed child schema is merged again.
    child->setAttributeDefinitions({leaf(QStringLiteral("x"))});
    mergeMissingParentDefs(child, parent);
    QCOMPARE(shape(child->attributeDefinitions()), QStringLiteral("x g(a b)"));
    QVERIFY(inheritedSchemaKey(child, parent) != inheritedSchemaKey(parent, child));
}

void tst_EquipmentObjectTypes::accessoryFamiliesAndDrapes()
{
    Document document;
    QVERIFY(!ensureAccessoryFamilyType(&document, QStringLiteral("   ")));
    QCOMPARE(typeCount(document), 0);

    ObjectType *family = ensureAccessoryFamilyType(&document, QStringLiteral("  Top Hat "));
    QVERIFY(family);
    QCOMPARE(family->name().value(), QStringLiteral("Top Hat"));
    QCOMPARE(family->parentType()->name().value(), QStringLiteral("Lighting Accessory"));

    setAccessoryFamilyCanonicaliser([](const QString &name) {
        return name.trimmed().compare(QLatin1String("top hat"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("Top Hat")
                   : name.trimmed();
    });
    QCOMPARE(ensureAccessoryFamilyType(&document, QStringLiteral("top hat")), family);
    setAccessoryFamilyCanonicaliser(nullptr);

    ObjectType *other = addType(document, QStringLiteral("Soft"));
    addType(document, QStringLiteral("Drape"), other);
    ObjectType *drape = ensureDrapeObjectType(&document);
    QVERIFY(drape && !drape->parentType());
    QCOMPARE(drape->description().value(), QStringLiteral("A placed drape / soft-goods run."));
    QCOMPARE(ensureDrapeObjectType(&document), drape);
    QVERIFY(!ensureDrapeObjectType(nullptr));
}

void tst_EquipmentObjectTypes::refreshFlowsDownTheChain()
{
    Document document;
    ObjectType *seed = ensureEquipmentObjectType(&document, QStringLiteral("Camera"));
    ObjectType *middle = ensureChildObjectType(&document, seed, QStringLiteral("PTZ"));
    ObjectType *leafType = ensureChildObjectType(&document, middle, QStringLiteral("PTZ 4K"));

    // The seed type lost a leaf; the descendants never had it.
    std::vector<AttributeDefinition> trimmed = seed->attributeDefinitions();
    const QString missing = trimmed.back().children.empty() ? trimmed.back().key
                                                            : trimmed.back().children.back().key;
    if (trimmed.back().children.empty()) {
        trimmed.pop_back();
    } else {
        trimmed.back().children.pop_back();
    }
    seed->setAttributeDefinitions(trimmed);
    middle->setAttributeDefinitions(trimmed);
    leafType->setAttributeDefinitions(trimmed);

    refreshInheritedSchema(leafType);
    for (ObjectType *type : {seed, middle, leafType}) {
        QSet<QString> keys;
        collectLeafKeys(type->attributeDefinitions(), keys);
        QVERIFY2(keys.contains(missing), qPrintable(type->name().value()));
    }

    // A cycle without a seed type stops at the first repeated type.
    ObjectType *a = addType(document, QStringLiteral("A"));
    ObjectType *b = addType(document, QStringLiteral("B"), a);
    a->parentLink().setLink(b);
    a->setAttributeDefinitions({leaf(QStringLiteral("x"))});
    b->setAttributeDefinitions({leaf(QStringLiteral("y"))});
    refreshInheritedSchema(a);
    QCOMPARE(shape(a->attributeDefinitions()), QStringLiteral("x y"));
    refreshInheritedSchema(nullptr);
}

void tst_EquipmentObjectTypes::nameIndexFollowsTheDocument()
{
    Document document;
    ObjectType *a = addType(document, QStringLiteral("Hoist"));
    ObjectType *b = addType(document, QStringLiteral("Hoist"));
    ObjectTypeNameIndex *index = objectTypeIndex(&document);
    QCOMPARE(index->find(QStringLiteral("Hoist"), nullptr, false), a);

    document.openTransaction(QStringLiteral("Delete"));
    document.removeObject(a->id());
    document.commitTransaction();
    QCOMPARE(index->find(QStringLiteral("Hoist"), nullptr, false), b);
    document.undo();
    auto *restored = qobject_cast<ObjectType *>(document.findObject(a->id()));
    QVERIFY(restored);
    // Observed again, later than b.
    QCOMPARE(index->find(QStringLiteral("Hoist"), nullptr, false), b);

    b->name().setValue(QStringLiteral("Motor"));
    QCOMPARE(index->find(QStringLiteral("Hoist"), nullptr, false), restored);
    QCOMPARE(index->find(QStringLiteral("Motor"), nullptr, false), b);
    b->name().setValue(QString());
    QVERIFY(!index->find(QStringLiteral("Motor"), nullptr, false));
    QVERIFY(!index->find(QString(), nullptr, false));
    // Back to the old name, it regains its place.
    b->name().setValue(QStringLiteral("Hoist"));
    QCOMPARE(index->find(QStringLiteral("Hoist"), nullptr, false), b);

    // Bulk additions are found once announced.
    document.beginBulkAdd();
    auto *bulk = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    bulk->name().fromVariant(QStringLiteral("Projector"));
    QVERIFY(!findObjectTypeByName(&document, QStringLiteral("Projector")));
    document.endBulkAdd();
    QCOMPARE(findObjectTypeByName(&document, QStringLiteral("Projector")), bulk);
    QCOMPARE(objectTypeIndex(&document), index);
}

void tst_EquipmentObjectTypes::nameIndexParentChecks()
{
    Document document;
    ObjectType *top = addType(document, QStringLiteral("Top"));
    ObjectType *nested = addType(document, QStringLiteral("Piece"), top);
    ObjectTypeNameIndex *names = objectTypeIndex(&document);
    QVERIFY(!names->find(QStringLiteral("Piece"), nullptr, true));
    QCOMPARE(names->find(QStringLiteral("Piece"), top, true), nested);
    QCOMPARE(names->find(QStringLiteral("Piece"), nullptr, false), nested);

    // A parent known only by id counts as top-level.
    ObjectType *orphan = addType(document, QStringLiteral("Orphan"));
    orphan->parentLink().fromVariant(UniqueId().toString());
    QCOMPARE(names->find(QStringLiteral("Orphan"), nullptr, true), orphan);
}

void tst_EquipmentObjectTypes::nameIndexDiesWithItsDocument()
{
    QPointer<ObjectTypeNameIndex> index;
    {
        Document document;
        addType(document, QStringLiteral("Hoist"));
        index = objectTypeIndex(&document);
        QVERIFY(index);
    }
    QVERIFY(!index);
    // A document made afterwards, possibly at the same address, gets an index of its own.
    Document fresh;
    QVERIFY(!findObjectTypeByName(&fresh, QStringLiteral("Hoist")));
    QCOMPARE(objectTypeIndex(&fresh)->observedCount(), 0);
}

QTEST_GUILESS_MAIN(tst_EquipmentObjectTypes)
#include "tst_EquipmentObjectTypes.moc"
