#include "storage/UserLibraryStore.h"

#include "storage/Stmt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

namespace Tavrin {

// Debug lines stay off by default: a bulk import exports tens of thousands of rows.
Q_LOGGING_CATEGORY(lcUserLibrary, "tavrin.userlibrary", QtInfoMsg)

namespace {

const char *const kAddedColumns[][2] = {
    {"type", "ALTER TABLE assets ADD COLUMN type TEXT NOT NULL DEFAULT 'symbol'"},
    {"folder_path", "ALTER TABLE assets ADD COLUMN folder_path TEXT NOT NULL DEFAULT ''"},
    {"colour", "ALTER TABLE assets ADD COLUMN colour INTEGER NOT NULL DEFAULT 0"},
    {"tags", "ALTER TABLE assets ADD COLUMN tags TEXT NOT NULL DEFAULT ''"},
    {"model_blob", "ALTER TABLE assets ADD COLUMN model_blob BLOB"},
    {"model_format", "ALTER TABLE assets ADD COLUMN model_format TEXT NOT NULL DEFAULT ''"},
    {"assembly_json", "ALTER TABLE assets ADD COLUMN assembly_json TEXT NOT NULL DEFAULT ''"},
};

const char *const kCreateAssets = "CREATE TABLE IF NOT EXISTS assets ("
                                  "  id            TEXT PRIMARY KEY,"
                                  "  name          TEXT NOT NULL,"
                                  "  thumbnail     BLOB,"
                                  "  geometry_json TEXT NOT NULL,"
                                  "  created_at    INTEGER NOT NULL,"
                                  "  modified_at   INTEGER NOT NULL)";

const char *const kCreateOthers[] = {
    "CREATE TABLE IF NOT EXISTS folders ("
    "  path       TEXT PRIMARY KEY,"
    "  colour     INTEGER NOT NULL DEFAULT 0,"
    "  created_at INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS source_index ("
    "  source_sig TEXT PRIMARY KEY,"
    "  asset_id   TEXT NOT NULL,"
    "  import_ver INTEGER NOT NULL DEFAULT 0,"
    "  thumb_ver  INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS source_index_asset ON source_index(asset_id)",
    "CREATE TABLE IF NOT EXISTS source_stat ("
    "  path       TEXT PRIMARY KEY,"
    "  size       INTEGER NOT NULL,"
    "  mtime      INTEGER NOT NULL,"
    "  source_sig TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS balsam_cache ("
    "  asset_id  TEXT NOT NULL,"
    "  mesh_key  TEXT NOT NULL,"
    "  file_path TEXT NOT NULL,"
    "  file_data BLOB NOT NULL,"
    "  PRIMARY KEY (asset_id, mesh_key, file_path))",
};

const char *const kEntryColumns = "SELECT id, name, type, folder_path, colour,"
                                  "  typeof(model_blob) = 'blob', octet_length(model_format)"
                                  " FROM assets";

constexpr int kStampedPageSize = 16;

QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

QString notOpenText()
{
    return QStringLiteral("Library database is not open");
}

UserLibraryEntry readEntry(const Stmt &stmt)
{
    UserLibraryEntry e;
    e.id = stmt.columnText(0);
    e.name = stmt.columnText(1);
    e.type = stmt.columnText(2);
    if (e.type.isEmpty()) {
        e.type = QStringLiteral("symbol");
    }
    e.folder = stmt.columnText(3);
    e.colour = quint32(stmt.columnInt64(4));
    e.hasModel = stmt.columnInt64(5) != 0;
    e.modelFormatBytes = int(stmt.columnInt64(6));
    return e;
}

// The smallest text above every text that starts with the prefix, by SQLite's byte-wise
// (code point) order; empty when there is none. Works on code points so that a prefix
// ending in U+FFFF or in a surrogate pair still gets a bound above its own texts.
QString upperBoundOfPrefix(const QString &prefix)
{
    QList<uint> codePoints = prefix.toUcs4();
    while (!codePoints.isEmpty()) {
        uint last = codePoints.takeLast();
        if (last >= 0x10FFFF) {
            continue;
        }
        ++last;
        if (last >= 0xD800 && last <= 0xDFFF) {
            last = 0xE000;
        }
        codePoints.append(last);
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()),
                                 codePoints.size());
    }
    return QString();
}

} // namespace

UserLibraryStore::~UserLibraryStore()
{
    close();
}

