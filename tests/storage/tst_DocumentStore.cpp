// Guards the document file: what a save writes is what a load gives back (objects, links,
// stamps, history, view state, assets), one failed step never leaves a half-written or locked
// file, and a damaged or foreign file is refused with a message instead of losing data.
#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/AttributeVectorList.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "core/Transaction.h"
#include "core/VariantCompare.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/Annotation.h"
#include "scene/objects/SceneObjectTypes.h"
#include "storage/DataAsset.h"
#include "storage/DocumentStore.h"
#include "storage/ObjectPayload.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace Tavrin;

namespace {

// Carries one attribute of each kind the file has to keep exactly.
class Probe : public DocumentObject
{
public:
    Probe()
    {
        addAttribute(&width, QStringLiteral("Width"));
        addAttribute(&count, QStringLiteral("Count"));
        addAttribute(&flag, QStringLiteral("Flag"));
        addAttribute(&note, QStringLiteral("Note"));
        addAttribute(&mesh, QStringLiteral("MeshVertices"));
        addAttribute(&other, QStringLiteral("Other"));
    }
    QString typeName() const override { return QStringLiteral("Probe"); }

    AttributeFloat width;
    AttributeInt count;
    AttributeBool flag;
    AttributeString note;
    AttributeVectorList mesh;
    AttributeLink other;
};

Probe *addProbe(Document &doc, double width = 0.0)
{
    auto *probe = static_cast<Probe *>(doc.addObject(std::make_unique<Probe>()));
    probe->width.fromVariant(width);
    return probe;
}

qint64 scalar(Sqlite &db, const QString &sql)
{
    Stmt stmt(db, sql);
    return stmt.step() == SQLITE_ROW ? stmt.columnInt64(0) : -1;
}

QByteArray payloadOf(Sqlite &db, const QString &id)
{
    Stmt stmt(db, QStringLiteral("SELECT data FROM objects WHERE id = ?"));
    stmt.bind(1, id);
    return stmt.step() == SQLITE_ROW ? stmt.columnBlob(0) : QByteArray();
}

void putRow(Sqlite &db, const QString &id, const QString &type, const QByteArray &payload)
{
    Stmt insert(db, QStringLiteral("INSERT INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
    QVERIFY(insert.bind(1, id) && insert.bind(2, type) && insert.bind(3, payload) && insert.exec());
}

QByteArray cbor(const QVariantMap &map)
{
    return ObjectPayload::encode(map);
}

} // namespace

class tst_DocumentStore : public QObject
{
    Q_OBJECT

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Saves doc to a new file and loads it into a fresh document.
    std::unique_ptr<Document> roundTrip(Document &doc, const QString &name)
    {
        DocumentStore out;
        if (!out.open(file(name)) || !out.save(&doc)) {
            qWarning() << out.lastError();
            return nullptr;
        }
        out.close();
        DocumentStore in;
        auto loaded = std::make_unique<Document>();
        if (!in.open(file(name)) || !in.load(loaded.get())) {
            qWarning() << in.lastError();
            return nullptr;
        }
        return loaded;
    }

    // Memory-backed where available: every save syncs the file, which costs far more on disk.
    QTemporaryDir m_dir{QDir(QStringLiteral("/dev/shm")).exists()
                            ? QStringLiteral("/dev/shm/tst_DocumentStore-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/tst_DocumentStore-XXXXXX")};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerSceneDataTypes();
        registerSceneObjectTypes();
        DocumentObjectFactory::registerType(QStringLiteral("Probe"), [] { return new Probe; });
    }

    void init() { DocumentStore::setMaxSavedUndoSteps(100); }

    void objectsLinksAndStampsRoundTrip()
    {
        Document doc;
        Probe *a = addProbe(doc, 0.1 + 0.2); // not representable in fewer than 64 bits
        Probe *b = addProbe(doc, -1e300);
        a->count.fromVariant(-7);
        a->flag.fromVariant(true);
        a->note.fromVariant(QStringLiteral("Ünïcode ✓"));
        a->mesh.fromVariant(QVariantList{QVariantList{1.5, 2, 3}, QVariantList{4, 5, 6.25}});
        a->other.setLink(b);
        a->width.setModifiedTime(1700000000);
        a->label().setModifiedTime(1700000001);

        auto loaded = roundTrip(doc, QStringLiteral("objects.tavrin"));
        QVERIFY(loaded);
        QCOMPARE(loaded->objects().size(), size_t(2));
        QCOMPARE(loaded->objects()[0]->id(), a->id()); // document order is row order
        auto *a2 = static_cast<Probe *>(loaded->findObject(a->id()));
        auto *b2 = static_cast<Probe *>(loaded->findObject(b->id()));
        QVERIFY(a2 && b2);
        QVERIFY(variantsEqual(a2->attributesToPersistentMap(), a->attributesToPersistentMap()));
        QVERIFY(variantsEqual(b2->attributesToPersistentMap(), b->attributesToPersistentMap()));
        QCOMPARE(a2->width.value(), 0.1 + 0.2);
        QCOMPARE(a2->other.target(), b2);
        QCOMPARE(a2->width.modifiedTime(), quint32(1700000000));
        QCOMPARE(a2->label().modifiedTime(), quint32(1700000001));
        QVERIFY(!loaded->isModified());

        // "@ptimes" only for the object that was stamped.
        Sqlite db;
        QVERIFY(db.open(file(QStringLiteral("objects.tavrin"))));
        const QCborMap stamped = QCborValue::fromCbor(payloadOf(db, a->id().toString())).toMap();
        const QCborMap plain = QCborValue::fromCbor(payloadOf(db, b->id().toString())).toMap();
        const QCborMap times = stamped.value(QStringLiteral("@ptimes")).toMap();
        QCOMPARE(times.size(), a->attributeModifiedTimesToMap().size());
        QCOMPARE(times.value(QStringLiteral("Width")).toInteger(), 1700000000);
        QVERIFY(!plain.contains(QStringLiteral("@ptimes")));
        QVERIFY(!plain.isEmpty());
    }

    void emptyDocumentAndClosedStore()
    {
        Document doc;
        DocumentStore closed;
        QVERIFY(!closed.save(&doc));
        QCOMPARE(closed.lastError(), QStringLiteral("No database open"));
        QVERIFY(!closed.load(&doc));
        QCOMPARE(closed.lastError(), QStringLiteral("No database open"));

        auto loaded = roundTrip(doc, QStringLiteral("empty.tavrin"));
        QVERIFY(loaded);
        QVERIFY(loaded->objects().empty());
    }

    void jsonAndCborRowsLoadAlike()
    {
        const QString path = file(QStringLiteral("json.tavrin"));
        {
            DocumentStore store;
            QVERIFY(store.open(path));
        }
        const QString jsonId = UniqueId().toString();
        const QString cborId = UniqueId().toString();
        const QVariantMap state{
            {QStringLiteral("Label"), QStringLiteral("Row")},
            {QStringLiteral("Width"), 2.5},
            {QStringLiteral("@ptimes"), QVariantMap{{QStringLiteral("Width"), 1234}}}};
        {
            Sqlite db;
            QVERIFY(db.open(path));
            putRow(db, jsonId, QStringLiteral("Probe"),
                   QJsonDocument(QJsonObject::fromVariantMap(state)).toJson());
            putRow(db, cborId, QStringLiteral("Probe"), cbor(state));
        }
        DocumentStore store;
        Document doc;
        QVERIFY(store.open(path));
        QVERIFY2(store.load(&doc), qPrintable(store.lastError()));
        auto *fromJson = static_cast<Probe *>(doc.findObject(UniqueId::fromString(jsonId)));
        auto *fromCbor = static_cast<Probe *>(doc.findObject(UniqueId::fromString(cborId)));
        QVERIFY(fromJson && fromCbor);
        QCOMPARE(fromJson->label().toVariant().toString(), QStringLiteral("Row"));
        QVERIFY(variantsEqual(fromJson->attributesToPersistentMap(),
                              fromCbor->attributesToPersistentMap()));
        QCOMPARE(fromJson->width.modifiedTime(), quint32(1234));
        QCOMPARE(fromCbor->width.modifiedTime(), quint32(1234));
    }

    void meshPointLists()
    {
        QCborMap map;
        map.insert(QStringLiteral("MeshVertices"),
                   QCborArray{QCborArray{1, 2, 3}, QCborArray{4, 5}, QCborArray{7.5, 8, 9}});
        QVariantMap attributes;
        QVERIFY(ObjectPayload::decode(QCborValue(map).toCbor(), &attributes, nullptr));
        AttributeVectorList list;
        list.fromVariant(attributes.value(QStringLiteral("MeshVertices")));
        QCOMPARE(list.value().size(), size_t(2)); // the two-number point is skipped
        QCOMPARE(list.value()[0].x, 1.0);
        QCOMPARE(list.value()[1].x, 7.5);
        QCOMPARE(list.value()[1].z, 9.0);
    }

    void legacyRenames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("expected");
        const auto m = [](std::initializer_list<std::pair<QString, QVariant>> list) {
            QVariantMap map;
            for (const auto &[k, v] : list) {
                map.insert(k, v);
            }
            return map;
        };
        QTest::newRow("viewport old name")
            << "Viewport" << m({{"ClassVisibility", "x"}}) << m({{"ObjectTypeVisibility", "x"}});
        QTest::newRow("viewport both names")
            << "Viewport" << m({{"ClassVisibility", "old"}, {"ObjectTypeVisibility", "new"}})
            << m({{"ObjectTypeVisibility", "new"}});
        QTest::newRow("data tag names")
            << "DataTag" << m({{"PropertyName", "Channel"}, {"TextHeight", 508}})
            << m({{"AttributeName", "Channel"}, {"FontSize", 2.0}});
        QTest::newRow("data tag zero height") << "DataTag" << m({{"TextHeight", 0}}) << m({});
        QTest::newRow("annotation arrow")
            << "Annotation" << m({{"Shape", 3}}) << m({{"Shape", 3}, {"LeaderObjectEnd", 1}});
        QTest::newRow("annotation dot")
            << "Annotation" << m({{"Shape", 2}}) << m({{"Shape", 2}, {"LeaderObjectEnd", 3}});
        QTest::newRow("annotation no shape")
            << "Annotation" << m({}) << m({{"LeaderObjectEnd", 0}});
        QTest::newRow("annotation keeps marker")
            << "Annotation" << m({{"Shape", 3}, {"LeaderObjectEnd", 4}})
            << m({{"Shape", 3}, {"LeaderObjectEnd", 4}});
        QTest::newRow("scale bar") << "ScaleBar" << m({{"DrawingScale", 50.0}})
                                   << m({{"ScaleSource", "custom"}, {"DrawingScale", 1.0}});
        QTest::newRow("other type untouched")
            << "LineObject" << m({{"Shape", 3}}) << m({{"Shape", 3}});
    }

