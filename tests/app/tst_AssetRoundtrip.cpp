// A document whose equipment is bound to definition assets, with asset content, nested actors,
// hang points and content transforms, must come back from its file exactly as it was saved:
// the bindings, the asset ids, every attribute and the flattened asset content.
#include "app/HeadlessExport.h"
#include "app/PersistentTypeRegistry.h"
#include "app/ProcessStartup.h"
#include "core/Attribute.h"
#include "core/Document.h"
#include "core/VariantCompare.h"
#include "scene/assets/AssetGraph.h"
#include "scene/assets/AssetOrigin.h"
#include "scene/assets/EquipmentAsset.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "storage/DocumentStore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;
namespace EA = EquipmentAsset;

namespace {

SceneObject3D *addTriangle(Document &doc, const glm::dvec3 &offset)
{
    auto *mesh = doc.addObject<SceneObject3D>();
    mesh->meshVertices().setValue(
        {offset, offset + glm::dvec3(1000.0, 0.0, 0.0), offset + glm::dvec3(0.0, 500.0, 250.0)});
    return mesh;
}

Asset *addAsset(Document &doc, const QString &name)
{
    auto *asset = doc.addObject<Asset>();
    asset->name().setValue(name);
    return asset;
}

EquipmentObject *placeSpeaker(Document &doc, ObjectType *type, const QString &model, double weight)
{
    auto *object = doc.addObject<EquipmentObject>(nullptr, type);
    object->objectType().setLink(type);
    object->applySchema(type->attributeDefinitions());
    EA::setBagValue(object, QStringLiteral("model"), model);
    EA::setBagValue(object, QStringLiteral("weight"), weight);
    return object;
}

// Every attribute of every object, by object id, as its stored value.
QHash<QString, QVariantMap> snapshot(const Document &doc)
{
    QHash<QString, QVariantMap> all;
    for (const auto &owned : doc.objects()) {
        QVariantMap values;
        for (const Attribute *attribute : owned->attributes()) {
            values.insert(attribute->name(), attribute->toVariant());
        }
        values.insert(QStringLiteral("@type"), owned->typeName());
        all.insert(owned->id().toString(), values);
    }
    return all;
}

struct Flat
{
    int meshes = 0;
    bool hasBounds = false;
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
};

QHash<QString, Flat> flattened(Document &doc)
{
    QHash<QString, Flat> result;
    AssetGraph *graph = AssetGraph::sharedFor(&doc);
    for (const auto &owned : doc.objects()) {
        if (auto *asset = qobject_cast<Asset *>(owned.get())) {
            const AssetGraph::CacheEntry &entry = graph->ensureEntry(asset, 0);
            result.insert(asset->id().toString(), Flat{int(entry.meshes.size()), entry.hasBounds,
                                                       entry.boundsMin, entry.boundsMax});
        }
    }
    return result;
}

} // namespace

