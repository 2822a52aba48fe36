// Per-frame tile rebuild, lift and ranking of the 2D renderer.
#include "gui/canvas/Scene2DRenderer.h"

#include "core/LifecycleTrace.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <QtGui/private/qrhi_p.h>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace Tavrin {

namespace {

bool envFlagOnce(const char *name)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v != 0;
}

bool serialBuild()
{
    static const bool serial = envFlagOnce("TAVRIN_PERF_SERIAL_TESS");
    return serial;
}

bool firstFrameTrace()
{
    static const bool enabled = envFlagOnce("TAVRIN_PERF_FIRSTFRAME");
    return enabled;
}

bool memPhases()
{
    static const bool enabled = envFlagOnce("TAVRIN_MEM_PHASES");
    return enabled;
}

QString megabytes(double bytes)
{
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1);
}

QString milliseconds(qint64 ns)
{
    return QString::number(double(ns) / 1e6, 'f', 1);
}

// Bytes of a tile's build arrays. Builds are sized exactly before baking, so the lengths are
// what the arrays hold even when a build's storage is reused for another tile.
qint64 buildBytes(const Scene2DRenderer::TileBuild &b)
{
    return qint64(b.fillVertices.size()) * 16 + qint64(b.strokeVertices.size()) * 36
        + (qint64(b.fillIndices.size()) + b.strokeIndices.size()) * 4;
}

} // namespace

void Scene2DRenderer::rebuildTiles(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch,
                                   double dpr, const QRectF &visibleWorld)
{
    QElapsedTimer total;
    total.start();
    // Buffers retired before this frame may already be gone; only this rebuild's are freed early.
    m_retiredTileBuffers.clear();
    const double impliedTileSize = tileSizeForCell(m_index.cellSize());
    const bool full = m_fullRebuildRequested || dpr != m_lastFullDpr
        || (m_tileSize > 0 && m_tileSize != impliedTileSize);
    if (full) {
        if (m_liftPending) {
            performLift(batch, dpr, LiftRebake::FullRebuild);
        }
        rebuildTilesFull(cb, batch, dpr, visibleWorld);
        m_inPlaceList.clear();
        m_oversizeChanges.clear();
        for (Renderable2D *r : m_patchList) {
            r->queuedForPatch = false;
        }
        m_patchList.clear();
        m_patchCounters.clear();
        uploadDepthTable(batch);
    } else {
        if (m_rankDirty) {
            rerank();
        }
        uploadDepthTable(batch);
        rebuildTilesPartial(cb, batch, dpr);
    }
    m_retiredTileBuffers.clear();
    m_stats.totalNs += total.nsecsElapsed();
}

