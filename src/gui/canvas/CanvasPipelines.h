#pragma once

#include <QtGlobal>

class QRhi;
class QRhiBuffer;
class QRhiGraphicsPipeline;
class QRhiRenderPassDescriptor;
class QRhiSampler;
class QRhiShaderResourceBindings;
class QRhiTexture;

namespace Tavrin {

// Every GPU object the 2D canvas draws with that belongs to no single record or tile: the
// shaders, the seventeen pipelines, the shared dynamic uniform buffer with its binding sets and
// the depth table that turns painter order into depth without re-baking vertices. Owned by one
// renderer (or the test surface), rebuilt for each QRhi and render pass. GUI thread only.
class CanvasPipelines
{
public:
    static constexpr quint32 k_uniformBlockSize = 96;
    static constexpr int k_depthTableWidth = 4096;

    CanvasPipelines() = default;
    ~CanvasPipelines();
    CanvasPipelines(const CanvasPipelines &) = delete;
    CanvasPipelines &operator=(const CanvasPipelines &) = delete;

    bool build(QRhi *rhi, QRhiRenderPassDescriptor *renderPass, int sampleCount);
    void reset();
    bool ensureUniformCapacity(int blocks);
    bool applySharedBindings();
    bool ensureDepthTableRows(int rows);
    QRhiShaderResourceBindings *newTextureSrb(QRhiTexture *texture) const;

    static quint32 strideForAlignment(int alignment);
    static int grownCapacity(int capacity, int needed);

    QRhi *rhi = nullptr;
    bool ready = false;
    quint32 uniformStride = 0;
    int uniformCapacity = 0;
    QRhiBuffer *uniformBuffer = nullptr;
    QRhiShaderResourceBindings *sharedBindings = nullptr;
    QRhiShaderResourceBindings *depthBindings = nullptr;
    quint64 uniformGeneration = 0;
    QRhiTexture *depthTable = nullptr;
    QRhiSampler *depthSampler = nullptr;
    int depthTableRows = 0;

    QRhiGraphicsPipeline *fillStencil = nullptr;
    QRhiGraphicsPipeline *cover = nullptr;
    QRhiGraphicsPipeline *stroke = nullptr;
    QRhiGraphicsPipeline *strokeBatched = nullptr;
    QRhiGraphicsPipeline *fillBatched = nullptr;
    QRhiGraphicsPipeline *fillBatchedOpaque = nullptr;
    QRhiGraphicsPipeline *strokeBatchedOpaque = nullptr;
    QRhiGraphicsPipeline *fillBatchedTranslucent = nullptr;
    QRhiGraphicsPipeline *strokeBatchedTranslucent = nullptr;
    QRhiGraphicsPipeline *fillBatchedDepthOnly = nullptr;
    QRhiGraphicsPipeline *projFillDepth = nullptr;
    QRhiGraphicsPipeline *projFill = nullptr;
    QRhiGraphicsPipeline *projStroke = nullptr;
    QRhiGraphicsPipeline *stencilWriteFill = nullptr;
    QRhiGraphicsPipeline *stencilWriteStroke = nullptr;
    QRhiGraphicsPipeline *strokeOutsideStencil = nullptr;
    QRhiGraphicsPipeline *texQuad = nullptr;

    QRhiSampler *textureSampler = nullptr;
    QRhiTexture *placeholderTexture = nullptr;
    QRhiShaderResourceBindings *placeholderBindings = nullptr;

private:
    bool createDepthTable(int rows, QRhiTexture **out) const;
};

} // namespace Tavrin
