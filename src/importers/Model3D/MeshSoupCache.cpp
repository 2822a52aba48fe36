#include "importers/Model3D/MeshSoupCache.h"

#include "core/LifecycleTrace.h"
#include "importers/Model3D/BalsamCache.h"
#include "importers/Model3D/GlbMesh.h"
#include "importers/Model3D/MeshAssetTriangles.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QThreadPool>

namespace Tavrin {

namespace {

bool placementDiagnostics()
{
    static const bool on = qEnvironmentVariableIntValue("TAVRIN_PLACEMENT_DIAG") != 0;
    return on;
}

void logSoupStage(const QString &assetId, const char *stage, qint64 elapsedNs = 0,
                  std::size_t points = 0)
{
    if (!placementDiagnostics()) {
        return;
    }
    qInfo().noquote() << QStringLiteral("[placement-diag] stage=soup asset=%1 cache=%2 ms=%3 "
                                        "triangles=%4")
                             .arg(assetId, QLatin1String(stage))
                             .arg(double(elapsedNs) / 1e6, 0, 'f', 3)
                             .arg(qulonglong(points / 3));
}

void countTriangles(const MeshSoupCache::Soup &soup)
{
    lifecycle::count("meshsoup.triangles", qint64(soup->size() / 3));
}

// The triangles of a GLB as points; a triangle with an index outside the positions is left
// out whole, so the soup always holds whole triangles.
MeshSoupCache::Soup glbSoup(const QByteArray &bytes)
{
    const GlbMeshData mesh = GlbMesh::parse(bytes);
    if (!mesh.ok || mesh.indices.empty()) {
        return nullptr;
    }
    const std::size_t values = mesh.positions.size();
    auto soup = std::make_shared<std::vector<glm::dvec3>>();
    soup->reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t *corner = &mesh.indices[t];
        if (std::size_t(corner[0]) * 3 + 2 >= values || std::size_t(corner[1]) * 3 + 2 >= values ||
            std::size_t(corner[2]) * 3 + 2 >= values) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const float *p = &mesh.positions[std::size_t(corner[k]) * 3];
            soup->emplace_back(p[0], p[1], p[2]);
        }
    }
    if (soup->empty()) {
        return nullptr;
    }
    return soup;
}

bool isGltf(const QString &format)
{
    return format.compare(QLatin1String("glb"), Qt::CaseInsensitive) == 0 ||
           format.compare(QLatin1String("gltf"), Qt::CaseInsensitive) == 0;
}

} // namespace

MeshSoupCache::MeshSoupCache()
{
    BalsamCache *conversions = BalsamCache::instance();
    connect(conversions, &BalsamCache::assetConverted, this, &MeshSoupCache::onAssetConverted);
    connect(conversions, &BalsamCache::assetConversionFailed, this,
            &MeshSoupCache::onAssetConversionFailed);
}

MeshSoupCache *MeshSoupCache::instance()
{
    static MeshSoupCache *cache = new MeshSoupCache;
    return cache;
}

QString MeshSoupCache::cacheKey(const QString &assetId, const QString &meshName)
{
    return assetId + QLatin1Char('|') + meshName;
}

