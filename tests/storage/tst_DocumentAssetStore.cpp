// Guards the embedded asset store: every import keeps its bytes and gets its own id, payloads are
// shared rather than copied, recycling never loses or hides an asset, and the file tables read
// back exactly what was saved without silently dropping rows.
#include "storage/DataAsset.h"
#include "storage/DocumentAssetStore.h"
#include "storage/ImageAsset.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using Tavrin::AssetMetadata;
using Tavrin::DataAsset;
using Tavrin::DocumentAssetStore;
using Tavrin::ImageAsset;
using Tavrin::Sqlite;
using Tavrin::Stmt;

namespace {

QByteArray encoded(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

qint64 rowCount(Sqlite &db, const QString &table)
{
    Stmt stmt(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return stmt.step() == SQLITE_ROW ? stmt.columnInt64(0) : -1;
}

bool sameAssets(const DocumentAssetStore &a, const DocumentAssetStore &b)
{
    auto sorted = [](QList<AssetMetadata> list) {
        std::sort(list.begin(), list.end(),
                  [](const AssetMetadata &x, const AssetMetadata &y) { return x.id < y.id; });
        return list;
    };
    return sorted(a.allAssets()) == sorted(b.allAssets());
}

} // namespace

class tst_DocumentAssetStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void importImage_data();
    void importImage();
    void importsNeverShareIds();
    void importFailures_data();
    void importFailures();
    void createData_data();
    void createData();
    void importDataKeepsProvenance();
    void setDataSwapsInACopy();
    void renameAsset();
    void adoptSharesThePayload();
    void recycleAndRestore();
    void recycleRemovesAnAssetLiveAgain();
    void saveLoadRoundTrip();
    void saveWritesEveryKindAndSkipsTheBin();
    void saveFailureReportsTheStatementError();
    void ensureSchemaUpgradesAndReportsFailure();
    void loadIgnoresRegistryRowsWithoutPayload();
    void loadOfDataTable_data();
    void loadOfDataTable();
    void memoryStatsCountsEveryPart();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    bool openDocument(Sqlite &db, const QString &name);

    QTemporaryDir m_dir;
};

QString tst_DocumentAssetStore::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    return path;
}

bool tst_DocumentAssetStore::openDocument(Sqlite &db, const QString &name)
{
    QFile::remove(m_dir.filePath(name));
    // Durability is not under test; syncing every autocommitted row only makes the test slow.
    return db.open(m_dir.filePath(name)) && db.exec(QStringLiteral("PRAGMA synchronous = OFF")) &&
           DocumentAssetStore::ensureSchema(db);
}

void tst_DocumentAssetStore::init()
{
    QVERIFY(m_dir.isValid());
}

void tst_DocumentAssetStore::importImage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QSize>("size");

    QTest::newRow("png, file name")
        << encoded(30, 20, "PNG") << "plan.png" << QString() << "plan.png"
        << "image/png" << QSize(30, 20);
    QTest::newRow("jpeg, name untouched") << encoded(16, 8, "JPEG") << "photo.JPG"
                                          << "  Stage photo "
                                          << "  Stage photo "
                                          << "image/jpeg" << QSize(16, 8);
    QTest::newRow("bmp by content, wrong suffix")
        << encoded(3, 9, "BMP") << "logo.png" << QString() << "logo.png"
        << "image/bmp" << QSize(3, 9);
}

void tst_DocumentAssetStore::importImage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, expectedName);
    QFETCH(QString, mime);
    QFETCH(QSize, size);

    QVERIFY(!bytes.isEmpty());
    const QString path = writeFile(fileName, bytes);
    DocumentAssetStore store;
    const QString id = store.importImage(path, name);
    QVERIFY2(!id.isEmpty(), qPrintable(store.lastError()));
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, id.toLower());

    QCOMPARE(store.metadata(id), (AssetMetadata{id, "image", expectedName, mime}));
    const auto image = store.asset<ImageAsset>(id);
    QVERIFY(image);
    QCOMPARE(image->data, bytes);
    QCOMPARE(QSize(image->width, image->height), size);
    QCOMPARE(image->name, expectedName);
    QVERIFY(!store.asset<DataAsset>(id));
}

