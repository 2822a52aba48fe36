// The frame: bring tiles up to date, cull, stream translucent geometry, draw.
#include "gui/canvas/ReleaseLater.h"
#include "gui/canvas/Scene2DRenderer.h"
#include "gui/canvas/UniformBlock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QtGui/private/qrhi_p.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Tavrin {

namespace {

UniformBlock makeBlock(const QMatrix4x4 &mvp, const QSize &pixelSize, float zoom)
{
    UniformBlock block{};
    std::memcpy(block.mvp, mvp.constData(), sizeof(block.mvp));
    block.color[0] = block.color[1] = block.color[2] = block.color[3] = 1.0f;
    block.viewportPx[0] = float(pixelSize.width());
    block.viewportPx[1] = float(pixelSize.height());
    block.halfWidthPx = 0.0f;
    block.zoom = zoom;
    return block;
}

bool intersectsClosed(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom()
        && b.top() <= a.bottom();
}

// Zoom builders, and re-uploads of textures that already exist, each get this much time per
// frame, so that a zoom over many text records spreads their work over several frames.
constexpr qint64 k_frameBudgetNs = 6'000'000;

struct TexQuadVertex
{
    float x, y, u, v;
};

// Texture corners in strip order: top-left, top-right, bottom-left, bottom-right.
std::array<TexQuadVertex, 4> texQuadOf(const Renderable2D &r)
{
    std::array<QPointF, 4> corners;
    if (r.hasTextureQuad) {
        corners = r.textureQuad;
    } else {
        const QRectF &b = r.bounds;
        corners = {b.topLeft(), QPointF(b.x() + b.width(), b.y()),
                   QPointF(b.x(), b.y() + b.height()),
                   QPointF(b.x() + b.width(), b.y() + b.height())};
    }
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::array<TexQuadVertex, 4> quad;
    for (int i = 0; i < 4; ++i) {
        quad[size_t(i)] = {float(corners[size_t(i)].x()), float(corners[size_t(i)].y()), uv[i][0],
                           uv[i][1]};
    }
    return quad;
}

} // namespace

bool Scene2DRenderer::ensureRecordBuffers(Renderable2D &r, QRhiResourceUpdateBatch *batch)
{
    const quint32 vertexBytes = quint32(r.stencilFill.vertices.size() * 4);
    const quint32 indexBytes = quint32(r.stencilFill.indices.size() * 4);
    if (vertexBytes == 0 || indexBytes == 0) {
        releaseLater(r.stencilVertexBuffer);
        releaseLater(r.stencilIndexBuffer);
        return false;
    }
    auto fit = [this](QRhiBuffer *&buffer, QRhiBuffer::Type type,
                      QRhiBuffer::UsageFlags usage, quint32 bytes) {
        if (buffer && quint32(buffer->size()) == bytes) {
            return true;
        }
        releaseLater(buffer);
        QRhiBuffer *created = m_rhi->newBuffer(type, usage, bytes);
        if (!created->create()) {
            delete created;
            return false;
        }
        buffer = created;
        return true;
    };
    const bool stale = r.gpuDirty || !r.stencilVertexBuffer || !r.stencilIndexBuffer
        || quint32(r.stencilVertexBuffer->size()) != vertexBytes
        || quint32(r.stencilIndexBuffer->size()) != indexBytes;
    if (stale) {
        if (!fit(r.stencilVertexBuffer, QRhiBuffer::Static, QRhiBuffer::VertexBuffer,
                 vertexBytes)
            || !fit(r.stencilIndexBuffer, QRhiBuffer::Static, QRhiBuffer::IndexBuffer,
                    indexBytes)) {
            return false; // gpuDirty stays: the next frame tries again
        }
        batch->uploadStaticBuffer(r.stencilVertexBuffer, 0, vertexBytes,
                                  r.stencilFill.vertices.constData());
        batch->uploadStaticBuffer(r.stencilIndexBuffer, 0, indexBytes,
                                  r.stencilFill.indices.constData());
        m_stats.uploadedBytes += vertexBytes + indexBytes;
        r.gpuDirty = false;
    }
    // The textured quad follows bounds and texture corners, which providers change without
    // a path change; it is rewritten every frame the record is drawn.
    return fit(r.textureBuffer, QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer,
               quint32(sizeof(TexQuadVertex) * 4));
}

