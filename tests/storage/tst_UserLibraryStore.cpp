// Guards the library database: its exact layout and the migration of older files, the upsert
// rules of rows, folder moves by exact prefix, paged thumbnail stamps, and a conversion cache
// that is all-or-nothing and never hands out a path that leaves its folder.
#include "storage/Stmt.h"
#include "storage/UserLibraryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <sqlite3.h>

using Tavrin::Sqlite;
using Tavrin::Stmt;
using Tavrin::UserLibraryEntry;
using Tavrin::UserLibraryStore;

namespace {

const QStringList kFullColumns = {QStringLiteral("id"),           QStringLiteral("name"),
                                  QStringLiteral("thumbnail"),    QStringLiteral("geometry_json"),
                                  QStringLiteral("created_at"),   QStringLiteral("modified_at"),
                                  QStringLiteral("type"),         QStringLiteral("folder_path"),
                                  QStringLiteral("colour"),       QStringLiteral("tags"),
                                  QStringLiteral("model_blob"),   QStringLiteral("model_format"),
                                  QStringLiteral("assembly_json")};

QStringList texts(Sqlite &db, const QString &sql, const QString &arg = QString())
{
    QStringList out;
    Stmt stmt(db, sql);
    if (!arg.isNull()) {
        stmt.bind(1, arg);
    }
    while (stmt.step() == SQLITE_ROW) {
        out.append(stmt.columnText(0));
    }
    return out;
}

QString text(Sqlite &db, const QString &sql, const QString &arg = QString())
{
    const QStringList all = texts(db, sql, arg);
    return all.isEmpty() ? QString() : all.first();
}

qint64 integer(Sqlite &db, const QString &sql, const QString &arg = QString())
{
    Stmt stmt(db, sql);
    if (!arg.isNull()) {
        stmt.bind(1, arg);
    }
    return stmt.step() == SQLITE_ROW ? stmt.columnInt64(0) : -1;
}

// Memory-backed when the system has it: every autocommit write syncs the file, and on a disk
// that alone would make this test slow.
std::unique_ptr<QTemporaryDir> makeScratchDir()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable()) {
        auto dir =
            std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tst_UserLibraryStore-XXXXXX"));
        if (dir->isValid()) {
            return dir;
        }
    }
    return std::make_unique<QTemporaryDir>();
}

bool inTransaction(UserLibraryStore &store)
{
    return !sqlite3_get_autocommit(store.database().handle());
}

} // namespace

class tst_UserLibraryStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openDefaultPathCreatesFullSchema();
    void legacyLibraryMigratesOnce();
    void openFailsWhenFolderCannotBeMade();
    void closedStore();

    void exportKeepsAndReplaces();
    void exportDefaults_data();
    void exportDefaults();
    void entryOfMissingRowLeavesOutput();
    void idsWithPrefix_data();
    void idsWithPrefix();
    void rowWriters();
    void duplicateAsset();
    void removeAssetKeepsFileStats();
    void batchesNestAndBulkModeCommits();
    void changeStampSeesOtherConnections();

    void foldersListsRowsAndExplicitFolders();
    void renameFolder_data();
    void renameFolder();
    void renameFolderFailures();
    void deleteFolderMovesRowsToRoot();
    void folderColours();

    void sourceIndexAndStats();
    void removeSourcesWithPrefix_data();
    void removeSourcesWithPrefix();
    void setThumbnailVersion();
    void stampedRowsArePaged_data();
    void stampedRowsArePaged();
    void resetThumbnailVersionsForFormat();

    void balsamOutputIsReplacedWhole();
    void balsamOutputFailureKeepsPreviousSet();
    void cachePaths_data();
    void cachePaths();
    void unsafeCachedPathsAreNotRead();
    void clearBalsamOutputExceptComparesExactPrefix();

private:
    QString libPath(const QString &name = QStringLiteral("lib.db")) const
    {
        return m_dir->filePath(name);
    }
    void openStore() { QVERIFY2(m_store->open(libPath()), qPrintable(m_store->lastError())); }
    void exportRow(const QString &id, const QString &folder = QString(),
                   const QString &format = QString())
    {
        QVERIFY(m_store->exportAsset(id, id, QStringLiteral("{}"), QByteArray(), QString(), folder,
                                     format.isEmpty() ? QByteArray() : QByteArray("model"),
                                     format));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserLibraryStore> m_store;
};

void tst_UserLibraryStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_UserLibraryStore"));
}

void tst_UserLibraryStore::init()
{
    m_dir = makeScratchDir();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<UserLibraryStore>();
}

void tst_UserLibraryStore::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void tst_UserLibraryStore::openDefaultPathCreatesFullSchema()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir(base + QStringLiteral("/libraries")).removeRecursively();

    QVERIFY2(m_store->open(), qPrintable(m_store->lastError()));
    QCOMPARE(m_store->path(), base + QStringLiteral("/libraries/user/user_assets.db"));
    QVERIFY(QFile::exists(m_store->path()));

    Sqlite &db = m_store->database();
    QCOMPARE(texts(db, QStringLiteral("SELECT name FROM sqlite_master WHERE name NOT LIKE "
                                      "'sqlite_%' ORDER BY name")),
             QStringList({"assets", "balsam_cache", "folders", "source_index", "source_index_asset",
                          "source_stat"}));
    QCOMPARE(texts(db, QStringLiteral("SELECT name FROM pragma_table_info('assets') ORDER BY cid")),
             kFullColumns);
    m_store->close();
    QDir(base + QStringLiteral("/libraries")).removeRecursively();
}

