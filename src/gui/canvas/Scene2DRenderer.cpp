#include "gui/canvas/Scene2DRenderer.h"

#include "gui/canvas/ReleaseLater.h"

#include <QElapsedTimer>
#include <QtGui/private/qrhi_p.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Tavrin {

namespace {

bool envInt(const char *name, int *value)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    if (ok) {
        *value = v;
    }
    return ok;
}

bool envDouble(const char *name, double *value)
{
    if (!qEnvironmentVariableIsSet(name)) {
        return false;
    }
    bool ok = false;
    const double v = qEnvironmentVariable(name).trimmed().toDouble(&ok);
    if (ok) {
        *value = v;
    }
    return ok;
}

bool envFlag(const char *name)
{
    int v = 0;
    return envInt(name, &v) && v != 0;
}

} // namespace

Scene2DRenderer::Scene2DRenderer() = default;

Scene2DRenderer::~Scene2DRenderer()
{
    releaseOverlayGpu();
    releaseTiles();
    releaseSelectionBatch();
    releaseProjectionBatch();
    destroyAllRecords();
    m_pipelines.reset();
}

Renderable2D *Scene2DRenderer::constructRecord(const UniqueId &id)
{
    void *place = nullptr;
    if (!m_freeRecordPlaces.empty()) {
        place = m_freeRecordPlaces.back();
        m_freeRecordPlaces.pop_back();
    } else {
        if (m_recordBlocks.empty() || m_recordBlockUsed == k_recordBlock) {
            m_recordBlocks.push_back(std::make_unique<RecordPlace[]>(k_recordBlock));
            m_recordBlockUsed = 0;
        }
        place = &m_recordBlocks.back()[m_recordBlockUsed++];
    }
    return new (place) Renderable2D(id);
}

void Scene2DRenderer::destroyRecord(Renderable2D *record)
{
    if (!record) {
        return;
    }
    record->~Renderable2D();
    m_freeRecordPlaces.push_back(record);
}

void Scene2DRenderer::destroyAllRecords()
{
    for (Renderable2D *record : std::as_const(m_recordIndex)) {
        record->~Renderable2D();
    }
    m_recordIndex.clear();
    m_recordBlocks.clear();
    m_recordBlocks.shrink_to_fit();
    m_freeRecordPlaces = {};
    m_recordBlockUsed = 0;
}

double Scene2DRenderer::tileSizeForCell(double baseCell)
{
    return std::clamp(16.0 * baseCell, 4096.0, 1e8);
}

Renderable2D *Scene2DRenderer::find(const UniqueId &id) const
{
    return m_recordIndex.value(id, nullptr);
}

void Scene2DRenderer::initialize(QRhi *rhi, QRhiRenderPassDescriptor *renderPass,
                                 int sampleCount)
{
    const QList<quint32> format = renderPass ? renderPass->serializedFormat() : QList<quint32>();
    if (rhi == m_rhi && sampleCount == m_sampleCount && format == m_passFormat
        && m_pipelines.ready) {
        return;
    }
    m_rhi = rhi;
    m_sampleCount = sampleCount;
    m_passFormat = format;
    m_pipelines.build(rhi, renderPass, sampleCount);
    for (Renderable2D *record : std::as_const(m_recordIndex)) {
        record->releaseBuffers();
    }
    releaseTiles();
    releaseProjectionBatch();
    releaseOverlayGpu();
    projectionRebuildRequested = true;
    releaseSelectionBatch();
    if (!selectedIds.isEmpty()) {
        selectionInkDirty = true;
    }
    m_depthTableDirty = true; // the new depth table texture starts empty
}

void Scene2DRenderer::releaseResources()
{
    for (Renderable2D *record : std::as_const(m_recordIndex)) {
        record->releaseBuffers();
    }
    releaseOverlayGpu();
    releaseTiles();
    releaseSelectionBatch();
    if (!selectedIds.isEmpty()) {
        selectionInkDirty = true;
    }
    releaseProjectionBatch();
    m_pipelines.reset();
    m_rhi = nullptr;
    m_sampleCount = 0;
    m_passFormat.clear();
}

