// A document holding every built-in equipment type, with one placed object of each, must come
// back from its file unchanged: the schemas, the flags and the links to the types.
#include "app/HeadlessExport.h"
#include "app/PersistentTypeRegistry.h"
#include "app/ProcessStartup.h"
#include "core/Document.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/Actor.h"
#include "storage/DocumentStore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

class tst_EquipmentTypesRoundtrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        ProcessStartup::registerDocumentSystems();
        PersistentTypeRegistry::registerAll();
    }

    void everySeedTypeSurvives()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("seed-types.tavrin"));
        const QStringList seedNames = equipmentSeedTypeNames();
        QCOMPARE(seedNames.size(), 42);
        {
            Document doc;
            doc.addDesignLayer(QStringLiteral("Layer 1"));
            doc.openTransaction(QStringLiteral("Place Every Type"));
            for (const QString &name : seedNames) {
                ObjectType *type = ensureEquipmentObjectType(&doc, name);
                QVERIFY2(type, qPrintable(name));
                auto *actor = doc.addObject<Actor>(nullptr, type);
                QVERIFY(actor);
                actor->label().setValue(name);
                actor->objectType().setLink(type);
            }
            doc.commitTransaction();
            DocumentStore store;
            QVERIFY2(store.open(path), qPrintable(store.lastError()));
            QVERIFY2(store.save(&doc), qPrintable(store.lastError()));
        }
        QCOMPARE(runHeadlessStoreRoundtrip(path), 0);

        Document loaded;
        DocumentStore store;
        QVERIFY2(store.open(path) && store.load(&loaded), qPrintable(store.lastError()));
        int placed = 0;
        for (const auto &object : loaded.objects()) {
            auto *actor = qobject_cast<Actor *>(object.get());
            if (!actor) {
                continue;
            }
            ++placed;
            auto *type = qobject_cast<ObjectType *>(actor->objectType().target());
            QVERIFY2(type, qPrintable(actor->label().value()));
            QCOMPARE(seedTypeNameOf(type), actor->label().value());
        }
        QCOMPARE(placed, seedNames.size());
    }
};

QTEST_MAIN(tst_EquipmentTypesRoundtrip)
#include "tst_EquipmentTypesRoundtrip.moc"