void Scene2DRenderer::collectDirectRecords(const std::vector<const Tile *> &drawTiles,
                                           const QRectF &visible, double scale,
                                           QRhiResourceUpdateBatch *batch)
{
    m_drawList.clear();
    auto drawable = [](const Renderable2D *r) {
        return r->fillKind == 3 && r->visible && r->opacity > 0;
    };
    for (const Tile *tile : drawTiles) {
        for (Renderable2D *r : tile->individual) {
            if (drawable(r) && !r->lifted
                && (m_knobs.noCull || intersectsClosed(r->bounds, visible))) {
                m_drawList.push_back(r);
            }
        }
    }
    if (m_liftActive) {
        for (Renderable2D *r : m_lifted) {
            if (drawable(r)
                && (m_knobs.noCull || intersectsClosed(liftTransform.mapRect(r->bounds), visible))) {
                m_drawList.push_back(r);
            }
        }
    }

    QElapsedTimer budget;
    budget.start();
    qint64 builderNs = 0;
    for (Renderable2D *r : m_drawList) {
        if (!r->zoomBuilder || builderNs >= k_frameBudgetNs) {
            continue;
        }
        const bool due = r->builderPending
            || (r->rebuildsOnZoom
                && (r->lastBuildScale != scale
                    || r->buildEpoch != Renderable2D::s_zoomBuildEpoch));
        if (!due) {
            continue;
        }
        const qint64 start = budget.nsecsElapsed();
        r->zoomBuilder(scale);
        r->builderPending = false;
        r->lastBuildScale = scale;
        r->buildEpoch = Renderable2D::s_zoomBuildEpoch;
        builderNs += budget.nsecsElapsed() - start;
    }

    if (!m_knobs.noSort) {
        std::sort(m_drawList.begin(), m_drawList.end(),
                  [](const Renderable2D *a, const Renderable2D *b) {
                      if (a->depth != b->depth) {
                          return a->depth > b->depth;
                      }
                      return a->sequence < b->sequence;
                  });
    }

    const qint64 textureNsBefore = m_stats.textureNs;
    for (Renderable2D *r : m_drawList) {
        ensureMesh(*r);
        ensureRecordBuffers(*r, batch);
        const bool budgetSpent = m_stats.textureNs - textureNsBefore >= k_frameBudgetNs;
        if (!(r->texture && budgetSpent)) {
            ensureTexture(*r, batch);
        }
        if (r->textureEvictHook) {
            r->lastUsedFrame = m_residencyFrame;
            if (r->textureBytes > 0) {
                m_lod.resident.insert(r->id);
            }
        }
    }
}