void Scene2DRenderer::releaseTileBuffers(Tile &tile)
{
    // Remembered so that a rebuild which runs its uploads can free the native buffers early
    // (submitUploads); the objects themselves wait for the end of the frame.
    for (QRhiBuffer *buffer : {tile.fillVertexBuffer, tile.fillIndexBuffer, tile.strokeVertexBuffer,
                               tile.strokeIndexBuffer}) {
        if (buffer) {
            m_retiredTileBuffers.push_back(buffer);
        }
    }
    releaseLater(tile.fillVertexBuffer);
    releaseLater(tile.fillIndexBuffer);
    releaseLater(tile.strokeVertexBuffer);
    releaseLater(tile.strokeIndexBuffer);
    tile.fillIndexCount = 0;
    tile.strokeIndexCount = 0;
    tile.pooled.clear();
    tile.individual.clear();
    tile.bounds = QRectF(0, 0, 0, 0);
}

void Scene2DRenderer::releaseTiles()
{
    for (Tile &tile : m_tiles) {
        releaseTileBuffers(tile);
    }
    m_tiles.clear();
    releaseTileBuffers(m_oversizeTile);
    releaseTileBuffers(m_liftTile);
    for (Renderable2D *record : m_lifted) {
        record->lifted = false;
    }
    m_lifted.clear();
    m_liftActive = false;
    m_liftPending = false;
    m_fillPool.resize(0);
    m_strokePool.resize(0);
    m_fillPoolWaste = 0;
    m_strokePoolWaste = 0;
    m_fillDirtyStart = m_fillDirtyEnd = -1;
    m_strokeDirtyStart = m_strokeDirtyEnd = -1;
    m_streamFill.count = 0;
    ++m_generation;
    releaseLater(m_fillPoolGpu.buffer);
    releaseLater(m_strokePoolGpu.buffer);
    releaseLater(m_streamFill.buffer);
    releaseLater(m_streamStroke.buffer);
    m_fillPoolGpu.capacity = m_strokePoolGpu.capacity = 0;
    m_streamFill.capacity = m_streamFill.count = 0;
    m_streamStroke.capacity = m_streamStroke.count = 0;
    m_lastStreamGeneration = 0;
    m_lastStreamTiles.clear();
    m_lastStreamTileOrder.clear();
    m_lastFullDpr = 0.0;
    m_fullRebuildRequested = true;
    if (projectionInstanceCount > 0) {
        projectionRebuildRequested = true;
    }
}

void Scene2DRenderer::releaseProjectionBatch()
{
    ProjectionBatch &p = m_projection;
    releaseLater(p.fillVertexBuffer);
    releaseLater(p.fillIndexBuffer);
    releaseLater(p.strokeVertexBuffer);
    releaseLater(p.strokeIndexBuffer);
    for (ProjectionBatch::ArtEntry &art : p.arts) {
        releaseLater(art.fillVertexBuffer);
        releaseLater(art.strokeVertexBuffer);
    }
    p.arts.clear();
    releaseLater(p.instanceBuffer);
    p.fillIndexCount = 0;
    p.strokeIndexCount = 0;
    p.patchable = false;
}

void Scene2DRenderer::releaseSelectionBatch()
{
    SelectionOutline &o = m_outline;
    releaseLater(o.strokeVertexBuffer);
    releaseLater(o.strokeIndexBuffer);
    releaseLater(o.fillVertexBuffer);
    releaseLater(o.fillIndexBuffer);
    o.strokeIndexCount = 0;
    o.fillIndexCount = 0;
    o.strokeVertices.clear();
    o.ids.clear();
    pendingTranslations.clear();
    o.translation = QPointF(0, 0);
}

void Scene2DRenderer::releaseOverlayGpu()
{
}

void Scene2DRenderer::ensureKnobs()
{
    if (m_knobs.read) {
        return;
    }
    m_knobs.read = true;
    m_knobs.noCull = envFlag("TAVRIN_GPU_NO_CULL");
    m_knobs.noSort = envFlag("TAVRIN_GPU_NO_SORT");
    m_knobs.noInPlace = envFlag("TAVRIN_GPU_NO_INPLACE");
    int depth = 1;
    if (envInt("TAVRIN_PROJ_DEPTH", &depth)) {
        m_knobs.projDepth = depth != 0;
    }
    m_knobs.projDepthDebug = envFlag("TAVRIN_PROJ_DEPTH_DEBUG");
    double v = 0;
    if (envDouble("TAVRIN_PROJ_STROKE_BIAS", &v)) {
        m_knobs.projStrokeBias = std::max(v, 0.0);
    }
    if (envDouble("TAVRIN_PROJ_TIE_STEP", &v)) {
        m_knobs.projTieStep = std::max(v, 0.0);
    }
    if (envDouble("TAVRIN_PROJ_BAND_MIN", &v)) {
        m_knobs.projBandMin = std::clamp(v, 0.00001, 1.0);
    }
    int cycle = 0;
    if (envInt("TAVRIN_PROJ_TIE_CYCLE", &cycle)) {
        m_knobs.projTieCycle = std::max(cycle, 1);
    }
    if (envDouble("TAVRIN_PROJ_ZSHADE", &v)) {
        m_knobs.projZShade = std::clamp(v, 0.0, 1.0);
    }
}