void UserLibraryStore::close()
{
    m_db.close();
}

bool UserLibraryStore::failOpen(const QString &warningPrefix)
{
    m_lastError = m_db.lastError();
    if (!warningPrefix.isEmpty()) {
        qWarning().noquote() << warningPrefix << m_lastError;
    }
    m_db.close();
    return false;
}

bool UserLibraryStore::open(const QString &path, int busyTimeoutMs)
{
    const QString filePath =
        path.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QStringLiteral("/libraries/user/user_assets.db")
                       : QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("Failed to create library directory: %1").arg(folder);
        return false;
    }

    m_path = filePath;
    if (!m_db.open(filePath)) {
        m_lastError = m_db.lastError();
        qWarning().noquote() << "UserLibraryStore: failed to open" << filePath << "-"
                             << m_lastError;
        m_db.close();
        return false;
    }
    if (busyTimeoutMs > 0) {
        setBusyTimeout(busyTimeoutMs);
    }

    if (!m_db.exec(sql(kCreateAssets))) {
        return failOpen(QStringLiteral("UserLibraryStore::ensureSchema:"));
    }
    for (const auto &column : kAddedColumns) {
        bool present = false;
        Stmt info(m_db, QStringLiteral("PRAGMA table_info(assets)"));
        while (info.step() == SQLITE_ROW) {
            if (info.columnText(1) == QLatin1String(column[0])) {
                present = true;
                break;
            }
        }
        if (!present && !m_db.exec(sql(column[1]))) {
            return failOpen(QStringLiteral("UserLibraryStore::ensureSchema migrate:"));
        }
    }
    for (const char *statement : kCreateOthers) {
        if (!m_db.exec(sql(statement))) {
            return failOpen(QString());
        }
    }
    qCDebug(lcUserLibrary).noquote() << "UserLibraryStore: opened" << filePath;
    return true;
}

bool UserLibraryStore::setBusyTimeout(int milliseconds)
{
    return m_db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

qint64 UserLibraryStore::changeStamp()
{
    if (!isOpen()) {
        return -1;
    }
    Stmt stmt(m_db, QStringLiteral("PRAGMA data_version"));
    if (stmt.step() != SQLITE_ROW) {
        return -1;
    }
    return stmt.columnInt64(0);
}

// ---------------------------------------------------------------------------------------
// Asset rows

bool UserLibraryStore::exportAsset(const QString &id, const QString &name,
                                   const QString &geometryJson, const QByteArray &thumbnailPng,
                                   const QString &type, const QString &folder,
                                   const QByteArray &modelBlob, const QString &modelFormat)
{
    if (!isOpen()) {
        m_lastError = notOpenText();
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("INSERT INTO assets"
                                   "  (id, name, thumbnail, geometry_json, created_at, modified_at,"
                                   "   type, folder_path, colour, tags, model_blob, model_format)"
                                   "  VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?)"
                                   " ON CONFLICT(id) DO UPDATE SET"
                                   "   name = excluded.name,"
                                   "   thumbnail = excluded.thumbnail,"
                                   "   geometry_json = excluded.geometry_json,"
                                   "   modified_at = excluded.modified_at,"
                                   "   type = excluded.type,"
                                   "   model_blob = excluded.model_blob,"
                                   "   model_format = excluded.model_format"));
    if (!stmt.handle()) {
        m_lastError = stmt.error();
        return false;
    }
    const QString storedName = name.isEmpty() ? QStringLiteral("Unnamed") : name;
    const qint64 time = now();
    const bool ok = stmt.bind(1, id) && stmt.bind(2, storedName) &&
                    (thumbnailPng.isEmpty() ? stmt.bindNull(3) : stmt.bind(3, thumbnailPng)) &&
                    stmt.bind(4, geometryJson) && stmt.bind(5, time) && stmt.bind(6, time) &&
                    stmt.bind(7, type.isEmpty() ? QStringLiteral("symbol") : type) &&
                    stmt.bind(8, folder) &&
                    (modelBlob.isEmpty() ? stmt.bindNull(9) : stmt.bind(9, modelBlob)) &&
                    stmt.bind(10, modelFormat) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
        qWarning().noquote() << "UserLibraryStore: exportAsset failed for" << storedName << "-"
                             << m_lastError;
        return false;
    }
    qCDebug(lcUserLibrary).noquote() << "UserLibraryStore: exported" << storedName << "id:" << id;
    return true;
}