void tst_DocumentAssetStore::importsNeverShareIds()
{
    const QString path = writeFile(QStringLiteral("same.png"), encoded(4, 4, "PNG"));
    const QByteArray csv = QByteArrayLiteral("a,b\n");
    DocumentAssetStore store;
    const QStringList ids = {store.importImage(path), store.importImage(path),
                             store.createData(csv), store.createData(csv),
                             store.importRawData(csv, QStringLiteral("model/stl"))};
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    QVERIFY(!ids.contains(QString()));
    QCOMPARE(store.asset<ImageAsset>(ids[0])->data, store.asset<ImageAsset>(ids[1])->data);
    QCOMPARE(store.allAssets().size(), 5);
    QCOMPARE(store.assetsOfType<DataAsset>().size(), 2);
    QCOMPARE(store.assetsOfType<ImageAsset>().size(), 3);
}

void tst_DocumentAssetStore::importFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("errorStart");

    QTest::newRow("missing image file") << "importImage" << QByteArray() << "Cannot read image: ";
    QTest::newRow("not an image") << "importImage" << QByteArray("hello") << "Cannot read image: ";
    QTest::newRow("empty image data")
        << "importImageData" << QByteArray() << "Could not decode image data";
    QTest::newRow("garbage image data")
        << "importImageData" << QByteArray("\x89PNG garbage") << "Could not decode image data";
    QTest::newRow("empty raw data")
        << "importRawData" << QByteArray() << "Cannot store empty asset data";
    QTest::newRow("missing data file") << "importData" << QByteArray() << "Cannot open file: ";
}

void tst_DocumentAssetStore::importFailures()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, errorStart);

    const QString path = bytes.isEmpty() ? m_dir.filePath(QStringLiteral("missing"))
                                         : writeFile(QStringLiteral("input.bin"), bytes);
    DocumentAssetStore store;
    QString id;
    if (operation == QLatin1String("importImage")) {
        id = store.importImage(path);
    } else if (operation == QLatin1String("importImageData")) {
        id = store.importImageData(bytes);
    } else if (operation == QLatin1String("importRawData")) {
        id = store.importRawData(bytes, QStringLiteral("application/pdf"));
    } else {
        id = store.importData(path);
    }
    QVERIFY(id.isEmpty());
    QVERIFY2(store.lastError().startsWith(errorStart), qPrintable(store.lastError()));
    QVERIFY(store.allAssets().isEmpty());

    // Success leaves the last failure readable.
    const QString error = store.lastError();
    QVERIFY(!store.createData(QByteArrayLiteral("x")).isEmpty());
    QCOMPARE(store.lastError(), error);
}

void tst_DocumentAssetStore::createData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedFormat");
    QTest::addColumn<QString>("mime");

    QTest::newRow("blank name") << "   " << QString() << "data"
                                << "binary"
                                << "application/octet-stream";
    QTest::newRow("format from suffix") << " Cues.CSV " << QString() << "Cues.CSV"
                                        << "csv"
                                        << "text/csv";
    QTest::newRow("named format lower-cased") << "notes"
                                              << "YAML"
                                              << "notes"
                                              << "yaml"
                                              << "application/yaml";
}

void tst_DocumentAssetStore::createData()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedFormat);
    QFETCH(QString, mime);

    DocumentAssetStore store;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QString id = store.createData(QByteArrayLiteral("abc"), name, format);
    const auto data = store.asset<DataAsset>(id);
    QVERIFY(data);
    QCOMPARE(store.metadata(id), (AssetMetadata{id, "data", expectedName, mime}));
    QCOMPARE(data->name, expectedName);
    QCOMPARE(data->sourceFileName, expectedName);
    QCOMPARE(data->format, expectedFormat);
    QCOMPARE(data->mimeType, mime);
    QCOMPARE(data->checksum,
             QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QVERIFY(data->sourcePath.isEmpty() && data->sourceRel.isEmpty());
    QVERIFY(data->importedAt >= before && data->importedAt.timeSpec() == Qt::UTC);
    QVERIFY(!data->modifiedAt.isValid());

    const QString empty = store.createData(QByteArray(), name, format);
    QVERIFY(!empty.isEmpty());
    QVERIFY(store.asset<DataAsset>(empty)->data.isEmpty());
}

