// Guards the paperwork render caches: records reach the file once each with their exact source
// rectangle and id sets, file records survive an untouched save byte for byte, and pixels are
// decoded and encoded at most once.
#include "storage/DocumentAssetStore.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <limits>

#include <sqlite3.h>

using Tavrin::DocumentAssetStore;
using Tavrin::SheetPreviewRecord;
using Tavrin::Sqlite;
using Tavrin::Stmt;
using Tavrin::ViewportRenderRecord;

namespace {

QImage picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

ViewportRenderRecord viewRender(const QString &stateKey, const QImage &image)
{
    ViewportRenderRecord record;
    record.stateKey = stateKey;
    record.sourceRect = QRectF(1.5, -2.25, 100, 50);
    record.visibleIds = {QStringLiteral("a"), QStringLiteral("b")};
    record.dependencyIds = {QStringLiteral("d")};
    record.decodedImage = image;
    return record;
}

using Rows = QList<QStringList>;

// Every row of a table as texts, blobs in hex, ordered by the first column.
Rows rowsOf(Sqlite &db, const QString &table)
{
    Stmt stmt(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    Rows rows;
    while (stmt.step() == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt.handle()); ++c) {
            row << (sqlite3_column_type(stmt.handle(), c) == SQLITE_BLOB
                        ? QString::fromLatin1(stmt.columnBlob(c).toHex())
                        : stmt.columnText(c));
        }
        rows << row;
    }
    return rows;
}

} // namespace

class tst_RenderCaches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void sourceRectReadsBackExactly_data();
    void sourceRectReadsBackExactly();
    void storedTextsAreReadLeniently_data();
    void storedTextsAreReadLeniently();
    void saveWritesEachRecordOnceAndSkipsEmptyOnes();
    void loadedRecordsWaitForActivation();
    void untouchedLoadSavesTheSameRows();
    void imagesDecodeOnceAndFailSoftly();
    void previewEncodesOnce();
    void pruneSheetPreviews_data();
    void pruneSheetPreviews();
    void missingCacheTablesAreNoError();

private:
    bool openDocument(Sqlite &db, const QString &name);

    QTemporaryDir m_dir;
};

bool tst_RenderCaches::openDocument(Sqlite &db, const QString &name)
{
    QFile::remove(m_dir.filePath(name));
    // Durability is not under test; syncing every autocommitted row only makes the test slow.
    return db.open(m_dir.filePath(name)) && db.exec(QStringLiteral("PRAGMA synchronous = OFF")) &&
           DocumentAssetStore::ensureSchema(db);
}

void tst_RenderCaches::init()
{
    QVERIFY(m_dir.isValid());
}

void tst_RenderCaches::sourceRectReadsBackExactly_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("fractions") << QRectF(0.1, 1.0 / 3.0, 2.0 / 7.0, 1e-9);
    QTest::newRow("extremes") << QRectF(-1e300, 5e-324, std::numeric_limits<double>::max(),
                                        -std::numeric_limits<double>::min());
    QTest::newRow("negative zero") << QRectF(-0.0, 123456789.123456789, 0.0, -17.000000000000004);
}

void tst_RenderCaches::sourceRectReadsBackExactly()
{
    QFETCH(QRectF, rect);
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("rect.tavrin")));
    DocumentAssetStore store;
    ViewportRenderRecord record = viewRender(QStringLiteral("k"), picture(2, 2, Qt::blue));
    record.sourceRect = rect;
    store.setViewportRender(QStringLiteral("v"), record);
    QVERIFY2(store.save(db), qPrintable(store.lastError()));

    DocumentAssetStore loaded;
    QVERIFY(loaded.load(db));
    loaded.activateLoadedViewportRenders();
    const ViewportRenderRecord *read = loaded.viewportRender(QStringLiteral("v"));
    QVERIFY(read);
    const QRectF got = read->sourceRect;
    QCOMPARE(std::bit_cast<quint64>(got.x()), std::bit_cast<quint64>(rect.x()));
    QCOMPARE(std::bit_cast<quint64>(got.y()), std::bit_cast<quint64>(rect.y()));
    QCOMPARE(std::bit_cast<quint64>(got.width()), std::bit_cast<quint64>(rect.width()));
    QCOMPARE(std::bit_cast<quint64>(got.height()), std::bit_cast<quint64>(rect.height()));
}