void Scene2DRenderer::rebuildTilesFull(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch,
                                       double dpr, const QRectF &visibleWorld)
{
    if (memPhases()) {
        lifecycle::mark(QStringLiteral("renderer:tiles-full enter"),
                        QStringLiteral("records=%1").arg(m_recordIndex.size()));
    }
    const qint64 uploadedBefore = m_stats.uploadedBytes;
    for (Tile &tile : m_tiles) {
        releaseTileBuffers(tile);
    }
    m_tiles.clear();
    releaseTileBuffers(m_oversizeTile);
    m_dirtyTiles.clear();
    m_oversizeDirty = false;
    m_fillPool.resize(0);
    m_strokePool.resize(0);
    m_fillPoolWaste = m_strokePoolWaste = 0;
    m_fillDirtyStart = m_fillDirtyEnd = -1;
    m_strokeDirtyStart = m_strokeDirtyEnd = -1;
    ++m_generation;

    std::vector<Renderable2D *> stale;
    for (Renderable2D *r : m_rank) {
        if (r->stackValue != r->filedStackValue) {
            stale.push_back(r);
        }
    }
    for (Renderable2D *r : stale) {
        refileRank(*r);
    }
    rerank();

    m_membership.clear();
    for (Renderable2D *r : m_rank) {
        r->tileMemberIndex = -1; // the map is gone; setTileKey must not look it up
    }
    m_tileSize = tileSizeForCell(m_index.cellSize());
    const double T = m_tileSize;

    bool haveRange = false;
    double cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
    if (T > 0 && visibleWorld.width() > 0 && visibleWorld.height() > 0) {
        const QRectF v = visibleWorld.normalized();
        cx0 = std::floor(v.left() / T) - 1;
        cx1 = std::floor(v.right() / T) + 1;
        cy0 = std::floor(v.top() / T) - 1;
        cy1 = std::floor(v.bottom() / T) + 1;
        haveRange = std::isfinite(cx0) && std::isfinite(cx1) && std::isfinite(cy0)
            && std::isfinite(cy1);
    }

    struct Entry
    {
        Renderable2D *record;
        qint64 key;
    };
    std::vector<Entry> buildList;
    QSet<qint64> deferred;
    for (Renderable2D *r : m_rank) {
        const qint64 key = tileKeyFor(*r, T);
        r->tileKey = k_unfiledKey;
        r->tileMemberIndex = -1;
        setTileKey(*r, key);
        r->poolFillFirst = -1;
        r->poolFillCount = 0;
        r->poolStrokeFirst = -1;
        r->poolStrokeCount = 0;
        r->poolFillIndices.clear();
        r->poolStrokeIndices.clear();
        if (!r->visible || !(r->opacity > 0)) {
            r->tileFillFirst = -1;
            r->tileFillCount = 0;
            r->tileStrokeFirst = -1;
            r->tileStrokeCount = 0;
            r->fillIndexHash = 0;
            r->strokeIndexHash = 0;
            continue;
        }
        if (r->lifted) {
            continue;
        }
        bool near = key == k_oversizeKey || !haveRange;
        if (!near) {
            const double kx = double(qint32(quint64(key) >> 32));
            const double ky = double(qint32(quint32(quint64(key) & 0xffffffffu)));
            near = kx >= cx0 && kx <= cx1 && ky >= cy0 && ky <= cy1;
        }
        if (near) {
            buildList.push_back({r, key});
        } else {
            deferred.insert(key);
        }
    }

    // Grouping by tile, groups in order of first appearance.
    std::vector<Renderable2D *> oversize;
    QHash<qint64, int> groupOf;
    std::vector<qint64> groupKeys;
    std::vector<std::vector<Renderable2D *>> groups;
    for (const Entry &e : buildList) {
        if (e.key == k_oversizeKey) {
            oversize.push_back(e.record);
            continue;
        }
        auto it = groupOf.find(e.key);
        if (it == groupOf.end()) {
            it = groupOf.insert(e.key, int(groups.size()));
            groupKeys.push_back(e.key);
            groups.emplace_back();
        }
        groups[size_t(*it)].push_back(e.record);
    }
    const int buildCount = int(buildList.size());
    std::vector<Entry>().swap(buildList);

    // Chunked tessellation, bake and upload. Each chunk's records are tessellated just before
    // they are baked, so that the CPU meshes of a large document are never all alive at once:
    // baking frees the opaque ones again.
    TessellationTally tess;
    const ChunkTally chunks = bakeTileGroups(
        cb, batch, dpr, groups, [&](const std::vector<Renderable2D *> &records) {
            tessellateDirty(records, tess);
        },
        [&](size_t group, Tile &tile) { m_tiles.insert(groupKeys[group], tile); });
    const qint64 bakeNs = chunks.bakeNs, finishNs = chunks.finishNs;
    qint64 peakChunkBytes = chunks.peakBytes;
    m_stats.bakeNs += bakeNs;
    m_stats.finishNs += finishNs;

    tessellateDirty(oversize, tess);
    QElapsedTimer phase;
    phase.start();
    TileBuild oversizeBuild;
    for (Renderable2D *r : oversize) {
        bakeObjectIntoBuild(*r, oversizeBuild, dpr);
    }
    peakChunkBytes = std::max(peakChunkBytes, buildBytes(oversizeBuild));
    const qint64 uploadedAtOversize = m_stats.uploadedBytes;
    finishTile(batch, oversizeBuild, m_oversizeTile, dpr);
    oversizeBuild = TileBuild();
    submitUploads(cb, batch, m_stats.uploadedBytes - uploadedAtOversize);
    m_stats.oversizeNs += phase.nsecsElapsed();
    m_stats.baked += buildCount;
    m_stats.oversizeBaked += int(oversize.size());
    const qint64 tessNs = tess.ns;
    if (memPhases()) {
        lifecycle::mark(QStringLiteral("renderer:tiles-full after-tessellate"),
                        QStringLiteral("tessd=%1 in %2ms | retained CPU meshes: stroke %3 MB, "
                                       "solid %4 MB, stencil %5 MB")
                            .arg(tess.records)
                            .arg(milliseconds(tess.ns), megabytes(tess.strokeBytes),
                                 megabytes(tess.solidBytes), megabytes(tess.stencilBytes)));
        lifecycle::mark(
            QStringLiteral("renderer:tiles-full chunked bake+upload"),
            QStringLiteral("tiles=%1 bake %2ms upload %3ms | peak live CPU build arrays %4 MB "
                           "(chunked, freed per chunk) | uploaded GPU tile buffers + QRhi "
                           "staging %5 MB")
                .arg(groups.size())
                .arg(milliseconds(bakeNs), milliseconds(finishNs), megabytes(peakChunkBytes),
                     megabytes(double(m_stats.uploadedBytes - uploadedBefore))));
    }

    if (firstFrameTrace()) {
        std::printf("[firstframe] full-rebuild n=%d baked=%d  tess %.2f ms  bake %.2f ms  upload "
                    "%.2f ms  (serial=%d)\n",
                    int(m_rank.size()), buildCount, tessNs / 1e6, bakeNs / 1e6,
                    finishNs / 1e6, serialBuild() ? 1 : 0);
        std::fflush(stdout);
    }

    m_fullRebuildRequested = false;
    m_lastFullDpr = dpr;
    ++m_generation;
    m_dirtyTiles = deferred;
    m_deferredTiles = !deferred.isEmpty();
    m_stats.fullRebuild = true;
}