void tst_DocumentAssetStore::importDataKeepsProvenance()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("shows/a")));
    const QString path = writeFile(QStringLiteral("shows/a/Patch.Yml"), "k: v\n");
    DocumentAssetStore store;

    const QString withBase = store.importData(path, m_dir.filePath(QStringLiteral("shows")));
    const auto data = store.asset<DataAsset>(withBase);
    QVERIFY2(data, qPrintable(store.lastError()));
    QCOMPARE(data->sourcePath, QFileInfo(path).absoluteFilePath());
    QCOMPARE(data->sourceRel, QStringLiteral("a/Patch.Yml"));
    QCOMPARE(data->sourceFileName, QStringLiteral("Patch.Yml"));
    QCOMPARE(data->name, QStringLiteral("Patch.Yml"));
    QCOMPARE(data->format, QStringLiteral("yaml"));
    QCOMPARE(data->data, QByteArray("k: v\n"));

    const auto named = store.asset<DataAsset>(store.importData(path, QString(), " Rig "));
    QVERIFY(named);
    QCOMPARE(named->name, QStringLiteral("Rig"));
    QCOMPARE(named->sourceFileName, QStringLiteral("Patch.Yml"));
    QVERIFY(named->sourceRel.isEmpty());
}

void tst_DocumentAssetStore::setDataSwapsInACopy()
{
    DocumentAssetStore store;
    const QString imageId = store.importRawData("pdf", QStringLiteral("application/pdf"));
    QVERIFY(!store.setData(imageId, "x"));
    QVERIFY(!store.setData(QStringLiteral("nope"), "x"));

    const QString id = store.createData("old", QStringLiteral("t.csv"));
    const auto before = store.asset<DataAsset>(id);
    const AssetMetadata meta = store.metadata(id);
    QVERIFY(store.setData(id, "new"));

    const auto after = store.asset<DataAsset>(id);
    QCOMPARE(before->data, QByteArray("old"));
    QVERIFY(!before->modifiedAt.isValid());
    QCOMPARE(after->data, QByteArray("new"));
    QVERIFY(after->modifiedAt.isValid());
    QCOMPARE(after->checksum, DataAsset::checksumOf("new"));
    QVERIFY(after->checksum != before->checksum);
    QCOMPARE(after->format, QStringLiteral("csv"));
    QCOMPARE(store.metadata(id), meta);
}

void tst_DocumentAssetStore::renameAsset()
{
    DocumentAssetStore store;
    DocumentAssetStore adopter;
    const QString a = store.createData("1", QStringLiteral("a"));
    const QString b = store.createData("2", QStringLiteral("b"));
    QVERIFY(adopter.adopt(store, a));

    QVERIFY(store.renameAsset(a, QStringLiteral("  Same  ")));
    QVERIFY(store.renameAsset(b, QStringLiteral("Same")));
    QCOMPARE(store.metadata(a).name, QStringLiteral("Same"));
    QCOMPARE(store.asset<DataAsset>(a)->name, QStringLiteral("Same"));
    // The object is shared, so the adopting store sees the new name too.
    QCOMPARE(adopter.asset<DataAsset>(a)->name, QStringLiteral("Same"));

    QVERIFY(!store.renameAsset(a, QStringLiteral(" \t ")));
    QVERIFY(!store.renameAsset(QStringLiteral("nope"), QStringLiteral("x")));
    QVERIFY(store.recycleAsset(b));
    QVERIFY(!store.renameAsset(b, QStringLiteral("x")));
    QCOMPARE(store.metadata(a).name, QStringLiteral("Same"));
}

void tst_DocumentAssetStore::adoptSharesThePayload()
{
    DocumentAssetStore source;
    DocumentAssetStore target;
    const QString id = source.importRawData("glb", QStringLiteral("model/gltf-binary"), "Truss");
    const QString existing = target.createData("mine");

    QVERIFY(target.adopt(source, id));
    QCOMPARE(target.asset<ImageAsset>(id).get(), source.asset<ImageAsset>(id).get());
    QCOMPARE(target.metadata(id), source.metadata(id));
    QVERIFY(source.hasAsset(id));

    QVERIFY(!target.adopt(source, id));
    QVERIFY(!target.adopt(source, QString()));
    QVERIFY(!target.adopt(source, existing));
    QCOMPARE(target.asset<DataAsset>(existing)->data, QByteArray("mine"));
}