void tst_RenderCaches::storedTextsAreReadLeniently_data()
{
    QTest::addColumn<QString>("rectText");
    QTest::addColumn<QString>("visibleText");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("three parts") << "1,2,3"
                                 << "" << QRectF() << QStringList();
    QTest::newRow("five parts") << "1,2,3,4,5"
                                << "a" << QRectF() << QStringList{"a"};
    QTest::newRow("empty and bad parts count as 0")
        << "1,,x,4"
        << ",a,,b," << QRectF(1, 0, 0, 4) << QStringList{"a", "b"};
}

void tst_RenderCaches::storedTextsAreReadLeniently()
{
    QFETCH(QString, rectText);
    QFETCH(QString, visibleText);
    QFETCH(QRectF, rect);
    QFETCH(QStringList, visible);

    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("texts.tavrin")));
    Stmt insert(db, QStringLiteral("INSERT INTO viewport_renders VALUES ('v', 'k', ?, ?, '', ?)"));
    QVERIFY(insert.bind(1, rectText) && insert.bind(2, visibleText) &&
            insert.bind(3, QByteArray("png")) && insert.exec());

    DocumentAssetStore store;
    QVERIFY(store.load(db));
    store.activateLoadedViewportRenders();
    const ViewportRenderRecord *read = store.viewportRender(QStringLiteral("v"));
    QVERIFY(read);
    QCOMPARE(read->sourceRect, rect);
    QCOMPARE(read->visibleIds, QSet<QString>(visible.begin(), visible.end()));
    QVERIFY(read->dependencyIds.isEmpty());
}

void tst_RenderCaches::saveWritesEachRecordOnceAndSkipsEmptyOnes()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("once.tavrin")));
    DocumentAssetStore first;
    first.setViewportRender(QStringLiteral("both"), viewRender("file", picture(3, 3, Qt::red)));
    first.setViewportRender(QStringLiteral("fileOnly"), viewRender("f", picture(3, 3, Qt::red)));
    QVERIFY(first.save(db));

    DocumentAssetStore store;
    QVERIFY(store.load(db));
    store.setViewportRender(QStringLiteral("both"), viewRender("view", picture(4, 4, Qt::green)));
    store.setViewportRender(QStringLiteral("blank"), ViewportRenderRecord());
    store.setSheetPreview(QStringLiteral("emptySheet"), SheetPreviewRecord());
    SheetPreviewRecord preview;
    preview.decodedImage = picture(5, 5, Qt::yellow);
    store.setSheetPreview(QStringLiteral("sheet"), preview);
    QVERIFY(store.save(db));

    const Rows renders = rowsOf(db, QStringLiteral("viewport_renders"));
    QCOMPARE(renders.size(), 2);
    QCOMPARE(renders[0][0], QStringLiteral("both"));
    QCOMPARE(renders[0][1], QStringLiteral("view"));
    QCOMPARE(renders[1][0], QStringLiteral("fileOnly"));
    QCOMPARE(rowsOf(db, QStringLiteral("sheet_previews")).size(), 1);

    // The view's pixels were encoded into the record itself, so later saves reuse them.
    QVERIFY(!store.viewportRender(QStringLiteral("both"))->png.isEmpty());
    QVERIFY(!store.viewportRender(QStringLiteral("both"))->restored);
}

void tst_RenderCaches::loadedRecordsWaitForActivation()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("activate.tavrin")));
    DocumentAssetStore writer;
    writer.setViewportRender(QStringLiteral("v1"), viewRender("old1", picture(2, 2, Qt::red)));
    writer.setViewportRender(QStringLiteral("v2"), viewRender("old2", picture(2, 2, Qt::red)));
    QVERIFY(writer.save(db));

    DocumentAssetStore store;
    store.setViewportRender(QStringLiteral("stale"), viewRender("s", picture(2, 2, Qt::red)));
    QVERIFY(store.load(db));
    QVERIFY(!store.viewportRender(QStringLiteral("stale")));
    QVERIFY(!store.viewportRender(QStringLiteral("v1")));

    // A view rendered v1 before activation: its record wins over the file's.
    store.setViewportRender(QStringLiteral("v1"), viewRender("new1", picture(2, 2, Qt::red)));
    store.activateLoadedViewportRenders();
    QCOMPARE(store.viewportRender(QStringLiteral("v1"))->stateKey, QStringLiteral("new1"));
    QVERIFY(store.viewportRender(QStringLiteral("v2"))->restored);

    // The loaded map is empty now: removing v2 forgets it for good.
    store.removeViewportRender(QStringLiteral("v2"));
    QVERIFY(store.save(db));
    QCOMPARE(rowsOf(db, QStringLiteral("viewport_renders")).size(), 1);

    store.clearViewportRenders();
    QVERIFY(store.save(db));
    QVERIFY(rowsOf(db, QStringLiteral("viewport_renders")).isEmpty());
}