void Scene2DRenderer::requestFullRebuildWithProjection()
{
    m_fullRebuildRequested = true;
    if (projectionInstanceCount > 0) {
        projectionRebuildRequested = true;
    }
}

Renderable2D *Scene2DRenderer::renderable(const UniqueId &id, bool create)
{
    if (Renderable2D *record = find(id)) {
        return record;
    }
    if (!create) {
        return nullptr;
    }
    ++m_changeCount;
    Renderable2D *record = constructRecord(id);
    record->sequence = m_nextSequence++;
    record->filedStackValue = 0;
    if (!m_freeSlots.empty()) {
        record->slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        record->slot = m_slotHighWater++;
    }
    m_recordIndex.insert(id, record);
    m_rank.insert(record);
    if (m_tileSize <= 0 || m_fullRebuildRequested) {
        requestFullRebuildWithProjection();
    } else {
        m_rankDirty = true;
        if (projectionInstanceCount > 0) {
            projectionRebuildRequested = true;
        }
    }
    quickEverythingChanged = true;
    view3DEverythingChanged = true;
    return record;
}

bool Scene2DRenderer::selectionConcerns(const Renderable2D &record) const
{
    if (selectedIds.isEmpty()) {
        return false;
    }
    return selectedIds.contains(record.id) || selectionGroupMembers.contains(record.id)
        || (!record.ownerId.isNull() && selectedIds.contains(record.ownerId));
}

void Scene2DRenderer::touch(const UniqueId &id)
{
    Renderable2D *record = find(id);
    if (!record) {
        rememberedTranslationId = UniqueId::null();
        return;
    }
    Renderable2D &r = *record;
    ++m_changeCount;
    r.lastBuildScale = -1.0;
    if ((r.hasProjectedContent() || r.inProjectionBatch) && !projectionRebuildRequested) {
        projectionDirty.insert(id);
    }
    if (!quickEverythingChanged) {
        quickChanged.insert(id);
    }
    view3DChanged.insert(id);
    if (m_bulkDepth >= 1) {
        m_bulkPending.push_back(id);
    } else {
        m_index.update(id, r.bounds);
    }

    const bool wasRemembered = !rememberedTranslationId.isNull() && rememberedTranslationId == id;
    rememberedTranslationId = UniqueId::null();
    if (selectionConcerns(r)) {
        if (wasRemembered && !selectionInkDirty) {
            pendingTranslations[id] += rememberedTranslation;
        } else {
            selectionInkDirty = true;
        }
    }

    if (r.lifted || m_fullRebuildRequested) {
        return;
    }
    const double T = m_tileSize;
    if (T <= 0) {
        requestFullRebuildWithProjection();
        return;
    }
    const bool stackUnchanged = r.stackValue == r.filedStackValue;
    if (!stackUnchanged) {
        refileRank(r);
        m_rankDirty = true;
        if (projectionInstanceCount > 0) {
            projectionRebuildRequested = true;
        }
    }
    if (r.tileKey == k_unfiledKey) {
        const qint64 key = tileKeyFor(r, T);
        setTileKey(r, key);
        markTileDirty(key);
        return;
    }
    const qint64 newKey = tileKeyFor(r, T);
    const bool oversize = newKey == k_oversizeKey;
    const bool resident = mayBakeTileGeometry(r) || r.tileFillCount > 0 || r.tileStrokeCount > 0
        || r.poolFillFirst >= 0 || r.poolStrokeFirst >= 0;
    if (resident) {
        if (r.tileKey == k_oversizeKey && oversize) {
            m_oversizeChanges.push_back(&r);
            return;
        }
        if (r.tileKey != k_oversizeKey && oversize) {
            markTileDirty(r.tileKey);
            setTileKey(r, k_oversizeKey);
            m_oversizeDirty = true;
            return;
        }
        if (r.tileKey == k_oversizeKey && !oversize) {
            m_oversizeDirty = true;
            setTileKey(r, newKey);
            markTileDirty(newKey);
            return;
        }
        if (newKey != r.tileKey) {
            markTileDirty(r.tileKey);
            setTileKey(r, newKey);
            markTileDirty(newKey);
            return;
        }
        if (stackUnchanged && !m_knobs.noInPlace && !m_dirtyTiles.contains(newKey)) {
            if (r.queuedForPatch) {
                return;
            }
            const auto members = m_membership.constFind(newKey);
            const qint32 n = members == m_membership.cend() ? 0 : qint32(members->size() / 4);
            qint32 &counter = m_patchCounters[newKey];
            if (counter < std::max(n, 16) && m_patchList.size() <= 4095) {
                ++counter;
                r.queuedForPatch = true;
                m_patchList.push_back(&r);
                return;
            }
        }
        markTileDirty(newKey);
        return;
    }

    // Nothing baked: only the membership and the individually drawn lists move.
    if (newKey == r.tileKey) {
        return;
    }
    if (Tile *old = tileForKey(r.tileKey)) {
        old->individual.removeAll(&r);
    }
    Tile *target = nullptr;
    if (newKey == k_oversizeKey) {
        target = &m_oversizeTile;
    } else {
        target = &m_tiles[newKey];
    }
    if (!target->individual.contains(&r)) {
        target->individual.append(&r);
    }
    if (target->bounds.width() == 0 && target->bounds.height() == 0) {
        target->bounds = r.bounds;
    } else {
        target->bounds = target->bounds.united(r.bounds);
    }
    setTileKey(r, newKey);
}