Scene2DRenderer::ChunkTally Scene2DRenderer::bakeTileGroups(
    QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, double dpr,
    const std::vector<std::vector<Renderable2D *>> &groups,
    const std::function<void(const std::vector<Renderable2D *> &)> &prepare,
    const std::function<void(size_t, Tile &)> &place)
{
    // Chunks of tiles: the chunk size starts at 8 and then follows the bytes per tile of the
    // chunk just done, so that the live build arrays of a chunk stay near 256 MB. Build
    // storage is reused from chunk to chunk and the staged uploads are run after each chunk.
    ChunkTally tally;
    QElapsedTimer phase;
    size_t chunk = 8;
    size_t next = 0;
    std::vector<TileBuild> builds;
    std::vector<Renderable2D *> chunkRecords;
    while (next < groups.size()) {
        const size_t count = std::min(chunk, groups.size() - next);
        if (builds.size() < count) {
            builds.resize(count);
        }
        chunkRecords.clear();
        for (size_t i = 0; i < count; ++i) {
            chunkRecords.insert(chunkRecords.end(), groups[next + i].begin(),
                                groups[next + i].end());
        }
        prepare(chunkRecords);
        phase.restart();
        auto bakeGroup = [&](size_t i) {
            // Size the build once from the resident meshes: growing it record by record would
            // copy and fault in the tile's arrays several times over.
            qsizetype fillVertices = 0, fillIndices = 0, strokeVertices = 0, strokeIndices = 0;
            for (const Renderable2D *r : groups[next + i]) {
                fillVertices += r->solidFill.vertices.size() / 2;
                fillIndices += r->solidFill.indices.size();
                strokeVertices += r->stroke.vertices.size();
                strokeIndices += r->stroke.indices.size();
            }
            TileBuild &build = builds[i];
            build.fillVertices.reserve(fillVertices);
            build.fillIndices.reserve(fillIndices);
            build.strokeVertices.reserve(strokeVertices);
            build.strokeIndices.reserve(strokeIndices);
            for (Renderable2D *r : groups[next + i]) {
                bakeObjectIntoBuild(*r, build, dpr);
            }
        };
        if (count < 2 || chunkRecords.size() < 1024 || serialBuild()) {
            for (size_t i = 0; i < count; ++i) {
                bakeGroup(i);
            }
        } else {
            std::vector<size_t> indices(count);
            std::iota(indices.begin(), indices.end(), size_t(0));
            QtConcurrent::blockingMap(indices, [&](size_t i) { bakeGroup(i); });
        }
        tally.bakeNs += phase.nsecsElapsed();
        phase.restart();
        qint64 chunkBytes = 0;
        const qint64 uploadedAtChunk = m_stats.uploadedBytes;
        for (size_t i = 0; i < count; ++i) {
            chunkBytes += buildBytes(builds[i]);
            Tile tile;
            finishTile(batch, builds[i], tile, dpr);
            recycleBuild(builds[i]);
            place(next + i, tile);
        }
        submitUploads(cb, batch, m_stats.uploadedBytes - uploadedAtChunk);
        tally.finishNs += phase.nsecsElapsed();
        tally.peakBytes = std::max(tally.peakBytes, chunkBytes);
        next += count;
        const qint64 average = std::max<qint64>(1, chunkBytes / qint64(count));
        chunk = size_t(std::clamp<qint64>((qint64(1) << 28) / average, 1, 256));
    }
    return tally;
}