void tst_UserLibraryStore::legacyLibraryMigratesOnce()
{
    {
        Sqlite legacy;
        QVERIFY(legacy.open(libPath()));
        QVERIFY(legacy.exec(QStringLiteral(
            "CREATE TABLE assets (id TEXT PRIMARY KEY, name TEXT NOT NULL, thumbnail BLOB,"
            " geometry_json TEXT NOT NULL, created_at INTEGER NOT NULL,"
            " modified_at INTEGER NOT NULL);"
            "INSERT INTO assets VALUES ('old1', 'Old One', x'89', '{\"a\":1}', 10, 20);"
            "INSERT INTO assets VALUES ('old2', 'Old Two', NULL, '{}', 30, 40)")));
    }
    openStore();
    Sqlite &db = m_store->database();
    QCOMPARE(texts(db, QStringLiteral("SELECT name FROM pragma_table_info('assets') ORDER BY cid")),
             kFullColumns);
    QCOMPARE(
        texts(db, QStringLiteral(
                      "SELECT type || '|' || folder_path || '|' || colour || '|' || tags || '|'"
                      " || typeof(model_blob) || '|' || model_format || '|' || assembly_json"
                      " FROM assets ORDER BY id")),
        QStringList({"symbol||0||null||", "symbol||0||null||"}));
    const QList<UserLibraryEntry> rows = m_store->entries();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).name, QStringLiteral("Old One"));
    QCOMPARE(rows.at(0).type, QStringLiteral("symbol"));
    QVERIFY(!rows.at(0).hasModel);
    QCOMPARE(m_store->thumbnail(QStringLiteral("old1")), QByteArray("\x89"));

    const qint64 schemaVersion = integer(db, QStringLiteral("PRAGMA schema_version"));
    const QStringList schema =
        texts(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
    m_store->close();
    openStore();
    QCOMPARE(integer(m_store->database(), QStringLiteral("PRAGMA schema_version")), schemaVersion);
    QCOMPARE(
        texts(m_store->database(), QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")),
        schema);
    QCOMPARE(m_store->modifiedAt(QStringLiteral("old2")), 40);
}

void tst_UserLibraryStore::openFailsWhenFolderCannotBeMade()
{
    QFile blocker(libPath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!m_store->open(libPath(QStringLiteral("blocker/sub/lib.db"))));
    QVERIFY(!m_store->isOpen());
    QCOMPARE(m_store->lastError(), QStringLiteral("Failed to create library directory: %1")
                                       .arg(libPath(QStringLiteral("blocker/sub"))));
    QVERIFY(m_store->path().isEmpty());
}

void tst_UserLibraryStore::closedStore()
{
    const QString id = QStringLiteral("a");
    QVERIFY(!m_store->setName(id, QStringLiteral("x")));
    QVERIFY(!m_store->renameFolder(QStringLiteral("A"), QStringLiteral("B")));
    QVERIFY(!m_store->beginBatch());
    QVERIFY(m_store->lastError().isEmpty());
    QCOMPARE(m_store->changeStamp(), -1);
    QVERIFY(m_store->entries().isEmpty());
    QVERIFY(m_store->folders().isEmpty());
    QVERIFY(m_store->duplicateAsset(id).isEmpty());

    QVERIFY(!m_store->exportAsset(id, id, QStringLiteral("{}")));
    QCOMPARE(m_store->lastError(), QStringLiteral("Library database is not open"));
    QVERIFY(!m_store->setAssemblyJson(id, QStringLiteral("{}")));
    QVERIFY(!m_store->setThumbnail(id, QByteArray("png")));
    QCOMPARE(m_store->lastError(), QStringLiteral("Library database is not open"));
}

void tst_UserLibraryStore::exportKeepsAndReplaces()
{
    openStore();
    const QString id = QStringLiteral("row");
    QVERIFY(m_store->exportAsset(id, QStringLiteral("First"), QStringLiteral("{\"v\":1}"),
                                 QByteArray("png1"), QStringLiteral("truss"),
                                 QStringLiteral("Kept/Folder"), QByteArray("model1"),
                                 QStringLiteral("glb")));
    QVERIFY(m_store->setColour(id, 0xFF102030u));
    QVERIFY(m_store->setAssemblyJson(id, QStringLiteral("{\"parts\":[]}")));
    QVERIFY(m_store->database().exec(
        QStringLiteral("UPDATE assets SET created_at = 1, modified_at = 1, tags = 'kept'")));

    QVERIFY(m_store->exportAsset(id, QStringLiteral("Second"), QStringLiteral("{\"v\":2}"),
                                 QByteArray("png2"), QStringLiteral("speaker"),
                                 QStringLiteral("Ignored"), QByteArray("model2"),
                                 QStringLiteral("gdtf")));
    UserLibraryEntry e;
    QVERIFY(m_store->entry(id, &e));
    QCOMPARE(e.name, QStringLiteral("Second"));
    QCOMPARE(e.type, QStringLiteral("speaker"));
    QCOMPARE(e.folder, QStringLiteral("Kept/Folder"));
    QCOMPARE(e.colour, 0xFF102030u);
    QCOMPARE(m_store->geometryJson(id), QStringLiteral("{\"v\":2}"));
    QCOMPARE(m_store->thumbnail(id), QByteArray("png2"));
    QCOMPARE(m_store->modelBlob(id), QByteArray("model2"));
    QCOMPARE(m_store->modelFormat(id), QStringLiteral("gdtf"));
    QCOMPARE(m_store->assemblyJson(id), QStringLiteral("{\"parts\":[]}"));
    Sqlite &db = m_store->database();
    QCOMPARE(integer(db, QStringLiteral("SELECT created_at FROM assets")), 1);
    QCOMPARE(text(db, QStringLiteral("SELECT tags FROM assets")), QStringLiteral("kept"));
    QVERIFY(m_store->modifiedAt(id) > 1);
    QCOMPARE(integer(db, QStringLiteral("SELECT count(*) FROM assets")), 1);
}

void tst_UserLibraryStore::exportDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("thumbnail");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("thumbnailType");
    QTest::addColumn<bool>("hasModel");
    QTest::addColumn<int>("formatBytes");

    QTest::newRow("all empty") << QString() << QString() << QByteArray() << QByteArray()
                               << QString() << "Unnamed"
                               << "symbol"
                               << "null" << false << 0;
    QTest::newRow("all given") << "Par"
                               << "light" << QByteArray("p") << QByteArray("m") << "gdtf"
                               << "Par"
                               << "light"
                               << "blob" << true << 4;
    QTest::newRow("format bytes, not characters")
        << "Ü"
        << "x" << QByteArray() << QByteArray("m") << QStringLiteral("glbé") << "Ü"
        << "x"
        << "null" << true << 5;
}