void tst_DocumentAssetStore::recycleAndRestore()
{
    DocumentAssetStore store;
    const QString id = store.createData("bytes", QStringLiteral("mesh"));
    const auto object = store.asset<DataAsset>(id);

    QVERIFY(!store.recycleAsset(QStringLiteral("nope")));
    QVERIFY(store.recycleAsset(id));
    QVERIFY(store.recycleAsset(id));
    QVERIFY(!store.hasAsset(id));
    QVERIFY(store.isRecycled(id));
    QVERIFY(!store.removeAsset(id));

    QVERIFY(store.restoreAsset(id));
    QCOMPARE(store.asset<DataAsset>(id).get(), object.get());
    QCOMPARE(store.metadata(id).name, QStringLiteral("mesh"));
    QVERIFY(!store.isRecycled(id));
    QVERIFY(!store.restoreAsset(id));

    // Another asset took the id meanwhile: it stays, and the bin entry goes.
    DocumentAssetStore other;
    const QString otherId = other.createData("other", QStringLiteral("newer"));
    QVERIFY(store.adopt(other, otherId));
    QVERIFY(store.recycleAsset(otherId));
    QVERIFY(store.adopt(other, otherId));
    QVERIFY(store.restoreAsset(otherId));
    QCOMPARE(store.asset<DataAsset>(otherId).get(), other.asset<DataAsset>(otherId).get());
    QVERIFY(!store.isRecycled(otherId));

    QVERIFY(store.removeAsset(id));
    QVERIFY(!store.hasAsset(id) && !store.isRecycled(id));
}

void tst_DocumentAssetStore::recycleRemovesAnAssetLiveAgain()
{
    DocumentAssetStore store;
    DocumentAssetStore other;
    const QString id = other.createData("v2", QStringLiteral("mesh"));
    QVERIFY(store.adopt(other, id));
    QVERIFY(store.recycleAsset(id));
    QVERIFY(store.adopt(other, id));

    // Reporting success while the asset stays live would leave it in the next save.
    QVERIFY(store.recycleAsset(id));
    QVERIFY(!store.hasAsset(id));
    QVERIFY(store.isRecycled(id));
    QVERIFY(store.restoreAsset(id));
    QCOMPARE(store.asset<DataAsset>(id)->data, QByteArray("v2"));
}

void tst_DocumentAssetStore::saveLoadRoundTrip()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("round.tavrin")));

    DocumentAssetStore store;
    const QString image = store.importImageData(encoded(7, 5, "PNG"), QStringLiteral("flat"));
    const QString model = store.importRawData("solid x", QStringLiteral("model/stl"));
    const QString fresh = store.createData(QByteArray(), QStringLiteral("Empty.json"));
    QString edited = store.importData(writeFile(QStringLiteral("cues.csv"), "1,Go\n"), m_dir.path(),
                                      QStringLiteral("Cues"));
    QVERIFY(store.setData(edited, "1,Go\n2,Stop\n"));
    QVERIFY(db.exec(QStringLiteral("BEGIN")));
    QVERIFY2(store.save(db), qPrintable(store.lastError()));
    QVERIFY(db.commit());

    DocumentAssetStore loaded;
    QVERIFY2(loaded.load(db), qPrintable(loaded.lastError()));
    QVERIFY(sameAssets(loaded, store));

    for (const QString &id : {image, model}) {
        const auto a = store.asset<ImageAsset>(id);
        const auto b = loaded.asset<ImageAsset>(id);
        QVERIFY(b);
        QCOMPARE(b->data, a->data);
        QCOMPARE(b->mimeType, a->mimeType);
        QCOMPARE(QSize(b->width, b->height), QSize(a->width, a->height));
        QCOMPARE(b->name, a->name);
    }
    QCOMPARE(loaded.asset<ImageAsset>(model)->width, 0);
    for (const QString &id : {fresh, edited}) {
        const auto a = store.asset<DataAsset>(id);
        const auto b = loaded.asset<DataAsset>(id);
        QVERIFY(b);
        QCOMPARE(b->id, id);
        QCOMPARE(b->name, a->name);
        QCOMPARE(b->data, a->data);
        QCOMPARE(b->format, a->format);
        QCOMPARE(b->mimeType, a->mimeType);
        QCOMPARE(b->sourcePath, a->sourcePath);
        QCOMPARE(b->sourceRel, a->sourceRel);
        QCOMPARE(b->sourceFileName, a->sourceFileName);
        QCOMPARE(b->importedAt, a->importedAt);
        QCOMPARE(b->modifiedAt, a->modifiedAt);
        QCOMPARE(b->modifiedAt.isValid(), id == edited);
        QCOMPARE(b->checksum, a->checksum);
    }

    // A second load replaces, never adds.
    QVERIFY(loaded.load(db));
    QCOMPARE(loaded.allAssets().size(), 4);
}