QList<UserLibraryEntry> UserLibraryStore::entries()
{
    QList<UserLibraryEntry> list;
    if (!isOpen()) {
        return list;
    }
    Stmt stmt(m_db, sql(kEntryColumns) + QStringLiteral(" ORDER BY name"));
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        list.append(readEntry(stmt));
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return list;
}

bool UserLibraryStore::entry(const QString &id, UserLibraryEntry *out)
{
    if (!isOpen() || id.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, sql(kEntryColumns) + QStringLiteral(" WHERE id = ?"));
    stmt.bind(1, id);
    const int rc = stmt.step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            stmt.recordError();
        }
        return false;
    }
    if (out) {
        *out = readEntry(stmt);
    }
    return true;
}

QStringList UserLibraryStore::idsWithPrefix(const QString &prefix)
{
    QStringList ids;
    if (!isOpen()) {
        return ids;
    }
    const QString upper = prefix.isEmpty() ? QString() : upperBoundOfPrefix(prefix);
    QString text;
    if (prefix.isEmpty()) {
        text = QStringLiteral("SELECT id FROM assets ORDER BY id");
    } else if (upper.isEmpty()) {
        text = QStringLiteral("SELECT id FROM assets WHERE id >= ? ORDER BY id");
    } else {
        text = QStringLiteral("SELECT id FROM assets WHERE id >= ? AND id < ? ORDER BY id");
    }
    Stmt stmt(m_db, text);
    if (!prefix.isEmpty()) {
        stmt.bind(1, prefix);
        if (!upper.isEmpty()) {
            stmt.bind(2, upper);
        }
    }
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        ids.append(stmt.columnText(0));
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return ids;
}