void tst_UserLibraryStore::exportDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QByteArray, thumbnail);
    QFETCH(QByteArray, model);
    QFETCH(QString, format);
    openStore();
    QVERIFY(m_store->exportAsset(QStringLiteral("id"), name, QStringLiteral("{}"), thumbnail, type,
                                 QString(), model, format));
    UserLibraryEntry e;
    QVERIFY(m_store->entry(QStringLiteral("id"), &e));
    QTEST(e.name, "storedName");
    QTEST(e.type, "storedType");
    QTEST(e.hasModel, "hasModel");
    QTEST(e.modelFormatBytes, "formatBytes");
    QTEST(text(m_store->database(), QStringLiteral("SELECT typeof(thumbnail) FROM assets")),
          "thumbnailType");
}

void tst_UserLibraryStore::entryOfMissingRowLeavesOutput()
{
    openStore();
    UserLibraryEntry e;
    e.name = QStringLiteral("untouched");
    QVERIFY(!m_store->entry(QStringLiteral("missing"), &e));
    QVERIFY(!m_store->entry(QString(), &e));
    QCOMPARE(e.name, QStringLiteral("untouched"));
    QVERIFY(!m_store->hasAsset(QStringLiteral("missing")));
}

void tst_UserLibraryStore::idsWithPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("expected");

    const QString ffff = QString(QChar(0xFFFF));
    QTest::newRow("folder-like prefix") << "lib/" << QStringList{"lib/a", "lib/b"};
    QTest::newRow("id equal to prefix included")
        << "lib" << QStringList{"lib", "lib/a", "lib/b", "lib0"};
    QTest::newRow("case counts") << "LIB" << QStringList{"LIB/c"};
    QTest::newRow("no match") << "zz" << QStringList();
    QTest::newRow("last character U+FFFF")
        << QString(QLatin1Char('x') + ffff) << QStringList{"x" + ffff, "x" + ffff + "a"};
    QTest::newRow("outside the BMP")
        << QStringLiteral("x\U0001F600")
        << QStringList{QStringLiteral("x\U0001F600"), QStringLiteral("x\U0001F600b")};
    QTest::newRow("everything") << QString()
                                << QStringList{"LIB/c",
                                               "lia",
                                               "lib",
                                               "lib/a",
                                               "lib/b",
                                               "lib0",
                                               "x" + ffff,
                                               "x" + ffff + "a",
                                               QStringLiteral("x\U0001F600"),
                                               QStringLiteral("x\U0001F600b"),
                                               QStringLiteral("x\U0001F601"),
                                               "y"};
}

void tst_UserLibraryStore::idsWithPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, expected);
    openStore();
    const QString ffff = QString(QChar(0xFFFF));
    const QStringList ids = {"lib/b",
                             "lib",
                             "lib/a",
                             "lib0",
                             "lia",
                             "LIB/c",
                             "x" + ffff,
                             "x" + ffff + "a",
                             QStringLiteral("x\U0001F600b"),
                             QStringLiteral("x\U0001F600"),
                             QStringLiteral("x\U0001F601"),
                             "y"};
    QVERIFY(m_store->beginBatch());
    for (const QString &id : ids) {
        exportRow(id);
    }
    QVERIFY(m_store->commitBatch());
    QCOMPARE(m_store->idsWithPrefix(prefix), expected);
}