Scene2DRenderer::Tile *Scene2DRenderer::tileForKey(qint64 key)
{
    if (key == k_oversizeKey) {
        return &m_oversizeTile;
    }
    if (key == k_unfiledKey) {
        return nullptr;
    }
    auto it = m_tiles.find(key);
    return it == m_tiles.end() ? nullptr : &*it;
}

qint64 Scene2DRenderer::gridKey(qint32 cx, qint32 cy)
{
    return qint64((quint64(quint32(cx)) << 32) | quint64(quint32(cy)));
}

qint64 Scene2DRenderer::tileKeyFor(const Renderable2D &record, double tileSize)
{
    const QRectF &b = record.bounds;
    const double w = b.width(), h = b.height();
    if (w > tileSize || h > tileSize) {
        return k_oversizeKey;
    }
    // Bounds that are not finite or whose cell does not fit 32 bits cannot be keyed on the
    // grid; the catch-all oversize tile draws them instead of an undefined conversion.
    const double fx = std::floor((b.x() + w / 2) / tileSize);
    const double fy = std::floor((b.y() + h / 2) / tileSize);
    constexpr double lo = double(std::numeric_limits<qint32>::min());
    constexpr double hi = double(std::numeric_limits<qint32>::max());
    if (!(fx >= lo && fx <= hi && fy >= lo && fy <= hi)) {
        return k_oversizeKey;
    }
    return gridKey(qint32(fx), qint32(fy));
}

void Scene2DRenderer::setTileKey(Renderable2D &record, qint64 key)
{
    if (key == record.tileKey && (record.tileKey == k_unfiledKey || record.tileMemberIndex >= 0)) {
        return;
    }
    if (record.tileKey != k_unfiledKey && record.tileMemberIndex >= 0) {
        auto it = m_membership.find(record.tileKey);
        if (it != m_membership.end() && qsizetype(it->size()) > record.tileMemberIndex
            && (*it)[size_t(record.tileMemberIndex)] == &record) {
            Renderable2D *last = it->back();
            (*it)[size_t(record.tileMemberIndex)] = last;
            last->tileMemberIndex = record.tileMemberIndex;
            it->pop_back();
            if (it->empty()) {
                m_membership.erase(it);
            }
        }
    }
    record.tileMemberIndex = -1;
    record.tileKey = key;
    if (key != k_unfiledKey) {
        auto &members = m_membership[key];
        record.tileMemberIndex = qint32(members.size());
        members.push_back(&record);
    }
}