void Scene2DRenderer::tessellateDirty(const std::vector<Renderable2D *> &records,
                                      TessellationTally &tally)
{
    std::vector<Renderable2D *> dirty;
    for (Renderable2D *r : records) {
        if (r->meshDirty) {
            dirty.push_back(r);
        }
    }
    if (dirty.empty()) {
        return;
    }
    QElapsedTimer timer;
    timer.start();
    if (dirty.size() < 64 || serialBuild()) {
        for (Renderable2D *r : dirty) {
            tessellateMesh(*r);
        }
    } else {
        QtConcurrent::blockingMap(dirty, [this](Renderable2D *r) { tessellateMesh(*r); });
    }
    const qint64 ns = timer.nsecsElapsed();
    m_stats.tessellated += int(dirty.size());
    m_stats.tessNs += ns;
    tally.records += qint64(dirty.size());
    tally.ns += ns;
    if (memPhases()) {
        for (const Renderable2D *r : dirty) {
            tally.strokeBytes += r->stroke.vertices.size() * 28.0 + r->stroke.indices.size() * 4.0;
            tally.solidBytes += (r->solidFill.vertices.size() + r->solidFill.indices.size()) * 4.0;
            tally.stencilBytes +=
                (r->stencilFill.vertices.size() + r->stencilFill.indices.size()) * 4.0;
        }
    }
}

void Scene2DRenderer::recycleBuild(TileBuild &build)
{
    // Keeps the vertex and index arrays' capacity for the next tile of the rebuild; writing
    // into memory already touched is much cheaper than faulting in fresh pages per tile.
    build.fillVertices.clear();
    build.fillIndices.clear();
    build.strokeVertices.clear();
    build.strokeIndices.clear();
    build.pooled = {};
    build.individual = {};
    build.bounds = QRectF(0, 0, 0, 0);
}

void Scene2DRenderer::submitUploads(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch,
                                    qint64 bytes)
{
    if (!cb || !m_rhi) {
        return;
    }
    cb->resourceUpdate(batch);
    batch = m_rhi->nextResourceUpdateBatch();
    if (bytes < k_stagingFlushBytes) {
        return;
    }
    // The command buffer holds the staged copies until it runs, and the spent batches keep
    // their copy buffers for reuse: run what was recorded and drop those copies, so a large
    // rebuild never holds more than one chunk of staged geometry. Nothing of a pass is
    // recorded yet, so the frame goes on where it was.
    m_rhi->finish();
    m_rhi->releaseCachedResources();
    // Everything recorded so far has run, so the tile buffers this rebuild replaced can give
    // their native storage back now instead of at the end of the frame: a rebuild that replaces
    // many tiles never holds the old and the new geometry together. Their objects still go
    // through deleteLater.
    for (QRhiBuffer *buffer : m_retiredTileBuffers) {
        buffer->destroy();
    }
    m_retiredTileBuffers.clear();
}