void tst_UserLibraryStore::rowWriters()
{
    openStore();
    const QString id = QStringLiteral("w");
    exportRow(id);
    QVERIFY(m_store->database().exec(QStringLiteral("UPDATE assets SET modified_at = 1")));

    QVERIFY(!m_store->setGeometryJson(QStringLiteral("missing"), QStringLiteral("{}")));
    QVERIFY(m_store->lastError().isEmpty());
    QVERIFY(m_store->setGeometryJson(id, QStringLiteral("{\"g\":1}")));
    QVERIFY(m_store->modifiedAt(id) > 1);

    QVERIFY(!m_store->setName(id, QStringLiteral("  \t ")));
    QVERIFY(m_store->setName(id, QStringLiteral("  Spaced Name ")));
    UserLibraryEntry e;
    QVERIFY(m_store->entry(id, &e));
    QCOMPARE(e.name, QStringLiteral("Spaced Name"));

    QVERIFY(m_store->database().exec(QStringLiteral("UPDATE assets SET modified_at = 1")));
    QVERIFY(m_store->setThumbnail(id, QByteArray("png")));
    QVERIFY(m_store->setFolder(id, QStringLiteral("F")));
    QVERIFY(m_store->setColour(id, 0x80FFFFFFu));
    QVERIFY(m_store->setAssemblyJson(id, QStringLiteral("[1]")));
    QCOMPARE(m_store->modifiedAt(id), 1);
    QCOMPARE(m_store->folderOf(id), QStringLiteral("F"));
    QVERIFY(m_store->setThumbnail(id, QByteArray()));
    QVERIFY(m_store->thumbnail(id).isNull());
    QVERIFY(
        m_store->setFolder(QStringLiteral("missing"), QStringLiteral("F"))); // no row: still ran
}

void tst_UserLibraryStore::duplicateAsset()
{
    openStore();
    QVERIFY(m_store->exportAsset(QStringLiteral("src"), QStringLiteral("Truss"),
                                 QStringLiteral("{\"t\":1}"), QByteArray("png"), QString(),
                                 QStringLiteral("Rig"), QByteArray("glb"), QStringLiteral("glb")));
    QVERIFY(m_store->setColour(QStringLiteral("src"), 7));
    QVERIFY(m_store->setAssemblyJson(QStringLiteral("src"), QStringLiteral("{\"a\":1}")));

    const QString copy = m_store->duplicateAsset(QStringLiteral("src"));
    QVERIFY(!copy.isEmpty());
    QVERIFY(!copy.startsWith(QLatin1Char('{')));
    QVERIFY(!QUuid::fromString(copy).isNull());
    UserLibraryEntry e;
    QVERIFY(m_store->entry(copy, &e));
    QCOMPARE(e.name, QStringLiteral("Truss Copy"));
    QCOMPARE(e.folder, QStringLiteral("Rig"));
    QCOMPARE(e.colour, 7u);
    QVERIFY(e.hasModel);
    QCOMPARE(m_store->thumbnail(copy), QByteArray("png"));
    QCOMPARE(m_store->geometryJson(copy), QStringLiteral("{\"t\":1}"));
    QCOMPARE(m_store->assemblyJson(copy), QString());

    QCOMPARE(m_store->duplicateAsset(QStringLiteral("src"), QStringLiteral("named")),
             QStringLiteral("named"));
    QVERIFY(m_store->duplicateAsset(QStringLiteral("src"), QStringLiteral("named")).isEmpty());
    QVERIFY(!m_store->lastError().isEmpty());

    // A missing source must not hand out an id that names no row.
    QVERIFY(m_store->duplicateAsset(QStringLiteral("ghost"), QStringLiteral("g2")).isEmpty());
    QVERIFY(m_store->lastError().contains(QStringLiteral("ghost")));
    QVERIFY(!m_store->hasAsset(QStringLiteral("g2")));
    QCOMPARE(m_store->entries().size(), 3);
}

void tst_UserLibraryStore::removeAssetKeepsFileStats()
{
    openStore();
    exportRow(QStringLiteral("a"));
    exportRow(QStringLiteral("b"));
    QVERIFY(m_store->storeBalsamOutput(QStringLiteral("a"), QStringLiteral("m"),
                                       {{QStringLiteral("f.mesh"), QByteArray("x")}}));
    QVERIFY(m_store->storeBalsamOutput(QStringLiteral("b"), QStringLiteral("m"),
                                       {{QStringLiteral("f.mesh"), QByteArray("x")}}));
    QVERIFY(m_store->recordSource(QStringLiteral("sig"), QStringLiteral("a"), 1, 1));
    QVERIFY(m_store->recordStat(QStringLiteral("/src/a.gdtf"), 5, 6, QStringLiteral("sig")));

    QVERIFY(m_store->removeAsset(QStringLiteral("a")));
    QVERIFY(!m_store->hasAsset(QStringLiteral("a")));
    QVERIFY(!m_store->hasBalsamOutput(QStringLiteral("a"), QStringLiteral("m")));
    QVERIFY(m_store->hasBalsamOutput(QStringLiteral("b"), QStringLiteral("m")));
    QVERIFY(!m_store->sourceRecord(QStringLiteral("sig")).found);
    QCOMPARE(m_store->statSignature(QStringLiteral("/src/a.gdtf"), 5, 6), QStringLiteral("sig"));
}

