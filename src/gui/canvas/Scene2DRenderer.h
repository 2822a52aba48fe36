#pragma once

#include "gui/canvas/CanvasCamera.h"
#include "core/UniqueId.h"
#include "gui/canvas/CanvasPipelines.h"
#include "gui/canvas/LodResidency.h"
#include "gui/canvas/Renderable2D.h"
#include "gui/canvas/SpatialIndex2D.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QTransform>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QRhi;
class QRhiBuffer;
class QRhiCommandBuffer;
class QRhiRenderPassDescriptor;
class QRhiRenderTarget;
class QRhiResourceUpdateBatch;

namespace Tavrin {

// Retained-mode QRhi renderer of one 2D canvas. Providers edit records and call touch(); the
// store decides whether a record's tile is re-baked, patched in place or only re-filed, and
// every frame brings the world tiles up to date before drawing them. Opaque geometry lives in
// static per-tile buffers drawn in any order with depth testing against a per-record depth
// table; translucent geometry lives in a shared pool drawn through a depth-sorted index stream.
// All QRhi work stays on the GUI thread; only tessellation and chunk bakes use the pool.
class Scene2DRenderer
{
public:
    static constexpr qint64 k_oversizeKey = qint64(0x8000000000000000ULL);
    static constexpr qint64 k_unfiledKey = qint64(0x8000000000000001ULL);

    struct BatchedFillVertex
    {
        float x, y;
        float depth;
        quint8 colour[4];
    };
    static_assert(sizeof(BatchedFillVertex) == 16);

    struct BatchedStrokeVertex
    {
        float segA[2];
        float segB[2];
        float endSel;
        float arc;
        float halfWidthPx;
        float depth;
        quint8 colour[4];
    };
    static_assert(sizeof(BatchedStrokeVertex) == 36);

    struct TileBuild
    {
        QList<BatchedFillVertex> fillVertices;
        QList<quint32> fillIndices;
        QList<BatchedStrokeVertex> strokeVertices;
        QList<quint32> strokeIndices;
        QList<Renderable2D *> pooled;
        QList<Renderable2D *> individual;
        QRectF bounds{0, 0, 0, 0};
    };

    struct Tile
    {
        QRhiBuffer *fillVertexBuffer = nullptr;
        QRhiBuffer *fillIndexBuffer = nullptr;
        QRhiBuffer *strokeVertexBuffer = nullptr;
        QRhiBuffer *strokeIndexBuffer = nullptr;
        qint32 fillIndexCount = 0;
        qint32 strokeIndexCount = 0;
        QList<Renderable2D *> pooled;
        QList<Renderable2D *> individual;
        QRectF bounds{0, 0, 0, 0};
    };

    enum class LiftRebake { FullRebuild = 0, PartialRebuild = 1 };

    struct Knobs
    {
        bool read = false;
        bool noCull = false;
        bool noSort = false;
        bool noInPlace = false;
        bool projDepth = true;
        bool projDepthDebug = false;
        double projStrokeBias = 0.0003;
        double projTieStep = 0.001;
        double projBandMin = 1.0 / 512.0;
        int projTieCycle = 8;
        double projZShade = 0.2;
    };

    struct FrameStats
    {
        bool fullRebuild = false;
        bool partialRebuild = false;
        int dirtyTiles = 0;
        int scanned = 0;
        int baked = 0;
        int oversizeBaked = 0;
        int oversizeMembers = 0;
        int inPlace = 0;
        int tessellated = 0;
        int textureUploads = 0;
        qint64 uploadedBytes = 0;
        qint64 bakeNs = 0;
        qint64 finishNs = 0;
        qint64 oversizeNs = 0;
        qint64 tessNs = 0;
        qint64 textureNs = 0;
        qint64 partialNs = 0;
        qint64 totalNs = 0;
    };