MeshSoupCache::Soup MeshSoupCache::soupFor(const QString &assetId, const QString &format,
                                           const QString &meshName, const BytesProvider &provider)
{
    if (assetId.isEmpty()) {
        return nullptr;
    }
    const QString modelFormat = format.isEmpty() ? QStringLiteral("glb") : format;
    const QString key = cacheKey(assetId, meshName);

    const auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd()) {
        switch (found->state) {
        case StateReady:
            lifecycle::count("meshsoup.hit");
            return found->soup;
        case StatePending:
            lifecycle::count("meshsoup.hit.pending");
            logSoupStage(assetId, "pending");
            return nullptr;
        default:
            lifecycle::count("meshsoup.hit.failed");
            logSoupStage(assetId, "failed");
            return nullptr;
        }
    }

    if (meshName.isEmpty() && isGltf(modelFormat)) {
        if (!provider) {
            return nullptr;
        }
        QByteArray bytes = provider();
        if (bytes.isEmpty()) {
            return nullptr;
        }
        if (!BalsamCache::instance()->isSynchronous()) {
            m_entries.insert(key, {StatePending, meshName, nullptr});
            ++m_inflight;
            startGlbJob({assetId, modelFormat, key, meshName, std::move(bytes), m_generation});
            logSoupStage(assetId, "glb-pending");
            return nullptr;
        }
        QElapsedTimer timer;
        timer.start();
        if (Soup soup = glbSoup(bytes)) {
            const qint64 elapsed = timer.nsecsElapsed();
            lifecycle::countTime("meshsoup.build.glb", elapsed);
            countTriangles(soup);
            logSoupStage(assetId, "glb-miss", elapsed, soup->size());
            m_entries.insert(key, {StateReady, meshName, soup});
            return soup;
        }
    }
    return soupFromConversion(assetId, modelFormat, key, meshName, provider, "mesh-miss", false);
}

// The conversion road shared by soupFor and a GLB job that found nothing: asks the
// converted-model cache and records what it answers.
MeshSoupCache::Soup MeshSoupCache::soupFromConversion(const QString &assetId, const QString &format,
                                                      const QString &key, const QString &meshName,
                                                      const BytesProvider &provider,
                                                      const char *stage, bool announce)
{
    switch (BalsamCache::instance()->request(assetId, format, provider)) {
    case BalsamCache::NoSource:
        return nullptr;
    case BalsamCache::Pending:
        m_entries.insert(key, {StatePending, meshName, nullptr});
        m_waiting.insert(assetId, key);
        if (!announce) {
            logSoupStage(assetId, "balsam-pending");
        }
        return nullptr;
    case BalsamCache::Failed:
        m_entries.insert(key, {StateFailed, meshName, nullptr});
        return nullptr;
    case BalsamCache::Converted:
        break;
    }
    qint64 elapsed = 0;
    Soup soup = timedBuildSoup(assetId, meshName, &elapsed);
    if (!soup) {
        m_entries.insert(key, {StateFailed, meshName, nullptr});
        return nullptr;
    }
    countTriangles(soup);
    logSoupStage(assetId, stage, elapsed, soup->size());
    m_entries.insert(key, {StateReady, meshName, soup});
    if (announce) {
        Q_EMIT soupReady(assetId);
    }
    return soup;
}

void MeshSoupCache::startGlbJob(GlbJob job)
{
    QThreadPool::globalInstance()->start([this, job = std::move(job)] {
        QElapsedTimer timer;
        timer.start();
        Soup soup = glbSoup(job.bytes);
        const qint64 elapsed = timer.nsecsElapsed();
        QMetaObject::invokeMethod(
            this, [this, job, soup, elapsed] { finishGlbJob(job, soup, elapsed); },
            Qt::QueuedConnection);
    });
}

void MeshSoupCache::finishGlbJob(const GlbJob &job, const Soup &soup, qint64 elapsedNs)
{
    if (job.generation != m_generation) {
        return;
    }
    --m_inflight;
    const auto entry = m_entries.find(job.key);
    if (entry == m_entries.end() || entry->state != StatePending) {
        return;
    }
    if (soup) {
        lifecycle::countTime("meshsoup.build.glb", elapsedNs);
        countTriangles(soup);
        logSoupStage(job.assetId, "glb-async", elapsedNs, soup->size());
        entry->state = StateReady;
        entry->soup = soup;
        Q_EMIT soupReady(job.assetId);
        return;
    }
    m_entries.erase(entry);
    const QByteArray bytes = job.bytes;
    soupFromConversion(
        job.assetId, job.format, job.key, job.meshName, [bytes] { return bytes; }, "mesh-fallback",
        true);
}