void tst_UserLibraryStore::batchesNestAndBulkModeCommits()
{
    openStore();
    QVERIFY(m_store->commitBatch()); // nothing open: nothing to do
    QVERIFY(m_store->beginBatch());
    QVERIFY(m_store->beginBatch());
    exportRow(QStringLiteral("a"));
    QVERIFY(m_store->commitBatch());
    QVERIFY(!inTransaction(*m_store));

    QVERIFY(m_store->beginBatch());
    exportRow(QStringLiteral("dropped"));
    QVERIFY(m_store->rollbackBatch());
    QVERIFY(!m_store->hasAsset(QStringLiteral("dropped")));

    QVERIFY(m_store->beginBatch());
    exportRow(QStringLiteral("b"));
    QVERIFY(m_store->setBulkWriteMode(true));
    QVERIFY(!inTransaction(*m_store));
    QCOMPARE(text(m_store->database(), QStringLiteral("PRAGMA journal_mode")),
             QStringLiteral("wal"));
    QVERIFY(m_store->setBulkWriteMode(false));
    QCOMPARE(text(m_store->database(), QStringLiteral("PRAGMA journal_mode")),
             QStringLiteral("delete"));
    m_store->close();
    openStore();
    QCOMPARE(m_store->idsWithPrefix(QString()), QStringList({"a", "b"}));
}

void tst_UserLibraryStore::changeStampSeesOtherConnections()
{
    openStore();
    UserLibraryStore other;
    QVERIFY(other.open(libPath(), 5000));
    const qint64 before = m_store->changeStamp();
    QVERIFY(before >= 0);
    QCOMPARE(m_store->changeStamp(), before);
    QVERIFY(other.exportAsset(QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("{}")));
    QVERIFY(m_store->changeStamp() != before);
    QCOMPARE(integer(other.database(), QStringLiteral("PRAGMA busy_timeout")), 5000);
}

void tst_UserLibraryStore::foldersListsRowsAndExplicitFolders()
{
    openStore();
    exportRow(QStringLiteral("r1"), QStringLiteral("A/B"));
    exportRow(QStringLiteral("r2"), QStringLiteral("A/B"));
    exportRow(QStringLiteral("r3"));
    QVERIFY(m_store->createFolder(QStringLiteral("C")));
    QVERIFY(m_store->createFolder(QStringLiteral("A/B")));
    QVERIFY(!m_store->createFolder(QString()));
    QCOMPARE(m_store->folders(), QStringList({"A/B", "C"}));
}

void tst_UserLibraryStore::renameFolder_data()
{
    QTest::addColumn<QStringList>("folderRows");
    QTest::addColumn<QStringList>("assetFolders");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expectedFolderRows");
    QTest::addColumn<QStringList>("expectedAssetFolders");

    QTest::newRow("subtree moves, sibling with same start stays")
        << QStringList{"A", "A/x", "AB"} << QStringList{"A", "A/x/y", "AB", ""} << "A"
        << "B" << QStringList{"AB", "B", "B/x"} << QStringList{"B", "B/x/y", "AB", ""};
    const QString smiley = QStringLiteral("\U0001F600");
    QTest::newRow("name outside the BMP")
        << QStringList{smiley, smiley + "/x", smiley + "x"} << QStringList{smiley + "/x/y", smiley}
        << smiley << "Z" << QStringList{"Z", "Z/x", smiley + "x"} << QStringList{"Z/x/y", "Z"};
    QTest::newRow("into its own subfolder")
        << QStringList{"A", "A/x"} << QStringList{"A", "A/x"} << "A"
        << "A/B" << QStringList{"A/B", "A/B/x"} << QStringList{"A/B", "A/B/x"};
    QTest::newRow("like wildcards are plain text")
        << QStringList{"a_b", "a_b/c", "axb/c"} << QStringList{"a%/d", "a_b/c"} << "a_b"
        << "n" << QStringList{"axb/c", "n", "n/c"} << QStringList{"a%/d", "n/c"};
}

void tst_UserLibraryStore::renameFolder()
{
    QFETCH(QStringList, folderRows);
    QFETCH(QStringList, assetFolders);
    QFETCH(QString, from);
    QFETCH(QString, to);
    openStore();
    for (const QString &f : folderRows) {
        QVERIFY(m_store->createFolder(f));
    }
    for (int i = 0; i < assetFolders.size(); ++i) {
        exportRow(QString::number(i), assetFolders.at(i));
    }
    QVERIFY2(m_store->renameFolder(from, to), qPrintable(m_store->lastError()));
    QVERIFY(!inTransaction(*m_store));
    QTEST(texts(m_store->database(), QStringLiteral("SELECT path FROM folders ORDER BY path")),
          "expectedFolderRows");
    QTEST(texts(m_store->database(),
                QStringLiteral("SELECT folder_path FROM assets ORDER BY CAST(id AS INTEGER)")),
          "expectedAssetFolders");
}

void tst_UserLibraryStore::renameFolderFailures()
{
    openStore();
    QVERIFY(m_store->createFolder(QStringLiteral("A")));
    QVERIFY(m_store->createFolder(QStringLiteral("A/x")));
    QVERIFY(m_store->createFolder(QStringLiteral("B")));
    exportRow(QStringLiteral("r"), QStringLiteral("A/x"));
    const QStringList before = m_store->folders();

    QVERIFY(!m_store->renameFolder(QStringLiteral("A"), QStringLiteral("A")));
    QVERIFY(!m_store->renameFolder(QStringLiteral("A"), QString()));

    // Onto an existing folder: the key refuses it and the own transaction undoes every step.
    QVERIFY(!m_store->renameFolder(QStringLiteral("A"), QStringLiteral("B")));
    QVERIFY(!inTransaction(*m_store));
    QCOMPARE(m_store->folders(), before);
    QCOMPARE(m_store->folderOf(QStringLiteral("r")), QStringLiteral("A/x"));

    // Inside the caller's batch the failure is reported and the batch stays the caller's.
    QVERIFY(m_store->beginBatch());
    exportRow(QStringLiteral("inBatch"));
    QVERIFY(!m_store->renameFolder(QStringLiteral("A"), QStringLiteral("B")));
    QVERIFY(inTransaction(*m_store));
    QVERIFY(m_store->commitBatch());
    QVERIFY(m_store->hasAsset(QStringLiteral("inBatch")));
}

