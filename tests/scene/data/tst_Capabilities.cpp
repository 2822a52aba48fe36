// Capabilities follow the declaration table and the nearest seed ancestor, stay cached only
// while the structure is unchanged, and the per-document system re-announces exactly the
// objects whose type capabilities changed.
#include "scene/data/Capabilities.h"

#include "core/AttributeLink.h"
#include "core/Document.h"
#include "core/PerfStages.h"
#include "core/SystemDispatcher.h"
#include "scene/data/ClassCapabilitySystem.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/StageObject.h"
#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/ComputedGeometryObject.h"

#include <QSignalSpy>
#include <QtTest>

// A class that declares the rig connection interface only through the interface id, the way
// classes outside this library are recognised.
class RigHookForTest
{
public:
    virtual ~RigHookForTest() = default;
};
Q_DECLARE_INTERFACE(RigHookForTest, "Tavrin.RigConnectable")

class RigPieceForTest : public Tavrin::ComputedGeometryObject, public RigHookForTest
{
    Q_OBJECT
    Q_INTERFACES(RigHookForTest)
};

class PlainDataForTest : public Tavrin::DocumentObject
{
    Q_OBJECT
public:
    QString typeName() const override { return QStringLiteral("PlainDataForTest"); }
};

using namespace Tavrin;

Q_DECLARE_METATYPE(CapabilityInfo)

namespace {

CapabilityInfo caps(quint32 flags, int placement, int generator)
{
    return CapabilityInfo{CapabilityFlags::fromInt(flags), PlacementKind(placement),
                          GeneratorKind(generator)};
}

ObjectType *addType(Document &document, const QString &name, ObjectType *parent = nullptr)
{
    auto *type = static_cast<ObjectType *>(document.addObject(std::make_unique<ObjectType>()));
    type->name().setValue(name);
    if (parent) {
        type->parentLink().setLink(parent);
    }
    return type;
}

template<typename T>
T *addPlaced(Document &document, ObjectType *type, DocumentObject *group = nullptr)
{
    auto *object = static_cast<T *>(document.addObject(std::make_unique<T>()));
    object->objectType().setLink(type);
    if (group) {
        object->parentGroup().setLink(group);
    }
    return object;
}

} // namespace

class tst_Capabilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void declarationTable_data();
    void declarationTable();
    void everySeedType_data();
    void everySeedType();
    void packedForm();
    void typesInheritFromTheNearestSeed();
    void cacheFollowsStructuralGeneration();
    void anchorResolvesWithoutGenerationChange();
    void classFlags_data();
    void classFlags();
    void partsOfCompositesClaimOnlyClassFlags();
    void systemAnnouncesChangedTypes();
    void systemIgnoresNeverQueriedTypes();
    void perfCounters();
};

void tst_Capabilities::initTestCase()
{
    qputenv("TAVRIN_PERF_STAGES", "1");
    registerSceneDataTypes();
    SystemDispatcher::addDefaultSystem(&makeClassCapabilitySystem);
}

void tst_Capabilities::declarationTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("generator");
    QTest::addColumn<bool>("inherited");

    const auto row = [](const char *name, quint32 flags, int placement, int generator,
                        bool inherited) {
        QTest::newRow(name) << QString::fromLatin1(name) << flags << placement << generator
                            << inherited;
    };
    row("Lighting Device", 0x15a, 1, 10, false);
    row("Effect", 0, 1, 0, false);
    row("Laser", 0, 1, 0, false);
    row("Power/Data Device", 0, 1, 0, false);
    row("Control Device", 0, 1, 0, false);
    row("Misc Device", 0, 1, 0, false);
    row("Accessory", 0, 1, 0, false);
    row("Lighting Accessory", 0x080, 0, 0, false);
    row("Focus Point", 0, 6, 0, true);
    row("Lighting Position (Pipe)", 0x025, 2, 5, true);
    row("Straight Truss", 0x025, 2, 1, true);
    row("Truss Corner", 0x025, 2, 3, true);
    row("Truss Hinge", 0x025, 2, 3, true);
    row("Circular Truss", 0x025, 2, 2, true);
    row("Truss Accessory", 0x025, 2, 4, true);
    row("Hoist", 0x007, 3, 11, true);
    row("Speaker", 0x001, 0, 8, true);
    row("Speaker Array", 0x011, 0, 9, true);
    row("LED Screen", 0, 4, 7, true);
    row("Video Screen", 0, 4, 0, true);
    row("Projector", 0, 5, 0, true);
    row("Stage Deck", 0x001, 0, 6, true);
    row("Custom Stage Piece", 0x001, 0, 0, true);
    row("Soft Goods", 0x001, 0, 0, true);
}