class tst_AssetRoundtrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ProcessStartup::registerDocumentSystems();
        PersistentTypeRegistry::registerAll();
    }

    void boundEquipmentAndAssetContentSurvive()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("assets.tavrin"));

        QHash<QString, QVariantMap> before;
        QHash<QString, Flat> flatBefore;
        QStringList boundIds;
        QString nestedId;
        {
            Document doc;
            doc.addDesignLayer(QStringLiteral("Layer 1"));
            doc.openTransaction(QStringLiteral("Build Rig"));
            ObjectType *speaker = ensureEquipmentObjectType(&doc, QStringLiteral("Speaker"));
            QVERIFY(speaker);

            // Two copies share one definition; a third differs in an asset-owned value and so
            // gets its own; an editable value on one copy is an override, not a fork.
            EquipmentObject *a = placeSpeaker(doc, speaker, QStringLiteral("K2"), 56.0);
            EquipmentObject *b = placeSpeaker(doc, speaker, QStringLiteral("K2"), 56.0);
            EquipmentObject *c = placeSpeaker(doc, speaker, QStringLiteral("KS28"), 79.0);
            for (EquipmentObject *object : {a, b, c}) {
                QVERIFY(EA::bindNewHost(object));
            }
            QCOMPARE(EA::assetOf(a), EA::assetOf(b));
            QVERIFY(EA::assetOf(a) != EA::assetOf(c));
            for (EquipmentObject *object : {a, b, c}) {
                boundIds.append(EA::assetOf(object)->id().toString());
            }

            // An ordinary asset: meshes, a group, hang points and a content transform, used by
            // a second asset through a nested actor, which is itself placed twice.
            Asset *box = addAsset(doc, QStringLiteral("Rig Box"));
            auto *group = doc.addObject<SceneGroup>();
            group->location().setValue(glm::dvec3(0.0, 2000.0, 0.0));
            group->children().addLink(addTriangle(doc, glm::dvec3(0.0)));
            box->childObjects().addLink(addTriangle(doc, glm::dvec3(100.0, 0.0, 0.0)));
            box->childObjects().addLink(group);
            glm::dmat4 shifted(1.0);
            shifted[3] = glm::dvec4(250.0, -40.0, 0.0, 1.0);
            box->contentTransform().setValue(Asset::contentTransformToText(shifted));
            AssetOrigin::HangPoint hook;
            hook.name = QStringLiteral("Point 1");
            hook.pos = glm::dvec3(100.0, 0.0, 0.0);
            hook.rot = glm::dvec3(0.0, 0.0, 90.0);
            box->hangPoints().setValue(AssetOrigin::hangPointsJson({hook}));

            Asset *cart = addAsset(doc, QStringLiteral("Cart"));
            auto *inner = doc.addObject<Actor>();
            inner->assetDef().setLink(box);
            inner->location().setValue(glm::dvec3(5000.0, 0.0, 0.0));
            cart->childObjects().addLink(inner);
            cart->childObjects().addLink(addTriangle(doc, glm::dvec3(0.0, 0.0, -300.0)));
            nestedId = cart->id().toString();
            for (int i = 0; i < 2; ++i) {
                auto *placed = doc.addObject<Actor>();
                placed->assetDef().setLink(cart);
                placed->location().setValue(glm::dvec3(i * 10000.0, 0.0, 0.0));
            }

            // A fixture asset keeps its file's content and places it by its content transform.
            Asset *fixture = addAsset(doc, QStringLiteral("Spot"));
            fixture->gdtfArchiveId().setValue(
                QStringLiteral("0f3c2d0e-7a51-4b8e-9a51-1b2c3d4e5f60"));
            fixture->childObjects().addLink(addTriangle(doc, glm::dvec3(0.0)));
            glm::dmat4 turn(0.0);
            turn[0][1] = 1.0;
            turn[1][0] = -1.0;
            turn[2][2] = 1.0;
            turn[3] = glm::dvec4(0.0, 0.0, -120.0, 1.0);
            fixture->contentTransform().setValue(Asset::contentTransformToText(turn));
            doc.commitTransaction();

            before = snapshot(doc);
            flatBefore = flattened(doc);
            QCOMPARE(flatBefore.value(nestedId).meshes, 3);

            DocumentStore store;
            QVERIFY2(store.open(path), qPrintable(store.lastError()));
            QVERIFY2(store.save(&doc), qPrintable(store.lastError()));
        }
        QCOMPARE(runHeadlessStoreRoundtrip(path), 0);

        Document loaded;
        DocumentStore store;
        QVERIFY2(store.open(path) && store.load(&loaded), qPrintable(store.lastError()));
        const QHash<QString, QVariantMap> after = snapshot(loaded);
        QCOMPARE(after.size(), before.size());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
            const QVariantMap &was = it.value();
            const QVariantMap &now = after.value(it.key());
            for (auto value = was.cbegin(); value != was.cend(); ++value) {
                QVERIFY2(
                    variantsEqual(value.value(), now.value(value.key())),
                    qPrintable(was.value(QStringLiteral("@type")).toString() + "." + value.key()));
            }
        }
        // Loading reconciles every instance; it must find the definitions it was saved with.
        for (const QString &id : boundIds) {
            QVERIFY(qobject_cast<Asset *>(loaded.findObject(UniqueId::fromString(id))));
        }
        const QHash<QString, Flat> flatAfter = flattened(loaded);
        for (auto it = flatBefore.cbegin(); it != flatBefore.cend(); ++it) {
            const Flat now = flatAfter.value(it.key());
            QCOMPARE(now.meshes, it.value().meshes);
            QCOMPARE(now.hasBounds, it.value().hasBounds);
            QCOMPARE(now.min, it.value().min);
            QCOMPARE(now.max, it.value().max);
        }
    }
};

QTEST_MAIN(tst_AssetRoundtrip)
#include "tst_AssetRoundtrip.moc"
