#pragma once

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Tavrin {

// The process-wide cache of triangle soups of model assets (three points per triangle, in the
// model's own coordinates), for line art, picking, ghosts, thumbnails, bounds and export. A
// GLB model as a whole is read by the GLB reader on the global pool; everything else, and
// every named part, comes from the mesh files of the converted-model cache. A soup that is
// not ready gives null now and soupReady later. Soups are immutable once built and shared.
//
// GUI thread only, without locks: background jobs work on copies and hand their soup back by
// a queued call, and a job of an earlier generation (before clear()) is ignored.
class MeshSoupCache : public QObject
{
    Q_OBJECT

public:
    using Soup = std::shared_ptr<const std::vector<glm::dvec3>>;
    using BytesProvider = std::function<QByteArray()>;

    enum State { StatePending = 0, StateReady = 1, StateFailed = 2 };

    struct Entry
    {
        int state = StatePending;
        QString meshName;
        Soup soup;
    };

    struct MemoryStats
    {
        int entryCount = 0;
        int soupCount = 0;
        qint64 bytes = 0;
    };

    static MeshSoupCache *instance();

    // Null while not ready, after a failure and without a source; never waits for a job.
    Soup soupFor(const QString &assetId, const QString &format, const QString &meshName,
                 const BytesProvider &provider);

    static QString cacheKey(const QString &assetId, const QString &meshName);
    bool isPending(const QString &assetId, const QString &meshName) const;
    bool isAssetPending(const QString &assetId) const;
    void removeAsset(const QString &assetId);
    void clear();
    MemoryStats memoryStats() const;
    bool hasPendingWork() const { return !m_waiting.isEmpty() || m_inflight > 0; }

public Q_SLOTS:
    void onAssetConverted(const QString &assetId);
    void onAssetConversionFailed(const QString &assetId);

Q_SIGNALS:
    // At least one soup of the asset became ready after a caller was given null.
    void soupReady(const QString &assetId);

private:
    struct GlbJob
    {
        QString assetId;
        QString format;
        QString key;
        QString meshName;
        QByteArray bytes;
        quint64 generation = 0;
    };

    MeshSoupCache();

    Soup soupFromConversion(const QString &assetId, const QString &format, const QString &key,
                            const QString &meshName, const BytesProvider &provider,
                            const char *stage, bool announce);
    void startGlbJob(GlbJob job);
    void finishGlbJob(const GlbJob &job, const Soup &soup, qint64 elapsedNs);
    Soup buildSoup(const QString &assetId, const QString &meshName);
    Soup timedBuildSoup(const QString &assetId, const QString &meshName, qint64 *elapsedNs);

    QHash<QString, Entry> m_entries;
    QMultiHash<QString, QString> m_waiting;
    quint64 m_generation = 0;
    int m_inflight = 0;
};

} // namespace Tavrin