void Scene2DRenderer::markTileDirty(qint64 key)
{
    if (key == k_unfiledKey) {
        return;
    }
    if (key == k_oversizeKey) {
        m_oversizeDirty = true;
        return;
    }
    m_dirtyTiles.insert(key);
}

bool Scene2DRenderer::mayBakeTileGeometry(const Renderable2D &record) const
{
    const bool projected = record.hasProjectedContent();
    if (record.meshDirty) {
        return !projected
            && (record.fillKind == 1 || (record.strokeOn && record.strokeColour.alpha() > 0));
    }
    return (record.fillKind == 1 && !record.solidFill.indices.isEmpty() && !projected)
        || hasStrokeDraw(record);
}

void Scene2DRenderer::flushPendingLists()
{
    for (Renderable2D *record : m_inPlaceList) {
        markTileDirty(record->tileKey);
    }
    if (!m_oversizeChanges.empty()) {
        m_oversizeDirty = true;
    }
    for (Renderable2D *record : m_patchList) {
        markTileDirty(record->tileKey);
        record->queuedForPatch = false;
    }
    m_inPlaceList.clear();
    m_oversizeChanges.clear();
    m_patchList.clear();
    m_patchCounters.clear();
}

void Scene2DRenderer::remove(const UniqueId &id)
{
    ++m_changeCount;
    endLift();
    quickEverythingChanged = true;
    quickRecordsRemoved = true;
    quickChanged.remove(id);
    view3DEverythingChanged = true;
    view3DChanged.remove(id);
    Renderable2D *record = find(id);
    if (record && (record->hasProjectedContent() || record->inProjectionBatch)) {
        projectionRebuildRequested = true;
    }
    flushPendingLists();
    qint64 oldKey = k_unfiledKey;
    if (record) {
        releaseTransPool(*record);
        oldKey = record->tileKey;
        // Tiles keep raw pointers in their lists until re-baked; drop this one now.
        if (Tile *tile = tileForKey(oldKey)) {
            tile->pooled.removeAll(record);
            tile->individual.removeAll(record);
        }
        setTileKey(*record, k_unfiledKey);
        m_rank.erase(record);
        m_freeSlots.push_back(record->slot);
        m_streamRecords.erase(
            std::remove(m_streamRecords.begin(), m_streamRecords.end(), record),
            m_streamRecords.end());
        m_lastStreamTiles.clear(); // the stream may list the record: rebuild it
        m_lastStreamTileOrder.clear();
        m_drawList.clear();        // per-frame lists hold raw pointers too
        m_drawBlocks.clear();
    }
    m_index.remove(id);
    m_lod.resident.remove(id);
    m_recordIndex.remove(id);
    destroyRecord(record);
    if (!record || m_tileSize <= 0 || m_fullRebuildRequested) {
        requestFullRebuildWithProjection();
    } else {
        markTileDirty(oldKey);
    }
    const bool wasSelected = selectedIds.remove(id);
    const bool wasMember = selectionGroupMembers.remove(id);
    if (wasSelected || wasMember) {
        selectionInkDirty = true;
    }
}

void Scene2DRenderer::clear()
{
    ++m_changeCount;
    m_index.clear();
    m_rank.clear();
    m_membership.clear();
    m_freeSlots.clear();
    m_slotHighWater = 0;
    m_depthTable.clear();
    m_rankDirty = false;
    m_lod.resident.clear();
    quickEverythingChanged = true;
    quickRecordsRemoved = true;
    quickChanged.clear();
    view3DEverythingChanged = true;
    view3DChanged.clear();
    m_streamRecords.clear();
    m_drawList.clear();
    m_drawBlocks.clear();
    m_inPlaceList.clear();
    m_oversizeChanges.clear();
    m_patchList.clear();
    m_patchCounters.clear();
    m_lifted.clear();
    m_liftActive = false;
    m_liftPending = false;
    releaseTiles();
    destroyAllRecords();
    selectedIds.clear();
    selectionGroupMembers.clear();
    releaseSelectionBatch();
    selectionInkDirty = false;
    releaseProjectionBatch();
    projectionInstanceCount = 0;
    projectionRebuildRequested = true;
    projectionDirty.clear();
    m_projectionDebugInjected = false;
}

