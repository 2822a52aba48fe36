#include "importers/Model3D/BalsamCache.h"

#include "core/LifecycleTrace.h"
#include "importers/Model3D/BalsamJob.h"
#include "importers/Model3D/InProcessConverter.h"
#include "importers/Model3D/ModelBounds.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Tavrin {

namespace {

QString defaultFormat(const QString &format)
{
    return format.isEmpty() ? QStringLiteral("glb") : format;
}

QStringList meshKeysIn(const QString &folder)
{
    QStringList keys;
    const QDir meshes(QDir(folder).filePath(QStringLiteral("meshes")));
    if (!meshes.exists()) {
        return keys;
    }
    for (const QString &name :
         meshes.entryList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name)) {
        keys.append(QStringLiteral("meshes/") + name);
    }
    return keys;
}

BalsamJob convertJob(const QByteArray &bytes, const QString &format, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    const InProcessConverter::Result converted = InProcessConverter::convert(bytes, format, folder);
    BalsamJob job{converted.ok, converted.error, converted.qmlPath, converted.meshFiles, {}, 0};
    if (job.ok) {
        job.bounds = ModelBounds::compute(bytes, format);
    }
    job.elapsedNs = timer.nsecsElapsed();
    return job;
}

} // namespace

BalsamCache::BalsamCache() = default;
BalsamCache::~BalsamCache() = default;

BalsamCache *BalsamCache::instance()
{
    static BalsamCache *cache = [] {
        auto *created = new BalsamCache;
        qAddPostRoutine(&BalsamCache::releaseAtExit);
        return created;
    }();
    return cache;
}

// Every converted file goes with the application object; the cache itself stays, so late
// callers find empty tables instead of a dangling object.
void BalsamCache::releaseAtExit()
{
    BalsamCache *cache = instance();
    if (cache->m_pool) {
        cache->m_pool->clear();
        cache->m_pool->waitForDone(10000);
    }
    cache->m_converted.clear();
    cache->m_bounds.clear();
    cache->m_pending.clear();
    cache->m_failed.clear();
    cache->m_root.reset();
}

QThreadPool *BalsamCache::pool()
{
    if (!m_pool) {
        m_pool = new QThreadPool(this);
        m_pool->setMaxThreadCount(poolSizeFor(QThread::idealThreadCount()));
    }
    return m_pool;
}

QString BalsamCache::folderName(const QString &assetId)
{
    QString name = assetId;
    for (QChar &c : name) {
        const ushort u = c.unicode();
        const bool asciiKept =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
        if (!asciiKept && !(u >= 0x80 && c.isLetterOrNumber())) {
            c = QLatin1Char('_');
        }
    }
    return name;
}

bool BalsamCache::isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(path) ||
        path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    const QStringList segments = path.split(QLatin1Char('/'));
    return !segments.contains(QStringLiteral(".."));
}

QString BalsamCache::outDir(const QString &assetId)
{
    if (assetId.isEmpty()) {
        return {};
    }
    if (!m_root) {
        auto root = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/tavrin-balsam-XXXXXX"));
        if (!root->isValid()) {
            return {};
        }
        m_root = std::move(root);
    }
    return m_root->filePath(folderName(assetId));
}

BalsamCache::Status BalsamCache::request(const QString &assetId, const QString &format,
                                         const BytesProvider &provider)
{
    if (assetId.isEmpty()) {
        return NoSource;
    }
    if (m_failed.contains(assetId)) {
        lifecycle::count("balsam.hit.failed");
        return Failed;
    }
    const auto converted = m_converted.constFind(assetId);
    if (converted != m_converted.constEnd()) {
        if (!converted->isEmpty() && QFileInfo::exists(*converted)) {
            lifecycle::count("balsam.hit");
            return Converted;
        }
        m_converted.erase(converted); // the temporary folder lost it: convert again
    }
    if (m_pending.contains(assetId)) {
        lifecycle::count("balsam.hit.pending");
        return Pending;
    }
    const QByteArray bytes = provider ? provider() : QByteArray();
    if (bytes.isEmpty()) {
        lifecycle::count("balsam.nosource");
        return NoSource;
    }
    const QString folder = outDir(assetId);
    if (folder.isEmpty()) {
        return NoSource;
    }
    const QString modelFormat = defaultFormat(format);

    if (!m_synchronous) {
        startJob(assetId, bytes, modelFormat, folder);
        return Pending;
    }
    QElapsedTimer timer;
    timer.start();
    const InProcessConverter::Result result =
        InProcessConverter::convert(bytes, modelFormat, folder);
    lifecycle::countTime("balsam.convert", timer.nsecsElapsed());
    if (result.ok && QFileInfo::exists(result.qmlPath)) {
        m_converted.insert(assetId, result.qmlPath);
        if (!m_bounds.contains(assetId)) {
            m_bounds.insert(assetId, ModelBounds::compute(bytes, modelFormat));
        }
        return Converted;
    }
    lifecycle::count("balsam.convert.failed");
    m_failed.insert(assetId);
    return Failed;
}

