#pragma once

#include "storage/Sqlite.h"
#include "storage/UserLibraryEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Tavrin {

// A library database: the user's own library or a catalog database of the same layout. One
// store is one connection, used by one thread at a time; other threads open their own store
// on path(). Failures leave SQLite's message (or a short text of ours) in lastError(), which
// is never cleared. Everything that comes from outside reaches SQL as a bound parameter.
class UserLibraryStore
{
public:
    struct SourceRecord
    {
        QString assetId;
        qint32 importVersion = 0;
        qint32 thumbnailVersion = 0;
        bool found = false;
    };

    using FileSet = QHash<QString, QByteArray>; // relative file path -> bytes

    UserLibraryStore() = default;
    ~UserLibraryStore();
    UserLibraryStore(const UserLibraryStore &) = delete;
    UserLibraryStore &operator=(const UserLibraryStore &) = delete;

    // An empty path opens the user's library in the application data folder. Creates the
    // schema, or brings an older file up to date.
    bool open(const QString &path = QString(), int busyTimeoutMs = 0);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }
    Sqlite &database() { return m_db; }

    bool setBusyTimeout(int milliseconds);
    // Changes whenever another connection commits to the file; -1 when closed.
    qint64 changeStamp();

    // Asset rows
    bool exportAsset(const QString &id, const QString &name, const QString &geometryJson,
                     const QByteArray &thumbnailPng = QByteArray(), const QString &type = QString(),
                     const QString &folder = QString(), const QByteArray &modelBlob = QByteArray(),
                     const QString &modelFormat = QString());
    QList<UserLibraryEntry> entries();
    bool entry(const QString &id, UserLibraryEntry *out = nullptr);
    QStringList idsWithPrefix(const QString &prefix);
    bool hasAsset(const QString &id);

    QByteArray thumbnail(const QString &id);
    QString geometryJson(const QString &id);
    QString folderOf(const QString &id);
    QString assemblyJson(const QString &id);
    QByteArray modelBlob(const QString &id);
    QString modelFormat(const QString &id);
    qint64 modifiedAt(const QString &id);

    bool setThumbnail(const QString &id, const QByteArray &png);
    bool setAssemblyJson(const QString &id, const QString &json);
    bool setGeometryJson(const QString &id, const QString &json);
    bool setName(const QString &id, const QString &name);
    bool setFolder(const QString &id, const QString &folder);
    bool setColour(const QString &id, quint32 argb);

    // Copies a row under newId (a fresh UUID when empty) and returns that id; empty on
    // failure, also when the source row does not exist.
    QString duplicateAsset(const QString &sourceId, const QString &newId = QString());
    bool removeAsset(const QString &id);

    // Batches join a transaction that is already open.
    bool beginBatch();
    bool commitBatch();
    bool rollbackBatch();
    bool setBulkWriteMode(bool on);

    // Folders
    QStringList folders();
    bool createFolder(const QString &path);
    quint32 folderColour(const QString &path);
    bool setFolderColour(const QString &path, quint32 argb);
    bool renameFolder(const QString &oldPath, const QString &newPath);
    bool deleteFolder(const QString &path);

    // Source index and source file stats
    SourceRecord sourceRecord(const QString &signature);
    bool recordSource(const QString &signature, const QString &assetId, qint32 importVersion,
                      qint32 thumbnailVersion);
    bool removeSourcesWithPrefix(const QString &prefix, const QString &keepSignature);
    QString statSignature(const QString &filePath, qint64 size, qint64 mtime);
    bool recordStat(const QString &filePath, qint64 size, qint64 mtime, const QString &signature);

    // Thumbnail versions; 0 (or no record) means the thumbnail must be drawn again.
    bool setThumbnailVersion(const QString &assetId, qint32 version);
    qint32 thumbnailVersion(const QString &assetId);
    bool stampedThumbnailRowsOfFormat(const QString &format, QStringList *assetIds);
    bool resetThumbnailVersions(const QStringList &assetIds);
    bool resetThumbnailVersionsForFormat(const QString &format);

    // Converted model files per asset and mesh. Paths are relative and stay inside the
    // folder they are later written to: others are refused when stored and skipped when read.
    bool storeBalsamOutput(const QString &assetId, const QString &meshKey, const FileSet &files);
    FileSet balsamOutput(const QString &assetId, const QString &meshKey);
    bool hasBalsamOutput(const QString &assetId, const QString &meshKey);
    bool clearBalsamOutputExcept(const QString &assetId, const QString &keepMeshKeyPrefix);
    QHash<QString, FileSet> allBalsamOutput(const QString &assetId);
    static bool isSafeCachePath(const QString &filePath);

private:
    bool inTransaction() const;
    bool beginOwnTransaction(bool *owned);
    bool endOwnTransaction(bool owned, bool ok);
    bool failOpen(const QString &warningPrefix);
    QString readText(const char *sql, const QString &id);
    QByteArray readBlob(const char *sql, const QString &id);

    Sqlite m_db;
    QString m_path;
    QString m_lastError;
};

} // namespace Tavrin
