// The frame: bring tiles up to date, cull, stream translucent geometry, draw.
#include "gui/canvas/Scene2DRenderer.h"

#include <QtGui/private/qrhi_p.h>

#include <cstring>

namespace Tavrin {

namespace {

struct UniformBlock
{
    float mvp[16];
    float color[4];
    float viewportPx[2];
    float halfWidthPx;
    float zoom;
};
static_assert(sizeof(UniformBlock) == CanvasPipelines::k_uniformBlockSize);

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

} // namespace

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

    // Transient stream, rebuilt only when the baked state or the visible tile set changed.
    std::vector<const Tile *> tileSet = drawTiles;
    std::sort(tileSet.begin(), tileSet.end());
    if (m_generation != m_lastStreamGeneration || tileSet != m_lastStreamTiles) {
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
        m_lastStreamTiles = tileSet;
    }

    // Level-of-detail bookkeeping of the evictable payloads drawn this frame.
    for (const Tile *tile : drawTiles) {
        for (Renderable2D *r : tile->individual) {
            if (r->visible && r->opacity > 0 && r->textureEvictHook) {
                r->lastUsedFrame = m_residencyFrame;
                if (r->textureBytes > 0) {
                    m_lod.resident.insert(r->id);
                }
            }
        }
    }
    m_evictedRecords += m_lod.collect(
        m_residencyFrame, [this](const CanvasId &id) { return m_recordIndex.value(id, nullptr); },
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

    // Uniform blocks: 0 for the tiles and the stream, 1 for the lift tile.
    const QMatrix4x4 viewProjection = m_rhi->clipSpaceCorrMatrix()
        * camera.viewProjectionMatrix();
    const float zoom = float(camera.scale * dpr);
    const bool blocksReady = m_pipelines.ensureUniformCapacity(2 + 4)
        && m_pipelines.uniformBuffer;
    if (blocksReady) {
        const UniformBlock main = makeBlock(viewProjection, pixelSize, zoom);
        const UniformBlock lift = makeBlock(viewProjection * liftTransform, pixelSize, zoom);
        batch->updateDynamicBuffer(m_pipelines.uniformBuffer, 0, sizeof(main), &main);
        batch->updateDynamicBuffer(m_pipelines.uniformBuffer, m_pipelines.uniformStride,
                                   sizeof(lift), &lift);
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
        auto drawFills = [&](const Tile &tile, const QRhiCommandBuffer::DynamicOffset &offset) {
            if (tile.fillIndexCount <= 0 || !tile.fillVertexBuffer || !tile.fillIndexBuffer) {
                return;
            }
            cb->setShaderResources(m_pipelines.depthBindings, 1, &offset);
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
            cb->setShaderResources(m_pipelines.depthBindings, 1, &offset);
            const QRhiCommandBuffer::VertexInput input(tile.strokeVertexBuffer, 0);
            cb->setVertexInput(0, 1, &input, tile.strokeIndexBuffer, 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(tile.strokeIndexCount));
        };

        usePipeline(m_pipelines.fillBatchedOpaque);
        for (const Tile *tile : drawTiles) {
            drawFills(*tile, mainOffset);
        }
        if (m_liftActive) {
            drawFills(m_liftTile, liftOffset);
        }
        usePipeline(m_pipelines.strokeBatchedOpaque);
        for (const Tile *tile : drawTiles) {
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
    }
    cb->endPass(endPassUpdates);
    return true;
}

} // namespace Tavrin
