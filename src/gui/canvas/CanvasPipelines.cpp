#include "gui/canvas/CanvasPipelines.h"

#include "gui/canvas/ReleaseLater.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qshader_p.h>

#include <initializer_list>

namespace Tavrin {

namespace {

template <typename T> void destroyNow(T *&resource)
{
    delete resource; // QRhiResource's destructor releases the native objects
    resource = nullptr;
}

QShader loadStage(const char *name)
{
    QFile file(QStringLiteral(":/tavrin_shaders/") + QLatin1String(name) + QStringLiteral(".qsb"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("CanvasPipelines: failed to open shader resource '%s' — is qt6_add_shaders "
                 "wired into the executable?",
                 name);
        return QShader();
    }
    return QShader::fromSerialized(file.readAll());
}

enum class Colour { None, Over, Opaque };

struct PipelineDesc
{
    const QShader *vertex = nullptr;
    const QShader *fragment = nullptr;
    QRhiVertexInputLayout layout;
    QRhiShaderResourceBindings *bindings = nullptr;
    QRhiGraphicsPipeline::Topology topology = QRhiGraphicsPipeline::Triangles;
    bool depthTest = false;
    bool depthWrite = false;
    QRhiGraphicsPipeline::CompareOp depthOp = QRhiGraphicsPipeline::Less;
    bool stencil = false;
    QRhiGraphicsPipeline::StencilOpState stencilOps;
    quint32 stencilWriteMask = 0xFF;
    bool stencilRef = false;
    Colour colour = Colour::Over;
};

PipelineDesc makeDesc(const QShader *vertex, const QShader *fragment, QRhiVertexInputLayout layout,
                      QRhiShaderResourceBindings *bindings,
                      QRhiGraphicsPipeline::Topology topology = QRhiGraphicsPipeline::Triangles)
{
    PipelineDesc desc;
    desc.vertex = vertex;
    desc.fragment = fragment;
    desc.layout = layout;
    desc.bindings = bindings;
    desc.topology = topology;
    return desc;
}

QRhiVertexInputLayout inputLayout(std::initializer_list<QRhiVertexInputBinding> bindings,
                                  std::initializer_list<QRhiVertexInputAttribute> attributes)
{
    QRhiVertexInputLayout layout;
    layout.setBindings(bindings);
    layout.setAttributes(attributes);
    return layout;
}

using A = QRhiVertexInputAttribute;
using G = QRhiGraphicsPipeline;

QRhiVertexInputLayout pathLayout()
{
    return inputLayout({{8}}, {{0, 0, A::Float2, 0}});
}

QRhiVertexInputLayout strokeLayout()
{
    return inputLayout({{28}}, {{0, 0, A::Float2, 0},
                                {0, 1, A::Float2, 8},
                                {0, 2, A::Float, 16},
                                {0, 3, A::Float, 20},
                                {0, 4, A::Float, 24}});
}

QRhiVertexInputLayout batchedStrokeLayout()
{
    return inputLayout({{36}}, {{0, 0, A::Float2, 0},
                                {0, 1, A::Float2, 8},
                                {0, 2, A::Float, 16},
                                {0, 3, A::Float, 20},
                                {0, 4, A::Float, 24},
                                {0, 5, A::Float, 28},
                                {0, 6, A::UNormByte4, 32}});
}

QRhiVertexInputLayout batchedFillLayout()
{
    return inputLayout({{16}}, {{0, 0, A::Float3, 0}, {0, 1, A::UNormByte4, 12}});
}

QRhiVertexInputLayout texQuadLayout()
{
    return inputLayout({{16}}, {{0, 0, A::Float2, 0}, {0, 1, A::Float2, 8}});
}

QRhiVertexInputLayout projFillLayout()
{
    return inputLayout({{12}, {88, QRhiVertexInputBinding::PerInstance}},
                       {{0, 0, A::Float3, 0},
                        {1, 1, A::Float4, 0},
                        {1, 2, A::Float4, 16},
                        {1, 3, A::Float4, 32},
                        {1, 4, A::Float4, 48},
                        {1, 5, A::Float4, 64},
                        {1, 6, A::UNormByte4, 80},
                        {1, 7, A::UNormByte4, 84}});
}

QRhiVertexInputLayout projStrokeLayout()
{
    return inputLayout({{36}, {88, QRhiVertexInputBinding::PerInstance}},
                       {{0, 0, A::Float3, 0},
                        {0, 1, A::Float3, 12},
                        {0, 2, A::Float, 24},
                        {0, 3, A::Float, 28},
                        {0, 4, A::Float, 32},
                        {1, 5, A::Float4, 0},
                        {1, 6, A::Float4, 16},
                        {1, 7, A::Float4, 32},
                        {1, 8, A::Float4, 48},
                        {1, 9, A::Float4, 64},
                        {1, 10, A::UNormByte4, 84}});
}

G::StencilOpState stencilOps(G::StencilOp fail, G::StencilOp depthFail, G::StencilOp pass,
                             G::CompareOp compare)
{
    G::StencilOpState state;
    state.failOp = fail;
    state.depthFailOp = depthFail;
    state.passOp = pass;
    state.compareOp = compare;
    return state;
}

QRhiGraphicsPipeline *createPipeline(QRhi *rhi, QRhiRenderPassDescriptor *rp, int samples,
                                     const PipelineDesc &desc)
{
    QRhiGraphicsPipeline *ps = rhi->newGraphicsPipeline();
    ps->setShaderStages(
        {{QRhiShaderStage::Vertex, *desc.vertex}, {QRhiShaderStage::Fragment, *desc.fragment}});
    ps->setVertexInputLayout(desc.layout);
    ps->setShaderResourceBindings(desc.bindings);
    ps->setRenderPassDescriptor(rp);
    ps->setSampleCount(samples);
    ps->setTopology(desc.topology);
    ps->setCullMode(G::None);
    ps->setFrontFace(G::CCW);
    ps->setDepthTest(desc.depthTest);
    ps->setDepthWrite(desc.depthWrite);
    ps->setDepthOp(desc.depthOp);
    if (desc.stencil) {
        ps->setStencilTest(true);
        ps->setStencilFront(desc.stencilOps);
        ps->setStencilBack(desc.stencilOps);
        ps->setStencilReadMask(0xFF);
        ps->setStencilWriteMask(desc.stencilWriteMask);
    }
    if (desc.stencilRef) {
        ps->setFlags(G::UsesStencilRef);
    }
    G::TargetBlend blend;
    switch (desc.colour) {
    case Colour::None:
        blend.colorWrite = {};
        blend.enable = false;
        break;
    case Colour::Over:
        blend.enable = true;
        blend.srcColor = G::One;
        blend.dstColor = G::OneMinusSrcAlpha;
        blend.srcAlpha = G::One;
        blend.dstAlpha = G::OneMinusSrcAlpha;
        break;
    case Colour::Opaque:
        blend.enable = false;
        break;
    }
    ps->setTargetBlends({blend});
    if (!ps->create()) {
        delete ps;
        return nullptr;
    }
    return ps;
}

} // namespace

CanvasPipelines::~CanvasPipelines()
{
    reset();
}

quint32 CanvasPipelines::strideForAlignment(int alignment)
{
    const quint32 a = quint32(qMax(alignment, 1));
    return a * ((k_uniformBlockSize + a - 1) / a);
}

int CanvasPipelines::grownCapacity(int capacity, int needed)
{
    return qMax(capacity + capacity / 2 + 1, needed);
}

void CanvasPipelines::reset()
{
    for (QRhiGraphicsPipeline **ps :
         {&fillStencil, &cover, &stroke, &strokeBatched, &fillBatched, &fillBatchedOpaque,
          &strokeBatchedOpaque, &fillBatchedTranslucent, &strokeBatchedTranslucent,
          &fillBatchedDepthOnly, &projFillDepth, &projFill, &projStroke, &stencilWriteFill,
          &stencilWriteStroke, &strokeOutsideStencil, &texQuad}) {
        destroyNow(*ps);
    }
    destroyNow(placeholderBindings);
    destroyNow(placeholderTexture);
    destroyNow(textureSampler);
    destroyNow(sharedBindings);
    destroyNow(depthBindings);
    destroyNow(uniformBuffer);
    destroyNow(depthTable);
    destroyNow(depthSampler);
    depthTableRows = 0;
    uniformGeneration = 0;
    uniformStride = 0;
    uniformCapacity = 0;
    rhi = nullptr;
    ready = false;
}

bool CanvasPipelines::createDepthTable(int rows, QRhiTexture **out) const
{
    QRhiTexture *texture = rhi->newTexture(QRhiTexture::R32F, QSize(k_depthTableWidth, rows));
    if (!texture->create()) {
        delete texture;
        return false;
    }
    *out = texture;
    return true;
}

bool CanvasPipelines::applySharedBindings()
{
    if (!rhi || !sharedBindings || !depthBindings || !uniformBuffer || !depthTable ||
        !depthSampler) {
        return false;
    }
    const auto stages =
        QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage;
    const auto ubuf = QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
        0, stages, uniformBuffer, k_uniformBlockSize);
    sharedBindings->setBindings({ubuf});
    depthBindings->setBindings(
        {ubuf, QRhiShaderResourceBinding::sampledTexture(2, QRhiShaderResourceBinding::VertexStage,
                                                         depthTable, depthSampler)});
    const bool shared = sharedBindings->create();
    const bool depth = depthBindings->create();
    return shared && depth;
}

bool CanvasPipelines::build(QRhi *newRhi, QRhiRenderPassDescriptor *rp, int sampleCount)
{
    reset();
    rhi = newRhi;
    if (!rhi || !rp) {
        rhi = nullptr;
        return false;
    }
    auto fail = [this] {
        reset();
        return false;
    };

    uniformStride = strideForAlignment(rhi->ubufAlignment());
    uniformCapacity = 1;
    uniformBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, uniformStride);
    if (!uniformBuffer->create()) {
        return fail();
    }
    ++uniformGeneration;