void tst_DocumentAssetStore::saveWritesEveryKindAndSkipsTheBin()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("rows.tavrin")));
    DocumentAssetStore store;
    const QString model = store.importRawData("glTF", QStringLiteral("model/gltf-binary"));
    const QString gone = store.createData("old", QStringLiteral("gone.txt"));
    store.createData("kept", QStringLiteral("kept.txt"));
    QVERIFY(store.save(db));
    QCOMPARE(rowCount(db, QStringLiteral("asset_registry")), 3);
    QCOMPARE(rowCount(db, QStringLiteral("assets_data")), 2);

    QVERIFY(store.recycleAsset(gone));
    QVERIFY(store.save(db));
    QCOMPARE(rowCount(db, QStringLiteral("asset_registry")), 2);
    QCOMPARE(rowCount(db, QStringLiteral("assets_data")), 1);

    Stmt row(db, QStringLiteral("SELECT r.type, i.mime_type, i.width, i.height, "
                                "typeof(d.modified_at) FROM asset_registry r LEFT JOIN "
                                "assets_image i ON i.asset_id = r.id LEFT JOIN assets_data d ON "
                                "d.asset_id = r.id WHERE r.id = ?"));
    QVERIFY(row.bind(1, model));
    QCOMPARE(row.step(), SQLITE_ROW);
    QCOMPARE(row.columnText(0), QStringLiteral("image"));
    QCOMPARE(row.columnText(1), QStringLiteral("model/gltf-binary"));
    QCOMPARE(row.columnInt64(2), 0);
    QCOMPARE(row.columnInt64(3), 0);

    Stmt modified(db, QStringLiteral("SELECT modified_at, typeof(data) FROM assets_data"));
    QCOMPARE(modified.step(), SQLITE_ROW);
    QCOMPARE(modified.columnText(0), QString());
    QVERIFY(!modified.columnIsNull(0));
    QCOMPARE(modified.columnText(1), QStringLiteral("blob"));

    // Still restorable in memory after the save dropped it from the file.
    QVERIFY(store.restoreAsset(gone));
}

void tst_DocumentAssetStore::saveFailureReportsTheStatementError()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("fail.tavrin")));
    DocumentAssetStore store;
    store.createData("x");
    QVERIFY(db.exec(QStringLiteral("DROP TABLE assets_data")));
    QVERIFY(!store.save(db));
    QVERIFY2(store.lastError().contains(QStringLiteral("assets_data")),
             qPrintable(store.lastError()));

    db.close();
    QVERIFY(!store.save(db));
    QCOMPARE(store.lastError(), QStringLiteral("Database not open"));
}

void tst_DocumentAssetStore::ensureSchemaUpgradesAndReportsFailure()
{
    Sqlite db;
    QVERIFY(db.open(m_dir.filePath(QStringLiteral("old.tavrin"))));
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE assets_data (asset_id TEXT PRIMARY KEY, format TEXT NOT NULL, mime_type "
        "TEXT NOT NULL, source_path TEXT NOT NULL, source_rel TEXT NOT NULL, original_name TEXT "
        "NOT NULL, imported_at TEXT NOT NULL, checksum TEXT NOT NULL, data BLOB NOT NULL)")));
    QVERIFY(DocumentAssetStore::ensureSchema(db));
    QVERIFY(DocumentAssetStore::ensureSchema(db));
    Stmt column(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('assets_data') "
                                   "WHERE name = 'modified_at'"));
    QCOMPARE(column.step(), SQLITE_ROW);
    QCOMPARE(column.columnInt64(0), 1);
    for (const char *table :
         {"asset_registry", "viewport_renders", "sheet_previews", "assets_image"}) {
        QCOMPARE(rowCount(db, QLatin1String(table)), 0);
    }

    Sqlite blocked;
    QVERIFY(blocked.open(m_dir.filePath(QStringLiteral("blocked.tavrin"))));
    QVERIFY(
        blocked.exec(QStringLiteral("CREATE TABLE t (x); CREATE INDEX sheet_previews ON t (x)")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^DocumentAssetStore::ensureSchema: "
                                                           "sheet_previews: ")));
    QVERIFY(!DocumentAssetStore::ensureSchema(blocked));
    QVERIFY(!blocked.lastError().isEmpty());
}