    void legacyRenames()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, expected);
        ObjectPayload::applyLegacyRenames(type, stored);
        QCOMPARE(stored.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(stored.value(it.key()).toString() == it.value().toString(),
                     qPrintable(it.key()));
        }
    }

    void legacyAnnotationLoadsMarkerCode()
    {
        const QString path = file(QStringLiteral("legacy.tavrin"));
        const QString id = UniqueId().toString();
        {
            DocumentStore store;
            QVERIFY(store.open(path));
            Sqlite db;
            QVERIFY(db.open(path));
            putRow(db, id, QStringLiteral("Annotation"), cbor({{QStringLiteral("Shape"), 2}}));
        }
        DocumentStore store;
        Document doc;
        QVERIFY(store.open(path) && store.load(&doc));
        auto *annotation = qobject_cast<Annotation *>(doc.findObject(UniqueId::fromString(id)));
        QVERIFY(annotation);
        QCOMPARE(annotation->leaderObjectEnd().value(), 3);
    }

    void undoDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("oldest");
        // Deeper than the in-memory limit of 50: a load keeps every saved step.
        QTest::newRow("20 of 120") << 20 << 20 << "Step 100";
        QTest::newRow("default 100 of 120") << 100 << 100 << "Step 20";
        QTest::newRow("all") << -1 << 120 << "Step 0";
        QTest::newRow("none") << 0 << 0 << "";
    }

    void undoDepth()
    {
        QFETCH(int, depth);
        QFETCH(int, rows);
        QFETCH(QString, oldest);
        Document doc;
        Probe *probe = addProbe(doc);
        for (int i = 0; i < 120; ++i) {
            auto step = std::make_unique<Transaction>(QStringLiteral("Step %1").arg(i));
            step->recordSnapshot(&probe->width);
            doc.pushUndoTransaction(std::move(step));
        }
        DocumentStore::setMaxSavedUndoSteps(depth);
        const QString name = QStringLiteral("depth%1.tavrin").arg(depth);
        auto loaded = roundTrip(doc, name);
        QVERIFY(loaded);
        const QStringList names = loaded->undoStackNames();
        QCOMPARE(names.size(), rows);
        if (rows > 0) {
            QCOMPARE(names.first(), oldest);
            QCOMPARE(names.last(), QStringLiteral("Step 119"));
        }
        Sqlite db;
        QVERIFY(db.open(file(name)));
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM undo_stack")), qint64(rows));
        if (rows > 0) {
            QCOMPARE(scalar(db, QStringLiteral("SELECT MAX(position) FROM undo_stack")),
                     qint64(rows - 1));
        }
    }

    void historyRowsReplay()
    {
        Document doc;
        Probe *probe = addProbe(doc, 1.0);
        doc.openTransaction(QStringLiteral("Widen"));
        probe->width.setValue(5.0);
        doc.commitTransaction();
        doc.openTransaction(QStringLiteral("Narrow"));
        probe->width.setValue(3.0);
        doc.commitTransaction();
        doc.undo(); // "Narrow" moves to the redo stack

        auto loaded = roundTrip(doc, QStringLiteral("history.tavrin"));
        QVERIFY(loaded);
        QCOMPARE(loaded->undoStackNames().size(), 1);
        QCOMPARE(loaded->redoStackNames().size(), 1);
        auto *p = static_cast<Probe *>(loaded->findObject(probe->id()));
        QCOMPARE(p->width.value(), 5.0);
        loaded->undo();
        QCOMPARE(p->width.value(), 1.0);
        loaded->redo();
        loaded->redo();
        QCOMPARE(p->width.value(), 3.0);

        Sqlite db;
        QVERIFY(db.open(file(QStringLiteral("history.tavrin"))));
        Stmt row(db, QStringLiteral("SELECT data FROM undo_stack"));
        QCOMPARE(row.step(), SQLITE_ROW);
        const QString json = row.columnText(0);
        QVERIFY(json.startsWith(QLatin1Char('{')));
        QVERIFY(!json.contains(QLatin1Char('\n')) && !json.contains(QLatin1String(": ")));
    }

    void unreadableHistoryRowDropsStepsBehindIt_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QStringList>("kept");
        // Undo rows run oldest first, redo rows bottom of the stack first: either way the
        // rows before the damaged one are replayed after it.
        QTest::newRow("undo") << false << QStringList{QStringLiteral("C")};
        QTest::newRow("redo") << true << QStringList{QStringLiteral("A")};
    }

    void unreadableHistoryRowDropsStepsBehindIt()
    {
        QFETCH(bool, redo);
        QFETCH(QStringList, kept);
        Document doc;
        Probe *probe = addProbe(doc, 1.0);
        for (const char *name : {"A", "B", "C"}) {
            doc.openTransaction(QString::fromLatin1(name));
            probe->width.setValue(probe->width.value() + 1.0);
            doc.commitTransaction();
        }
        if (redo) {
            doc.undo();
            doc.undo();
            doc.undo();
        }
        const QString table = redo ? QStringLiteral("redo_stack") : QStringLiteral("undo_stack");
        const QString path = file(QStringLiteral("damaged-%1.tavrin").arg(table));
        {
            DocumentStore store;
            QVERIFY(store.open(path) && store.save(&doc));
        }
        {
            Sqlite db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec(
                QStringLiteral("UPDATE %1 SET data = '{\"name\":' WHERE position = 1").arg(table)));
        }
        DocumentStore store;
        Document loaded;
        QVERIFY(store.open(path) && store.load(&loaded));
        QCOMPARE(redo ? loaded.redoStackNames() : loaded.undoStackNames(), kept);
        QVERIFY((redo ? loaded.undoStackNames() : loaded.redoStackNames()).isEmpty());
    }

    void metadataRoundTrip()
    {
        Document doc;
        DocumentObject *layer = doc.addObject(
            std::unique_ptr<DocumentObject>(DocumentObjectFactory::create("DesignLayer")));
        DocumentObject *type = doc.addObject(
            std::unique_ptr<DocumentObject>(DocumentObjectFactory::create("ObjectType")));
        DocumentObject *department = doc.addObject(
            std::unique_ptr<DocumentObject>(DocumentObjectFactory::create("Department")));
        doc.setActiveDesignLayer(layer);
        doc.setActiveObjectType(type);
        doc.setActiveDepartment(department);
        Document::ViewState view;
        view.hasDesignView = true;
        view.designView = {0.1, -2.5, 1e-7, 3.0};
        view.has3DView = true;
        view.camera.distance = 1234.5;
        view.camera.orthographic = true;
        view.frameViews[2].valid = true;
        view.frameViews[2].is3D = true;
        view.frameViews[2].view.zoom = 0.3;
        view.splitLayout = 4;
        view.objectTypeFilterMode = 1;
        doc.setViewState(view);

        const QString path = file(QStringLiteral("meta.tavrin"));
        auto loaded = roundTrip(doc, QStringLiteral("meta.tavrin"));
        QVERIFY(loaded);
        const Document::ViewState &back = loaded->viewState();
        QVERIFY(back.hasDesignView && back.has3DView);
        QCOMPARE(back.designView.centreX, 0.1);
        QCOMPARE(back.designView.zoom, 1e-7);
        QCOMPARE(back.camera.distance, 1234.5);
        QVERIFY(back.camera.orthographic);
        QVERIFY(back.frameViews[2].valid && back.frameViews[2].is3D);
        QCOMPARE(back.frameViews[2].view.zoom, 0.3);
        QVERIFY(!back.frameViews[0].valid);
        QCOMPARE(back.splitLayout, 4);
        QCOMPARE(back.objectTypeFilterMode, 1);
        QCOMPARE(loaded->activeDesignLayer()->id(), layer->id());
        QCOMPARE(loaded->activeObjectType()->id(), type->id());
        QCOMPARE(loaded->activeDepartment()->id(), department->id());

        Sqlite db;
        QVERIFY(db.open(path));
        QStringList keys;
        {
            Stmt select(db, QStringLiteral("SELECT key, value FROM metadata ORDER BY rowid"));
            while (select.step() == SQLITE_ROW) {
                keys << select.columnText(0);
                if (select.columnText(0) == QLatin1String("view_center_x")) {
                    QCOMPARE(select.columnText(1), QStringLiteral("0.10000000000000001"));
                }
            }
        }
        QCOMPARE(keys,
                 QStringList({"schema_version",       "stroke_link_v",      "view_center_x",
                              "view_center_y",        "view_zoom",          "view_rotation",
                              "view3d_target_x",      "view3d_target_y",    "view3d_target_z",
                              "view3d_yaw",           "view3d_pitch",       "view3d_dist",
                              "view3d_ortho",         "view3d_render_mode", "view_split_layout",
                              "view_frames",          "org_mode_0",         "org_mode_1",
                              "org_mode_2",           "org_active_layer",   "org_active_type",
                              "org_active_department"}));

        // Out-of-range filter modes read as 2; a fifth frame is ignored.
        QVERIFY(db.exec(QStringLiteral(
            "UPDATE metadata SET value = '7' WHERE key = 'org_mode_1';"
            "UPDATE metadata SET value = '-1' WHERE key = 'org_mode_0';"
            "UPDATE metadata SET value = '[{\"valid\":true},{},{},{},{\"valid\":true}]' "
            "WHERE key = 'view_frames'")));
        db.close();
        DocumentStore store;
        Document again;
        QVERIFY(store.open(path) && store.load(&again));
        QCOMPARE(again.viewState().objectTypeFilterMode, 2);
        QCOMPARE(again.viewState().layerFilterMode, 2);
        QVERIFY(again.viewState().frameViews[0].valid);
        QCOMPARE(again.viewState().frameViews[0].camera.pitch, -35.264);
        QVERIFY(!again.viewState().frameViews[2].valid);
    }

    void assetsAndCatalogRoundTrip()
    {
        const QString path = file(QStringLiteral("assets.tavrin"));
        Document doc;
        QString id;
        {
            DocumentStore store;
            QVERIFY(store.open(path));
            id = store.createData("a,b\n1,2\n", QStringLiteral("table.csv"));
            store.assetCatalog().explicitFolders().insert(QStringLiteral("Data"));
            QVERIFY(store.save(&doc));
        }
        DocumentStore store;
        Document loaded;
        QVERIFY(store.open(path) && store.load(&loaded));
        QVERIFY(store.hasAsset(id));
        QCOMPARE(store.asset<DataAsset>(id)->data, QByteArray("a,b\n1,2\n"));
        QVERIFY(store.assetCatalog().explicitFolders().contains(QStringLiteral("Data")));
    }

    void transientEditHostIsNeverSaved()
    {
        Document doc;
        DocumentObject *host = doc.addObject(std::make_unique<Asset>());
        host->setProperty("tavrinTransientEditHost", false); // present at all is enough
        auto loaded = roundTrip(doc, QStringLiteral("transient.tavrin"));
        QVERIFY(loaded);
        QVERIFY(loaded->objects().empty());
    }

    void failedCommitRollsBackAndReportsIt()
    {
        const QString path = file(QStringLiteral("commit.tavrin"));
        Document doc;
        addProbe(doc, 1.0);
        DocumentStore store;
        QVERIFY(store.open(path));
        QVERIFY(store.save(&doc));
        {
            // A deferred foreign key that every object insert violates fails at COMMIT only.
            Sqlite db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec(QStringLiteral(
                "CREATE TABLE p (id TEXT PRIMARY KEY);"
                "CREATE TABLE c (pid TEXT REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);"
                "CREATE TRIGGER t AFTER INSERT ON objects BEGIN INSERT INTO c VALUES ('x'); "
                "END;")));
        }
        addProbe(doc, 2.0);
        QVERIFY(!store.save(&doc));
        QVERIFY2(store.lastError().contains(QLatin1String("FOREIGN KEY")),
                 qPrintable(store.lastError()));
        {
            Sqlite db;
            QVERIFY(db.open(path));
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM objects")), qint64(1));
            QVERIFY(db.exec(QStringLiteral("DROP TRIGGER t")));
        }
        QVERIFY2(store.save(&doc), qPrintable(store.lastError())); // not stuck in a transaction
    }

    void unknownTypeRowsAreKept()
    {
        const QString path = file(QStringLiteral("unknown.tavrin"));
        const QString id = UniqueId().toString();
        const QByteArray payload = cbor({{QStringLiteral("Future"), 42}});
        {
            DocumentStore store;
            QVERIFY(store.open(path));
            Sqlite db;
            QVERIFY(db.open(path));
            putRow(db, id, QStringLiteral("NotBuiltYet"), payload);
            putRow(db, UniqueId().toString(), QStringLiteral("Probe"), cbor({}));
        }
        Document doc;
        {
            DocumentStore store;
            QVERIFY(store.open(path) && store.load(&doc));
            QCOMPARE(doc.objects().size(), size_t(1));
            addProbe(doc);
            QVERIFY(store.save(&doc));
        }
        Sqlite db;
        QVERIFY(db.open(path));
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM objects")), qint64(3));
        QCOMPARE(payloadOf(db, id), payload);
    }

    void unusableIdsGetFreshIds_data()
    {
        QTest::addColumn<QString>("secondId");
        QTest::newRow("unreadable") << "not-an-id";
        QTest::newRow("null") << "00000000-0000-0000-0000-000000000000";
        QTest::newRow("duplicate in another spelling") << "";
    }

    void unusableIdsGetFreshIds()
    {
        QFETCH(QString, secondId);
        const QString path = file(QStringLiteral("ids%1.tavrin").arg(QTest::currentDataTag()));
        const UniqueId first;
        if (secondId.isEmpty()) {
            secondId = QLatin1Char('{') + first.toString().toUpper() + QLatin1Char('}');
        }
        {
            DocumentStore store;
            QVERIFY(store.open(path));
            Sqlite db;
            QVERIFY(db.open(path));
            putRow(db, first.toString(), QStringLiteral("Probe"), cbor({{"Width", 1.0}}));
            putRow(db, secondId, QStringLiteral("Probe"), cbor({{"Width", 2.0}}));
        }
        DocumentStore store;
        Document doc;
        QVERIFY(store.open(path) && store.load(&doc));
        QCOMPARE(doc.objects().size(), size_t(2));
        const UniqueId a = doc.objects()[0]->id();
        const UniqueId b = doc.objects()[1]->id();
        QVERIFY(!a.isNull() && !b.isNull() && a != b);
        QCOMPARE(a, first);
        QCOMPARE(static_cast<Probe *>(doc.findObject(b))->width.value(), 2.0);
        QVERIFY2(store.save(&doc), qPrintable(store.lastError()));
        QVERIFY2(store.save(&doc), qPrintable(store.lastError()));
    }

    void notADocumentIsRefused_data()
    {
        QTest::addColumn<QByteArray>("fileBytes");
        QTest::addColumn<QString>("setupSql");
        QTest::addColumn<bool>("opens");
        QTest::newRow("garbage") << QByteArray(4096, 'x') << QString() << false;
        QTest::newRow("wrong tables")
            << QByteArray() << "CREATE TABLE objects (name TEXT, size INTEGER)" << true;
        QTest::newRow("bad cbor") << QByteArray()
                                  << QString(
                                         "INSERT INTO objects VALUES ('%1', 'Probe', x'a3ff01')")
                                         .arg(UniqueId().toString())
                                  << true;
        QTest::newRow("not a map") << QByteArray()
                                   << QString("INSERT INTO objects VALUES ('%1', 'Probe', x'05')")
                                          .arg(UniqueId().toString())
                                   << true;
        QTest::newRow("unreadable asset table")
            << QByteArray() << "DROP TABLE assets_data; CREATE TABLE assets_data (x TEXT)" << true;
        QTest::newRow("bad json") << QByteArray()
                                  << QString(
                                         "INSERT INTO objects VALUES ('%1', 'Probe', '{\"a\":')")
                                         .arg(UniqueId().toString())
                                  << true;
    }

    void notADocumentIsRefused()
    {
        QFETCH(QByteArray, fileBytes);
        QFETCH(QString, setupSql);
        QFETCH(bool, opens);
        const QString path = file(QStringLiteral("bad-%1.tavrin").arg(QTest::currentDataTag()));
        if (!fileBytes.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(fileBytes);
        } else {
            Sqlite db;
            QVERIFY(db.open(path));
            if (!setupSql.startsWith(QLatin1String("CREATE TABLE objects"))) {
                DocumentStore store;
                QVERIFY(store.open(path));
            }
            QVERIFY2(db.exec(setupSql), qPrintable(db.lastError()));
        }
        DocumentStore store;
        Document doc;
        QCOMPARE(store.open(path), opens);
        if (opens) {
            QVERIFY(!store.load(&doc));
            QVERIFY(doc.objects().empty());
        }
        QVERIFY(!store.lastError().isEmpty());
    }

    void truncatedFileIsRefused()
    {
        const QString path = file(QStringLiteral("truncated.tavrin"));
        Document doc;
        for (int i = 0; i < 300; ++i) {
            addProbe(doc, i)->note.fromVariant(QString(200, QLatin1Char('n')));
        }
        {
            DocumentStore store;
            QVERIFY(store.open(path) && store.save(&doc));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 3));
        f.close();
        DocumentStore store;
        Document loaded;
        const bool ok = store.open(path) && store.load(&loaded);
        QVERIFY(!ok);
        QVERIFY(!store.lastError().isEmpty());
    }

    void loadFeatures()
    {
        const QString path = file(QStringLiteral("features.tavrin"));
        LoadFeatures features;
        QVERIFY(
            !DocumentStore::queryLoadFeatures(file(QStringLiteral("missing.tavrin")), &features));
        QVERIFY(!QFile::exists(file(QStringLiteral("missing.tavrin"))));
        QVERIFY(!DocumentStore::queryLoadFeatures(path, nullptr));
        {
            DocumentStore store;
            QVERIFY(store.open(path));
        }
        features.objectsK = 9;
        QVERIFY(!DocumentStore::queryLoadFeatures(path, &features));
        QCOMPARE(features.objectsK, 0.0);
        {
            Sqlite db;
            QVERIFY(db.open(path));
            QVERIFY(db.exec(QStringLiteral("BEGIN")));
            for (int i = 0; i < 2000; ++i) {
                const bool text = i >= 1500;
                putRow(db, UniqueId().toString(),
                       text ? QStringLiteral("TextObject") : QStringLiteral("LineObject"),
                       QByteArray(text ? 100 : 200, 'a'));
            }
            putRow(db, UniqueId().toString(), QStringLiteral("SceneObject3D"), QByteArray());
            putRow(db, UniqueId().toString(), QStringLiteral("Mesh3d"), QByteArray());
            QVERIFY(db.exec(QStringLiteral("COMMIT")));
        }
        QVERIFY(DocumentStore::queryLoadFeatures(path, &features));
        QCOMPARE(features.payloadMB, 0.35);
        QCOMPARE(features.objectsK, 2.002);
        QCOMPARE(features.textObjectsK, 0.5);
        QCOMPARE(features.objects3DK, 0.001);
    }

    void vacuumAfterLargeRemoval()
    {
        const QString path = file(QStringLiteral("vacuum.tavrin"));
        Document doc;
        DocumentStore store;
        QVERIFY(store.open(path));
        const QString id =
            store.createData(QByteArray(20 * 1024 * 1024, 'z'), QStringLiteral("big.bin"));
        QVERIFY(store.save(&doc));
        QVERIFY(store.removeAsset(id));
        QVERIFY(store.save(&doc));
        Sqlite db;
        QVERIFY(db.open(path));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA freelist_count")), qint64(0));
        QVERIFY(QFileInfo(path).size() < 4 * 1024 * 1024);
    }

    void progressPhasesRunForward()
    {
        Document doc;
        for (int i = 0; i < 10; ++i) {
            addProbe(doc, i);
        }
        const QString path = file(QStringLiteral("progress.tavrin"));
        {
            DocumentStore store;
            QVERIFY(store.open(path) && store.save(&doc));
        }
        DocumentStore store;
        QList<int> phases;
        QList<double> fractions;
        QStringList captions;
        store.progressCallback = [&](int phase, double fraction, const QString &caption) {
            QVERIFY(fraction >= 0.0 && fraction <= 1.0);
            QVERIFY(!caption.isEmpty());
            phases << phase;
            fractions << fraction;
            captions << caption;
        };
        Document loaded;
        QVERIFY(store.open(path) && store.load(&loaded));
        QVERIFY(std::is_sorted(phases.begin(), phases.end()));
        QCOMPARE(phases.first(), 0);
        QCOMPARE(phases.last(), 4);
        // A progress bar resets at each phase start: every phase opens at 0 with its caption.
        const QStringList phaseCaptions = {
            QStringLiteral("Reading document…"), QStringLiteral("Reading objects…"),
            QStringLiteral("Rebuilding objects…"), QStringLiteral("Linking objects…"),
            QStringLiteral("Rebuilding geometry…")};
        for (int phase = 0; phase <= 4; ++phase) {
            const qsizetype first = phases.indexOf(phase);
            QVERIFY2(first >= 0, qPrintable(QStringLiteral("phase %1 never reported").arg(phase)));
            QCOMPARE(fractions.at(first), 0.0);
            QCOMPARE(captions.at(first), phaseCaptions.at(phase));
        }
        QCOMPARE(fractions.last(), 0.6);
        QCOMPARE(captions.last(), QStringLiteral("Loading embedded assets…"));
        QCOMPARE(store.loadTimings().builtObjects, 10);
    }
};

QTEST_GUILESS_MAIN(tst_DocumentStore)
#include "tst_DocumentStore.moc"
