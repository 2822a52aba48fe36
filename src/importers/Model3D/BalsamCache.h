#pragma once

#include "importers/Model3D/ModelAabb.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QThreadPool;

namespace Tavrin {

// The process-wide cache of model assets converted into Qt Quick 3D files: each asset id is
// converted once per run, in the background on the cache's own pool or inline in synchronous
// mode, into a folder of a temporary root that is removed with the application object. The
// end of every background conversion is announced by a signal. The key is the asset id
// alone, and a failed asset stays failed for the rest of the run.
//
// GUI thread only, without locks: background jobs touch copies of their inputs and their own
// asset folder, and their results reach the tables through a future watcher. The synchronous
// flag is the process-wide switch for doing background work inline (headless runs, thumbnail
// rendering); the triangle-soup cache reads it too.
class BalsamCache : public QObject
{
    Q_OBJECT

public:
    enum Status { Converted = 0, Pending = 1, Failed = 2, NoSource = 3 };

    using BytesProvider = std::function<QByteArray()>;

    static BalsamCache *instance();

    // The provider is called at most once, on this thread, and only when no table answers.
    Status request(const QString &assetId, const QString &format, const BytesProvider &provider);
    // request() run inline once, unless a background conversion of the asset is running.
    Status requestNow(const QString &assetId, const QString &format, const BytesProvider &provider);
    // Writes conversion output made elsewhere (relative path -> bytes) into the asset's folder
    // and records it; true when the asset ends up converted. Paths that could leave the
    // folder (absolute, "..", backslashes) refuse the whole seed, and nothing is written.
    bool seed(const QString &assetId, const QMap<QString, QByteArray> &files);

    // The asset's folder (need not exist yet); empty for an empty id or without a root.
    QString outDir(const QString &assetId);
    // "meshes/<name>.mesh" of a converted asset, by file name.
    QStringList partKeys(const QString &assetId);
    // Absolute path of a part's mesh file; empty unless converted and present.
    QString partMeshPath(const QString &assetId, const QString &partKey);

    void setSynchronous(bool synchronous) { m_synchronous = synchronous; }
    bool isSynchronous() const { return m_synchronous; }
    QString convertedQml(const QString &assetId) const { return m_converted.value(assetId); }
    ModelAabb modelBounds(const QString &assetId, bool *found = nullptr) const;
    void storeModelBounds(const QString &assetId, const ModelAabb &bounds);
    bool isConverting(const QString &assetId) const { return m_pending.contains(assetId); }
    bool hasPendingConversions() const { return !m_pending.isEmpty(); }
    QStringList failedAssets() const;

    // The folder name of an asset id: ASCII letters and digits, "-" and non-ASCII letters and
    // digits kept, everything else "_".
    static QString folderName(const QString &assetId);
    // Threads of the conversion pool for a machine's ideal thread count: half, at least one.
    static int poolSizeFor(int idealThreads) { return idealThreads / 2 > 1 ? idealThreads / 2 : 1; }
    // Whether a relative path offered to seed() stays inside the asset folder.
    static bool isSafeRelativePath(const QString &path);

Q_SIGNALS:
    void assetConverted(const QString &assetId);
    void assetConversionFailed(const QString &assetId);

private:
    BalsamCache();
    ~BalsamCache() override;
    static void releaseAtExit();

    void startJob(const QString &assetId, const QByteArray &bytes, const QString &format,
                  const QString &folder);
    QThreadPool *pool();

    QHash<QString, QString> m_converted;
    QHash<QString, ModelAabb> m_bounds;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    bool m_synchronous = false;
    std::unique_ptr<QTemporaryDir> m_root;
    QThreadPool *m_pool = nullptr;
};

} // namespace Tavrin