void tst_UserLibraryStore::deleteFolderMovesRowsToRoot()
{
    openStore();
    for (const char *f : {"A", "A/x", "AB"}) {
        QVERIFY(m_store->createFolder(QString::fromLatin1(f)));
    }
    exportRow(QStringLiteral("1"), QStringLiteral("A"));
    exportRow(QStringLiteral("2"), QStringLiteral("A/x/y"));
    exportRow(QStringLiteral("3"), QStringLiteral("AB"));
    QVERIFY(m_store->deleteFolder(QStringLiteral("A")));
    QCOMPARE(m_store->folders(), QStringList({"AB"}));
    QCOMPARE(m_store->entries().size(), 3);
    QCOMPARE(m_store->folderOf(QStringLiteral("1")), QString());
    QCOMPARE(m_store->folderOf(QStringLiteral("2")), QString());
    QCOMPARE(m_store->folderOf(QStringLiteral("3")), QStringLiteral("AB"));
}

void tst_UserLibraryStore::folderColours()
{
    openStore();
    QCOMPARE(m_store->folderColour(QStringLiteral("F")), 0u);
    QVERIFY(m_store->setFolderColour(QStringLiteral("F"), 0xFF336699u));
    QCOMPARE(m_store->folderColour(QStringLiteral("F")), 0xFF336699u);
    QVERIFY(m_store->database().exec(QStringLiteral("UPDATE folders SET created_at = 3")));
    QVERIFY(m_store->createFolder(QStringLiteral("F"))); // exists: unchanged
    QVERIFY(m_store->setFolderColour(QStringLiteral("F"), 0x11223344u));
    QCOMPARE(m_store->folderColour(QStringLiteral("F")), 0x11223344u);
    QCOMPARE(integer(m_store->database(), QStringLiteral("SELECT created_at FROM folders")), 3);
    QVERIFY(!m_store->setFolderColour(QString(), 1));
}

void tst_UserLibraryStore::sourceIndexAndStats()
{
    openStore();
    QVERIFY(!m_store->sourceRecord(QStringLiteral("s")).found);
    QVERIFY(!m_store->recordSource(QStringLiteral("s"), QString(), 1, 1));
    QVERIFY(m_store->recordSource(QStringLiteral("s"), QStringLiteral("a"), 3, 4));
    QVERIFY(m_store->recordSource(QStringLiteral("s"), QStringLiteral("b"), 5, 6));
    const UserLibraryStore::SourceRecord r = m_store->sourceRecord(QStringLiteral("s"));
    QVERIFY(r.found);
    QCOMPARE(r.assetId, QStringLiteral("b"));
    QCOMPARE(r.importVersion, 5);
    QCOMPARE(r.thumbnailVersion, 6);

    const qint64 big = Q_INT64_C(1700000000123);
    QVERIFY(m_store->recordStat(QStringLiteral("/f.gdtf"), 10, big, QStringLiteral("sig1")));
    QCOMPARE(m_store->statSignature(QStringLiteral("/f.gdtf"), 10, big), QStringLiteral("sig1"));
    QVERIFY(m_store->statSignature(QStringLiteral("/f.gdtf"), 11, big).isEmpty());
    QVERIFY(m_store->recordStat(QStringLiteral("/f.gdtf"), 11, big, QStringLiteral("sig2")));
    QCOMPARE(m_store->statSignature(QStringLiteral("/f.gdtf"), 11, big), QStringLiteral("sig2"));
    QVERIFY(!m_store->recordStat(QStringLiteral("/f.gdtf"), 1, 1, QString()));
}

void tst_UserLibraryStore::removeSourcesWithPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QStringList>("remaining");

    const QString smiley = QStringLiteral("\U0001F600");
    QTest::newRow("keeps the given one")
        << "cat:1:"
        << "cat:1:b" << QStringList{"cat:10", "cat:1:b", "cat_1:a", smiley + ":a", smiley + "x"};
    QTest::newRow("empty keep removes all with prefix")
        << "cat:1" << QString() << QStringList{"cat_1:a", smiley + ":a", smiley + "x"};
    QTest::newRow("wildcard characters are literal")
        << "cat_" << QString()
        << QStringList{"cat:10", "cat:1:a", "cat:1:b", smiley + ":a", smiley + "x"};
    QTest::newRow("prefix outside the BMP")
        << QString(smiley + ":") << QString()
        << QStringList{"cat:10", "cat:1:a", "cat:1:b", "cat_1:a", smiley + "x"};
}

void tst_UserLibraryStore::removeSourcesWithPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QString, keep);
    openStore();
    const QString smiley = QStringLiteral("\U0001F600");
    QVERIFY(m_store->beginBatch());
    for (const QString &sig :
         {QStringLiteral("cat:1:a"), QStringLiteral("cat:1:b"), QStringLiteral("cat:10"),
          QStringLiteral("cat_1:a"), QString(smiley + ":a"), QString(smiley + "x")}) {
        QVERIFY(m_store->recordSource(sig, QStringLiteral("id"), 1, 0));
    }
    QVERIFY(m_store->commitBatch());
    QVERIFY(m_store->removeSourcesWithPrefix(prefix, keep));
    QTEST(texts(m_store->database(),
                QStringLiteral("SELECT source_sig FROM source_index ORDER BY source_sig")),
          "remaining");
}