bool Scene2DRenderer::rebakeInPlace(Renderable2D &r, Tile &tile, QRhiResourceUpdateBatch *batch,
                                    double dpr)
{
    const float depth = -float(r.slot + 1);
    bool allMatched = true;
    if (r.tileFillCount > 0) {
        QList<BatchedFillVertex> vertices;
        QList<quint32> indices;
        bakeFillVerts(r, vertices, indices, depth);
        const bool fits = vertices.size() == r.tileFillCount;
        if (r.fillOpaque && tile.fillVertexBuffer) {
            if (fits) {
                const quint32 bytes = quint32(vertices.size() * 16);
                batch->uploadStaticBuffer(tile.fillVertexBuffer, quint32(r.tileFillFirst) * 16,
                                          bytes, vertices.constData());
                m_stats.uploadedBytes += bytes;
            } else {
                allMatched = false;
            }
        } else if (!r.fillOpaque && r.poolFillFirst >= 0) {
            if (fits && r.poolFillCount == r.tileFillCount) {
                std::copy(vertices.cbegin(), vertices.cend(), m_fillPool.begin() + r.poolFillFirst);
                widenFillDirty(r.poolFillFirst, r.poolFillFirst + r.poolFillCount);
            } else {
                allMatched = false;
            }
        }
    }
    if (r.tileStrokeCount > 0) {
        QList<BatchedStrokeVertex> vertices;
        QList<quint32> indices;
        bakeStrokeVerts(r, vertices, indices, depth, dpr);
        const bool fits = vertices.size() == r.tileStrokeCount;
        if (r.strokeOpaque && tile.strokeVertexBuffer) {
            if (fits) {
                const quint32 bytes = quint32(vertices.size() * 36);
                batch->uploadStaticBuffer(tile.strokeVertexBuffer,
                                          quint32(r.tileStrokeFirst) * 36, bytes,
                                          vertices.constData());
                m_stats.uploadedBytes += bytes;
            } else {
                allMatched = false;
            }
        } else if (!r.strokeOpaque && r.poolStrokeFirst >= 0) {
            if (fits && r.poolStrokeCount == r.tileStrokeCount) {
                std::copy(vertices.cbegin(), vertices.cend(),
                          m_strokePool.begin() + r.poolStrokeFirst);
                widenStrokeDirty(r.poolStrokeFirst, r.poolStrokeFirst + r.poolStrokeCount);
            } else {
                allMatched = false;
            }
        }
    }
    return allMatched;
}