void tst_Capabilities::declarationTable()
{
    QFETCH(QString, name);
    QCOMPARE(seedDeclarations().size(), 24);
    QVERIFY(seedDeclarations().contains(name));
    const SeedDecl decl = seedDeclarations().value(name);
    QTEST(quint32(decl.flags.toInt()), "flags");
    QTEST(int(decl.placement), "placement");
    QTEST(int(decl.generator), "generator");
    QTEST(decl.generatorInherited, "inherited");
}

void tst_Capabilities::everySeedType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<CapabilityInfo>("expected");
    for (const QString &name : equipmentSeedTypeNames()) {
        CapabilityInfo expected;
        if (seedDeclarations().contains(name)) {
            const SeedDecl decl = seedDeclarations().value(name);
            expected = CapabilityInfo{decl.flags, decl.placement, decl.generator};
        } else if (name.startsWith(QLatin1String("Speaker- "))) {
            expected = caps(0x001, 0, 0); // the parent's flags, none of its kinds
        }
        QTest::newRow(qPrintable(name)) << name << expected;
    }
    QTest::newRow("wrong case") << "lighting device" << CapabilityInfo{};
    QTest::newRow("not a seed") << "Truss" << CapabilityInfo{};
}

void tst_Capabilities::everySeedType()
{
    QFETCH(QString, name);
    QFETCH(CapabilityInfo, expected);
    QCOMPARE(seedCapabilities(name), expected);
}

void tst_Capabilities::packedForm()
{
    const CapabilityInfo value = caps(0x15a, 1, 10);
    QCOMPARE(value.packed(), quint64(0x15a) | (quint64(1) << 32) | (quint64(10) << 40));
    QCOMPARE(CapabilityInfo::fromPacked(value.packed()), value);
    QVERIFY(CapabilityInfo{}.isEmpty());
    QCOMPARE(CapabilityInfo{}.packed(), quint64(0));
}

void tst_Capabilities::typesInheritFromTheNearestSeed()
{
    Document document;
    ObjectType *device = addType(document, QStringLiteral("Lighting Device"));
    ObjectType *model = addType(document, QStringLiteral("Spot 700"), device);
    ObjectType *truss = addType(document, QStringLiteral("Straight Truss"));
    ObjectType *trussModel = addType(document, QStringLiteral("Box 30"), truss);
    ObjectType *loose = addType(document, QStringLiteral("Scenery"));
    ObjectType *looseChild = addType(document, QStringLiteral("Flats"), loose);

    QCOMPARE(typeCapabilitiesOf(device), caps(0x15a, 1, 10));
    QCOMPARE(typeCapabilitiesOf(model), caps(0x15a, 1, 0));
    QCOMPARE(typeCapabilitiesOf(trussModel), caps(0x025, 2, 1));
    QCOMPARE(typeCapabilitiesOf(looseChild), CapabilityInfo{});
    QCOMPARE(typeCapabilitiesOf(nullptr), CapabilityInfo{});

    // A cycle of parents resolves to nothing instead of hanging.
    loose->parentLink().setLink(looseChild);
    QCOMPARE(typeCapabilitiesOf(loose), CapabilityInfo{});

    // Outside a document nothing is cached.
    ObjectType free;
    free.name().setValue(QStringLiteral("Hoist"));
    QCOMPARE(typeCapabilitiesOf(&free), caps(0x007, 3, 11));
    QCOMPARE(free.capsGeneration, quint64(0));
}

