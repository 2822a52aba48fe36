#include "storage/DocumentAssetStore.h"

#include "core/UniqueId.h"
#include "storage/DataAsset.h"
#include "storage/ImageAsset.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>

namespace Tavrin {

namespace {

Q_LOGGING_CATEGORY(lcAssetStore, "tavrin.assetstore", QtInfoMsg)

QString newAssetId()
{
    return UniqueId().toString();
}

QString mimeForImageFormat(const QByteArray &readerFormat)
{
    const QString format = QString::fromLatin1(readerFormat).toLower();
    if (format == QLatin1String("jpeg") || format == QLatin1String("jpg")) {
        return QStringLiteral("image/jpeg");
    }
    return QStringLiteral("image/") + format;
}

QString isoText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime fromIsoText(const QString &text)
{
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

QByteArray encodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return QByteArray();
    }
    return png;
}

QString joinedIds(const QSet<QString> &ids)
{
    return QStringList(ids.begin(), ids.end()).join(QLatin1Char(','));
}

QSet<QString> splitIds(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return QSet<QString>(parts.begin(), parts.end());
}

// Enough digits to read back the same double; QString::number drops the sign of -0.
QString exactNumber(double value)
{
    if (value == 0.0 && std::signbit(value)) {
        return QStringLiteral("-0");
    }
    return QString::number(value, 'g', 17);
}

QString rectText(const QRectF &rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(exactNumber(rect.x()), exactNumber(rect.y()), exactNumber(rect.width()),
             exactNumber(rect.height()));
}

QRectF rectFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 4) {
        return QRectF();
    }
    return QRectF(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(),
                  parts[3].toDouble());
}

qint64 payloadCapacity(const LibraryAsset *asset)
{
    if (const auto *image = dynamic_cast<const ImageAsset *>(asset)) {
        return image->data.capacity();
    }
    if (const auto *data = dynamic_cast<const DataAsset *>(asset)) {
        return data->data.capacity();
    }
    return 0;
}

// Whether the table exists; false also when the catalogue cannot be asked.
bool tableExists(Sqlite &db, const QString &table, bool *ok)
{
    Stmt stmt(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    *ok = stmt.handle() && stmt.bind(1, table);
    if (!*ok) {
        return false;
    }
    const int rc = stmt.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        stmt.recordError();
        *ok = false;
    }
    return rc == SQLITE_ROW;
}

} // namespace

QString DocumentAssetStore::importImage(const QString &path, const QString &name)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        m_lastError = QStringLiteral("Cannot read image: %1").arg(reader.errorString());
        return QString();
    }
    const QSize size = reader.size();
    if (size.width() < 0 || size.height() < 0) {
        m_lastError = QStringLiteral("Could not determine image dimensions");
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot open file: %1").arg(file.errorString());
        return QString();
    }
    const QByteArray bytes = file.readAll();
    file.close();

    auto image = std::make_shared<ImageAsset>();
    image->id = newAssetId();
    image->name = name.isEmpty() ? QFileInfo(path).fileName() : name;
    image->data = bytes;
    image->mimeType = mimeForImageFormat(reader.format());
    image->width = size.width();
    image->height = size.height();

    qCDebug(lcAssetStore).noquote() << "DocumentAssetStore: importing" << path
                                    << QStringLiteral("-> %1x%2, %3, %4 bytes")
                                           .arg(image->width)
                                           .arg(image->height)
                                           .arg(image->mimeType)
                                           .arg(bytes.size());
    const QString id = insertNew(image, image->mimeType);
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: stored in memory -" << image->name << "id:" << id
        << "| total assets in memory:" << m_assets.size();
    return id;
}

QString DocumentAssetStore::importImageData(const QByteArray &bytes, const QString &name)
{
    const QImage decoded = bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG");
    if (decoded.isNull()) {
        m_lastError = QStringLiteral("Could not decode image data");
        return QString();
    }
    auto image = std::make_shared<ImageAsset>();
    image->id = newAssetId();
    image->name = name.isEmpty() ? QStringLiteral("image") : name;
    image->data = bytes;
    image->mimeType = QStringLiteral("image/png");
    image->width = decoded.width();
    image->height = decoded.height();
    const QString id = insertNew(image, image->mimeType);
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: stored image data -" << image->name << "id:" << id
        << QStringLiteral("(%1x%2, %3 bytes)")
               .arg(image->width)
               .arg(image->height)
               .arg(bytes.size());
    return id;
}