void tst_RenderCaches::untouchedLoadSavesTheSameRows()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("source.tavrin")));
    DocumentAssetStore writer;
    writer.setViewportRender(QStringLiteral("v"), viewRender("k", picture(6, 4, Qt::cyan)));
    SheetPreviewRecord preview;
    preview.decodedImage = picture(8, 8, Qt::magenta);
    writer.setSheetPreview(QStringLiteral("s"), preview);
    QVERIFY(writer.save(db));
    // A PNG no decoder accepts still travels unchanged: the store never re-encodes file records.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO viewport_renders VALUES ('bad', 'k', "
                                   "'0,0,1,1', 'x', 'y', X'0102')")));

    DocumentAssetStore store;
    QVERIFY(store.load(db));
    Sqlite copy;
    QVERIFY(openDocument(copy, QStringLiteral("copy.tavrin")));
    QVERIFY(store.save(copy));
    QCOMPARE(rowsOf(copy, QStringLiteral("viewport_renders")),
             rowsOf(db, QStringLiteral("viewport_renders")));
    QCOMPARE(rowsOf(copy, QStringLiteral("sheet_previews")),
             rowsOf(db, QStringLiteral("sheet_previews")));
}

void tst_RenderCaches::imagesDecodeOnceAndFailSoftly()
{
    SheetPreviewRecord source;
    source.decodedImage = picture(4, 3, QColor(10, 20, 30, 128));
    ViewportRenderRecord record;
    record.png = source.encodedPng();

    const QImage image = record.image();
    QCOMPARE(image.format(), QImage::Format_RGBA8888);
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(image.pixelColor(1, 1), QColor(10, 20, 30, 128));
    QCOMPARE(record.decodedImage.cacheKey(), record.image().cacheKey());

    ViewportRenderRecord broken;
    broken.png = QByteArray("\x89PNG\r\n\x1a\n broken");
    QVERIFY(broken.image().isNull());
    QVERIFY(broken.image().isNull());
    QVERIFY(ViewportRenderRecord().image().isNull());

    SheetPreviewRecord brokenPreview;
    brokenPreview.png = broken.png;
    QVERIFY(brokenPreview.image().isNull());
    QCOMPARE(brokenPreview.encodedPng(), broken.png);
}

void tst_RenderCaches::previewEncodesOnce()
{
    SheetPreviewRecord record;
    QVERIFY(record.encodedPng().isEmpty());
    record.decodedImage = picture(5, 5, Qt::black);
    const QByteArray png = record.encodedPng();
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(record.png, png);
    QCOMPARE(record.encodedPng().constData(), png.constData());
    const QImage decoded = SheetPreviewRecord{QImage(), png}.image();
    QCOMPARE(decoded.size(), QSize(5, 5));
    QCOMPARE(decoded.pixelColor(4, 4), QColor(Qt::black));
}

void tst_RenderCaches::pruneSheetPreviews_data()
{
    QTest::addColumn<QStringList>("keep");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty set removes all") << QStringList() << QStringList();
    QTest::newRow("keeps exactly the listed")
        << QStringList{"s1", "s3", "unknown"} << QStringList{"s1", "s3"};
}

void tst_RenderCaches::pruneSheetPreviews()
{
    QFETCH(QStringList, keep);
    QFETCH(QStringList, expected);

    DocumentAssetStore store;
    for (const char *id : {"s1", "s2", "s3"}) {
        store.setSheetPreview(id, SheetPreviewRecord{picture(1, 1, Qt::red), QByteArray()});
    }
    store.pruneSheetPreviews(QSet<QString>(keep.begin(), keep.end()));
    for (const char *id : {"s1", "s2", "s3"}) {
        QCOMPARE(store.sheetPreview(id) != nullptr, expected.contains(id));
    }
}

void tst_RenderCaches::missingCacheTablesAreNoError()
{
    Sqlite db;
    QVERIFY(openDocument(db, QStringLiteral("nocache.tavrin")));
    QVERIFY(db.exec(QStringLiteral("DROP TABLE viewport_renders; DROP TABLE sheet_previews")));
    DocumentAssetStore store;
    store.setSheetPreview(QStringLiteral("old"), SheetPreviewRecord{picture(1, 1, Qt::red), {}});
    QVERIFY(store.load(db));
    QVERIFY(!store.sheetPreview(QStringLiteral("old")));
    QCOMPARE(store.memoryStats().viewportRenders, 0);
}

QTEST_GUILESS_MAIN(tst_RenderCaches)
#include "tst_RenderCaches.moc"