bool UserLibraryStore::hasAsset(const QString &id)
{
    if (!isOpen() || id.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT 1 FROM assets WHERE id = ?"));
    stmt.bind(1, id);
    return stmt.step() == SQLITE_ROW;
}

QString UserLibraryStore::readText(const char *text, const QString &id)
{
    if (!isOpen()) {
        return QString();
    }
    Stmt stmt(m_db, sql(text));
    stmt.bind(1, id);
    const int rc = stmt.step();
    if (rc == SQLITE_ROW) {
        return stmt.columnText(0);
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return QString();
}

QByteArray UserLibraryStore::readBlob(const char *text, const QString &id)
{
    if (!isOpen()) {
        return QByteArray();
    }
    Stmt stmt(m_db, sql(text));
    stmt.bind(1, id);
    const int rc = stmt.step();
    if (rc == SQLITE_ROW) {
        return stmt.columnBlob(0);
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return QByteArray();
}

QByteArray UserLibraryStore::thumbnail(const QString &id)
{
    return readBlob("SELECT thumbnail FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::geometryJson(const QString &id)
{
    return readText("SELECT geometry_json FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::folderOf(const QString &id)
{
    return readText("SELECT folder_path FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::assemblyJson(const QString &id)
{
    return readText("SELECT assembly_json FROM assets WHERE id = ?", id);
}

QByteArray UserLibraryStore::modelBlob(const QString &id)
{
    return readBlob("SELECT model_blob FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::modelFormat(const QString &id)
{
    return readText("SELECT model_format FROM assets WHERE id = ?", id);
}

qint64 UserLibraryStore::modifiedAt(const QString &id)
{
    if (!isOpen()) {
        return 0;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT modified_at FROM assets WHERE id = ?"));
    stmt.bind(1, id);
    const int rc = stmt.step();
    if (rc == SQLITE_ROW) {
        return stmt.columnInt64(0);
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return 0;
}

bool UserLibraryStore::setThumbnail(const QString &id, const QByteArray &png)
{
    if (!isOpen()) {
        m_lastError = notOpenText();
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("UPDATE assets SET thumbnail = ? WHERE id = ?"));
    const bool ok =
        (png.isEmpty() ? stmt.bindNull(1) : stmt.bind(1, png)) && stmt.bind(2, id) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

bool UserLibraryStore::setAssemblyJson(const QString &id, const QString &json)
{
    if (!isOpen()) {
        m_lastError = notOpenText();
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("UPDATE assets SET assembly_json = ? WHERE id = ?"));
    const bool ok = stmt.bind(1, json) && stmt.bind(2, id) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

bool UserLibraryStore::setGeometryJson(const QString &id, const QString &json)
{
    if (!isOpen()) {
        return false;
    }
    const sqlite3_int64 before = sqlite3_total_changes64(m_db.handle());
    Stmt stmt(m_db,
              QStringLiteral("UPDATE assets SET geometry_json = ?, modified_at = ? WHERE id = ?"));
    const bool ok = stmt.bind(1, json) && stmt.bind(2, now()) && stmt.bind(3, id) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
        return false;
    }
    return sqlite3_total_changes64(m_db.handle()) > before;
}

bool UserLibraryStore::setName(const QString &id, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!isOpen() || trimmed.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("UPDATE assets SET name = ?, modified_at = ? WHERE id = ?"));
    return stmt.bind(1, trimmed) && stmt.bind(2, now()) && stmt.bind(3, id) && stmt.exec();
}

bool UserLibraryStore::setFolder(const QString &id, const QString &folder)
{
    if (!isOpen()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("UPDATE assets SET folder_path = ? WHERE id = ?"));
    return stmt.bind(1, folder) && stmt.bind(2, id) && stmt.exec();
}

bool UserLibraryStore::setColour(const QString &id, quint32 argb)
{
    if (!isOpen()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("UPDATE assets SET colour = ? WHERE id = ?"));
    return stmt.bind(1, qint64(argb)) && stmt.bind(2, id) && stmt.exec();
}

QString UserLibraryStore::duplicateAsset(const QString &sourceId, const QString &newId)
{
    if (!isOpen()) {
        return QString();
    }
    const QString id = newId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : newId;
    Stmt stmt(m_db, QStringLiteral("INSERT INTO assets"
                                   "  (id, name, thumbnail, geometry_json, created_at, modified_at,"
                                   "   type, folder_path, colour, tags, model_blob, model_format)"
                                   " SELECT ?, name || ' Copy', thumbnail, geometry_json, ?, ?,"
                                   "   type, folder_path, colour, tags, model_blob, model_format"
                                   " FROM assets WHERE id = ?"));
    const qint64 time = now();
    const sqlite3_int64 before = sqlite3_total_changes64(m_db.handle());
    if (!(stmt.bind(1, id) && stmt.bind(2, time) && stmt.bind(3, time) && stmt.bind(4, sourceId) &&
          stmt.exec())) {
        m_lastError = stmt.error();
        return QString();
    }
    // Without a source row the INSERT ... SELECT succeeds and copies nothing; a caller must
    // not go on to use an id that names no row.
    if (sqlite3_total_changes64(m_db.handle()) == before) {
        m_lastError = QStringLiteral("Library asset not found: %1").arg(sourceId);
        return QString();
    }
    return id;
}

bool UserLibraryStore::removeAsset(const QString &id)
{
    if (!isOpen()) {
        return false;
    }
    {
        Stmt stmt(m_db, QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ?"));
        (void)(stmt.bind(1, id) && stmt.exec());
    }
    {
        Stmt stmt(m_db, QStringLiteral("DELETE FROM source_index WHERE asset_id = ?"));
        (void)(stmt.bind(1, id) && stmt.exec());
    }
    Stmt stmt(m_db, QStringLiteral("DELETE FROM assets WHERE id = ?"));
    return stmt.bind(1, id) && stmt.exec();
}

// ---------------------------------------------------------------------------------------
// Batches and transactions

bool UserLibraryStore::inTransaction() const
{
    return m_db.handle() && !sqlite3_get_autocommit(m_db.handle());
}

bool UserLibraryStore::beginBatch()
{
    if (!isOpen()) {
        return false;
    }
    if (inTransaction()) {
        return true;
    }
    if (!m_db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_lastError = m_db.lastError();
        return false;
    }
    return true;
}

bool UserLibraryStore::commitBatch()
{
    if (!isOpen()) {
        return false;
    }
    if (!inTransaction()) {
        return true;
    }
    if (!m_db.commit()) {
        m_lastError = m_db.lastError();
        return false;
    }
    return true;
}

bool UserLibraryStore::rollbackBatch()
{
    if (!isOpen()) {
        return false;
    }
    if (!inTransaction()) {
        return true;
    }
    if (!m_db.rollback()) {
        m_lastError = m_db.lastError();
        return false;
    }
    return true;
}

bool UserLibraryStore::setBulkWriteMode(bool on)
{
    if (!isOpen()) {
        return false;
    }
    if (inTransaction() && !m_db.commit()) {
        m_lastError = m_db.lastError();
        return false;
    }
    const QString text =
        on ? QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL")
           : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"
                            " PRAGMA journal_mode = DELETE;"
                            " PRAGMA synchronous = FULL");
    if (!m_db.exec(text)) {
        m_lastError = m_db.lastError();
        return false;
    }
    return true;
}

bool UserLibraryStore::beginOwnTransaction(bool *owned)
{
    *owned = false;
    if (inTransaction()) {
        return true; // the caller's batch decides
    }
    if (!m_db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_lastError = m_db.lastError();
        return false;
    }
    *owned = true;
    return true;
}

bool UserLibraryStore::endOwnTransaction(bool owned, bool ok)
{
    if (!owned) {
        return ok;
    }
    if (!ok) {
        m_db.rollback();
        return false;
    }
    if (!m_db.commit()) {
        m_lastError = m_db.lastError();
        m_db.rollback();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Folders

QStringList UserLibraryStore::folders()
{
    QStringList list;
    if (!isOpen()) {
        return list;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT path FROM folders UNION"
                                   " SELECT DISTINCT folder_path FROM assets"
                                   " WHERE folder_path <> '' ORDER BY 1"));
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const QString path = stmt.columnText(0);
        if (!path.isEmpty()) {
            list.append(path);
        }
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return list;
}

bool UserLibraryStore::createFolder(const QString &path)
{
    if (!isOpen() || path.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db,
              QStringLiteral(
                  "INSERT OR IGNORE INTO folders (path, colour, created_at) VALUES (?, 0, ?)"));
    return stmt.bind(1, path) && stmt.bind(2, now()) && stmt.exec();
}

quint32 UserLibraryStore::folderColour(const QString &path)
{
    if (!isOpen() || path.isEmpty()) {
        return 0;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT colour FROM folders WHERE path = ?"));
    stmt.bind(1, path);
    return stmt.step() == SQLITE_ROW ? quint32(stmt.columnInt64(0)) : 0;
}

bool UserLibraryStore::setFolderColour(const QString &path, quint32 argb)
{
    if (!isOpen() || path.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("INSERT INTO folders (path, colour, created_at) VALUES (?, ?, ?)"
                                   " ON CONFLICT(path) DO UPDATE SET colour = excluded.colour"));
    return stmt.bind(1, path) && stmt.bind(2, qint64(argb)) && stmt.bind(3, now()) && stmt.exec();
}

namespace {

struct BoundStatement
{
    const char *text;
    QStringList values;
};

// Prefixes are compared with substr(x, 1, length(?)): SQLite counts characters, so a length
// measured here in UTF-16 units would cut names with characters outside the BMP wrongly.
bool runFolderStatements(Sqlite &db, const QList<BoundStatement> &statements, QString *prepareError)
{
    for (const BoundStatement &s : statements) {
        Stmt stmt(db, QString::fromLatin1(s.text));
        if (!stmt.handle()) {
            *prepareError = stmt.error();
            return false;
        }
        for (int i = 0; i < s.values.size(); ++i) {
            if (!stmt.bind(i + 1, s.values.at(i))) {
                return false;
            }
        }
        if (!stmt.exec()) {
            return false;
        }
    }
    return true;
}

} // namespace

bool UserLibraryStore::renameFolder(const QString &oldPath, const QString &newPath)
{
    if (!isOpen() || oldPath.isEmpty() || newPath.isEmpty() || oldPath == newPath) {
        return false;
    }
    const QString prefix = oldPath + QLatin1Char('/');
    bool owned = false;
    if (!beginOwnTransaction(&owned)) {
        return false;
    }
    // Subfolders move before the folder itself: when the new path lies below the old one,
    // the renamed folder must not be caught again by the subfolder pattern.
    const QList<BoundStatement> statements = {
        {"UPDATE folders SET path = ?1 || substr(path, length(?2))"
         " WHERE substr(path, 1, length(?2)) = ?2",
         {newPath, prefix}},
        {"UPDATE folders SET path = ?1 WHERE path = ?2", {newPath, oldPath}},
        {"UPDATE assets SET folder_path = ?1 || substr(folder_path, length(?2))"
         " WHERE substr(folder_path, 1, length(?2)) = ?2",
         {newPath, prefix}},
        {"UPDATE assets SET folder_path = ?1 WHERE folder_path = ?2", {newPath, oldPath}},
    };
    QString prepareError;
    const bool ok = runFolderStatements(m_db, statements, &prepareError);
    if (!prepareError.isEmpty()) {
        m_lastError = prepareError;
    }
    return endOwnTransaction(owned, ok);
}

bool UserLibraryStore::deleteFolder(const QString &path)
{
    if (!isOpen() || path.isEmpty()) {
        return false;
    }
    const QString prefix = path + QLatin1Char('/');
    bool owned = false;
    if (!beginOwnTransaction(&owned)) {
        return false;
    }
    const QList<BoundStatement> statements = {
        {"DELETE FROM folders WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2", {path, prefix}},
        {"UPDATE assets SET folder_path = ''"
         " WHERE folder_path = ?1 OR substr(folder_path, 1, length(?2)) = ?2",
         {path, prefix}},
    };
    QString prepareError;
    const bool ok = runFolderStatements(m_db, statements, &prepareError);
    if (!prepareError.isEmpty()) {
        m_lastError = prepareError;
    }
    return endOwnTransaction(owned, ok);
}

// ---------------------------------------------------------------------------------------
// Source index and source file stats

UserLibraryStore::SourceRecord UserLibraryStore::sourceRecord(const QString &signature)
{
    SourceRecord record;
    if (!isOpen() || signature.isEmpty()) {
        return record;
    }
    Stmt stmt(m_db,
              QStringLiteral(
                  "SELECT asset_id, import_ver, thumb_ver FROM source_index WHERE source_sig = ?"));
    stmt.bind(1, signature);
    if (stmt.step() == SQLITE_ROW) {
        record.assetId = stmt.columnText(0);
        record.importVersion = qint32(stmt.columnInt64(1));
        record.thumbnailVersion = qint32(stmt.columnInt64(2));
        record.found = true;
    }
    return record;
}

bool UserLibraryStore::recordSource(const QString &signature, const QString &assetId,
                                    qint32 importVersion, qint32 thumbnailVersion)
{
    if (!isOpen() || signature.isEmpty() || assetId.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("INSERT INTO source_index (source_sig, asset_id, import_ver,"
                                   " thumb_ver)  VALUES (?, ?, ?, ?)"
                                   " ON CONFLICT(source_sig) DO UPDATE SET"
                                   "   asset_id = excluded.asset_id,"
                                   "   import_ver = excluded.import_ver,"
                                   "   thumb_ver = excluded.thumb_ver"));
    const bool ok = stmt.bind(1, signature) && stmt.bind(2, assetId) &&
                    stmt.bind(3, qint64(importVersion)) && stmt.bind(4, qint64(thumbnailVersion)) &&
                    stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

bool UserLibraryStore::removeSourcesWithPrefix(const QString &prefix, const QString &keepSignature)
{
    if (!isOpen() || prefix.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("DELETE FROM source_index"
                                   " WHERE substr(source_sig, 1, length(?1)) = ?1"
                                   " AND source_sig <> ?2"));
    const bool ok = stmt.bind(1, prefix) && stmt.bind(2, keepSignature) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

QString UserLibraryStore::statSignature(const QString &filePath, qint64 size, qint64 mtime)
{
    if (!isOpen() || filePath.isEmpty()) {
        return QString();
    }
    Stmt stmt(m_db,
              QStringLiteral(
                  "SELECT source_sig FROM source_stat WHERE path = ? AND size = ? AND mtime = ?"));
    stmt.bind(1, filePath);
    stmt.bind(2, size);
    stmt.bind(3, mtime);
    return stmt.step() == SQLITE_ROW ? stmt.columnText(0) : QString();
}

bool UserLibraryStore::recordStat(const QString &filePath, qint64 size, qint64 mtime,
                                  const QString &signature)
{
    if (!isOpen() || filePath.isEmpty() || signature.isEmpty()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral("INSERT INTO source_stat (path, size, mtime, source_sig)"
                                   " VALUES (?, ?, ?, ?) ON CONFLICT(path) DO UPDATE SET"
                                   "   size = excluded.size, mtime = excluded.mtime,"
                                   "   source_sig = excluded.source_sig"));
    const bool ok = stmt.bind(1, filePath) && stmt.bind(2, size) && stmt.bind(3, mtime) &&
                    stmt.bind(4, signature) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Thumbnail versions

bool UserLibraryStore::setThumbnailVersion(const QString &assetId, qint32 version)
{
    if (!isOpen() || assetId.isEmpty()) {
        return false;
    }
    {
        Stmt stmt(m_db, QStringLiteral("UPDATE source_index SET thumb_ver = ? WHERE asset_id = ?"));
        if (!(stmt.bind(1, qint64(version)) && stmt.bind(2, assetId) && stmt.exec())) {
            m_lastError = stmt.error();
            return false;
        }
    }
    Stmt stmt(m_db, QStringLiteral("INSERT OR IGNORE INTO source_index (source_sig, asset_id,"
                                   " thumb_ver)  SELECT ?, ?, ? WHERE NOT EXISTS "
                                   " (SELECT 1 FROM source_index WHERE asset_id = ?)"));
    if (!(stmt.bind(1, QStringLiteral("asset:") + assetId) && stmt.bind(2, assetId) &&
          stmt.bind(3, qint64(version)) && stmt.bind(4, assetId) && stmt.exec())) {
        m_lastError = stmt.error();
        return false;
    }
    return true;
}

qint32 UserLibraryStore::thumbnailVersion(const QString &assetId)
{
    if (!isOpen() || assetId.isEmpty()) {
        return 0;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT thumb_ver FROM source_index WHERE asset_id = ?"));
    stmt.bind(1, assetId);
    return stmt.step() == SQLITE_ROW ? qint32(stmt.columnInt64(0)) : 0;
}

bool UserLibraryStore::stampedThumbnailRowsOfFormat(const QString &format, QStringList *assetIds)
{
    if (!isOpen() || !assetIds || format.isEmpty()) {
        return false;
    }
    assetIds->clear();
    qint64 lastRowId = 0;
    for (;;) {
        // Keyset paging by rowid: later pages cost the same as the first.
        Stmt stmt(m_db, QStringLiteral("SELECT s.rowid, s.asset_id,"
                                       "  (SELECT a.model_format = ? COLLATE NOCASE FROM assets a"
                                       " WHERE a.id = s.asset_id)"
                                       " FROM source_index s WHERE s.rowid > ? AND s.thumb_ver <> 0"
                                       " ORDER BY s.rowid LIMIT ?"));
        if (!(stmt.bind(1, format) && stmt.bind(2, lastRowId) &&
              stmt.bind(3, qint64(kStampedPageSize)))) {
            m_lastError = stmt.error();
            return false;
        }
        int rows = 0;
        int rc;
        while ((rc = stmt.step()) == SQLITE_ROW) {
            if (!stmt.columnIsNull(2) && stmt.columnInt64(2) != 0) {
                assetIds->append(stmt.columnText(1));
            }
            lastRowId = stmt.columnInt64(0);
            ++rows;
        }
        if (rc != SQLITE_DONE) {
            stmt.recordError();
            m_lastError = stmt.error();
            return false;
        }
        if (rows < kStampedPageSize) {
            return true;
        }
    }
}

bool UserLibraryStore::resetThumbnailVersions(const QStringList &assetIds)
{
    if (!isOpen()) {
        return false;
    }
    if (assetIds.isEmpty()) {
        return true;
    }
    bool owned = false;
    if (!beginOwnTransaction(&owned)) {
        return false;
    }
    bool ok = true;
    {
        Stmt stmt(
            m_db,
            QStringLiteral(
                "UPDATE source_index SET thumb_ver = 0 WHERE asset_id = ? AND thumb_ver <> 0"));
        ok = stmt.handle() != nullptr;
        for (int i = 0; ok && i < assetIds.size(); ++i) {
            ok = stmt.bind(1, assetIds.at(i)) && stmt.exec();
        }
        if (!ok) {
            m_lastError = stmt.error();
        }
    }
    return endOwnTransaction(owned, ok);
}

bool UserLibraryStore::resetThumbnailVersionsForFormat(const QString &format)
{
    QStringList ids;
    if (!stampedThumbnailRowsOfFormat(format, &ids)) {
        return false;
    }
    return resetThumbnailVersions(ids);
}

// ---------------------------------------------------------------------------------------
// Conversion cache

bool UserLibraryStore::isSafeCachePath(const QString &filePath)
{
    if (filePath.startsWith(QLatin1Char('/')) || filePath.startsWith(QLatin1Char('\\')) ||
        QDir::isAbsolutePath(filePath)) {
        return false;
    }
    if (filePath.size() >= 2 && filePath.at(1) == QLatin1Char(':') && filePath.at(0).isLetter()) {
        return false; // a drive prefix, relative or not
    }
    QString normalised = filePath;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return !normalised.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool UserLibraryStore::storeBalsamOutput(const QString &assetId, const QString &meshKey,
                                         const FileSet &files)
{
    if (!isOpen() || assetId.isEmpty() || meshKey.isEmpty() || files.isEmpty()) {
        return false;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!isSafeCachePath(it.key())) {
            m_lastError = QStringLiteral("Refused cache file path: %1").arg(it.key());
            return false;
        }
    }
    // A partial set would later read as a complete conversion: all files or none.
    bool owned = false;
    if (!beginOwnTransaction(&owned)) {
        return false;
    }
    {
        Stmt stmt(m_db,
                  QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ? AND mesh_key = ?"));
        (void)(stmt.bind(1, assetId) && stmt.bind(2, meshKey) && stmt.exec()); // failure ignored
    }
    bool ok = true;
    {
        Stmt stmt(m_db, QStringLiteral("INSERT INTO balsam_cache (asset_id, mesh_key, file_path,"
                                       " file_data) VALUES (?, ?, ?, ?)"));
        for (auto it = files.cbegin(); ok && it != files.cend(); ++it) {
            ok = stmt.bind(1, assetId) && stmt.bind(2, meshKey) && stmt.bind(3, it.key()) &&
                 stmt.bind(4, it.value()) && stmt.exec();
        }
        if (!ok) {
            m_lastError = stmt.error();
        }
    }
    return endOwnTransaction(owned, ok);
}

namespace {

bool acceptCachePath(const QString &filePath)
{
    if (UserLibraryStore::isSafeCachePath(filePath)) {
        return true;
    }
    qWarning().noquote() << "UserLibraryStore: ignoring cached file with unsafe path" << filePath;
    return false;
}

} // namespace

UserLibraryStore::FileSet UserLibraryStore::balsamOutput(const QString &assetId,
                                                         const QString &meshKey)
{
    FileSet files;
    if (!isOpen()) {
        return files;
    }
    Stmt stmt(m_db, QStringLiteral("SELECT file_path, file_data FROM balsam_cache"
                                   " WHERE asset_id = ? AND mesh_key = ?"));
    stmt.bind(1, assetId);
    stmt.bind(2, meshKey);
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const QString filePath = stmt.columnText(0);
        if (acceptCachePath(filePath)) {
            files.insert(filePath, stmt.columnBlob(1));
        }
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return files;
}

bool UserLibraryStore::hasBalsamOutput(const QString &assetId, const QString &meshKey)
{
    if (!isOpen()) {
        return false;
    }
    Stmt stmt(m_db, QStringLiteral(
                        "SELECT 1 FROM balsam_cache WHERE asset_id = ? AND mesh_key = ? LIMIT 1"));
    stmt.bind(1, assetId);
    stmt.bind(2, meshKey);
    return stmt.step() == SQLITE_ROW;
}

bool UserLibraryStore::clearBalsamOutputExcept(const QString &assetId,
                                               const QString &keepMeshKeyPrefix)
{
    if (!isOpen() || assetId.isEmpty()) {
        return false;
    }
    // An exact prefix: "%" and "_" in a mesh key are ordinary characters, and case counts.
    Stmt stmt(m_db, QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ?1"
                                   " AND substr(mesh_key, 1, length(?2)) <> ?2"));
    const bool ok = stmt.bind(1, assetId) && stmt.bind(2, keepMeshKeyPrefix) && stmt.exec();
    if (!ok) {
        m_lastError = stmt.error();
    }
    return ok;
}

QHash<QString, UserLibraryStore::FileSet> UserLibraryStore::allBalsamOutput(const QString &assetId)
{
    QHash<QString, FileSet> meshes;
    if (!isOpen()) {
        return meshes;
    }
    Stmt stmt(m_db,
              QStringLiteral(
                  "SELECT mesh_key, file_path, file_data FROM balsam_cache WHERE asset_id = ?"));
    stmt.bind(1, assetId);
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const QString filePath = stmt.columnText(1);
        if (acceptCachePath(filePath)) {
            meshes[stmt.columnText(0)].insert(filePath, stmt.columnBlob(2));
        }
    }
    if (rc != SQLITE_DONE) {
        stmt.recordError();
    }
    return meshes;
}

} // namespace Tavrin