QString DocumentAssetStore::importRawData(const QByteArray &bytes, const QString &mimeType,
                                          const QString &name)
{
    if (bytes.isEmpty()) {
        m_lastError = QStringLiteral("Cannot store empty asset data");
        return QString();
    }
    auto image = std::make_shared<ImageAsset>();
    image->id = newAssetId();
    image->name = name.isEmpty() ? QStringLiteral("asset") : name;
    image->data = bytes;
    image->mimeType = mimeType;
    const QString id = insertNew(image, mimeType);
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: stored raw asset -" << image->name << "id:" << id
        << QStringLiteral("(%1, %2 bytes)").arg(mimeType).arg(bytes.size());
    return id;
}

QString DocumentAssetStore::importData(const QString &path, const QString &baseFolder,
                                       const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Cannot open file: %1").arg(file.errorString());
        return QString();
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const QFileInfo info(path);
    QString relative;
    if (!baseFolder.isEmpty()) {
        relative = QDir(baseFolder).relativeFilePath(info.absoluteFilePath());
        if (!QDir::isRelativePath(relative)) {
            relative.clear();
        }
    }
    auto data = makeData(bytes, name.isEmpty() ? info.fileName() : name,
                         DataAsset::formatForSuffix(info.suffix()));
    data->sourcePath = info.absoluteFilePath();
    data->sourceRel = relative;
    data->sourceFileName = info.fileName();
    return storeData(data);
}

QString DocumentAssetStore::createData(const QByteArray &bytes, const QString &name,
                                       const QString &format)
{
    return storeData(makeData(bytes, name, format));
}

std::shared_ptr<DataAsset> DocumentAssetStore::makeData(const QByteArray &bytes,
                                                        const QString &name,
                                                        const QString &format) const
{
    auto data = std::make_shared<DataAsset>();
    data->id = newAssetId();
    data->name = name.trimmed();
    if (data->name.isEmpty()) {
        data->name = QStringLiteral("data");
    }
    data->format = format.isEmpty() ? DataAsset::formatForSuffix(QFileInfo(data->name).suffix())
                                    : format.toLower();
    data->mimeType = DataAsset::mimeForFormat(data->format);
    data->data = bytes;
    data->sourceFileName = data->name;
    data->importedAt = QDateTime::currentDateTimeUtc();
    data->checksum = DataAsset::checksumOf(bytes);
    return data;
}

QString DocumentAssetStore::storeData(const std::shared_ptr<DataAsset> &data)
{
    const QString id = insertNew(data, data->mimeType);
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: stored data -" << data->name << "id:" << id
        << QStringLiteral("(%1, %2 bytes)").arg(data->format).arg(data->data.size());
    return id;
}

QString DocumentAssetStore::insertNew(const std::shared_ptr<LibraryAsset> &asset,
                                      const QString &mimeType)
{
    m_metadata.insert(asset->id,
                      AssetMetadata{asset->id, asset->assetType(), asset->name, mimeType});
    m_assets.insert(asset->id, asset);
    return asset->id;
}

bool DocumentAssetStore::setData(const QString &id, const QByteArray &bytes)
{
    const auto current = asset<DataAsset>(id);
    if (!current) {
        return false;
    }
    auto changed = std::make_shared<DataAsset>(*current);
    changed->data = bytes;
    changed->modifiedAt = QDateTime::currentDateTimeUtc();
    changed->checksum = DataAsset::checksumOf(bytes);
    m_assets.insert(id, changed);
    return true;
}

QList<AssetMetadata> DocumentAssetStore::allAssets() const
{
    return m_metadata.values();
}

QList<AssetMetadata> DocumentAssetStore::assetsOfKind(const QString &kind) const
{
    QList<AssetMetadata> list;
    for (const AssetMetadata &meta : m_metadata) {
        if (meta.type == kind) {
            list.append(meta);
        }
    }
    return list;
}

bool DocumentAssetStore::adopt(const DocumentAssetStore &other, const QString &id)
{
    if (id.isEmpty() || hasAsset(id) || !other.hasAsset(id)) {
        return false;
    }
    m_assets.insert(id, other.m_assets.value(id));
    m_metadata.insert(id, other.m_metadata.value(id));
    return true;
}