bool Scene2DRenderer::restackInPainterOrder(const QList<UniqueId> &ids)
{
    Renderable2D *previous = nullptr;
    bool renumbered = false;
    for (const UniqueId &id : ids) {
        Renderable2D *r = find(id);
        if (!r) {
            continue;
        }
        if (previous && previous->stackValue == r->stackValue
            && r->sequence <= previous->sequence) {
            m_rank.erase(r);
            r->sequence = m_nextSequence++;
            r->filedStackValue = r->stackValue;
            m_rank.insert(r);
            renumbered = true;
        }
        previous = r;
    }
    if (!renumbered) {
        return false;
    }
    m_rankDirty = true;
    if (projectionInstanceCount > 0) {
        projectionRebuildRequested = true;
    }
    return true;
}

void Scene2DRenderer::refileRank(Renderable2D &record)
{
    m_rank.erase(&record);
    record.filedStackValue = record.stackValue;
    m_rank.insert(&record);
}

void Scene2DRenderer::markView3DDirty(const QList<UniqueId> &ids)
{
    for (const UniqueId &id : ids) {
        view3DChanged.insert(id);
        quickChanged.insert(id);
    }
}

void Scene2DRenderer::transformRenderables(const QList<UniqueId> &ids, const QTransform &t)
{
    if (t.isIdentity()) {
        return;
    }
    if (m_tileSize <= 0 || m_fullRebuildRequested) {
        for (const UniqueId &id : ids) {
            if (Renderable2D *r = find(id)) {
                applyAffineToRenderable(*r, t);
                touch(id);
            }
        }
        return;
    }
    for (const UniqueId &id : ids) {
        Renderable2D *r = find(id);
        if (!r) {
            continue;
        }
        applyAffineToRenderable(*r, t);
        const qint64 key = tileKeyFor(*r, m_tileSize);
        const bool keyUnchanged = r->tileKey == k_oversizeKey ? key == k_oversizeKey
                                                              : key == r->tileKey;
        if (!m_knobs.noInPlace && r->stackValue == r->filedStackValue && !r->meshDirty
            && keyUnchanged && inPlaceBakeStateMatches(*r)) {
            m_index.update(id, r->bounds);
            if (selectionConcerns(*r)) {
                selectionInkDirty = true;
            }
            m_inPlaceList.push_back(r);
        } else {
            touch(id);
        }
    }
}

void Scene2DRenderer::applyAffineToRenderable(Renderable2D &record, const QTransform &t)
{
    ensureStrokeResident(record);
    ensureFillSolidResident(record);
    const QRectF oldBounds = record.bounds;
    if (record.worldPath.isEmpty()) {
        record.bounds = t.mapRect(record.bounds);
    } else {
        record.worldPath = t.map(record.worldPath);
        record.bounds = record.worldPath.boundingRect();
    }
    if (!record.meshDirty) {
        auto mapPairs = [&t](QList<float> &xy) {
            for (qsizetype i = 0; i + 1 < xy.size(); i += 2) {
                const QPointF p = t.map(QPointF(xy[i], xy[i + 1]));
                xy[i] = float(p.x());
                xy[i + 1] = float(p.y());
            }
        };
        mapPairs(record.stencilFill.vertices);
        mapPairs(record.solidFill.vertices);
        for (StrokeVertex &v : record.stroke.vertices) {
            const QPointF a = t.map(QPointF(v.segA[0], v.segA[1]));
            const QPointF b = t.map(QPointF(v.segB[0], v.segB[1]));
            v.segA[0] = float(a.x());
            v.segA[1] = float(a.y());
            v.segB[0] = float(b.x());
            v.segB[1] = float(b.y());
        }
        const QRectF sb = t.mapRect(record.stencilFill.bounds);
        record.stencilFill.bounds = sb;
        record.coverQuad = {float(sb.x()),  float(sb.y()),  float(sb.x() + sb.width()),
                            float(sb.y()),  float(sb.x()),  float(sb.y() + sb.height()),
                            float(sb.x() + sb.width()), float(sb.y() + sb.height())};
        record.gpuDirty = true;
    }
    if (record.hasTextureQuad) {
        for (QPointF &p : record.textureQuad) {
            p = t.map(p);
        }
    } else if ((t.m12() != 0 || t.m21() != 0) && record.fillKind == 3) {
        const QRectF &b = oldBounds;
        record.textureQuad = {t.map(b.topLeft()), t.map(QPointF(b.x() + b.width(), b.y())),
                              t.map(QPointF(b.x(), b.y() + b.height())),
                              t.map(QPointF(b.x() + b.width(), b.y() + b.height()))};
        record.hasTextureQuad = true;
    }
    if (record.texFaceOutline) {
        auto copy = std::make_shared<TexFaceOutline>(*record.texFaceOutline);
        for (QPointF &p : copy->corners) {
            p = t.map(p);
        }
        record.texFaceOutline = copy;
    }
    if (record.hasCenter) {
        record.center = t.map(record.center);
    }
    if (record.hasSnapEndpoints) {
        for (QPointF &p : record.snapEndpoints) {
            p = t.map(p);
        }
    }
    if (record.hasClosePoint) {
        record.closePoint = t.map(record.closePoint);
        record.bounds = record.bounds.united(QRectF(record.closePoint, QSizeF(0, 0)));
    }
}