    if (!rhi->isTextureFormatSupported(QRhiTexture::R32F)) {
        qWarning("CanvasPipelines: R32F textures unsupported — the 2D canvas depth table cannot "
                 "be created");
    }
    depthSampler = rhi->newSampler(QRhiSampler::Nearest, QRhiSampler::Nearest, QRhiSampler::None,
                                   QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge);
    if (!depthSampler->create()) {
        return fail();
    }
    depthTableRows = 1;
    if (!createDepthTable(1, &depthTable)) {
        return fail();
    }
    sharedBindings = rhi->newShaderResourceBindings();
    depthBindings = rhi->newShaderResourceBindings();
    if (!applySharedBindings()) {
        return fail();
    }

    const char *names[] = {"fill_stencil.vert",   "fill_stencil.frag",   "cover.vert",
                           "cover.frag",          "stroke.vert",         "stroke.frag",
                           "stroke_batched.vert", "stroke_batched.frag", "fill_batched.vert",
                           "fill_batched.frag",   "proj_inst_fill.vert", "proj_inst_stroke.vert"};
    QShader stages[12];
    for (int i = 0; i < 12; ++i) {
        stages[i] = loadStage(names[i]);
        if (!stages[i].isValid()) {
            return fail();
        }
    }
    const QShader &fillStencilV = stages[0], &fillStencilF = stages[1];
    const QShader &coverV = stages[2], &coverF = stages[3];
    const QShader &strokeV = stages[4], &strokeF = stages[5];
    const QShader &batchedStrokeV = stages[6], &batchedStrokeF = stages[7];
    const QShader &batchedFillV = stages[8], &batchedFillF = stages[9];
    const QShader &projFillV = stages[10], &projStrokeV = stages[11];