    // GPU side of the selection outline; its contents are built by the selection highlight.
    struct SelectionOutline
    {
        QRhiBuffer *strokeVertexBuffer = nullptr;
        QRhiBuffer *strokeIndexBuffer = nullptr;
        QRhiBuffer *fillVertexBuffer = nullptr;
        QRhiBuffer *fillIndexBuffer = nullptr;
        qint32 strokeIndexCount = 0;
        qint32 fillIndexCount = 0;
        QList<BatchedStrokeVertex> strokeVertices;
        QSet<UniqueId> ids;
        QPointF translation;
    };

    // GPU side of the depth-ordered batch of projected line art; filled by its builder.
    struct ProjectionBatch
    {
        struct ArtEntry
        {
            QRhiBuffer *fillVertexBuffer = nullptr;
            QRhiBuffer *strokeVertexBuffer = nullptr;
        };
        QRhiBuffer *fillVertexBuffer = nullptr;
        QRhiBuffer *fillIndexBuffer = nullptr;
        QRhiBuffer *strokeVertexBuffer = nullptr;
        QRhiBuffer *strokeIndexBuffer = nullptr;
        QRhiBuffer *instanceBuffer = nullptr;
        QList<ArtEntry> arts;
        qint32 fillIndexCount = 0;
        qint32 strokeIndexCount = 0;
        bool patchable = false;
    };

    struct RankLess
    {
        bool operator()(const Renderable2D *a, const Renderable2D *b) const
        {
            if (a->filedStackValue != b->filedStackValue) {
                return a->filedStackValue < b->filedStackValue;
            }
            return a->sequence < b->sequence;
        }
    };

    Scene2DRenderer();
    ~Scene2DRenderer();
    Scene2DRenderer(const Scene2DRenderer &) = delete;
    Scene2DRenderer &operator=(const Scene2DRenderer &) = delete;

    // Life cycle
    void initialize(QRhi *rhi, QRhiRenderPassDescriptor *renderPass, int sampleCount);
    void releaseResources();
    void releaseTiles();
    void releaseTileBuffers(Tile &tile);
    void releaseProjectionBatch();
    void releaseSelectionBatch();
    void releaseOverlayGpu();
    void ensureKnobs();
    QRhi *rhi() const { return m_rhi; }
    CanvasPipelines &pipelines() { return m_pipelines; }

    // Records
    Renderable2D *renderable(const UniqueId &id, bool create);
    void touch(const UniqueId &id);
    void remove(const UniqueId &id);
    void clear();
    bool restackInPainterOrder(const QList<UniqueId> &ids);
    void refileRank(Renderable2D &record);
    void markView3DDirty(const QList<UniqueId> &ids);
    void transformRenderables(const QList<UniqueId> &ids, const QTransform &t);
    void applyAffineToRenderable(Renderable2D &record, const QTransform &t);
    bool inPlaceBakeStateMatches(const Renderable2D &record) const;
    void beginBulkIndex() { ++m_bulkDepth; }
    void endBulkIndex();

    // Tiles
    static qint64 tileKeyFor(const Renderable2D &record, double tileSize);
    static qint64 gridKey(qint32 cx, qint32 cy);
    void setTileKey(Renderable2D &record, qint64 key);
    void markTileDirty(qint64 key);
    bool mayBakeTileGeometry(const Renderable2D &record) const;

    // Tessellation and residency
    void tessellateMesh(Renderable2D &record) const;
    void ensureMesh(Renderable2D &record);
    void ensureStrokeResident(Renderable2D &record) const;
    void ensureFillSolidResident(Renderable2D &record) const;
    void evictFillSolidMesh(Renderable2D &record) const;
    static bool hasStrokeDraw(const Renderable2D &record);
    bool buildCpuGeometry(double scale, const QRectF &rect);
    void ensureTexture(Renderable2D &record, QRhiResourceUpdateBatch *batch);
    QString memoryReport() const;