void tst_Capabilities::cacheFollowsStructuralGeneration()
{
    Document document;
    ObjectType *hoist = addType(document, QStringLiteral("Hoist"));
    ObjectType *type = addType(document, QStringLiteral("Custom"));
    QCOMPARE(typeCapabilitiesOf(type), CapabilityInfo{});
    QCOMPARE(type->capsGeneration, structuralGeneration());

    // A stale cache is never served: re-parenting moves the generation.
    type->parentLink().setLink(hoist);
    QCOMPARE(typeCapabilitiesOf(type), caps(0x007, 3, 11));

    // And a served cache is the cached value while the generation stands.
    type->capsCache = caps(0x100, 0, 0);
    QCOMPARE(typeCapabilitiesOf(type), caps(0x100, 0, 0));
    type->name().setValue(QStringLiteral("Renamed"));
    QCOMPARE(typeCapabilitiesOf(type), caps(0x007, 3, 11));
}

void tst_Capabilities::anchorResolvesWithoutGenerationChange()
{
    Document document;
    auto truss = std::make_unique<ObjectType>();
    truss->name().setValue(QStringLiteral("Straight Truss"));
    const UniqueId trussId = truss->id();

    ObjectType *top = addType(document, QStringLiteral("Loading"));
    ObjectType *child = addType(document, QStringLiteral("Piece"), top);
    // The top's parent is known by id only, as while a document loads.
    top->parentLink().fromVariant(QVariant::fromValue(trussId.toString()));
    QVERIFY(!top->parentLink().targetId().isNull());
    QVERIFY(!top->parentType());

    QCOMPARE(typeCapabilitiesOf(child), CapabilityInfo{});
    QCOMPARE(child->capsAnchor.data(), top);

    // Resolving the link raw (no setter, no generation change) must still be seen.
    const quint64 generation = structuralGeneration();
    document.addObject(std::move(truss));
    top->parentLink().resolveLinks(&document);
    QVERIFY(top->parentType());
    QCOMPARE(structuralGeneration(), generation);
    QCOMPARE(typeCapabilitiesOf(child), caps(0x025, 2, 1));
}

void tst_Capabilities::classFlags_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint32>("flags");
    QTest::newRow("scene object") << "scene" << 0u;
    QTest::newRow("computed geometry") << "computed" << 0x001u;
    QTest::newRow("rig connectable interface") << "rig" << 0x003u;
    QTest::newRow("lighting device") << "device" << 0x15au;
    QTest::newRow("stage object") << "stage" << 0x001u;
    QTest::newRow("composite") << "composite" << 0u;
    QTest::newRow("plain data") << "plain" << 0u;
}

void tst_Capabilities::classFlags()
{
    QFETCH(QString, kind);
    std::unique_ptr<DocumentObject> object;
    if (kind == QLatin1String("scene")) {
        object = std::make_unique<SceneObject>();
    } else if (kind == QLatin1String("computed")) {
        object = std::make_unique<ComputedGeometryObject>();
    } else if (kind == QLatin1String("rig")) {
        object = std::make_unique<RigPieceForTest>();
    } else if (kind == QLatin1String("device")) {
        object = std::make_unique<LightingDevice>();
    } else if (kind == QLatin1String("stage")) {
        object = std::make_unique<StageObject>();
    } else if (kind == QLatin1String("composite")) {
        object = std::make_unique<CompositeObject>();
    } else {
        object = std::make_unique<PlainDataForTest>();
    }
    QFETCH(quint32, flags);
    QCOMPARE(quint32(classCapabilitiesOf(object.get()).toInt()), flags);
    // Asked twice, answered from the class cache with the same value.
    QCOMPARE(quint32(classCapabilitiesOf(object.get()).toInt()), flags);
    // Without an object type, placement and generator stay empty.
    QCOMPARE(capabilitiesOf(object.get()), CapabilityInfo{CapabilityFlags::fromInt(flags)});
}