bool Scene2DRenderer::render(QRhiCommandBuffer *cb, QRhiRenderTarget *target,
                             const CanvasCamera &camera, const QColor &clearColour,
                             const QSize &pixelSize, double dpr,
                             QRhiResourceUpdateBatch *endPassUpdates)
{
    if (!m_rhi || !target || !cb || !m_pipelines.ready) {
        return false;
    }
    m_stats = FrameStats();
    ensureKnobs();
    const QRectF visible = camera.visibleWorldRect();
    QRhiResourceUpdateBatch *batch = m_rhi->nextResourceUpdateBatch();
    rebuildTiles(cb, batch, dpr, visible);

    // Cull.
    std::vector<const Tile *> drawTiles;
    for (const Tile &tile : std::as_const(m_tiles)) {
        if (m_knobs.noCull || intersectsClosed(tile.bounds, visible)) {
            drawTiles.push_back(&tile);
        }
    }
    drawTiles.push_back(&m_oversizeTile);

    // Translucent pool: compact when mostly waste, then upload what changed.
    if (m_fillPoolWaste >= 65537 && m_fillPool.size() < 2 * m_fillPoolWaste) {
        compactPools();
    } else if (m_strokePoolWaste >= 65537 && m_strokePool.size() < 2 * m_strokePoolWaste) {
        compactPools();
    }
    uploadPool(batch, m_fillPoolGpu, m_fillPool.constData(), int(m_fillPool.size()), 16,
               m_fillDirtyStart, m_fillDirtyEnd);
    uploadPool(batch, m_strokePoolGpu, m_strokePool.constData(), int(m_strokePool.size()), 36,
               m_strokeDirtyStart, m_strokeDirtyEnd);

    // Transient stream, rebuilt only when the baked state or the visible tile set changed. The
    // tile table yields an unchanged set in the same order, so the sorted comparison is needed
    // only when the order differs.
    bool tilesChanged = drawTiles != m_lastStreamTileOrder;
    std::vector<const Tile *> tileSet;
    if (tilesChanged) {
        tileSet = drawTiles;
        std::sort(tileSet.begin(), tileSet.end());
        tilesChanged = tileSet != m_lastStreamTiles;
    }
    if (m_generation != m_lastStreamGeneration || tilesChanged) {
        m_streamRecords.clear();
        for (const Tile *tile : drawTiles) {
            for (Renderable2D *r : tile->pooled) {
                if (!r->lifted && r->visible && r->opacity > 0
                    && (r->poolFillFirst >= 0 || r->poolStrokeFirst >= 0)) {
                    m_streamRecords.push_back(r);
                }
            }
        }
        std::sort(m_streamRecords.begin(), m_streamRecords.end(),
                  [](const Renderable2D *a, const Renderable2D *b) {
                      if (a->depth != b->depth) {
                          return a->depth > b->depth;
                      }
                      return a->sequence < b->sequence;
                  });
        buildStreamIndices(batch, true, m_streamFill);
        buildStreamIndices(batch, false, m_streamStroke);
        m_lastStreamGeneration = m_generation;
        if (tileSet.empty()) {
            tileSet = drawTiles;
            std::sort(tileSet.begin(), tileSet.end());
        }
        m_lastStreamTiles = std::move(tileSet);
    }
    m_lastStreamTileOrder = std::move(drawTiles);
    const std::vector<const Tile *> &visibleTiles = m_lastStreamTileOrder;

    // Records drawn one by one; their payloads are stamped for the level-of-detail residency.
    collectDirectRecords(visibleTiles, visible, camera.scale, batch);
    m_evictedRecords += m_lod.collect(
        m_residencyFrame, [this](const UniqueId &id) { return m_recordIndex.value(id, nullptr); },
        [](Renderable2D &r) {
            if (r.textureBindings) {
                r.textureBindings->deleteLater();
                r.textureBindings = nullptr;
            }
            if (r.texture) {
                r.texture->deleteLater();
                r.texture = nullptr;
            }
            r.textureDirty = true;
        });
    ++m_residencyFrame;

    // Uniform blocks: 0 for the tiles and the stream, 1 for the lift tile, then one per distinct
    // (lifted, depth, alpha) of the textured records.
    const QMatrix4x4 viewProjection = m_rhi->clipSpaceCorrMatrix()
        * camera.viewProjectionMatrix();
    const float zoom = float(camera.scale * dpr);
    std::vector<UniformBlock> blocks{makeBlock(viewProjection, pixelSize, zoom),
                                     makeBlock(viewProjection * liftTransform, pixelSize, zoom)};
    m_drawBlocks.assign(m_drawList.size(), -1);
    {
        QHash<QByteArray, int> shared;
        for (size_t i = 0; i < m_drawList.size(); ++i) {
            const Renderable2D *r = m_drawList[i];
            UniformBlock block = blocks[r->lifted ? 1 : 0];
            block.halfWidthPx = r->depth;
            block.color[3] = float(r->opacity * r->fillOpacity);
            const QByteArray key(reinterpret_cast<const char *>(&block), sizeof(block));
            auto it = shared.constFind(key);
            if (it == shared.cend()) {
                it = shared.insert(key, int(blocks.size()));
                blocks.push_back(block);
            }
            m_drawBlocks[i] = *it;
        }
    }
    const bool blocksReady = m_pipelines.ensureUniformCapacity(int(blocks.size()) + 4)
        && m_pipelines.uniformBuffer;
    if (blocksReady) {
        // A grown uniform buffer leaves older texture binding sets pointing at the old one; a
        // set that could not be made is tried again.
        for (Renderable2D *r : m_drawList) {
            if (r->textureBindingsGeneration != m_pipelines.uniformGeneration
                || (r->texture && !r->textureBindings)) {
                releaseLater(r->textureBindings);
                r->textureBindings = r->texture ? m_pipelines.newTextureSrb(r->texture) : nullptr;
                r->textureBindingsGeneration = m_pipelines.uniformGeneration;
            }
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            batch->updateDynamicBuffer(m_pipelines.uniformBuffer,
                                       quint32(i) * m_pipelines.uniformStride,
                                       sizeof(UniformBlock), &blocks[i]);
        }
        for (Renderable2D *r : m_drawList) {
            if (r->textureBuffer) {
                const std::array<TexQuadVertex, 4> quad = texQuadOf(*r);
                batch->updateDynamicBuffer(r->textureBuffer, 0, sizeof(quad), quad.data());
            }
        }
    } else {
        // Without a uniform buffer nothing can be drawn safely; the frame is only cleared.
        qWarning("Scene2DRenderer: no uniform buffer for this frame; drawing skipped");
    }

    cb->beginPass(target, clearColour, {1.0f, 0}, batch);
    if (blocksReady) {
        // Vulkan applies the viewport to the bound pipeline: bind first, then set it.
        const QRhiViewport viewport(0, 0, float(pixelSize.width()), float(pixelSize.height()));
        auto usePipeline = [&](QRhiGraphicsPipeline *pipeline) {
            cb->setGraphicsPipeline(pipeline);
            cb->setViewport(viewport);
        };
        const QRhiCommandBuffer::DynamicOffset mainOffset(0, 0);
        const QRhiCommandBuffer::DynamicOffset liftOffset(0, m_pipelines.uniformStride);
        // Every tile of a pass draws with the same bindings and uniform block: they are bound
        // once per pass and whenever the block changes, not once per tile.
        const QRhiCommandBuffer::DynamicOffset *boundOffset = nullptr;
        auto bindDepth = [&](const QRhiCommandBuffer::DynamicOffset &offset) {
            if (boundOffset != &offset) {
                cb->setShaderResources(m_pipelines.depthBindings, 1, &offset);
                boundOffset = &offset;
            }
        };
        auto drawFills = [&](const Tile &tile, const QRhiCommandBuffer::DynamicOffset &offset) {
            if (tile.fillIndexCount <= 0 || !tile.fillVertexBuffer || !tile.fillIndexBuffer) {
                return;
            }
            bindDepth(offset);
            const QRhiCommandBuffer::VertexInput input(tile.fillVertexBuffer, 0);
            cb->setVertexInput(0, 1, &input, tile.fillIndexBuffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(tile.fillIndexCount));
        };
        auto drawStrokes = [&](const Tile &tile, const QRhiCommandBuffer::DynamicOffset &offset) {
            if (tile.strokeIndexCount <= 0 || !tile.strokeVertexBuffer
                || !tile.strokeIndexBuffer) {
                return;
            }
            bindDepth(offset);
            const QRhiCommandBuffer::VertexInput input(tile.strokeVertexBuffer, 0);
            cb->setVertexInput(0, 1, &input, tile.strokeIndexBuffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(tile.strokeIndexCount));
        };

        usePipeline(m_pipelines.fillBatchedOpaque);
        boundOffset = nullptr;
        for (const Tile *tile : visibleTiles) {
            drawFills(*tile, mainOffset);
        }
        if (m_liftActive) {
            drawFills(m_liftTile, liftOffset);
        }
        usePipeline(m_pipelines.strokeBatchedOpaque);
        boundOffset = nullptr;
        for (const Tile *tile : visibleTiles) {
            drawStrokes(*tile, mainOffset);
        }
        if (m_liftActive) {
            drawStrokes(m_liftTile, liftOffset);
        }
        if (m_streamFill.count > 0 && m_fillPoolGpu.buffer && m_streamFill.buffer) {
            usePipeline(m_pipelines.fillBatchedTranslucent);
            cb->setShaderResources(m_pipelines.depthBindings, 1, &mainOffset);
            const QRhiCommandBuffer::VertexInput input(m_fillPoolGpu.buffer, 0);
            cb->setVertexInput(0, 1, &input, m_streamFill.buffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(m_streamFill.count));
        }
        if (m_streamStroke.count > 0 && m_strokePoolGpu.buffer && m_streamStroke.buffer) {
            usePipeline(m_pipelines.strokeBatchedTranslucent);
            cb->setShaderResources(m_pipelines.depthBindings, 1, &mainOffset);
            const QRhiCommandBuffer::VertexInput input(m_strokePoolGpu.buffer, 0);
            cb->setVertexInput(0, 1, &input, m_streamStroke.buffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(m_streamStroke.count));
        }
        // Textured fills: the fans set the stencil by parity, the textured quad covers where it
        // is set and clears it again.
        for (size_t i = 0; i < m_drawList.size(); ++i) {
            const Renderable2D *r = m_drawList[i];
            if (!r->texture || !r->textureBindings || !r->stencilVertexBuffer
                || !r->stencilIndexBuffer || !r->textureBuffer || r->stencilIndexCount == 0) {
                continue;
            }
            const QRhiCommandBuffer::DynamicOffset offset(
                0, quint32(m_drawBlocks[i]) * m_pipelines.uniformStride);
            usePipeline(m_pipelines.fillStencil);
            cb->setShaderResources(m_pipelines.sharedBindings, 1, &offset);
            cb->setStencilRef(0);
            const QRhiCommandBuffer::VertexInput fan(r->stencilVertexBuffer, 0);
            cb->setVertexInput(0, 1, &fan, r->stencilIndexBuffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(r->stencilIndexCount);
            usePipeline(m_pipelines.texQuad);
            cb->setShaderResources(r->textureBindings, 1, &offset);
            cb->setStencilRef(0);
            const QRhiCommandBuffer::VertexInput quad(r->textureBuffer, 0);
            cb->setVertexInput(0, 1, &quad);
            cb->draw(4);
        }
    }
    cb->endPass(endPassUpdates);
    return true;
}

} // namespace Tavrin