    // Baking
    static quint64 indexHash(const QList<quint32> &indices);
    static quint8 packChannel(float c);
    static void bakeFillVerts(const Renderable2D &record, QList<BatchedFillVertex> &vertices,
                              QList<quint32> &indices, float depth);
    static void bakeStrokeVerts(const Renderable2D &record, QList<BatchedStrokeVertex> &vertices,
                                QList<quint32> &indices, float depth, double dpr);
    void bakeObjectIntoBuild(Renderable2D &record, TileBuild &build, double dpr) const;
    void finishTile(QRhiResourceUpdateBatch *batch, TileBuild &build, Tile &tile, double dpr);
    void releaseTransPool(Renderable2D &record);

    // Per-frame rebuild, lift, ranking
    void rebuildTiles(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, double dpr,
                      const QRectF &visibleWorld);
    void rebuildTilesFull(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, double dpr,
                          const QRectF &visibleWorld);
    bool liftSelection(const QList<UniqueId> &ids);
    void performLift(QRhiResourceUpdateBatch *batch, double dpr, LiftRebake mode);
    void endLift();
    void rerank();
    void uploadDepthTable(QRhiResourceUpdateBatch *batch);
    void requestFullRebuild() { m_fullRebuildRequested = true; }

    // One frame into a render target whose pass has not begun; endPassUpdates (a readback, say)
    // go with the end of the pass. False when nothing could be recorded (no QRhi, target,
    // command buffer or pipelines); the caller then clears itself.
    bool render(QRhiCommandBuffer *cb, QRhiRenderTarget *target, const CanvasCamera &camera,
                const QColor &clearColour, const QSize &pixelSize, double dpr,
                QRhiResourceUpdateBatch *endPassUpdates = nullptr);

    QMatrix4x4 liftTransform;

    // Read-only views for the canvas views, diagnostics and tests.
    const QHash<UniqueId, Renderable2D *> &records() const { return m_recordIndex; }
    const std::set<Renderable2D *, RankLess> &rankSet() const { return m_rank; }
    const QHash<qint64, Tile> &tiles() const { return m_tiles; }
    const Tile &oversizeTile() const { return m_oversizeTile; }
    const Tile &liftTile() const { return m_liftTile; }
    const QHash<qint64, std::vector<Renderable2D *>> &tileMembership() const
    {
        return m_membership;
    }
    const QSet<qint64> &dirtyTiles() const { return m_dirtyTiles; }
    bool oversizeDirty() const { return m_oversizeDirty; }
    const std::vector<Renderable2D *> &patchList() const { return m_patchList; }
    const std::vector<Renderable2D *> &inPlaceList() const { return m_inPlaceList; }
    const std::vector<Renderable2D *> &oversizeChangeList() const { return m_oversizeChanges; }
    const QList<BatchedFillVertex> &fillPool() const { return m_fillPool; }
    const QList<BatchedStrokeVertex> &strokePool() const { return m_strokePool; }
    qint64 fillPoolWaste() const { return m_fillPoolWaste; }
    qint64 strokePoolWaste() const { return m_strokePoolWaste; }
    const std::vector<float> &depthTable() const { return m_depthTable; }
    const std::vector<Renderable2D *> &streamRecords() const { return m_streamRecords; }
    int streamFillIndexCount() const { return m_streamFill.count; }
    int streamStrokeIndexCount() const { return m_streamStroke.count; }
    int fillPoolBufferCapacity() const { return m_fillPoolGpu.capacity; }
    const std::vector<Renderable2D *> &drawList() const { return m_drawList; }
    const SelectionOutline &selectionOutline() const { return m_outline; }
    const ProjectionBatch &projectionBatch() const { return m_projection; }
    const SpatialIndex2D &spatialIndex() const { return m_index; }
    SpatialIndex2D &spatialIndex() { return m_index; }
    double tileSize() const { return m_tileSize; }
    bool fullRebuildRequested() const { return m_fullRebuildRequested; }
    bool rankDirty() const { return m_rankDirty; }
    bool liftActive() const { return m_liftActive; }
    bool liftPending() const { return m_liftPending; }
    bool deferredTiles() const { return m_deferredTiles; }
    bool isSettled() const;
    quint64 generation() const { return m_generation; }
    quint64 changeCount() const { return m_changeCount; }
    const FrameStats &frameStats() const { return m_stats; }
    const Knobs &knobs() const { return m_knobs; }
    Knobs &knobs() { return m_knobs; }
    LodResidency &lodResidency() { return m_lod; }
    quint64 residencyFrame() const { return m_residencyFrame; }
    int evictedRecords() const { return m_evictedRecords; }
    double lastFullRebuildDpr() const { return m_lastFullDpr; }
    static double tileSizeForCell(double baseCell);

