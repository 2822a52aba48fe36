// Placed equipment stays in step with its definition asset: values route to their owner, edits
// fork or reuse definitions, ids are deterministic, and all of it survives undo and a reload.
#include "core/AttributeString.h"
#include "core/Document.h"
#include "core/DocumentObjectFactory.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/assets/EquipmentAssetReconcile.h"
#include "scene/assets/EquipmentStyle.h"
#include "scene/assets/SceneAssetHooks.h"
#include "scene/data/Asset.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/RigMemberObject.h"
#include "storage/DocumentStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "SpeakerTestSchema.h"

using namespace Tavrin;
namespace EA = Tavrin::EquipmentAsset;
using Tavrin::TestSupport::leaf;
using Tavrin::TestSupport::speakerSchema;

namespace {


struct Fixture
{
    Document doc;
    ObjectType *type = nullptr;

    explicit Fixture(const QString &typeName = QStringLiteral("Speaker"))
    {
        type = doc.addObject<ObjectType>();
        type->name().setValue(typeName);
    }

    EquipmentObject *place(const QString &model, double weight = 12.5, int count = 3,
                           const std::vector<AttributeDefinition> &schema = speakerSchema())
    {
        auto *object = doc.addObject<EquipmentObject>(nullptr, type);
        object->objectType().setLink(type);
        object->applySchema(schema);
        EA::setBagValue(object, QStringLiteral("model"), model);
        EA::setBagValue(object, QStringLiteral("weight"), weight);
        EA::setBagValue(object, QStringLiteral("count"), count);
        return object;
    }

    int assetCount() const
    {
        int n = 0;
        for (const auto &owned : doc.objects()) {
            n += qobject_cast<Asset *>(owned.get()) ? 1 : 0;
        }
        return n;
    }
};

QStringList overrides(const EquipmentObject *object)
{
    QStringList keys;
    for (const QString &key : object->schemaOverrides().value()) {
        keys.append(key);
    }
    return keys;
}

} // namespace