    const auto invertAlways = stencilOps(G::Keep, G::Keep, G::Invert, G::Always);
    const auto zeroNotEqual = stencilOps(G::Keep, G::Keep, G::StencilZero, G::NotEqual);
    const auto replaceAlways = stencilOps(G::Keep, G::Keep, G::Replace, G::Always);
    const auto keepNotEqual = stencilOps(G::Keep, G::Keep, G::Keep, G::NotEqual);

    PipelineDesc descs[16];
    // 1 fillStencil
    descs[0] = makeDesc(&fillStencilV, &fillStencilF, pathLayout(), sharedBindings);
    descs[0].stencil = true;
    descs[0].stencilOps = invertAlways;
    descs[0].colour = Colour::None;
    // 2 cover
    descs[1] = makeDesc(&coverV, &coverF, pathLayout(), sharedBindings, G::TriangleStrip);
    descs[1].stencil = true;
    descs[1].stencilOps = zeroNotEqual;
    // 3 stroke
    descs[2] = makeDesc(&strokeV, &strokeF, strokeLayout(), sharedBindings);
    // 4 strokeBatched, 5 fillBatched
    descs[3] = makeDesc(&batchedStrokeV, &batchedStrokeF, batchedStrokeLayout(), depthBindings);
    descs[4] = makeDesc(&batchedFillV, &batchedFillF, batchedFillLayout(), depthBindings);
    // 6 fillBatchedOpaque, 7 strokeBatchedOpaque
    descs[5] = descs[4];
    descs[5].depthTest = descs[5].depthWrite = true;
    descs[5].colour = Colour::Opaque;
    descs[6] = descs[3];
    descs[6].depthTest = descs[6].depthWrite = true;
    descs[6].colour = Colour::Opaque;
    // 8 fillBatchedTranslucent, 9 strokeBatchedTranslucent
    descs[7] = descs[4];
    descs[7].depthTest = true;
    descs[7].depthOp = G::LessOrEqual;
    descs[8] = descs[3];
    descs[8].depthTest = true;
    descs[8].depthOp = G::LessOrEqual;
    // 10 fillBatchedDepthOnly
    descs[9] = descs[4];
    descs[9].depthTest = descs[9].depthWrite = true;
    descs[9].colour = Colour::None;
    // 11 projFillDepth, 12 projFill, 13 projStroke
    descs[10] = makeDesc(&projFillV, &batchedFillF, projFillLayout(), sharedBindings);
    descs[10].depthTest = descs[10].depthWrite = true;
    descs[10].colour = Colour::None;
    descs[11] = makeDesc(&projFillV, &batchedFillF, projFillLayout(), sharedBindings);
    descs[11].depthTest = true;
    descs[11].depthOp = G::LessOrEqual;
    descs[12] = makeDesc(&projStrokeV, &batchedStrokeF, projStrokeLayout(), sharedBindings);
    descs[12].depthTest = true;
    descs[12].depthOp = G::LessOrEqual;
    // 14 stencilWriteFill, 15 stencilWriteStroke
    descs[13] = makeDesc(&fillStencilV, &fillStencilF, pathLayout(), sharedBindings);
    descs[13].stencil = descs[13].stencilRef = true;
    descs[13].stencilOps = replaceAlways;
    descs[13].colour = Colour::None;
    descs[14] = makeDesc(&batchedStrokeV, &batchedStrokeF, batchedStrokeLayout(), depthBindings);
    descs[14].stencil = descs[14].stencilRef = true;
    descs[14].stencilOps = replaceAlways;
    descs[14].colour = Colour::None;
    // 16 strokeOutsideStencil
    descs[15] = makeDesc(&batchedStrokeV, &batchedStrokeF, batchedStrokeLayout(), depthBindings);
    descs[15].stencil = descs[15].stencilRef = true;
    descs[15].stencilOps = keepNotEqual;
    descs[15].stencilWriteMask = 0x00;