void tst_Capabilities::partsOfCompositesClaimOnlyClassFlags()
{
    Document document;
    ObjectType *truss = addType(document, QStringLiteral("Straight Truss"));
    ObjectType *device = addType(document, QStringLiteral("Lighting Device"));

    auto *member = addPlaced<RigPieceForTest>(document, truss);
    QCOMPARE(capabilitiesOf(member), caps(0x027, 2, 1));

    // A part inside a composite keeps the type's kinds but not its flags.
    auto *fixture = addPlaced<CompositeObject>(document, device);
    auto *part = addPlaced<SceneObject>(document, truss, fixture);
    QCOMPARE(capabilitiesOf(part), caps(0, 2, 1));

    // A plain group in between does not hide the composite; an unresolved group link whose
    // object exists is followed through the document.
    auto *group = addPlaced<SceneObject>(document, nullptr, fixture);
    auto *nested = addPlaced<SceneObject>(document, truss);
    nested->parentGroup().fromVariant(QVariant::fromValue(group->id().toString()));
    QCOMPARE(capabilitiesOf(nested), caps(0, 2, 1));

    // A non-scene object answers its class only, even with an ObjectType-like attribute.
    PlainDataForTest plain;
    QCOMPARE(capabilitiesOf(&plain), CapabilityInfo{});
    QCOMPARE(capabilitiesOf(nullptr), CapabilityInfo{});
}

void tst_Capabilities::systemAnnouncesChangedTypes()
{
    Document document;
    ObjectType *type = addType(document, QStringLiteral("Custom"));
    ObjectType *child = addType(document, QStringLiteral("Custom Child"), type);
    ObjectType *other = addType(document, QStringLiteral("Other"));
    auto *placed = addPlaced<SceneObject>(document, type);
    auto *placedChild = addPlaced<SceneObject>(document, child);
    auto *placedOther = addPlaced<SceneObject>(document, other);
    QCOMPARE(typeCapabilitiesOf(type), CapabilityInfo{});
    QCOMPARE(typeCapabilitiesOf(child), CapabilityInfo{});
    QCOMPARE(typeCapabilitiesOf(other), CapabilityInfo{});

    QSignalSpy spy(placed, &DocumentObject::objectChanged);
    QSignalSpy childSpy(placedChild, &DocumentObject::objectChanged);
    QSignalSpy otherSpy(placedOther, &DocumentObject::objectChanged);

    document.openTransaction(QStringLiteral("Rename type"));
    type->name().setValue(QStringLiteral("Hoist"));
    document.commitTransaction();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(childSpy.count(), 1);
    QCOMPARE(otherSpy.count(), 0);
    QCOMPARE(capabilitiesOf(placedChild), caps(0x007, 3, 11));

    // A non-structural edit announces nothing.
    type->description().setValue(QStringLiteral("Motors"));
    QCOMPARE(spy.count(), 1);

    document.undo();
    QCOMPARE(type->name().value(), QStringLiteral("Custom"));
    QCOMPARE(capabilitiesOf(placedChild), CapabilityInfo{});
    QVERIFY(spy.count() >= 2);
    QVERIFY(childSpy.count() >= 2);
}

void tst_Capabilities::systemIgnoresNeverQueriedTypes()
{
    Document document;
    ObjectType *type = addType(document, QStringLiteral("Custom"));
    auto *placed = addPlaced<SceneObject>(document, type);
    QSignalSpy spy(placed, &DocumentObject::objectChanged);
    type->name().setValue(QStringLiteral("Hoist"));
    QCOMPARE(spy.count(), 0);

    // Once asked, an edit that leaves the value alone announces nothing either.
    QCOMPARE(typeCapabilitiesOf(type), caps(0x007, 3, 11));
    ObjectType *unrelated = addType(document, QStringLiteral("Unrelated"));
    unrelated->name().setValue(QStringLiteral("Still Unrelated"));
    type->parentLink().setLink(unrelated);
    QCOMPARE(spy.count(), 0);
}

void tst_Capabilities::perfCounters()
{
    PerfStages::reset();
    PlainDataForTest plain;
    classCapabilitiesOf(&plain);
    classCapabilitiesOf(&plain);
    classCapabilitiesOf(nullptr);
    QCOMPARE(PerfStages::calls(PerfStages::ClassCapCache), quint64(2));
    // The class was computed by an earlier test, so no computation is counted now.
    QCOMPARE(PerfStages::calls(PerfStages::HasClassCap), quint64(0));
    QCOMPARE(PerfStages::report(), QStringLiteral(" #classCapCache=2"));
}

QTEST_GUILESS_MAIN(tst_Capabilities)
#include "tst_Capabilities.moc"