void Scene2DRenderer::rebuildTilesPartial(QRhiCommandBuffer *cb,
                                          QRhiResourceUpdateBatch *&batch, double dpr)
{
    QElapsedTimer timer;
    timer.start();
    // 1. Oversize patch.
    if (!m_oversizeChanges.empty()) {
        bool ok = !m_oversizeDirty && !m_knobs.noInPlace;
        if (ok) {
            for (Renderable2D *r : m_oversizeChanges) {
                ensureMesh(*r);
                ensureStrokeResident(*r);
                ensureFillSolidResident(*r);
                if (!inPlaceBakeStateMatches(*r)) {
                    ok = false;
                    break;
                }
            }
        }
        if (ok) {
            for (Renderable2D *r : m_oversizeChanges) {
                rebakeInPlace(*r, m_oversizeTile, batch, dpr);
                ++m_stats.inPlace;
            }
        } else {
            m_oversizeDirty = true;
        }
        m_oversizeChanges.clear();
    }
    // 2. Patch list.
    for (Renderable2D *r : m_patchList) {
        r->queuedForPatch = false;
        if (r->lifted || m_dirtyTiles.contains(r->tileKey)) {
            continue;
        }
        ensureMesh(*r);
        ensureStrokeResident(*r);
        ensureFillSolidResident(*r);
        Tile *tile = r->tileKey == k_oversizeKey ? nullptr : tileForKey(r->tileKey);
        const bool accepted = tile && tile->individual.contains(r) == (r->fillKind == 3)
            && inPlaceBakeStateMatches(*r);
        if (accepted) {
            if (std::find(m_inPlaceList.begin(), m_inPlaceList.end(), r) == m_inPlaceList.end()) {
                m_inPlaceList.push_back(r);
            }
        } else {
            markTileDirty(r->tileKey);
        }
    }
    m_patchList.clear();
    m_patchCounters.clear();
    // 3. Lift.
    if (m_liftPending) {
        performLift(batch, dpr, LiftRebake::PartialRebuild);
    }
    // 4. Prune.
    if (!m_dirtyTiles.isEmpty() || m_oversizeDirty) {
        m_inPlaceList.erase(std::remove_if(m_inPlaceList.begin(), m_inPlaceList.end(),
                                           [this](Renderable2D *r) {
                                               if (r->tileKey == k_oversizeKey) {
                                                   return m_oversizeDirty;
                                               }
                                               return m_dirtyTiles.contains(r->tileKey);
                                           }),
                            m_inPlaceList.end());
    }
    m_stats.partialNs += timer.nsecsElapsed();
    // 5. Dirty tiles.
    if (!m_dirtyTiles.isEmpty() || m_oversizeDirty) {
        QElapsedTimer stepTimer;
        stepTimer.start();
        m_stats.dirtyTiles = int(m_dirtyTiles.size());
        m_partialScratch.clear();
        auto collectMembers = [&](qint64 key) {
            const auto members = m_membership.constFind(key);
            if (members == m_membership.cend()) {
                return 0;
            }
            for (Renderable2D *r : *members) {
                ++m_stats.scanned;
                if (r->visible && r->opacity > 0) {
                    if (!r->lifted) {
                        m_partialScratch.push_back(r);
                    }
                } else {
                    releaseTransPool(*r);
                    r->tileFillFirst = -1;
                    r->tileFillCount = 0;
                    r->tileStrokeFirst = -1;
                    r->tileStrokeCount = 0;
                    r->fillIndexHash = 0;
                    r->strokeIndexHash = 0;
                }
            }
            return int(members->size());
        };
        for (qint64 key : std::as_const(m_dirtyTiles)) {
            collectMembers(key);
        }
        if (m_oversizeDirty) {
            m_stats.oversizeMembers = collectMembers(k_oversizeKey);
        }
        std::sort(m_partialScratch.begin(), m_partialScratch.end(),
                  [](const Renderable2D *a, const Renderable2D *b) { return a->depth > b->depth; });
        // Each dirty tile's build takes its records in that order; tiles are baked and
        // uploaded chunk by chunk, as in the full rebuild, so that draining many dirty tiles
        // never holds every build and staged copy at once.
        std::vector<Renderable2D *> oversizeRecords;
        std::vector<qint64> groupKeys;
        std::vector<std::vector<Renderable2D *>> groups;
        {
            QHash<qint64, int> groupOf;
            for (Renderable2D *r : m_partialScratch) {
                if (r->tileKey == k_oversizeKey) {
                    oversizeRecords.push_back(r);
                    continue;
                }
                auto it = groupOf.find(r->tileKey);
                if (it == groupOf.end()) {
                    it = groupOf.insert(r->tileKey, int(groups.size()));
                    groupKeys.push_back(r->tileKey);
                    groups.emplace_back();
                }
                groups[size_t(*it)].push_back(r);
            }
        }
        auto placeTile = [this](qint64 key, Tile &fresh) {
            const bool empty = fresh.fillIndexCount == 0 && fresh.strokeIndexCount == 0
                && !fresh.fillVertexBuffer && !fresh.strokeVertexBuffer && fresh.pooled.isEmpty()
                && fresh.individual.isEmpty();
            auto existing = m_tiles.find(key);
            if (existing != m_tiles.end()) {
                releaseTileBuffers(*existing);
                if (empty) {
                    m_tiles.erase(existing);
                } else {
                    *existing = fresh;
                }
            } else if (!empty) {
                m_tiles.insert(key, fresh);
            }
        };
        const ChunkTally chunks = bakeTileGroups(
            cb, batch, dpr, groups,
            [this](const std::vector<Renderable2D *> &records) {
                for (Renderable2D *r : records) {
                    ensureMesh(*r);
                }
            },
            [&](size_t group, Tile &tile) { placeTile(groupKeys[group], tile); });
        const int bakedInTiles = int(m_partialScratch.size() - oversizeRecords.size());
        m_stats.baked += bakedInTiles;
        m_stats.bakeNs += chunks.bakeNs;
        m_stats.finishNs += chunks.finishNs;
        QElapsedTimer phase;
        phase.start();
        // Dirty tiles left without records are emptied.
        const QSet<qint64> baked(groupKeys.begin(), groupKeys.end());
        for (qint64 key : std::as_const(m_dirtyTiles)) {
            if (!baked.contains(key)) {
                Tile fresh;
                placeTile(key, fresh);
            }
        }
        m_stats.finishNs += phase.nsecsElapsed();
        TileBuild oversizeBuild;
        for (Renderable2D *r : oversizeRecords) {
            ensureMesh(*r);
            bakeObjectIntoBuild(*r, oversizeBuild, dpr);
            ++m_stats.oversizeBaked;
            ++m_stats.baked;
        }
        if (m_oversizeDirty) {
            phase.restart();
            releaseTileBuffers(m_oversizeTile);
            finishTile(batch, oversizeBuild, m_oversizeTile, dpr);
            m_stats.oversizeNs += phase.nsecsElapsed();
        }
        m_dirtyTiles.clear();
        m_oversizeDirty = false;
        if (memPhases()) {
            lifecycle::mark(QStringLiteral("renderer:tiles-partial (idle-drain rebake)"),
                            QStringLiteral("dirtyTiles=%1 in %2ms")
                                .arg(m_stats.dirtyTiles)
                                .arg(milliseconds(stepTimer.nsecsElapsed())));
        }
        m_deferredTiles = false;
        ++m_generation;
        m_stats.partialRebuild = true;
    }
    // 6. In-place list.
    timer.restart();
    for (Renderable2D *r : m_inPlaceList) {
        if (r->lifted) {
            continue;
        }
        ensureStrokeResident(*r);
        ensureFillSolidResident(*r);
        Tile *tile = tileForKey(r->tileKey);
        if (!tile) {
            continue;
        }
        if (tile->bounds.width() == 0 && tile->bounds.height() == 0) {
            tile->bounds = r->bounds;
        } else {
            tile->bounds = tile->bounds.united(r->bounds);
        }
        if (!rebakeInPlace(*r, *tile, batch, dpr)) {
            markTileDirty(r->tileKey);
        }
        ++m_stats.inPlace;
    }
    m_inPlaceList.clear();
    m_stats.partialNs += timer.nsecsElapsed();
}