MeshSoupCache::Soup MeshSoupCache::buildSoup(const QString &assetId, const QString &meshName)
{
    BalsamCache *conversions = BalsamCache::instance();
    std::vector<glm::dvec3> points;
    if (!meshName.isEmpty()) {
        const QString path = conversions->partMeshPath(assetId, meshName);
        if (path.isEmpty()) {
            return nullptr;
        }
        points = MeshAssetTriangles::loadMeshFile(path);
    } else {
        const QString folder = conversions->outDir(assetId);
        if (folder.isEmpty()) {
            return nullptr;
        }
        const QDir meshes(QDir(folder).filePath(QStringLiteral("meshes")));
        for (const QString &name :
             meshes.entryList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name)) {
            const std::vector<glm::dvec3> part =
                MeshAssetTriangles::loadMeshFile(meshes.filePath(name));
            points.insert(points.end(), part.begin(), part.end());
        }
    }
    if (points.empty()) {
        return nullptr;
    }
    return std::make_shared<const std::vector<glm::dvec3>>(std::move(points));
}

MeshSoupCache::Soup MeshSoupCache::timedBuildSoup(const QString &assetId, const QString &meshName,
                                                  qint64 *elapsedNs)
{
    QElapsedTimer timer;
    timer.start();
    Soup soup = buildSoup(assetId, meshName);
    *elapsedNs = timer.nsecsElapsed();
    lifecycle::countTime("meshsoup.build.mesh", *elapsedNs);
    return soup;
}

bool MeshSoupCache::isPending(const QString &assetId, const QString &meshName) const
{
    const auto it = m_entries.constFind(cacheKey(assetId, meshName));
    return it != m_entries.constEnd() && it->state == StatePending;
}

bool MeshSoupCache::isAssetPending(const QString &assetId) const
{
    return m_waiting.contains(assetId) || isPending(assetId, QString());
}

void MeshSoupCache::onAssetConverted(const QString &assetId)
{
    const QStringList keys = m_waiting.values(assetId);
    m_waiting.remove(assetId);
    bool anyReady = false;
    for (const QString &key : keys) {
        const auto entry = m_entries.find(key);
        if (entry == m_entries.end()) {
            continue;
        }
        qint64 elapsed = 0;
        Soup soup = timedBuildSoup(assetId, entry->meshName, &elapsed);
        if (soup) {
            countTriangles(soup);
            entry->state = StateReady;
            entry->soup = std::move(soup);
            anyReady = true;
        } else {
            entry->state = StateFailed;
            entry->soup.reset();
        }
    }
    if (anyReady) {
        Q_EMIT soupReady(assetId);
    }
}

void MeshSoupCache::onAssetConversionFailed(const QString &assetId)
{
    const QStringList keys = m_waiting.values(assetId);
    m_waiting.remove(assetId);
    for (const QString &key : keys) {
        const auto entry = m_entries.find(key);
        if (entry != m_entries.end()) {
            entry->state = StateFailed;
            entry->soup.reset();
        }
    }
}

void MeshSoupCache::removeAsset(const QString &assetId)
{
    if (assetId.isEmpty()) {
        return;
    }
    const QString prefix = assetId + QLatin1Char('|');
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().startsWith(prefix)) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    m_waiting.remove(assetId);
}

void MeshSoupCache::clear()
{
    ++m_generation;
    m_entries.clear();
    m_waiting.clear();
    m_inflight = 0;
}

MeshSoupCache::MemoryStats MeshSoupCache::memoryStats() const
{
    MemoryStats stats;
    stats.entryCount = int(m_entries.size());
    QSet<const void *> seen;
    for (const Entry &entry : m_entries) {
        if (entry.soup && !seen.contains(entry.soup.get())) {
            seen.insert(entry.soup.get());
            ++stats.soupCount;
            stats.bytes += qint64(entry.soup->capacity() * sizeof(glm::dvec3));
        }
    }
    return stats;
}

} // namespace Tavrin