bool DocumentAssetStore::renameAsset(const QString &id, const QString &newName)
{
    const auto meta = m_metadata.find(id);
    const QString trimmed = newName.trimmed();
    if (meta == m_metadata.end() || trimmed.isEmpty()) {
        return false;
    }
    meta->name = trimmed;
    if (const auto &object = m_assets.value(id)) {
        object->name = trimmed;
    }
    return true;
}

bool DocumentAssetStore::removeAsset(const QString &id)
{
    if (!hasAsset(id)) {
        return false;
    }
    const QString name = m_metadata.value(id).name;
    m_assets.remove(id);
    m_metadata.remove(id);
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: removed from memory -" << name << "id:" << id
        << "| total assets in memory:" << m_assets.size();
    return true;
}

bool DocumentAssetStore::recycleAsset(const QString &id)
{
    // An id can be in the bin and live at once (adopted or loaded again after recycling); the
    // live asset must still go, or the caller is told it is gone while it stays listed.
    if (!hasAsset(id)) {
        return isRecycled(id);
    }
    m_recycleBin.insert(id, RecycledAsset{m_metadata.value(id), m_assets.value(id)});
    m_assets.remove(id);
    m_metadata.remove(id);
    return true;
}

bool DocumentAssetStore::restoreAsset(const QString &id)
{
    const auto entry = m_recycleBin.constFind(id);
    if (entry == m_recycleBin.cend()) {
        return false;
    }
    if (!hasAsset(id)) {
        m_assets.insert(id, entry->asset);
        m_metadata.insert(id, entry->metadata);
    }
    m_recycleBin.erase(entry);
    return true;
}

bool DocumentAssetStore::ensureSchema(Sqlite &db)
{
    static const struct
    {
        const char *table;
        const char *sql;
    } tables[] = {
        {"asset_registry", "CREATE TABLE IF NOT EXISTS asset_registry ("
                           "  id    TEXT PRIMARY KEY,"
                           "  type  TEXT NOT NULL,"
                           "  name  TEXT NOT NULL)"},
        {"viewport_renders", "CREATE TABLE IF NOT EXISTS viewport_renders ("
                             "  viewport_id TEXT PRIMARY KEY,"
                             "  state_key   TEXT NOT NULL,"
                             "  source_rect TEXT NOT NULL,"
                             "  visible     TEXT NOT NULL,"
                             "  deps        TEXT NOT NULL,"
                             "  png         BLOB NOT NULL)"},
        {"sheet_previews", "CREATE TABLE IF NOT EXISTS sheet_previews ("
                           "  sheet_id TEXT PRIMARY KEY,"
                           "  png      BLOB NOT NULL)"},
        {"assets_image",
         "CREATE TABLE IF NOT EXISTS assets_image ("
         "  asset_id   TEXT PRIMARY KEY REFERENCES asset_registry(id) ON DELETE CASCADE,"
         "  mime_type  TEXT NOT NULL,"
         "  width      INTEGER NOT NULL,"
         "  height     INTEGER NOT NULL,"
         "  data       BLOB NOT NULL)"},
        {"assets_data",
         "CREATE TABLE IF NOT EXISTS assets_data ("
         "  asset_id      TEXT PRIMARY KEY REFERENCES asset_registry(id) ON DELETE CASCADE,"
         "  format        TEXT NOT NULL,"
         "  mime_type     TEXT NOT NULL,"
         "  source_path   TEXT NOT NULL,"
         "  source_rel    TEXT NOT NULL,"
         "  original_name TEXT NOT NULL,"
         "  imported_at   TEXT NOT NULL,"
         "  modified_at   TEXT NOT NULL DEFAULT '',"
         "  checksum      TEXT NOT NULL,"
         "  data          BLOB NOT NULL)"},
    };
    for (const auto &table : tables) {
        if (!db.exec(QString::fromLatin1(table.sql))) {
            qCWarning(lcAssetStore).noquote()
                << QStringLiteral("DocumentAssetStore::ensureSchema: %1:")
                       .arg(QLatin1String(table.table))
                << db.lastError();
            return false;
        }
    }
    // Files written before the column existed get it; on newer files this fails harmlessly.
    db.exec(
        QStringLiteral("ALTER TABLE assets_data ADD COLUMN modified_at TEXT NOT NULL DEFAULT ''"));
    return true;
}

bool DocumentAssetStore::fail(const QString &error) const
{
    m_lastError = error;
    return false;
}