bool Scene2DRenderer::liftSelection(const QList<UniqueId> &ids)
{
    endLift();
    if (m_tileSize <= 0 || m_fullRebuildRequested) {
        return false;
    }
    m_lifted.clear();
    for (const UniqueId &id : ids) {
        Renderable2D *r = m_recordIndex.value(id, nullptr);
        if (r && r->visible && r->opacity > 0) {
            m_lifted.push_back(r);
        }
    }
    if (m_lifted.empty()) {
        return false;
    }
    m_liftPending = true;
    return true;
}

void Scene2DRenderer::performLift(QRhiResourceUpdateBatch *batch, double dpr, LiftRebake mode)
{
    m_liftPending = false;
    if (m_lifted.empty()) {
        return;
    }
    m_liftTileRebuilt.assign(m_lifted.size(), 0);
    for (size_t i = 0; i < m_lifted.size(); ++i) {
        const Renderable2D *r = m_lifted[i];
        m_liftTileRebuilt[i] = mode == LiftRebake::FullRebuild
            || (r->tileKey == k_oversizeKey && m_oversizeDirty)
            || m_dirtyTiles.contains(r->tileKey);
    }
    for (size_t i = 0; i < m_lifted.size(); ++i) {
        Renderable2D *r = m_lifted[i];
        if (!m_liftTileRebuilt[i]) {
            if (Tile *tile = tileForKey(r->tileKey)) {
                if (r->fillOpaque && r->tileFillCount > 0 && tile->fillVertexBuffer) {
                    const QByteArray zeros(qsizetype(r->tileFillCount) * 16, '\0');
                    batch->uploadStaticBuffer(tile->fillVertexBuffer,
                                              quint32(r->tileFillFirst) * 16,
                                              quint32(zeros.size()), zeros.constData());
                }
                if (r->strokeOpaque && r->tileStrokeCount > 0 && tile->strokeVertexBuffer) {
                    const QByteArray zeros(qsizetype(r->tileStrokeCount) * 36, '\0');
                    batch->uploadStaticBuffer(tile->strokeVertexBuffer,
                                              quint32(r->tileStrokeFirst) * 36,
                                              quint32(zeros.size()), zeros.constData());
                }
            }
        }
        releaseTransPool(*r);
    }
    TileBuild build;
    for (size_t i = 0; i < m_lifted.size(); ++i) {
        Renderable2D *r = m_lifted[i];
        ensureMesh(*r);
        ensureStrokeResident(*r);
        ensureFillSolidResident(*r);
        if (r->fillKind == 3) {
            continue;
        }
        const bool solid = r->fillKind == 1 && !r->solidFill.indices.isEmpty()
            && !r->hasProjectedContent();
        const bool stroke = hasStrokeDraw(*r);
        if (!solid && !stroke) {
            continue;
        }
        if (solid
            && !(r->opacity >= 0.999 && r->fillOpacity >= 0.999
                 && r->fillColour.alphaF() >= 0.999)) {
            continue;
        }
        if (stroke
            && !(r->strokeOn && r->strokeColour.alphaF() >= 0.999 && r->opacity >= 0.999)) {
            continue;
        }
        if (!m_liftTileRebuilt[i] && r->tileFillFirst < 0 && r->tileStrokeFirst < 0
            && r->tileFillCount == 0 && r->tileStrokeCount == 0) {
            continue;
        }
        bakeObjectIntoBuild(*r, build, dpr);
    }
    releaseTileBuffers(m_liftTile);
    finishTile(batch, build, m_liftTile, dpr);
    for (Renderable2D *r : m_lifted) {
        r->lifted = true;
        r->tileFillFirst = -1;
        r->tileFillCount = 0;
        r->tileStrokeFirst = -1;
        r->tileStrokeCount = 0;
    }
    m_liftActive = true;
}