    QRhiGraphicsPipeline **targets[16] = {&fillStencil,
                                          &cover,
                                          &stroke,
                                          &strokeBatched,
                                          &fillBatched,
                                          &fillBatchedOpaque,
                                          &strokeBatchedOpaque,
                                          &fillBatchedTranslucent,
                                          &strokeBatchedTranslucent,
                                          &fillBatchedDepthOnly,
                                          &projFillDepth,
                                          &projFill,
                                          &projStroke,
                                          &stencilWriteFill,
                                          &stencilWriteStroke,
                                          &strokeOutsideStencil};
    for (int i = 0; i < 16; ++i) {
        *targets[i] = createPipeline(rhi, rp, sampleCount, descs[i]);
        if (!*targets[i]) {
            return fail();
        }
    }

    const QShader texV = loadStage("texquad.vert");
    const QShader texF = loadStage("texquad.frag");
    if (!texV.isValid() || !texF.isValid()) {
        return fail();
    }
    textureSampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::Linear,
                                     QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge);
    if (!textureSampler->create()) {
        return fail();
    }
    placeholderTexture = rhi->newTexture(QRhiTexture::RGBA8, QSize(1, 1));
    if (!placeholderTexture->create()) {
        return fail();
    }
    placeholderBindings = newTextureSrb(placeholderTexture);
    if (!placeholderBindings) {
        return fail();
    }
    PipelineDesc texDesc =
        makeDesc(&texV, &texF, texQuadLayout(), placeholderBindings, G::TriangleStrip);
    texDesc.depthTest = true;
    texDesc.depthOp = G::LessOrEqual;
    texDesc.stencil = true;
    texDesc.stencilOps = stencilOps(G::Keep, G::StencilZero, G::StencilZero, G::NotEqual);
    texQuad = createPipeline(rhi, rp, sampleCount, texDesc);
    if (!texQuad) {
        return fail();
    }
    ready = true;
    return true;
}