class tst_EquipmentAsset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerSceneDataTypes();
        registerSceneObjectTypes();
        registerSceneAssetHooks();
    }

    void assetAttributeOrderAndDefaults()
    {
        Asset asset;
        QStringList names;
        for (const Attribute *attribute : asset.attributes()) {
            names.append(attribute->name());
        }
        const int leader = int(names.indexOf(QStringLiteral("TagLeaderShape")));
        QVERIFY(leader >= 0);
        QCOMPARE(names.mid(leader, 13).last(), QStringLiteral("Name"));
        QCOMPARE(names.mid(leader + 12, 4),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("ChildObjects"),
                              QStringLiteral("GeometryRevision"), QStringLiteral("OriginRef")}));
        QCOMPARE(names.last(), QStringLiteral("IsAnnotationStyle"));
        QCOMPARE(asset.tagDefaultOffset().value(), glm::dvec3(0.0, -60.0, 0.0));
        QVERIFY(asset.tagTextUpright().value());
        QVERIFY(asset.tagLeader().autoHide().value());
        QCOMPARE(asset.typeName(), QStringLiteral("Asset"));
    }

    void contentTransformText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("m00");
        QTest::addColumn<double>("tx");
        QTest::addColumn<QString>("written");
        const QString shifted = QStringLiteral("[2,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1]");
        QTest::newRow("empty is identity") << QString() << 1.0 << 0.0 << QString();
        QTest::newRow("column major") << shifted << 2.0 << 5.0 << shifted;
        QTest::newRow("wrong length") << QStringLiteral("[1,2,3]") << 1.0 << 0.0 << QString();
        QTest::newRow("not json") << QStringLiteral("{oops") << 1.0 << 0.0 << QString();
        QTest::newRow("non-number reads 0")
            << QStringLiteral("[\"x\",0,0,0,0,1,0,0,0,0,1,0,7,0,0,1]") << 0.0 << 7.0
            << QStringLiteral("[0,0,0,0,0,1,0,0,0,0,1,0,7,0,0,1]");
        QTest::newRow("near identity written empty")
            << QStringLiteral("[1.0000000000001,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]") << 1.0000000000001
            << 0.0 << QString();
    }

    void contentTransformText()
    {
        QFETCH(QString, text);
        QFETCH(double, m00);
        QFETCH(double, tx);
        QFETCH(QString, written);
        const glm::dmat4 matrix = Asset::contentTransformFromText(text);
        QCOMPARE(matrix[0][0], m00);
        QCOMPARE(matrix[3][0], tx);
        QCOMPARE(Asset::contentTransformToText(matrix), written);
    }

    void removingChildKeepsOrderAndUndoRestores()
    {
        Document doc;
        auto *asset = doc.addObject<Asset>();
        auto *a = doc.addObject<ObjectType>();
        auto *b = doc.addObject<ObjectType>();
        auto *c = doc.addObject<ObjectType>();
        doc.openTransaction(QStringLiteral("Fill"));
        for (DocumentObject *child :
             {static_cast<DocumentObject *>(a), static_cast<DocumentObject *>(b),
              static_cast<DocumentObject *>(c)}) {
            asset->childObjects().addLink(child);
        }
        doc.commitTransaction();
        const UniqueId removedId = b->id();
        QSignalSpy changed(asset, &DocumentObject::objectChanged);
        doc.openTransaction(QStringLiteral("Delete"));
        doc.removeObjects({removedId});
        doc.commitTransaction();
        QCOMPARE(asset->childObjects().linkedIds(), (std::vector<UniqueId>{a->id(), c->id()}));
        QCOMPARE(changed.count(), 0);
        doc.undo();
        QCOMPARE(asset->childObjects().linkedIds(),
                 (std::vector<UniqueId>{a->id(), removedId, c->id()}));
    }

    void setBagValueConversions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("float from text") << "weight" << QVariant("2.5") << true << QVariant(2.5);
        QTest::newRow("float from junk") << "weight" << QVariant("abc") << false << QVariant(12.5);
        QTest::newRow("int from junk") << "count" << QVariant("abc") << false << QVariant(3);
        QTest::newRow("int from text") << "count" << QVariant("7") << true << QVariant(7);
        QTest::newRow("int from invalid") << "count" << QVariant() << false << QVariant(3);
        QTest::newRow("text from number") << "model" << QVariant(5) << true << QVariant("5");
        QTest::newRow("missing key") << "nothing" << QVariant(1) << false << QVariant();
    }

    void setBagValueConversions()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        QFETCH(QVariant, stored);
        Fixture f;
        EquipmentObject *object = f.place(QStringLiteral("M1"));
        QCOMPARE(EA::setBagValue(object, key, value), taken);
        QVERIFY(EA::valuesEqual(EA::bagValue(object, key), stored));
    }

    void stringListTakesOnlyLists()
    {
        Fixture f;
        EquipmentObject *object = f.place(QStringLiteral("M1"));
        QVERIFY(!EA::setBagValue(object, QStringLiteral("SchemaOverrides"), QStringLiteral("a")));
        QVERIFY(EA::setBagValue(object, QStringLiteral("SchemaOverrides"),
                                QStringList{QStringLiteral("a")}));
        QCOMPARE(overrides(object), QStringList{QStringLiteral("a")});
    }

    void assetOnlyJsonIsCompactSorted()
    {
        Fixture f;
        EquipmentObject *object = f.place(QStringLiteral("M1"));
        QCOMPARE(EA::assetOnlyValuesJson(object, speakerSchema()),
                 QStringLiteral("{\"count\":3,\"model\":\"M1\",\"weight\":12.5}"));
        auto schema = speakerSchema();
        schema.push_back(
            leaf(QStringLiteral("absent"), AttributeType::Int, AttributeScope::Hidden));
        QCOMPARE(EA::assetOnlyValuesJson(object, schema),
                 QStringLiteral("{\"absent\":null,\"count\":3,\"model\":\"M1\",\"weight\":12.5}"));
        // With a finish table, model follows the finish per copy.
        schema.push_back(
            leaf(QStringLiteral("finishes"), AttributeType::Text, AttributeScope::Uneditable));
        QCOMPARE(EA::ownershipScope(schema, QStringLiteral("model")), 0);
        QVERIFY(!EA::assetOnlyValuesJson(object, schema).contains(QStringLiteral("model")));
    }

    void deterministicIds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("id");
        QTest::newRow("speaker") << "Speaker"
                                 << "{\"count\":3,\"model\":\"M1\",\"weight\":12.5}"
                                 << "aa63a91d-fd25-5925-bf8b-b3aa9ca05418";
        QTest::newRow("empty values") << "Speaker"
                                      << "{}"
                                      << "440af7c1-9b44-59d6-8868-816acc2298bd";
    }

    void deterministicIds()
    {
        QFETCH(QString, type);
        QFETCH(QString, canonical);
        QFETCH(QString, id);
        QCOMPARE(UniqueId(EA::deterministicAssetId(type, canonical)).toString(), id);
    }

    void assetOwnedEditForksThenReuses()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *b = f.place(QStringLiteral("M1"));
        QVERIFY(EA::reconcile(&f.doc, {a, b}));
        Asset *shared = EA::assetOf(a);
        QVERIFY(shared && shared == EA::assetOf(b));
        QCOMPARE(shared->name().value(), QStringLiteral("M1"));

        const int undoBefore = int(f.doc.undoStackNames().size());
        EA::writeSchemaValue(a, QStringLiteral("weight"), 20.0);
        Asset *fork = EA::assetOf(a);
        QVERIFY(fork && fork != shared);
        QCOMPARE(fork->name().value(), QStringLiteral("M1 2"));
        QCOMPARE(EA::bagValue(fork, QStringLiteral("weight")).toDouble(), 20.0);
        QCOMPARE(EA::bagValue(b, QStringLiteral("weight")).toDouble(), 12.5);
        QCOMPARE(EA::assetOf(b), shared);
        QCOMPARE(f.doc.undoStackNames().size(), undoBefore + 1);
        QCOMPARE(f.doc.undoStackNames().last(), QStringLiteral("Edit Attribute"));

        // A third copy given the same value joins the fork.
        EquipmentObject *c = f.place(QStringLiteral("M1"));
        c->definitionAsset().setLink(shared);
        EA::writeSchemaValue(c, QStringLiteral("weight"), 20.0);
        QCOMPARE(EA::assetOf(c), fork);

        // Back to the old value: reuse, the copy stays behind.
        const int assets = f.assetCount();
        EA::writeSchemaValue(a, QStringLiteral("weight"), 12.5);
        QCOMPARE(EA::assetOf(a), shared);
        QCOMPARE(f.assetCount(), assets);

        // Undo takes the whole step back, link and value together.
        f.doc.undo();
        QCOMPARE(EA::assetOf(a), fork);
        QCOMPARE(EA::bagValue(a, QStringLiteral("weight")).toDouble(), 20.0);
    }

    void editableValuesMarkOverrides()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        QVERIFY(EA::bindNewHost(a));
        Asset *asset = EA::assetOf(a);
        EA::setAssetValue(&f.doc, asset, QStringLiteral("colour"), QStringLiteral("red"));
        QCOMPARE(EA::bagValue(a, QStringLiteral("colour")).toString(), QStringLiteral("red"));
        QVERIFY(overrides(a).isEmpty());

        EA::writeSchemaValue(a, QStringLiteral("colour"), QStringLiteral("red"));
        QVERIFY(overrides(a).isEmpty());
        EA::writeSchemaValue(a, QStringLiteral("note"), QStringLiteral("x"));
        EA::writeSchemaValue(a, QStringLiteral("colour"), QStringLiteral("blue"));
        QCOMPARE(overrides(a), (QStringList{QStringLiteral("note"), QStringLiteral("colour")}));
        QCOMPARE(EA::assetOf(a), asset);

        // Reset to the asset's value takes the mark away, as one named step.
        EA::resetToAsset(a, QStringLiteral("colour"));
        QCOMPARE(EA::bagValue(a, QStringLiteral("colour")).toString(), QStringLiteral("red"));
        QCOMPARE(overrides(a), QStringList{QStringLiteral("note")});
        QCOMPARE(f.doc.undoStackNames().last(), QStringLiteral("Reset to Asset"));
        f.doc.undo();
        QCOMPARE(EA::bagValue(a, QStringLiteral("colour")).toString(), QStringLiteral("blue"));
    }

    void resetWithoutAssetValueKeepsInstanceValue()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        QVERIFY(EA::bindNewHost(a));
        auto schema = speakerSchema();
        schema.push_back(
            leaf(QStringLiteral("extra"), AttributeType::Int, AttributeScope::Editable));
        a->applySchema(schema);
        EA::setBagValue(a, QStringLiteral("extra"), 9);
        a->setSchemaOverridden(QStringLiteral("extra"), true);
        const int steps = int(f.doc.undoStackNames().size());
        EA::resetToAsset(a, QStringLiteral("extra"));
        QCOMPARE(EA::bagValue(a, QStringLiteral("extra")).toInt(), 9);
        QCOMPARE(overrides(a), QStringList{QStringLiteral("extra")});
        QCOMPARE(f.doc.undoStackNames().size(), steps);
        // Not overridden: nothing, no step.
        EA::resetToAsset(a, QStringLiteral("colour"));
        QCOMPARE(f.doc.undoStackNames().size(), steps);
    }

    void assetEditsReachFollowers()
    {
        Fixture f;
        EquipmentObject *follows = f.place(QStringLiteral("M1"));
        EquipmentObject *marked = f.place(QStringLiteral("M1"));
        EquipmentObject *differs = f.place(QStringLiteral("M1"));
        QVERIFY(EA::reconcile(&f.doc, {follows, marked, differs}));
        Asset *asset = EA::assetOf(follows);
        EA::setBagValue(marked, QStringLiteral("colour"), QStringLiteral("green"));
        marked->setSchemaOverridden(QStringLiteral("colour"), true);
        EA::setBagValue(differs, QStringLiteral("colour"), QStringLiteral("pink"));

        EA::setAssetValue(&f.doc, asset, QStringLiteral("colour"), QStringLiteral("blue"));
        QCOMPARE(f.doc.undoStackNames().last(), QStringLiteral("Edit Asset"));
        QCOMPARE(EA::bagValue(follows, QStringLiteral("colour")).toString(),
                 QStringLiteral("blue"));
        QCOMPARE(EA::bagValue(marked, QStringLiteral("colour")).toString(),
                 QStringLiteral("green"));
        QCOMPARE(EA::bagValue(differs, QStringLiteral("colour")).toString(),
                 QStringLiteral("pink"));
        QCOMPARE(overrides(differs), QStringList{QStringLiteral("colour")});

        EA::setAssetValue(&f.doc, asset, QStringLiteral("weight"), 30.0);
        for (EquipmentObject *o : {follows, marked, differs}) {
            QCOMPARE(EA::bagValue(o, QStringLiteral("weight")).toDouble(), 30.0);
        }
        const int steps = int(f.doc.undoStackNames().size());
        EA::setAssetValue(&f.doc, asset, QStringLiteral("weight"), 30.0);
        QCOMPARE(f.doc.undoStackNames().size(), steps);
    }

    void chordEditOnAssetCarriesFollowingBrace_data()
    {
        QTest::addColumn<double>("brace");
        QTest::addColumn<double>("expected");
        QTest::newRow("default follows") << 275.0 << 264.0;
        QTest::newRow("hand set stays") << 250.0 << 250.0;
    }

    void chordEditOnAssetCarriesFollowingBrace()
    {
        QFETCH(double, brace);
        QFETCH(double, expected);
        Fixture f;
        auto schema = speakerSchema();
        schema.push_back(leaf(QStringLiteral("crossSectionShape"), AttributeType::Text,
                              AttributeScope::Uneditable));
        schema.push_back(leaf(QStringLiteral("chordDiameter"), AttributeType::Float,
                              AttributeScope::Uneditable));
        schema.push_back(leaf(QStringLiteral("braceDiameter"), AttributeType::Float,
                              AttributeScope::Uneditable));
        EquipmentObject *a = f.place(QStringLiteral("T"), 1.0, 1, schema);
        EA::setBagValue(a, QStringLiteral("chordDiameter"), 500.0);
        EA::setBagValue(a, QStringLiteral("braceDiameter"), brace);
        Asset *asset = EA::bindNewHost(a);
        QVERIFY(asset);
        EA::setAssetValue(&f.doc, asset, QStringLiteral("chordDiameter"), 480.0);
        QCOMPARE(EA::bagValue(asset, QStringLiteral("braceDiameter")).toDouble(), expected);
        QCOMPARE(EA::bagValue(a, QStringLiteral("braceDiameter")).toDouble(), expected);
        QCOMPARE(EA::bagValue(a, QStringLiteral("chordDiameter")).toDouble(), 480.0);
    }

    void placementHostKind_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("inMember");
        QTest::addColumn<int>("isGeneric"); // -1: no such attribute
        QTest::addColumn<int>("kind");
        QTest::newRow("generic member plan") << "Box Truss" << true << 1 << 1;
        QTest::newRow("library member plan") << "Straight Truss" << true << 0 << 0;
        QTest::newRow("member plan without flag") << "Straight Truss" << true << -1 << 0;
        QTest::newRow("free straight truss") << "Straight Truss" << false << -1 << 2;
        QTest::newRow("free other type") << "Speaker" << false << 1 << 0;
    }
    void placementHostKind()
    {
        QFETCH(QString, typeName);
        QFETCH(bool, inMember);
        QFETCH(int, isGeneric);
        Fixture f(typeName);
        EquipmentObject *plan = f.place(QStringLiteral("model"));
        if (isGeneric >= 0) {
            plan->addDynamicAttribute(leaf(QStringLiteral("isGeneric"), AttributeType::Bool,
                                           AttributeScope::Editable))
                ->fromVariant(isGeneric == 1);
        }
        if (inMember) {
            auto *member = f.doc.addObject<RigMemberObject>();
            member->children().addLink(plan);
            plan->parentGroup().setLink(member);
        }
        QTEST(EA::placementHostKind(&f.doc, plan), "kind");
        QCOMPARE(EA::isParametricMemberHost(plan), EA::placementHostKind(&f.doc, plan) != 0);
        QCOMPARE(EA::placementHostKind(nullptr, plan), 0);
    }

    void nestedCallsJoinOuterStep()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        QVERIFY(EA::bindNewHost(a));
        const int steps = int(f.doc.undoStackNames().size());
        f.doc.openTransaction(QStringLiteral("Panel Edit"));
        EA::writeSchemaValue(a, QStringLiteral("weight"), 99.0);
        EA::writeSchemaValue(a, QStringLiteral("note"), QStringLiteral("n"));
        f.doc.commitTransaction();
        QCOMPARE(f.doc.undoStackNames().size(), steps + 1);
        QCOMPARE(f.doc.undoStackNames().last(), QStringLiteral("Panel Edit"));
    }

    void styleBindingNamesAndReuse()
    {
        Fixture f;
        auto *taken = f.doc.addObject<Asset>();
        taken->name().setValue(QStringLiteral("Line Array"));
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *b = f.place(QStringLiteral("M1"));
        EquipmentObject *c = f.place(QStringLiteral("M2"));
        EA::bindFromStyle(a, QStringLiteral("s1"), QStringLiteral("Line Array"));
        QCOMPARE(f.doc.undoStackNames().last(), QStringLiteral("Place from Style"));
        const int assets = f.assetCount();
        EA::bindFromStyle(b, QStringLiteral("s1"), QStringLiteral("Line Array"));
        QCOMPARE(f.assetCount(), assets);
        QCOMPARE(EA::assetOf(b), EA::assetOf(a));
        EA::bindFromStyle(c, QStringLiteral("s1"), QStringLiteral("Line Array"));
        QCOMPARE(EA::assetOf(a)->name().value(), QStringLiteral("Line Array 2"));
        QCOMPARE(EA::assetOf(c)->name().value(), QStringLiteral("Line Array 3"));
        QCOMPARE(EA::assetOf(a)->styleOrigin().value(),
                 QStringLiteral("{\"styleId\":\"s1\",\"styleName\":\"Line Array\"}"));
        // A style asset with matching values is never a reuse target.
        EA::assetOf(a)->isEquipmentStyle().setValue(true);
        QVERIFY(!EA::findReusableAsset(&f.doc, QStringLiteral("Speaker"), QStringLiteral("s1"),
                                       EA::assetOnlyValuesJson(a, speakerSchema()), speakerSchema(),
                                       nullptr));
    }

    void transientEditAssetLeavesNoTrace()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        f.doc.setModified(false);
        const int steps = int(f.doc.undoStackNames().size());
        Asset *edit = EA::makeTransientEditAsset(a);
        QVERIFY(edit);
        QVERIFY(edit->isPlacementAsset().value());
        QCOMPARE(edit->name().value(), QStringLiteral("Speaker"));
        QCOMPARE(EA::bagValue(edit, QStringLiteral("model")).toString(), QStringLiteral("M1"));
        QVERIFY(!f.doc.isModified());
        EA::discardTransientEditAsset(edit);
        QVERIFY(!f.doc.isModified());
        QCOMPARE(f.doc.undoStackNames().size(), steps);
    }

    void reconcileCreatesDeterministicAssetsOnce()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *b = f.place(QStringLiteral("M1"));
        EquipmentObject *other = f.place(QString(), 1.0, 1);
        QVERIFY(EA::reconcile(&f.doc, {a, b, other}));
        QCOMPARE(EA::assetOf(a)->id().toString(),
                 QStringLiteral("aa63a91d-fd25-5925-bf8b-b3aa9ca05418"));
        QCOMPARE(EA::assetOf(b), EA::assetOf(a));
        QCOMPARE(EA::assetOf(other)->name().value(), QStringLiteral("Speaker 1"));
        QVERIFY(!EA::reconcile(&f.doc, {a, b, other}));

        // A model name that is already taken gets " 2".
        EquipmentObject *c = f.place(QStringLiteral("M1"), 7.0);
        QVERIFY(EA::reconcile(&f.doc, {c}));
        QCOMPARE(EA::assetOf(c)->name().value(), QStringLiteral("M1 2"));
    }

    void reconcileTakesRandomIdWhenDerivedIdIsTaken()
    {
        Fixture f;
        auto squatter = std::make_unique<ProceduralActor>();
        squatter->setId(UniqueId(QUuid(QStringLiteral("aa63a91d-fd25-5925-bf8b-b3aa9ca05418"))));
        f.doc.addObject(std::move(squatter));
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        QVERIFY(EA::reconcile(&f.doc, {a}));
        QVERIFY(EA::assetOf(a));
        QVERIFY(EA::assetOf(a)->id().toString() !=
                QStringLiteral("aa63a91d-fd25-5925-bf8b-b3aa9ca05418"));
    }

    void reconcileForksChangedBoundGroupOnce()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *b = f.place(QStringLiteral("M1"));
        EquipmentObject *keep = f.place(QStringLiteral("M1"));
        QVERIFY(EA::reconcile(&f.doc, {a, b, keep}));
        Asset *original = EA::assetOf(a);
        EA::setBagValue(a, QStringLiteral("weight"), 20.0);
        EA::setBagValue(b, QStringLiteral("weight"), 20.0);
        QVERIFY(EA::reconcile(&f.doc, {a, b}));
        Asset *clone = EA::assetOf(a);
        QVERIFY(clone && clone != original);
        QCOMPARE(EA::assetOf(b), clone);
        QCOMPARE(clone->name().value(), QStringLiteral("M1 2"));
        QCOMPARE(EA::assetOf(keep), original);
    }

    void reconcileUpdatesPlacementAssetInPlaceOnlyWhenAllItsCopiesTakePart()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *outside = f.place(QStringLiteral("M1"));
        auto *placement = f.doc.addObject<Asset>();
        placement->name().setValue(QStringLiteral("Edit"));
        placement->equipmentType().setValue(QStringLiteral("Speaker"));
        placement->isPlacementAsset().setValue(true);
        placement->applySchema(speakerSchema());
        a->definitionAsset().setLink(placement);
        EA::setBagValue(a, QStringLiteral("weight"), 20.0);
        QVERIFY(EA::reconcile(&f.doc, {a}));
        QCOMPARE(EA::assetOf(a), placement);
        QCOMPARE(EA::bagValue(placement, QStringLiteral("weight")).toDouble(), 20.0);

        outside->definitionAsset().setLink(placement);
        EA::setBagValue(a, QStringLiteral("weight"), 30.0);
        QVERIFY(EA::reconcile(&f.doc, {a}));
        QVERIFY(EA::assetOf(a) != placement);
        QCOMPARE(EA::assetOf(a)->name().value(), QStringLiteral("Edit"));
    }

    void reconcileUnbindsPlanTrussAndDropsItsAsset_data()
    {
        QTest::addColumn<QString>("styleOrigin");
        QTest::addColumn<bool>("staysBound");
        QTest::newRow("no style") << QString() << false;
        QTest::newRow("default style") << QStringLiteral("{\"styleId\":\"default:x\"}") << false;
        QTest::newRow("real style") << QStringLiteral("{\"styleId\":\"s1\"}") << true;
    }

    void reconcileUnbindsPlanTrussAndDropsItsAsset()
    {
        QFETCH(QString, styleOrigin);
        QFETCH(bool, staysBound);
        Fixture f(QStringLiteral("Straight Truss"));
        EquipmentObject *truss = f.place(QStringLiteral("T"));
        auto *asset = f.doc.addObject<Asset>();
        asset->equipmentType().setValue(QStringLiteral("Straight Truss"));
        asset->styleOrigin().setValue(styleOrigin);
        asset->applySchema(speakerSchema());
        EA::copyLeafValues(truss, asset, speakerSchema());
        truss->definitionAsset().setLink(asset);
        truss->setSchemaOverridden(QStringLiteral("note"), true);
        const UniqueId assetId = asset->id();
        EA::reconcile(&f.doc, {truss});
        QCOMPARE(!truss->definitionAsset().targetId().isNull(), staysBound);
        QCOMPARE(f.doc.findObject(assetId) != nullptr, staysBound);
        QCOMPARE(overrides(truss).isEmpty(), !staysBound);
    }

    void reconcileMarks_data()
    {
        QTest::addColumn<bool>("alreadyBound");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("bound copy keeps agreeing mark")
            << true << QStringList{QStringLiteral("note")};
        QTest::newRow("new binding drops it") << false << QStringList();
    }

    void reconcileMarks()
    {
        QFETCH(bool, alreadyBound);
        QFETCH(QStringList, marks);
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        if (alreadyBound) {
            QVERIFY(EA::bindNewHost(a));
        }
        a->setSchemaOverridden(QStringLiteral("note"), true);
        a->setSchemaOverridden(QStringLiteral("weight"), true);
        EA::reconcile(&f.doc, {a});
        QVERIFY(EA::assetOf(a));
        QCOMPARE(overrides(a), marks);
    }

    void afterLoadWrapsTrussesAndTraces()
    {
        Fixture f(QStringLiteral("Straight Truss"));
        AttributeDefinition finish;
        finish.key = QStringLiteral("trussFinish");
        finish.children = {
            leaf(QStringLiteral("finish"), AttributeType::Text, AttributeScope::Editable)};
        EquipmentObject *one = f.place(QStringLiteral("T"), 1.0, 1, {finish});
        EquipmentObject *two = f.place(QStringLiteral("T"), 1.0, 1, {finish});
        static QStringList messages;
        messages.clear();
        qputenv("TAVRIN_TRACE_STORELOAD", "1");
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                if (text.startsWith(QLatin1String("reconcile-assets detail: total "))) {
                    messages.append(text);
                }
            });
        f.doc.setSilent(true);
        EA::reconcileAfterLoad(&f.doc);
        f.doc.setSilent(false);
        qInstallMessageHandler(previous);
        qunsetenv("TAVRIN_TRACE_STORELOAD");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(QLatin1String(" |   index-build ")));
        QVERIFY(messages.first().endsWith(QLatin1String(" | changed 0")));
        QVERIFY(one->attributeByName(QStringLiteral("wrapped")));
        QCOMPARE(one->schemaDefinitions().front().children.back().key, QStringLiteral("wrapped"));
        QCOMPARE(&one->schemaDefinitions(), &two->schemaDefinitions());
    }

    void reconcileBindsFixtureDataToItsGdtfAsset()
    {
        Fixture f;
        auto *gdtf = f.doc.addObject<Asset>();
        gdtf->gdtfArchiveId().setValue(QStringLiteral("archive"));
        auto *symbol = f.doc.addObject<FixtureSymbol>(nullptr, f.type);
        symbol->objectType().setLink(f.type);
        symbol->applySchema(speakerSchema());
        EA::setBagValue(symbol, QStringLiteral("model"), QStringLiteral("Spot"));
        symbol->symbolAsset().setLink(gdtf);
        QVERIFY(EA::reconcile(&f.doc, {symbol}));
        QCOMPARE(EA::assetOf(symbol), gdtf);
        QCOMPARE(EA::bagValue(gdtf, QStringLiteral("model")).toString(), QStringLiteral("Spot"));
        QCOMPARE(gdtf->equipmentType().value(), QStringLiteral("Speaker"));

        // A second fixture whose values differ stays unbound.
        auto *other = f.doc.addObject<FixtureSymbol>(nullptr, f.type);
        other->objectType().setLink(f.type);
        other->applySchema(speakerSchema());
        EA::setBagValue(other, QStringLiteral("model"), QStringLiteral("Wash"));
        other->symbolAsset().setLink(gdtf);
        EA::reconcile(&f.doc, {other});
        QVERIFY(!EA::assetOf(other));
    }

    void styleAssetRoundTrip()
    {
        Document doc;
        EquipmentStyle style;
        style.id = QStringLiteral("st");
        style.type = QStringLiteral("Straight Truss");
        style.values.insert(QStringLiteral("chordDiameter"), 480.0);
        style.values.insert(QStringLiteral("notInSchema"), 1);
        Asset *asset = style.toAsset(&doc);
        QVERIFY(asset);
        QCOMPARE(asset->name().value(), QStringLiteral("Straight Truss"));
        QVERIFY(asset->isEquipmentStyle().value());
        QCOMPARE(asset->styleOrigin().value(),
                 QStringLiteral("{\"styleId\":\"st\",\"styleName\":\"\"}"));
        QVERIFY(!asset->attributeByName(QStringLiteral("notInSchema")));
        const std::optional<EquipmentStyle> back = EquipmentStyle::fromAsset(asset);
        QVERIFY(back);
        QCOMPARE(back->id, QStringLiteral("st"));
        QCOMPARE(back->values.value(QStringLiteral("chordDiameter")).toDouble(), 480.0);
        asset->styleOrigin().setValue(QString());
        QCOMPARE(EquipmentStyle::fromAsset(asset)->id, asset->id().toString());
    }

    void bindNewHostRefusals()
    {
        Fixture f;
        EquipmentObject *a = f.place(QStringLiteral("M1"));
        EquipmentObject *b = f.place(QStringLiteral("M1"));
        Asset *first = EA::bindNewHost(a);
        QVERIFY(first);
        QCOMPARE(first->id().toString(), QStringLiteral("aa63a91d-fd25-5925-bf8b-b3aa9ca05418"));
        QCOMPARE(EA::bindNewHost(b), first);
        // Bound already: same asset, overrides untouched.
        a->setSchemaOverridden(QStringLiteral("note"), true);
        QCOMPARE(EA::bindNewHost(a), first);
        QCOMPARE(overrides(a), QStringList{QStringLiteral("note")});

        Fixture truss(QStringLiteral("Straight Truss"));
        QVERIFY(!EA::bindNewHost(truss.place(QStringLiteral("T"))));

        auto *symbol = f.doc.addObject<FixtureSymbol>(nullptr, f.type);
        symbol->objectType().setLink(f.type);
        symbol->applySchema(speakerSchema());
        QVERIFY(!EA::bindNewHost(symbol));
        QVERIFY(symbol->definitionAsset().targetId().isNull());
    }

    void definitionNameFallbacks_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("model") << "M9"
                               << "Left"
                               << "M9";
        QTest::newRow("label") << ""
                               << "Left"
                               << "Left";
        QTest::newRow("type") << ""
                              << ""
                              << "Speaker";
    }

    void definitionNameFallbacks()
    {
        QFETCH(QString, model);
        QFETCH(QString, label);
        QFETCH(QString, name);
        Fixture f;
        EquipmentObject *a = f.place(model);
        a->label().setValue(label);
        QCOMPARE(EA::bindNewHost(a)->name().value(), name);
    }

    void styleRoundTrip()
    {
        Fixture f(QStringLiteral("Lighting Position (Pipe)"));
        auto schema = speakerSchema();
        schema.push_back(
            leaf(QStringLiteral("trimHeight"), AttributeType::Float, AttributeScope::Editable));
        EquipmentObject *pipe = f.place(QStringLiteral("P"), 1.0, 1, schema);
        const EquipmentStyle style =
            EquipmentStyle::fromHost(pipe, QStringLiteral("id"), QString());
        QCOMPARE(style.type, QStringLiteral("Lighting Position (Pipe)"));
        QVERIFY(!style.values.contains(QStringLiteral("trimHeight")));
        QCOMPARE(style.values.value(QStringLiteral("model")).toString(), QStringLiteral("P"));

        EquipmentStyle unknown;
        unknown.type = QStringLiteral("No Such Type");
        const int assets = f.assetCount();
        QVERIFY(!unknown.toAsset(&f.doc));
        QCOMPARE(f.assetCount(), assets);
    }

    void documentSurvivesSaveAndLoad()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("equipment.tvd"));
        UniqueId assetId;
        {
            Fixture f;
            EquipmentObject *a = f.place(QStringLiteral("M1"));
            EquipmentObject *b = f.place(QStringLiteral("M1"));
            f.doc.openTransaction(QStringLiteral("Place"));
            EA::bindNewHost(a);
            EA::bindNewHost(b);
            f.doc.commitTransaction();
            EA::writeSchemaValue(b, QStringLiteral("note"), QStringLiteral("own"));
            assetId = EA::assetOf(a)->id();
            auto *procedural = f.doc.addObject<ProceduralActor>();
            procedural->defName().setValue(QStringLiteral("d"));
            procedural->geometryParams().setValue(QStringLiteral("{\"r\":1}"));
            DocumentStore out;
            QVERIFY2(out.open(path) && out.save(&f.doc), qPrintable(out.lastError()));
        }
        Document loaded;
        DocumentStore in;
        QVERIFY2(in.open(path) && in.load(&loaded), qPrintable(in.lastError()));
        QVERIFY(!in.loadChangedDocument());
        QVERIFY(!loaded.undoStackNames().isEmpty());
        int bound = 0;
        for (const auto &owned : loaded.objects()) {
            if (auto *object = qobject_cast<EquipmentObject *>(owned.get())) {
                QCOMPARE(EA::assetOf(object)->id(), assetId);
                ++bound;
            } else if (auto *procedural = qobject_cast<ProceduralActor *>(owned.get())) {
                QCOMPARE(procedural->geometryParams().value(), QStringLiteral("{\"r\":1}"));
            }
        }
        QCOMPARE(bound, 2);
    }

    void loadRebindsStaleInstancesAndDropsHistory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stale.tvd"));
        {
            Fixture f;
            EquipmentObject *a = f.place(QStringLiteral("M1"));
            f.doc.openTransaction(QStringLiteral("Place"));
            EA::bindNewHost(a);
            f.doc.commitTransaction();
            // Raw write: the copy no longer matches its definition when saved.
            EA::setBagValue(a, QStringLiteral("weight"), 40.0);
            DocumentStore out;
            QVERIFY(out.open(path) && out.save(&f.doc));
        }
        Document loaded;
        DocumentStore in;
        QVERIFY(in.open(path) && in.load(&loaded));
        QVERIFY(in.loadChangedDocument());
        QVERIFY(loaded.undoStackNames().isEmpty());
        for (const auto &owned : loaded.objects()) {
            if (auto *object = qobject_cast<EquipmentObject *>(owned.get())) {
                QCOMPARE(EA::bagValue(EA::assetOf(object), QStringLiteral("weight")).toDouble(),
                         40.0);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_EquipmentAsset)
#include "tst_EquipmentAsset.moc"