void BalsamCache::startJob(const QString &assetId, const QByteArray &bytes, const QString &format,
                           const QString &folder)
{
    m_pending.insert(assetId);
    auto *watcher = new QFutureWatcher<BalsamJob>(this);
    connect(watcher, &QFutureWatcher<BalsamJob>::finished, this, [this, watcher, assetId] {
        watcher->deleteLater();
        const BalsamJob job = watcher->result();
        m_pending.remove(assetId);
        lifecycle::countTime("balsam.convert", job.elapsedNs);
        if (job.ok && QFileInfo::exists(job.qmlPath)) {
            m_converted.insert(assetId, job.qmlPath);
            m_bounds.insert(assetId, job.bounds);
            Q_EMIT assetConverted(assetId);
        } else {
            lifecycle::count("balsam.convert.failed");
            m_failed.insert(assetId);
            Q_EMIT assetConversionFailed(assetId);
        }
    });
    watcher->setFuture(QtConcurrent::run(pool(), convertJob, bytes, format, folder));
}

BalsamCache::Status BalsamCache::requestNow(const QString &assetId, const QString &format,
                                            const BytesProvider &provider)
{
    if (m_pending.contains(assetId)) {
        return Pending;
    }
    const bool wasSynchronous = m_synchronous;
    m_synchronous = true;
    const Status status = request(assetId, format, provider);
    m_synchronous = wasSynchronous;
    return status;
}

bool BalsamCache::seed(const QString &assetId, const QMap<QString, QByteArray> &files)
{
    if (assetId.isEmpty() || files.isEmpty()) {
        return false;
    }
    if (m_converted.contains(assetId)) {
        return true;
    }
    if (m_failed.contains(assetId)) {
        return false;
    }
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (!isSafeRelativePath(it.key())) {
            qWarning().noquote() << "[balsam] seed of" << assetId << "refused: the path" << it.key()
                                 << "leaves the asset folder";
            return false;
        }
    }
    const QString folder = outDir(assetId);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return false;
    }
    QString qmlPath;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString target = folder + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            continue;
        }
        file.write(it.value());
        file.close();
        if (qmlPath.isEmpty() && it.key().endsWith(QLatin1String(".qml"))) {
            qmlPath = target;
        }
    }
    if (qmlPath.isEmpty() || !QFileInfo::exists(qmlPath)) {
        return false;
    }
    lifecycle::count("balsam.seed");
    m_converted.insert(assetId, qmlPath);
    return true;
}

QStringList BalsamCache::partKeys(const QString &assetId)
{
    if (assetId.isEmpty() || m_converted.value(assetId).isEmpty()) {
        return {};
    }
    const QString folder = outDir(assetId);
    return folder.isEmpty() ? QStringList() : meshKeysIn(folder);
}

QString BalsamCache::partMeshPath(const QString &assetId, const QString &partKey)
{
    // Part keys come from documents: one that would leave the folder finds nothing.
    if (assetId.isEmpty() || partKey.isEmpty() || !m_converted.contains(assetId) ||
        !isSafeRelativePath(partKey)) {
        return {};
    }
    const QString path = outDir(assetId) + QLatin1Char('/') + partKey;
    return QFileInfo::exists(path) ? path : QString();
}

ModelAabb BalsamCache::modelBounds(const QString &assetId, bool *found) const
{
    const auto it = m_bounds.constFind(assetId);
    if (found) {
        *found = it != m_bounds.constEnd();
    }
    return it != m_bounds.constEnd() ? *it : ModelAabb();
}

void BalsamCache::storeModelBounds(const QString &assetId, const ModelAabb &bounds)
{
    m_bounds.insert(assetId, bounds);
}

QStringList BalsamCache::failedAssets() const
{
    return QStringList(m_failed.cbegin(), m_failed.cend());
}

} // namespace Tavrin