bool CanvasPipelines::ensureUniformCapacity(int blocks)
{
    if (!rhi || !sharedBindings || uniformStride == 0) {
        return false;
    }
    blocks = qMax(blocks, 1);
    if (uniformBuffer && uniformCapacity >= blocks) {
        return true;
    }
    const int capacity = grownCapacity(uniformCapacity, blocks);
    releaseLater(uniformBuffer);
    QRhiBuffer *buffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer,
                                        quint32(capacity) * uniformStride);
    if (!buffer->create()) {
        delete buffer;
        uniformCapacity = 0;
        return false;
    }
    uniformBuffer = buffer;
    uniformCapacity = capacity;
    ++uniformGeneration;
    return applySharedBindings();
}

bool CanvasPipelines::ensureDepthTableRows(int rows)
{
    if (!rhi || !sharedBindings) {
        return false;
    }
    rows = qMax(rows, 1);
    if (depthTable && depthTableRows >= rows) {
        return true;
    }
    const int newRows = grownCapacity(depthTableRows, rows);
    QRhiTexture *table = nullptr;
    if (!createDepthTable(newRows, &table)) {
        return false;
    }
    releaseLater(depthTable);
    depthTable = table;
    depthTableRows = newRows;
    return applySharedBindings();
}

QRhiShaderResourceBindings *CanvasPipelines::newTextureSrb(QRhiTexture *texture) const
{
    if (!rhi || !uniformBuffer || !texture || !textureSampler) {
        return nullptr;
    }
    QRhiShaderResourceBindings *srb = rhi->newShaderResourceBindings();
    srb->setBindings(
        {QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
             0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage,
             uniformBuffer, k_uniformBlockSize),
         QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage,
                                                   texture, textureSampler)});
    if (!srb->create()) {
        delete srb;
        return nullptr;
    }
    return srb;
}

} // namespace Tavrin