    // Change channels read and cleared by the 3D view, the Qt Quick item and the projection
    // batch; the selection state the canvas view pushes.
    QSet<UniqueId> quickChanged;
    bool quickEverythingChanged = true;
    bool quickRecordsRemoved = false;
    QSet<UniqueId> view3DChanged;
    bool view3DEverythingChanged = true;
    QSet<UniqueId> projectionDirty;
    bool projectionRebuildRequested = true;
    int projectionInstanceCount = 0;
    bool categoryNeutral = false;
    QSet<UniqueId> selectedIds;
    QSet<UniqueId> selectionGroupMembers;
    bool selectionInkDirty = false;
    UniqueId rememberedTranslationId = UniqueId::null();
    QPointF rememberedTranslation;
    QHash<UniqueId, QPointF> pendingTranslations;

private:
    struct PoolGpu
    {
        QRhiBuffer *buffer = nullptr;
        int capacity = 0;
    };
    struct StreamBuffer
    {
        QRhiBuffer *buffer = nullptr;
        int capacity = 0;
        int count = 0;
    };

    // Tessellation counts and retained mesh bytes of one full rebuild.
    struct TessellationTally
    {
        qint64 records = 0;
        qint64 ns = 0;
        double strokeBytes = 0;
        double solidBytes = 0;
        double stencilBytes = 0;
    };
    // Uploads of at least this many bytes are run and their staged copies dropped at once.
    static constexpr qint64 k_stagingFlushBytes = 16 * 1024 * 1024;

    Renderable2D *find(const UniqueId &id) const;
    void tessellateDirty(const std::vector<Renderable2D *> &records, TessellationTally &tally);
    static void recycleBuild(TileBuild &build);
    void submitUploads(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, qint64 bytes);
    void requestFullRebuildWithProjection();
    bool selectionConcerns(const Renderable2D &record) const;
    void flushPendingLists();
    void rebuildTilesPartial(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, double dpr);
    struct ChunkTally
    {
        qint64 bakeNs = 0;
        qint64 finishNs = 0;
        qint64 peakBytes = 0;
    };
    ChunkTally bakeTileGroups(QRhiCommandBuffer *cb, QRhiResourceUpdateBatch *&batch, double dpr,
                              const std::vector<std::vector<Renderable2D *>> &groups,
                              const std::function<void(const std::vector<Renderable2D *> &)> &prepare,
                              const std::function<void(size_t, Tile &)> &place);
    bool rebakeInPlace(Renderable2D &record, Tile &tile, QRhiResourceUpdateBatch *batch,
                       double dpr);
    Tile *tileForKey(qint64 key);
    void uploadPool(QRhiResourceUpdateBatch *batch, PoolGpu &gpu, const void *data, int length,
                    int vertexSize, int &dirtyStart, int &dirtyEnd);
    void buildStreamIndices(QRhiResourceUpdateBatch *batch, bool fill, StreamBuffer &stream);
    void compactPools();
    void fillPoolSlot(Renderable2D &record, const QList<BatchedFillVertex> &vertices,
                      const QList<quint32> &indices);
    void strokePoolSlot(Renderable2D &record, const QList<BatchedStrokeVertex> &vertices,
                        const QList<quint32> &indices, double dpr);
    void collectDirectRecords(const std::vector<const Tile *> &drawTiles, const QRectF &visible,
                              double scale, QRhiResourceUpdateBatch *batch);
    bool ensureRecordBuffers(Renderable2D &record, QRhiResourceUpdateBatch *batch);
    void widenFillDirty(int first, int end);
    void widenStrokeDirty(int first, int end);