void tst_DocumentAssetStore::loadIgnoresRegistryRowsWithoutPayload()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("orphan.tavrin")));
    QVERIFY(db.exec(QStringLiteral(
        "INSERT INTO asset_registry (id, type, name) VALUES ('orphan', 'image', 'o')")));
    DocumentAssetStore store;
    store.createData("stale");
    QVERIFY(store.load(db));
    QVERIFY(store.allAssets().isEmpty());
}

void tst_DocumentAssetStore::loadOfDataTable_data()
{
    QTest::addColumn<QString>("alteration");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("dataAssets");

    // Without the table there is nothing to lose.
    QTest::newRow("table absent") << "DROP TABLE assets_data" << true << 0;
    QTest::newRow("written before modified_at")
        << "ALTER TABLE assets_data DROP COLUMN modified_at" << true << 1;
    // Reading on without the rows would empty the table at the next save.
    QTest::newRow("unreadable table")
        << "ALTER TABLE assets_data DROP COLUMN checksum" << false << 0;
}

void tst_DocumentAssetStore::loadOfDataTable()
{
    QFETCH(QString, alteration);
    QFETCH(bool, loads);
    QFETCH(int, dataAssets);

    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("data.tavrin")));
    DocumentAssetStore store;
    const QString image = store.importRawData("pdf", QStringLiteral("application/pdf"));
    const QString data = store.createData("a,b", QStringLiteral("t.csv"));
    QVERIFY(store.save(db));
    QVERIFY2(db.exec(alteration), qPrintable(db.lastError()));

    DocumentAssetStore loaded;
    QCOMPARE(loaded.load(db), loads);
    QVERIFY(loaded.hasAsset(image));
    QCOMPARE(loaded.assetsOfType<DataAsset>().size(), dataAssets);
    if (!loads) {
        QVERIFY(!loaded.lastError().isEmpty());
    } else if (dataAssets) {
        QCOMPARE(loaded.asset<DataAsset>(data)->data, QByteArray("a,b"));
        QVERIFY(!loaded.asset<DataAsset>(data)->modifiedAt.isValid());
    }
}

void tst_DocumentAssetStore::memoryStatsCountsEveryPart()
{
    DocumentAssetStore store;
    const QByteArray big(10000, 'x');
    store.importRawData(big, QStringLiteral("application/pdf"));
    store.createData(big);
    store.recycleAsset(store.createData(big));
    Tavrin::ViewportRenderRecord render;
    render.png = big;
    store.setViewportRender(QStringLiteral("v"), render);
    Tavrin::SheetPreviewRecord preview;
    preview.decodedImage = QImage(10, 10, QImage::Format_ARGB32);
    store.setSheetPreview(QStringLiteral("s"), preview);

    const DocumentAssetStore::MemoryStats stats = store.memoryStats();
    QCOMPARE(stats.assets, 2);
    QVERIFY(stats.imageBytes >= big.size());
    QVERIFY(stats.dataBytes >= big.size());
    QCOMPARE(stats.thumbnailBytes, 0);
    QCOMPARE(stats.recycled, 1);
    QVERIFY(stats.recycledBytes >= big.size());
    QCOMPARE(stats.viewportRenders, 1);
    QVERIFY(stats.viewportRenderBytes >= big.size());
    QCOMPARE(stats.sheetPreviews, 1);
    QCOMPARE(stats.sheetPreviewBytes, 400);
}

QTEST_GUILESS_MAIN(tst_DocumentAssetStore)
#include "tst_DocumentAssetStore.moc"