bool Scene2DRenderer::inPlaceBakeStateMatches(const Renderable2D &r) const
{
    if (!r.visible || !(r.opacity > 0)) {
        return false;
    }
    const bool projected = r.hasProjectedContent();
    bool fillMatch;
    if (r.fillKind == 1 && !r.solidFill.indices.isEmpty() && !projected) {
        const bool opaque = r.opacity >= 0.999 && r.fillOpacity >= 0.999
            && r.fillColour.alphaF() >= 0.999;
        fillMatch = r.tileFillFirst >= 0 && r.tileFillCount == r.solidFill.vertices.size() / 2
            && r.fillOpaque == opaque && indexHash(r.solidFill.indices) == r.fillIndexHash;
    } else {
        fillMatch = r.tileFillCount == 0;
    }
    bool strokeMatch;
    if (hasStrokeDraw(r)) {
        const bool opaque = r.strokeOn && r.strokeColour.alphaF() >= 0.999 && r.opacity >= 0.999;
        strokeMatch = r.tileStrokeFirst >= 0 && r.tileStrokeCount == r.stroke.vertices.size()
            && r.strokeOpaque == opaque && indexHash(r.stroke.indices) == r.strokeIndexHash;
    } else {
        strokeMatch = r.tileStrokeCount == 0;
    }
    return fillMatch && strokeMatch;
}

void Scene2DRenderer::endBulkIndex()
{
    if (m_bulkDepth == 0) {
        return;
    }
    if (--m_bulkDepth != 0) {
        return;
    }
    const bool trace = envFlag("TAVRIN_TRACE_VPBUILD");
    QElapsedTimer timer;
    timer.start();
    if (m_index.isEmpty()) {
        std::vector<double> sides;
        for (const UniqueId &id : m_bulkPending) {
            if (const Renderable2D *r = find(id)) {
                const double side = std::max(r->bounds.width(), r->bounds.height());
                if (side > 0) {
                    sides.push_back(side);
                }
            }
        }
        if (!sides.empty()) {
            auto middle = sides.begin() + qsizetype(sides.size() / 2);
            std::nth_element(sides.begin(), middle, sides.end());
            m_index.setCellSize(std::clamp(*middle, 256.0, 1000000.0));
        }
    }
    const double medianMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const int n = int(m_bulkPending.size());
    m_index.reserve(n, n);
    const double reserveMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (const UniqueId &id : m_bulkPending) {
        if (const Renderable2D *r = find(id)) {
            m_index.update(id, r->bounds);
        }
    }
    const double insertMs = timer.nsecsElapsed() / 1e6;
    std::vector<UniqueId>().swap(m_bulkPending);
    if (trace) {
        const SpatialIndex2D::Stats s = m_index.debugStats();
        std::fprintf(stderr,
                     "bulk-index decomp (x%d objs, cell %.0f su): median %.2f ms, reserve %.2f "
                     "ms, insert %.2f ms | cellRefs %lld (%.1f/obj), distinctCells %d, "
                     "oversized %d, densestCell %d\n",
                     n, m_index.cellSize(), medianMs, reserveMs, insertMs,
                     static_cast<long long>(s.cellRefs), double(s.cellRefs) / std::max(n, 1),
                     s.distinctCells, s.oversized, s.densestCell);
    }
}

bool Scene2DRenderer::isSettled() const
{
    return m_tileSize > 0 && !m_fullRebuildRequested && m_dirtyTiles.isEmpty() && !m_oversizeDirty
        && m_patchList.empty() && m_oversizeChanges.empty() && !m_rankDirty && !m_deferredTiles;
}

} // namespace Tavrin