    QRhi *m_rhi = nullptr;
    CanvasPipelines m_pipelines;
    int m_sampleCount = 0;
    QList<quint32> m_passFormat;
    // Records live in blocks of k_recordBlock places, so that a million records are a thousand
    // allocations rather than a million; a removed record's place is reused first. Records
    // never move: tiles, lists and providers hold their addresses.
    struct alignas(Renderable2D) RecordPlace
    {
        unsigned char bytes[sizeof(Renderable2D)];
    };
    static constexpr size_t k_recordBlock = 1024;
    Renderable2D *constructRecord(const UniqueId &id);
    void destroyRecord(Renderable2D *record);
    void destroyAllRecords();
    std::vector<std::unique_ptr<RecordPlace[]>> m_recordBlocks;
    size_t m_recordBlockUsed = 0;
    std::vector<void *> m_freeRecordPlaces;
    QHash<UniqueId, Renderable2D *> m_recordIndex; // owns its values through the blocks
    quint64 m_nextSequence = 1;
    quint64 m_changeCount = 0;
    SpatialIndex2D m_index;
    int m_bulkDepth = 0;
    std::vector<UniqueId> m_bulkPending;
    bool m_fullRebuildRequested = true;
    std::set<Renderable2D *, RankLess> m_rank;
    bool m_rankDirty = false;
    int m_rankedCount = 0;
    std::vector<float> m_depthTable;
    bool m_depthTableDirty = false;
    std::vector<qint32> m_freeSlots;
    qint32 m_slotHighWater = 0;
    double m_tileSize = 0.0;
    QHash<qint64, std::vector<Renderable2D *>> m_membership;
    QHash<qint64, Tile> m_tiles;
    Tile m_oversizeTile;
    QSet<qint64> m_dirtyTiles;
    bool m_oversizeDirty = false;
    std::vector<Renderable2D *> m_inPlaceList;
    std::vector<Renderable2D *> m_oversizeChanges;
    std::vector<Renderable2D *> m_patchList;
    QHash<qint64, qint32> m_patchCounters;
    double m_lastFullDpr = 0.0;
    bool m_deferredTiles = false;
    quint64 m_generation = 0;
    FrameStats m_stats;
    Knobs m_knobs;
    LodResidency m_lod;
    quint64 m_residencyFrame = 0;
    int m_evictedRecords = 0;

    // Transient pool and stream of translucent geometry.
    QList<BatchedFillVertex> m_fillPool;
    QList<BatchedStrokeVertex> m_strokePool;
    qint64 m_fillPoolWaste = 0;
    qint64 m_strokePoolWaste = 0;
    int m_fillDirtyStart = -1, m_fillDirtyEnd = -1;
    int m_strokeDirtyStart = -1, m_strokeDirtyEnd = -1;
    PoolGpu m_fillPoolGpu;
    PoolGpu m_strokePoolGpu;
    std::vector<Renderable2D *> m_streamRecords;
    QList<quint32> m_streamScratch;
    StreamBuffer m_streamFill;
    StreamBuffer m_streamStroke;
    quint64 m_lastStreamGeneration = 0;
    std::vector<const Tile *> m_lastStreamTiles;
    std::vector<const Tile *> m_lastStreamTileOrder; // last frame's visible tiles, unsorted

    // Lift.
    std::vector<Renderable2D *> m_lifted;
    std::vector<char> m_liftTileRebuilt;
    bool m_liftPending = false;
    bool m_liftActive = false;
    Tile m_liftTile;

    std::vector<Renderable2D *> m_partialScratch;
    std::vector<QRhiBuffer *> m_retiredTileBuffers; // released by this frame's tile rebuild

    // Records drawn one by one (textured fills) this frame, back to front, with the uniform
    // block each one uses.
    std::vector<Renderable2D *> m_drawList;
    std::vector<int> m_drawBlocks;

    SelectionOutline m_outline;
    ProjectionBatch m_projection;
    bool m_projectionDebugInjected = false;
};

} // namespace Tavrin
