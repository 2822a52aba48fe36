#pragma once

#include "storage/AssetMetadata.h"
#include "storage/LibraryAsset.h"
#include "storage/SheetPreviewRecord.h"
#include "storage/ViewportRenderRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace Tavrin {

class DataAsset;
class Sqlite;

// The byte payloads a document embeds (images, opaque files, data files), held in memory while
// the document is open and written into the document file beside the object rows, together with
// the paperwork render caches. Objects refer to assets by id; the store never looks at objects.
// It opens no transaction of its own: the document store runs save() inside its write
// transaction and rolls back when it fails. Payload objects are shared between stores and
// callers, never copied; only renameAsset() changes one in place. GUI thread only.
class DocumentAssetStore
{
public:
    struct RecycledAsset
    {
        AssetMetadata metadata;
        std::shared_ptr<LibraryAsset> asset;
    };

    struct MemoryStats
    {
        qint32 assets = 0;
        qint64 imageBytes = 0;
        qint64 dataBytes = 0;
        qint64 thumbnailBytes = 0;
        qint32 recycled = 0;
        qint64 recycledBytes = 0;
        qint32 viewportRenders = 0;
        qint64 viewportRenderBytes = 0;
        qint32 sheetPreviews = 0;
        qint64 sheetPreviewBytes = 0;
    };

    DocumentAssetStore() = default;
    virtual ~DocumentAssetStore() = default;
    DocumentAssetStore(const DocumentAssetStore &) = delete;
    DocumentAssetStore &operator=(const DocumentAssetStore &) = delete;

    // Each returns the new asset's id, or an empty id with lastError() set.
    QString importImage(const QString &path, const QString &name = QString());
    QString importImageData(const QByteArray &bytes, const QString &name = QString());
    QString importRawData(const QByteArray &bytes, const QString &mimeType,
                          const QString &name = QString());
    QString importData(const QString &path, const QString &baseFolder = QString(),
                       const QString &name = QString());
    // Never fails; empty bytes are accepted. An empty format follows the name's suffix.
    QString createData(const QByteArray &bytes, const QString &name = QString(),
                       const QString &format = QString());
    // Swaps in a changed copy of a data asset; holders of the old object keep the old bytes.
    bool setData(const QString &id, const QByteArray &bytes);

    QList<AssetMetadata> allAssets() const;
    template <typename T> QList<AssetMetadata> assetsOfType() const
    {
        return assetsOfKind(T::staticAssetType());
    }
    template <typename T> std::shared_ptr<T> asset(const QString &id) const
    {
        return std::dynamic_pointer_cast<T>(m_assets.value(id));
    }
    bool hasAsset(const QString &id) const { return m_assets.contains(id); }
    AssetMetadata metadata(const QString &id) const { return m_metadata.value(id); }
    bool isRecycled(const QString &id) const { return m_recycleBin.contains(id); }
    QString lastError() const { return m_lastError; }

    // Shares a live asset of another store under the same id; refused when this store already
    // has it live.
    bool adopt(const DocumentAssetStore &other, const QString &id);
    bool renameAsset(const QString &id, const QString &newName);
    bool removeAsset(const QString &id);
    // The bin lives in memory only, so that undo and redo can bring an asset back under its id.
    bool recycleAsset(const QString &id);
    bool restoreAsset(const QString &id);

    // Creates the asset and cache tables in an open document file.
    static bool ensureSchema(Sqlite &db);
    // Rewrites the asset and cache tables from memory. Encodes pending render PNGs in place.
    bool save(Sqlite &db) const;
    // Replaces the live assets and caches by the file's; the recycle bin stays. Fails when an
    // asset table that exists cannot be read, so that no save drops rows it never saw; missing
    // or unreadable cache tables only leave the caches empty.
    bool load(Sqlite &db);

    MemoryStats memoryStats() const;

    // Render caches of sheet viewports: the active map is what views work with, the loaded
    // map holds the file's records until the canvas activates them.
    void setViewportRender(const QString &id, const ViewportRenderRecord &record);
    const ViewportRenderRecord *viewportRender(const QString &id) const;
    void removeViewportRender(const QString &id);
    void clearViewportRenders();
    void activateLoadedViewportRenders();

    void setSheetPreview(const QString &id, const SheetPreviewRecord &record);
    const SheetPreviewRecord *sheetPreview(const QString &id) const;
    // Drops the previews of sheets not in the set (all of them for an empty set).
    void pruneSheetPreviews(const QSet<QString> &existingSheetIds);

private:
    QList<AssetMetadata> assetsOfKind(const QString &kind) const;
    QString insertNew(const std::shared_ptr<LibraryAsset> &asset, const QString &mimeType);
    std::shared_ptr<DataAsset> makeData(const QByteArray &bytes, const QString &name,
                                        const QString &format) const;
    QString storeData(const std::shared_ptr<DataAsset> &data);
    bool fail(const QString &error) const;
    bool saveRenderCaches(Sqlite &db) const;
    void loadRenderCaches(Sqlite &db);
    bool loadDataAssets(Sqlite &db);

    QHash<QString, AssetMetadata> m_metadata;
    QHash<QString, std::shared_ptr<LibraryAsset>> m_assets;
    QHash<QString, RecycledAsset> m_recycleBin;
    QHash<QString, ViewportRenderRecord> m_viewportRenders;
    QHash<QString, ViewportRenderRecord> m_loadedViewportRenders;
    QHash<QString, SheetPreviewRecord> m_sheetPreviews;
    mutable QString m_lastError;
};

} // namespace Tavrin