void Scene2DRenderer::endLift()
{
    if (m_liftActive) {
        for (Renderable2D *r : m_lifted) {
            r->lifted = false;
            markTileDirty(r->tileKey);
        }
        m_lifted.clear();
        m_liftActive = false;
    } else if (m_liftPending) {
        m_lifted.clear();
        m_liftPending = false;
    }
}

void Scene2DRenderer::rerank()
{
    const int n = int(m_rank.size());
    m_rankedCount = n;
    m_depthTable.resize(size_t(2 * m_slotHighWater), 0.0f);
    int i = 0;
    const float second = 0.4f / float(std::max(n, 1));
    for (Renderable2D *r : m_rank) {
        const float z = 1.0f - (float(i) + 0.5f) / float(n);
        r->depth = z;
        m_depthTable[size_t(2 * r->slot)] = z;
        m_depthTable[size_t(2 * r->slot + 1)] = z + second;
        ++i;
    }
    m_rankDirty = false;
    m_depthTableDirty = true;
    ++m_generation;
}

void Scene2DRenderer::uploadDepthTable(QRhiResourceUpdateBatch *batch)
{
    if (!m_depthTableDirty || !m_rhi || !batch) {
        return;
    }
    const qint64 texels = 2 * qint64(m_slotHighWater);
    const qint64 a = texels <= 0 ? CanvasPipelines::k_depthTableWidth : texels + 4095;
    const int rows = int(a / CanvasPipelines::k_depthTableWidth);
    if (!m_pipelines.ensureDepthTableRows(rows)) {
        return;
    }
    const int uploadRows = rows;
    m_depthTable.resize(size_t(uploadRows) * CanvasPipelines::k_depthTableWidth, 0.0f);
    QRhiTextureSubresourceUploadDescription desc(m_depthTable.data(),
                                                 quint32(m_depthTable.size() * sizeof(float)));
    desc.setSourceSize(QSize(CanvasPipelines::k_depthTableWidth, uploadRows));
    batch->uploadTexture(m_pipelines.depthTable,
                         QRhiTextureUploadDescription(QRhiTextureUploadEntry(0, 0, desc)));
    m_stats.uploadedBytes += qint64(m_depthTable.size() * sizeof(float));
    m_depthTableDirty = false;
}

} // namespace Tavrin