bool DocumentAssetStore::save(Sqlite &db) const
{
    for (const char *sql :
         {"DELETE FROM assets_image", "DELETE FROM assets_data", "DELETE FROM asset_registry"}) {
        if (!db.exec(QString::fromLatin1(sql))) {
            return fail(db.lastError());
        }
    }

    {
        Stmt insert(db,
                    QStringLiteral("INSERT INTO asset_registry (id, type, name) VALUES (?, ?, ?)"));
        if (!insert.handle()) {
            return fail(insert.error());
        }
        for (auto it = m_metadata.cbegin(); it != m_metadata.cend(); ++it) {
            insert.reset();
            if (!insert.bind(1, it.key()) || !insert.bind(2, it->type) ||
                !insert.bind(3, it->name) || !insert.exec()) {
                return fail(insert.error());
            }
        }
    }

    {
        Stmt insert(db, QStringLiteral("INSERT INTO assets_image (asset_id, mime_type, width, "
                                       "height, data) VALUES (?, ?, ?, ?, ?)"));
        if (!insert.handle()) {
            return fail(insert.error());
        }
        for (auto it = m_assets.cbegin(); it != m_assets.cend(); ++it) {
            const auto *image = dynamic_cast<const ImageAsset *>(it->get());
            if (!image) {
                continue;
            }
            insert.reset();
            if (!insert.bind(1, it.key()) || !insert.bind(2, image->mimeType) ||
                !insert.bind(3, qint64(image->width)) || !insert.bind(4, qint64(image->height)) ||
                !insert.bind(5, image->data) || !insert.exec()) {
                return fail(insert.error());
            }
        }
    }

    {
        Stmt insert(db, QStringLiteral(
                            "INSERT INTO assets_data (asset_id, format, mime_type, source_path, "
                            "source_rel, original_name, imported_at, modified_at, checksum, data) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!insert.handle()) {
            return fail(insert.error());
        }
        for (auto it = m_assets.cbegin(); it != m_assets.cend(); ++it) {
            const auto *data = dynamic_cast<const DataAsset *>(it->get());
            if (!data) {
                continue;
            }
            insert.reset();
            if (!insert.bind(1, it.key()) || !insert.bind(2, data->format) ||
                !insert.bind(3, data->mimeType) || !insert.bind(4, data->sourcePath) ||
                !insert.bind(5, data->sourceRel) || !insert.bind(6, data->sourceFileName) ||
                !insert.bind(7, isoText(data->importedAt)) ||
                !insert.bind(8, isoText(data->modifiedAt)) || !insert.bind(9, data->checksum) ||
                !insert.bind(10, data->data) || !insert.exec()) {
                return fail(insert.error());
            }
        }
    }

    if (!saveRenderCaches(db)) {
        return false;
    }
    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: saved" << m_assets.size() << "asset(s) to db";
    return true;
}

bool DocumentAssetStore::saveRenderCaches(Sqlite &db) const
{
    if (!db.exec(QStringLiteral("DELETE FROM viewport_renders"))) {
        return fail(db.lastError());
    }
    {
        Stmt insert(db,
                    QStringLiteral("INSERT INTO viewport_renders (viewport_id, state_key, "
                                   "source_rect, visible, deps, png) VALUES (?, ?, ?, ?, ?, ?)"));
        if (!insert.handle()) {
            return fail(insert.error());
        }
        const auto write = [&](const QString &id, const ViewportRenderRecord &record) {
            if (record.png.isEmpty() && !record.decodedImage.isNull()) {
                record.png = encodePng(record.decodedImage);
            }
            if (record.png.isEmpty()) {
                return true;
            }
            insert.reset();
            return insert.bind(1, id) && insert.bind(2, record.stateKey) &&
                   insert.bind(3, rectText(record.sourceRect)) &&
                   insert.bind(4, joinedIds(record.visibleIds)) &&
                   insert.bind(5, joinedIds(record.dependencyIds)) && insert.bind(6, record.png) &&
                   insert.exec();
        };
        for (auto it = m_viewportRenders.cbegin(); it != m_viewportRenders.cend(); ++it) {
            if (!write(it.key(), it.value())) {
                return fail(insert.error());
            }
        }
        for (auto it = m_loadedViewportRenders.cbegin(); it != m_loadedViewportRenders.cend();
             ++it) {
            if (!m_viewportRenders.contains(it.key()) && !write(it.key(), it.value())) {
                return fail(insert.error());
            }
        }
    }

    if (!db.exec(QStringLiteral("DELETE FROM sheet_previews"))) {
        return fail(db.lastError());
    }
    Stmt insert(db, QStringLiteral("INSERT INTO sheet_previews (sheet_id, png) VALUES (?, ?)"));
    if (!insert.handle()) {
        return fail(insert.error());
    }
    for (auto it = m_sheetPreviews.cbegin(); it != m_sheetPreviews.cend(); ++it) {
        const QByteArray png = it->encodedPng();
        if (png.isEmpty()) {
            continue;
        }
        insert.reset();
        if (!insert.bind(1, it.key()) || !insert.bind(2, png) || !insert.exec()) {
            return fail(insert.error());
        }
    }
    return true;
}

bool DocumentAssetStore::load(Sqlite &db)
{
    m_metadata.clear();
    m_assets.clear();

    {
        Stmt select(db, QStringLiteral("SELECT r.id, r.name, i.mime_type, i.width, i.height, "
                                       "i.data FROM asset_registry r JOIN assets_image i ON "
                                       "i.asset_id = r.id"));
        if (!select.handle()) {
            return fail(select.error());
        }
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            auto image = std::make_shared<ImageAsset>();
            image->id = select.columnText(0);
            image->name = select.columnText(1);
            image->mimeType = select.columnText(2);
            image->width = qint32(select.columnInt64(3));
            image->height = qint32(select.columnInt64(4));
            image->data = select.columnBlob(5);
            insertNew(image, image->mimeType);
            qCDebug(lcAssetStore).noquote() << "DocumentAssetStore: loaded image" << image->name
                                            << QStringLiteral("(%1x%2, %3)")
                                                   .arg(image->width)
                                                   .arg(image->height)
                                                   .arg(image->mimeType)
                                            << "id:" << image->id;
        }
        if (rc != SQLITE_DONE) {
            select.recordError();
            return fail(select.error());
        }
    }

    if (!loadDataAssets(db)) {
        return false;
    }
    loadRenderCaches(db);

    qCDebug(lcAssetStore).noquote()
        << "DocumentAssetStore: loaded" << m_assets.size() << "asset(s),"
        << m_loadedViewportRenders.size() << "viewport render(s)," << m_sheetPreviews.size()
        << "sheet preview(s)";
    return true;
}