void tst_UserLibraryStore::setThumbnailVersion()
{
    openStore();
    exportRow(QStringLiteral("plain"));
    exportRow(QStringLiteral("two"));
    QCOMPARE(m_store->thumbnailVersion(QStringLiteral("plain")), 0);

    QVERIFY(m_store->setThumbnailVersion(QStringLiteral("plain"), 7));
    const UserLibraryStore::SourceRecord r = m_store->sourceRecord(QStringLiteral("asset:plain"));
    QVERIFY(r.found);
    QCOMPARE(r.assetId, QStringLiteral("plain"));
    QCOMPARE(r.importVersion, 0);
    QCOMPARE(m_store->thumbnailVersion(QStringLiteral("plain")), 7);

    QVERIFY(m_store->recordSource(QStringLiteral("s1"), QStringLiteral("two"), 1, 0));
    QVERIFY(m_store->recordSource(QStringLiteral("s2"), QStringLiteral("two"), 1, 0));
    QVERIFY(m_store->setThumbnailVersion(QStringLiteral("two"), 3));
    QCOMPARE(texts(m_store->database(),
                   QStringLiteral("SELECT source_sig || '=' || thumb_ver FROM source_index"
                                  " WHERE asset_id = ? ORDER BY source_sig"),
                   QStringLiteral("two")),
             QStringList({"s1=3", "s2=3"}));
}

void tst_UserLibraryStore::stampedRowsArePaged_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("askedFormat");

    QTest::newRow("three pages") << 40 << "gdtf";
    QTest::newRow("exactly one full page") << 16 << "gdtf";
    QTest::newRow("one short page, other case") << 5 << "GDTF";
}

void tst_UserLibraryStore::stampedRowsArePaged()
{
    QFETCH(int, records);
    QFETCH(QString, askedFormat);
    openStore();
    // Every record stamped; every third row is of another format, every fifth record names a
    // row that does not exist. Unstamped records are spread among them.
    QStringList expected;
    QVERIFY(m_store->beginBatch());
    for (int i = 0; i < records; ++i) {
        const QString id = QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0'));
        const bool exists = i % 5 != 4;
        const bool gdtf = i % 3 != 0;
        if (exists) {
            exportRow(id, QString(), gdtf ? QStringLiteral("gdtf") : QStringLiteral("glb"));
        }
        QVERIFY(m_store->recordSource(QStringLiteral("u%1").arg(i), id, 1, 0));
        QVERIFY(m_store->recordSource(QStringLiteral("s%1").arg(i), id, 1, 2));
        if (exists && gdtf) {
            expected.append(id);
        }
    }
    QVERIFY(m_store->commitBatch());
    QStringList found{QStringLiteral("stale")};
    QVERIFY(m_store->stampedThumbnailRowsOfFormat(askedFormat, &found));
    QCOMPARE(found, expected);
    QVERIFY(!m_store->stampedThumbnailRowsOfFormat(askedFormat, nullptr));
}

void tst_UserLibraryStore::resetThumbnailVersionsForFormat()
{
    openStore();
    exportRow(QStringLiteral("g1"), QString(), QStringLiteral("gdtf"));
    exportRow(QStringLiteral("g2"), QString(), QStringLiteral("GDTF"));
    exportRow(QStringLiteral("m1"), QString(), QStringLiteral("glb"));
    for (const char *id : {"g1", "g2", "m1"}) {
        QVERIFY(m_store->setThumbnailVersion(QString::fromLatin1(id), 9));
    }
    QVERIFY(m_store->resetThumbnailVersionsForFormat(QStringLiteral("gdtf")));
    QCOMPARE(m_store->thumbnailVersion(QStringLiteral("g1")), 0);
    QCOMPARE(m_store->thumbnailVersion(QStringLiteral("g2")), 0);
    QCOMPARE(m_store->thumbnailVersion(QStringLiteral("m1")), 9);
    QVERIFY(m_store->resetThumbnailVersions({}));
}

void tst_UserLibraryStore::balsamOutputIsReplacedWhole()
{
    openStore();
    const QString a = QStringLiteral("a");
    const QString mesh = QStringLiteral("mesh0");
    QVERIFY(m_store->storeBalsamOutput(
        a, mesh, {{"one.mesh", "1"}, {"two.mesh", "2"}, {"dir/three.qml", "3"}}));
    QVERIFY(m_store->storeBalsamOutput(a, QStringLiteral("other"), {{"x.mesh", "x"}}));
    const UserLibraryStore::FileSet replacement{{"new.mesh", "n"}, {"empty.bin", QByteArray()}};
    QVERIFY(m_store->storeBalsamOutput(a, mesh, replacement));
    QCOMPARE(m_store->balsamOutput(a, mesh), replacement);
    QCOMPARE(m_store->allBalsamOutput(a).size(), 2);
    QCOMPARE(m_store->allBalsamOutput(a).value(QStringLiteral("other")).size(), 1);
    QVERIFY(!m_store->storeBalsamOutput(a, mesh, {}));
    QVERIFY(!m_store->storeBalsamOutput(a, QString(), replacement));
}