bool DocumentAssetStore::loadDataAssets(Sqlite &db)
{
    const QString columns = QStringLiteral(
        "SELECT r.id, r.name, d.format, d.mime_type, d.source_path, d.source_rel, "
        "d.original_name, d.imported_at, %1, d.checksum, d.data FROM asset_registry r JOIN "
        "assets_data d ON d.asset_id = r.id");
    auto select = std::make_unique<Stmt>(db, columns.arg(QLatin1String("d.modified_at")));
    if (!select->handle()) {
        // Skipping a table that exists would drop its rows at the next save, so an unreadable
        // table fails the load. Only a file without the table (nothing to lose) reads on, and
        // one written before modified_at existed reads without it.
        const QString error = select->error();
        bool ok = false;
        if (!tableExists(db, QStringLiteral("assets_data"), &ok)) {
            return ok ? true : fail(error);
        }
        select = std::make_unique<Stmt>(db, columns.arg(QLatin1String("''")));
        if (!select->handle()) {
            return fail(error);
        }
    }
    int rc = SQLITE_ROW;
    while ((rc = select->step()) == SQLITE_ROW) {
        auto data = std::make_shared<DataAsset>();
        data->id = select->columnText(0);
        data->name = select->columnText(1);
        data->format = select->columnText(2);
        data->mimeType = select->columnText(3);
        data->sourcePath = select->columnText(4);
        data->sourceRel = select->columnText(5);
        data->sourceFileName = select->columnText(6);
        data->importedAt = fromIsoText(select->columnText(7));
        data->modifiedAt = fromIsoText(select->columnText(8));
        data->checksum = select->columnText(9);
        data->data = select->columnBlob(10);
        insertNew(data, data->mimeType);
    }
    if (rc != SQLITE_DONE) {
        select->recordError();
        return fail(select->error());
    }
    return true;
}

void DocumentAssetStore::loadRenderCaches(Sqlite &db)
{
    m_viewportRenders.clear();
    m_loadedViewportRenders.clear();
    {
        Stmt select(db, QStringLiteral("SELECT viewport_id, state_key, source_rect, visible, "
                                       "deps, png FROM viewport_renders"));
        int rc = SQLITE_DONE;
        while (select.handle() && (rc = select.step()) == SQLITE_ROW) {
            ViewportRenderRecord record;
            record.stateKey = select.columnText(1);
            record.sourceRect = rectFromText(select.columnText(2));
            record.visibleIds = splitIds(select.columnText(3));
            record.dependencyIds = splitIds(select.columnText(4));
            record.png = select.columnBlob(5);
            record.restored = true;
            m_loadedViewportRenders.insert(select.columnText(0), record);
        }
        if (rc != SQLITE_DONE) {
            select.recordError();
        }
    }

    m_sheetPreviews.clear();
    Stmt select(db, QStringLiteral("SELECT sheet_id, png FROM sheet_previews"));
    int rc = SQLITE_DONE;
    while (select.handle() && (rc = select.step()) == SQLITE_ROW) {
        SheetPreviewRecord record;
        record.png = select.columnBlob(1);
        m_sheetPreviews.insert(select.columnText(0), record);
    }
    if (rc != SQLITE_DONE) {
        select.recordError();
    }
}

DocumentAssetStore::MemoryStats DocumentAssetStore::memoryStats() const
{
    MemoryStats stats;
    for (const auto &object : m_assets) {
        ++stats.assets;
        if (const auto *image = dynamic_cast<const ImageAsset *>(object.get())) {
            stats.imageBytes += image->data.capacity();
            const QPixmap &thumb = image->cachedThumbnail();
            if (!thumb.isNull()) {
                stats.thumbnailBytes +=
                    qint64(thumb.width()) * thumb.height() * qMax(thumb.depth(), 1) / 8;
            }
        } else if (const auto *data = dynamic_cast<const DataAsset *>(object.get())) {
            stats.dataBytes += data->data.capacity();
        }
    }
    for (const RecycledAsset &entry : m_recycleBin) {
        ++stats.recycled;
        stats.recycledBytes += payloadCapacity(entry.asset.get());
    }
    for (const auto *renders : {&m_viewportRenders, &m_loadedViewportRenders}) {
        for (const ViewportRenderRecord &record : *renders) {
            ++stats.viewportRenders;
            stats.viewportRenderBytes += record.decodedImage.sizeInBytes() + record.png.capacity();
        }
    }
    for (const SheetPreviewRecord &record : m_sheetPreviews) {
        ++stats.sheetPreviews;
        stats.sheetPreviewBytes += record.decodedImage.sizeInBytes() + record.png.capacity();
    }
    return stats;
}

void DocumentAssetStore::setViewportRender(const QString &id, const ViewportRenderRecord &record)
{
    m_viewportRenders.insert(id, record);
    m_loadedViewportRenders.remove(id);
}

const ViewportRenderRecord *DocumentAssetStore::viewportRender(const QString &id) const
{
    const auto it = m_viewportRenders.constFind(id);
    return it == m_viewportRenders.cend() ? nullptr : &it.value();
}

void DocumentAssetStore::removeViewportRender(const QString &id)
{
    m_viewportRenders.remove(id);
    m_loadedViewportRenders.remove(id);
}

void DocumentAssetStore::clearViewportRenders()
{
    m_viewportRenders.clear();
    m_loadedViewportRenders.clear();
}

void DocumentAssetStore::activateLoadedViewportRenders()
{
    for (auto it = m_loadedViewportRenders.cbegin(); it != m_loadedViewportRenders.cend(); ++it) {
        if (!m_viewportRenders.contains(it.key())) {
            m_viewportRenders.insert(it.key(), it.value());
        }
    }
    m_loadedViewportRenders.clear();
}

void DocumentAssetStore::setSheetPreview(const QString &id, const SheetPreviewRecord &record)
{
    m_sheetPreviews.insert(id, record);
}

const SheetPreviewRecord *DocumentAssetStore::sheetPreview(const QString &id) const
{
    const auto it = m_sheetPreviews.constFind(id);
    return it == m_sheetPreviews.cend() ? nullptr : &it.value();
}

void DocumentAssetStore::pruneSheetPreviews(const QSet<QString> &existingSheetIds)
{
    m_sheetPreviews.removeIf([&](const QHash<QString, SheetPreviewRecord>::iterator it) {
        return !existingSheetIds.contains(it.key());
    });
}

} // namespace Tavrin