void tst_UserLibraryStore::balsamOutputFailureKeepsPreviousSet()
{
    openStore();
    const QString a = QStringLiteral("a");
    const QString mesh = QStringLiteral("m");
    const UserLibraryStore::FileSet previous{{"old1.mesh", "1"}, {"old2.mesh", "2"}};
    QVERIFY(m_store->storeBalsamOutput(a, mesh, previous));
    QVERIFY(m_store->database().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON balsam_cache WHEN NEW.file_path = 'bad.mesh'"
        " BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));

    const UserLibraryStore::FileSet failing{
        {"good1.mesh", "g"}, {"good2.mesh", "g"}, {"bad.mesh", "b"}, {"good3.mesh", "g"}};
    QVERIFY(!m_store->storeBalsamOutput(a, mesh, failing));
    QVERIFY(m_store->lastError().contains(QStringLiteral("disk says no")));
    QVERIFY(!inTransaction(*m_store));
    QCOMPARE(m_store->balsamOutput(a, mesh), previous);

    // Inside the caller's batch the caller decides; rolling it back restores the old set too.
    QVERIFY(m_store->beginBatch());
    QVERIFY(!m_store->storeBalsamOutput(a, mesh, failing));
    QVERIFY(inTransaction(*m_store));
    QVERIFY(m_store->rollbackBatch());
    QCOMPARE(m_store->balsamOutput(a, mesh), previous);
}

void tst_UserLibraryStore::cachePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain") << "model.mesh" << true;
    QTest::newRow("nested") << "meshes/part_1.mesh" << true;
    QTest::newRow("dots in names") << "a/..b/c..d/...mesh" << true;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash root") << "\\windows\\x" << false;
    QTest::newRow("drive absolute") << "C:/x.mesh" << false;
    QTest::newRow("drive relative") << "c:x.mesh" << false;
    QTest::newRow("parent at start") << "../x.mesh" << false;
    QTest::newRow("parent inside") << "a/../../x.mesh" << false;
    QTest::newRow("parent with backslashes") << "a\\..\\x.mesh" << false;
    QTest::newRow("parent at end") << "a/.." << false;
}

void tst_UserLibraryStore::cachePaths()
{
    QFETCH(QString, path);
    QFETCH(bool, safe);
    QCOMPARE(UserLibraryStore::isSafeCachePath(path), safe);

    openStore();
    const QString a = QStringLiteral("a");
    const UserLibraryStore::FileSet previous{{"keep.mesh", "k"}};
    QVERIFY(m_store->storeBalsamOutput(a, QStringLiteral("m"), previous));
    const bool stored =
        m_store->storeBalsamOutput(a, QStringLiteral("m"), {{"fine.mesh", "f"}, {path, "p"}});
    QCOMPARE(stored, safe);
    if (!safe) {
        QVERIFY(m_store->lastError().contains(path));
        QCOMPARE(m_store->balsamOutput(a, QStringLiteral("m")), previous);
    }
}

void tst_UserLibraryStore::unsafeCachedPathsAreNotRead()
{
    openStore();
    // A catalog database from elsewhere may hold anything.
    QVERIFY(
        m_store->database().exec(QStringLiteral("INSERT INTO balsam_cache VALUES ('a', 'm', "
                                                "'ok.mesh', x'01'), ('a', 'm', '../evil', x'02'),"
                                                " ('a', 'n', '/abs', x'03'), ('a', 'n', 'D:\\x', "
                                                "x'04'), ('a', 'n', 'fine/y.mesh', x'05')")));
    QCOMPARE(m_store->balsamOutput(QStringLiteral("a"), QStringLiteral("m")).keys(),
             QStringList({"ok.mesh"}));
    const auto all = m_store->allBalsamOutput(QStringLiteral("a"));
    QCOMPARE(all.value(QStringLiteral("m")).keys(), QStringList({"ok.mesh"}));
    QCOMPARE(all.value(QStringLiteral("n")).keys(), QStringList({"fine/y.mesh"}));
}

void tst_UserLibraryStore::clearBalsamOutputExceptComparesExactPrefix()
{
    openStore();
    const QString a = QStringLiteral("a");
    for (const char *key : {"glb_1", "glb_2", "GLB_3", "glbX", "obj"}) {
        QVERIFY(m_store->storeBalsamOutput(a, QString::fromLatin1(key), {{"f.mesh", "f"}}));
    }
    QVERIFY(
        m_store->storeBalsamOutput(QStringLiteral("b"), QStringLiteral("obj"), {{"f.mesh", "f"}}));
    QVERIFY(m_store->clearBalsamOutputExcept(a, QString()));
    QCOMPARE(m_store->allBalsamOutput(a).size(), 5);

    QVERIFY(m_store->clearBalsamOutputExcept(a, QStringLiteral("glb_")));
    QStringList kept = m_store->allBalsamOutput(a).keys();
    kept.sort();
    QCOMPARE(kept, QStringList({"glb_1", "glb_2"}));
    QVERIFY(m_store->hasBalsamOutput(QStringLiteral("b"), QStringLiteral("obj")));
    QVERIFY(!m_store->clearBalsamOutputExcept(QString(), QStringLiteral("glb_")));
}

QTEST_GUILESS_MAIN(tst_UserLibraryStore)
#include "tst_UserLibraryStore.moc"
