#include "gui/canvas/CanvasSurface.h"

#include "gui/canvas/PathTessellator.h"
#include "gui/canvas/UniformBlock.h"

#include <QEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QVulkanInstance>
#include <QWheelEvent>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhigles2_p.h>
#include <QtGui/private/qrhivulkan_p.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Tavrin {

namespace {

// Nearest int, halves away from zero, saturated.
int toInt(double v)
{
    const double r = std::round(v);
    if (r >= double(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (r <= double(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return int(r);
}

QPainterPath starPath(const QPointF &centre, double outer, double inner)
{
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        const double a = (-90.0 + 36.0 * k) * M_PI / 180.0;
        const double r = k % 2 == 0 ? outer : inner;
        const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (k == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

template<typename T>
void destroyNow(T *&resource)
{
    delete resource;
    resource = nullptr;
}

} // namespace

CanvasSurface::Backend CanvasSurface::defaultBackend()
{
    const QString value = qEnvironmentVariable("TAVRIN_RHI_BACKEND").trimmed().toLower();
    return value == QLatin1String("vulkan") ? Backend::Vulkan : Backend::OpenGL;
}

CanvasSurface::CanvasSurface(Backend backend, QWindow *parent)
    : QWindow(parent)
    , m_backend(backend)
{
    if (m_backend == Backend::Vulkan) {
        setSurfaceType(QSurface::VulkanSurface);
        m_vulkan = std::make_unique<QVulkanInstance>();
        m_vulkan->setExtensions(QRhiVulkanInitParams::preferredInstanceExtensions());
        if (m_vulkan->create()) {
            setVulkanInstance(m_vulkan.get());
        } else {
            qWarning("CanvasSurface: Vulkan instance could not be created");
        }
    } else {
        setSurfaceType(QSurface::OpenGLSurface);
    }
    camera.viewportSize = QSizeF(size());
}

CanvasSurface::~CanvasSurface()
{
    releaseResources();
    destroyNow(m_renderPass);
    destroyNow(m_depthStencil);
    destroyNow(m_swapChain);
    delete m_rhi;
    m_rhi = nullptr;
    // The platform window needs the Vulkan instance member while it is torn down.
    destroy();
}

QString CanvasSurface::backendName() const
{
    return m_rhi ? QString::fromLatin1(m_rhi->backendName()) : QString();
}

bool CanvasSurface::ensureRhi()
{
    if (m_rhi) {
        return true;
    }
    if (m_backend == Backend::Vulkan) {
        if (!m_vulkan || !m_vulkan->isValid()) {
            return false;
        }
        QRhiVulkanInitParams params;
        params.inst = m_vulkan.get();
        params.window = this;
        m_rhi = QRhi::create(QRhi::Vulkan, &params);
    } else {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        format.setSamples(m_requestedSamples > 1 ? m_requestedSamples : -1);
        m_fallbackSurface.reset(QRhiGles2InitParams::newFallbackSurface(format));
        QRhiGles2InitParams params;
        params.format = format;
        params.fallbackSurface = m_fallbackSurface.get();
        params.window = this;
        m_rhi = QRhi::create(QRhi::OpenGLES2, &params);
    }
    if (!m_rhi) {
        qWarning("CanvasSurface: could not create the QRhi");
        return false;
    }
    m_sampleCount = 1;
    for (int supported : m_rhi->supportedSampleCounts()) {
        if (supported <= m_requestedSamples) {
            m_sampleCount = std::max(m_sampleCount, supported);
        }
    }
    m_swapChain = m_rhi->newSwapChain();
    m_depthStencil = m_rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, QSize(),
                                            m_sampleCount,
                                            QRhiRenderBuffer::UsedWithSwapChainOnly);
    m_swapChain->setWindow(this);
    m_swapChain->setDepthStencil(m_depthStencil);
    m_swapChain->setSampleCount(m_sampleCount);
    m_swapChain->setFlags(QRhiSwapChain::UsedAsTransferSource);
    m_renderPass = m_swapChain->newCompatibleRenderPassDescriptor();
    m_swapChain->setRenderPassDescriptor(m_renderPass);
    return true;
}

void CanvasSurface::resizeSwapChain()
{
    m_swapChainReady = m_swapChain->createOrResize();
    if (m_swapChainReady) {
        initialize();
    }
}

void CanvasSurface::buildPipelineGeometry()
{
    m_starMesh = PathTessellator::tessellateFill(starPath(QPointF(0, 0), 200, 80));
    QPainterPath line;
    line.moveTo(-260, -260);
    line.lineTo(260, 260);
    m_lineMesh = PathTessellator::tessellateStroke(line);
    const QRectF b = m_starMesh.bounds;
    const float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
    m_coverQuad = {x, y, x + w, y, x, y + h, x + w, y + h};
    m_geometryBuilt = true;
}

void CanvasSurface::destroyTestBuffers()
{
    destroyNow(m_fillVertices);
    destroyNow(m_fillIndices);
    destroyNow(m_coverBuffer);
    destroyNow(m_strokeVertices);
    destroyNow(m_strokeIndices);
}

void CanvasSurface::initialize()
{
    camera.viewportSize = QSizeF(size());
    const bool viewportUsable = camera.viewportSize.width() > 0
        && camera.viewportSize.height() > 0;
    if (m_sceneMode) {
        m_renderer.initialize(m_rhi, m_renderPass, m_sampleCount);
        if (m_sceneBounds.width() > 0 && m_sceneBounds.height() > 0 && viewportUsable) {
            camera.frameWorldRect(m_sceneBounds, 0.1);
        }
        return;
    }
    if (!m_geometryBuilt) {
        buildPipelineGeometry();
    }
    m_pipelines.build(m_rhi, m_renderPass, m_sampleCount);
    destroyTestBuffers();
    m_uploaded = false;
    if (m_geometryBuilt && !m_starMesh.indices.isEmpty() && !m_lineMesh.indices.isEmpty()) {
        auto make = [this](QRhiBuffer::UsageFlags usage, qsizetype bytes) {
            QRhiBuffer *buffer = m_rhi->newBuffer(QRhiBuffer::Immutable, usage, quint32(bytes));
            if (!buffer->create()) {
                delete buffer;
                return static_cast<QRhiBuffer *>(nullptr);
            }
            return buffer;
        };
        m_fillVertices = make(QRhiBuffer::VertexBuffer, m_starMesh.vertices.size() * 4);
        m_fillIndices = make(QRhiBuffer::IndexBuffer, m_starMesh.indices.size() * 4);
        m_coverBuffer = make(QRhiBuffer::VertexBuffer, 32);
        m_strokeVertices = make(QRhiBuffer::VertexBuffer, m_lineMesh.vertices.size() * 28);
        m_strokeIndices = make(QRhiBuffer::IndexBuffer, m_lineMesh.indices.size() * 4);
        if (viewportUsable) {
            camera.frameWorldRect(m_starMesh.bounds, 0.15);
        }
    }
}

void CanvasSurface::releaseResources()
{
    if (m_sceneMode) {
        m_renderer.releaseResources();
    }
    m_pipelines.reset();
    destroyTestBuffers();
    m_uploaded = false;
}

void CanvasSurface::buildSceneTest()
{
    Scene2DRenderer &r = m_renderer;
    auto add = [&r](const QPainterPath &path) {
        Renderable2D *record = r.renderable(UniqueId(), true);
        record->setWorldPath(path);
        return record;
    };
    QRectF bounds;
    for (int row = 0; row < 6; ++row) {
        for (int c = 0; c < 8; ++c) {
            QPainterPath square;
            const QRectF rect(150.0 * c, 150.0 * row, 120, 120);
            square.addRect(rect);
            Renderable2D *record = add(square);
            record->fillKind = 1;
            record->fillColour = QColor::fromHslF(c / 8.0, 0.6, 0.5, 1.0);
            record->strokeOn = true;
            record->strokeColour = QColor(230, 230, 230);
            record->strokeWidth = 1.5;
            record->stackValue = 8 * row + c;
            record->opacity = 0.4 + 0.6 * row / 5.0;
            r.touch(record->id);
            bounds = bounds.united(rect);
        }
    }
    Renderable2D *star = add(starPath(QPointF(600, 450), 220, 90));
    star->fillKind = 1;
    star->fillColour = QColor(245, 140, 40);
    star->fillOpacity = 0.85;
    star->strokeOn = true;
    star->strokeColour = QColor(60, 200, 255);
    star->strokeWidth = 2.5;
    star->stackValue = 1000;
    r.touch(star->id);
    for (int k = 0; k < 5; ++k) {
        QPainterPath line;
        line.moveTo(-200, 150.0 * k);
        line.lineTo(1200, 150.0 * k - 100);
        Renderable2D *record = add(line);
        record->strokeOn = true;
        record->strokeColour = QColor(120, 255, 160);
        record->strokeWidth = 1;
        record->stackValue = 2000 + k;
        r.touch(record->id);
    }
    m_sceneBounds = bounds;
}

void CanvasSurface::renderPipelineTest(QRhiCommandBuffer *cb, QRhiRenderTarget *target,
                                       const QSize &pixelSize,
                                       QRhiResourceUpdateBatch *endPassUpdates)
{
    QRhiResourceUpdateBatch *batch = m_rhi->nextResourceUpdateBatch();
    const bool buffers = m_fillVertices && m_fillIndices && m_coverBuffer && m_strokeVertices
        && m_strokeIndices;
    if (m_geometryBuilt && buffers && !m_uploaded) {
        batch->uploadStaticBuffer(m_fillVertices, m_starMesh.vertices.constData());
        batch->uploadStaticBuffer(m_fillIndices, m_starMesh.indices.constData());
        batch->uploadStaticBuffer(m_coverBuffer, m_coverQuad.data());
        batch->uploadStaticBuffer(m_strokeVertices, m_lineMesh.vertices.constData());
        batch->uploadStaticBuffer(m_strokeIndices, m_lineMesh.indices.constData());
        m_uploaded = true;
    }
    const double dpr = devicePixelRatio();
    const bool blocks = m_pipelines.ensureUniformCapacity(2) && m_pipelines.uniformBuffer;
    if (blocks) {
        const QMatrix4x4 mvp = m_rhi->clipSpaceCorrMatrix() * camera.viewProjectionMatrix();
        UniformBlock fill{};
        std::memcpy(fill.mvp, mvp.constData(), sizeof(fill.mvp));
        UniformBlock stroke = fill;
        const float fillColour[4] = {0.95f, 0.55f, 0.15f, 1.0f};
        const float strokeColour[4] = {0.25f, 0.8f, 1.0f, 1.0f};
        std::memcpy(fill.color, fillColour, sizeof(fill.color));
        std::memcpy(stroke.color, strokeColour, sizeof(stroke.color));
        stroke.viewportPx[0] = float(pixelSize.width());
        stroke.viewportPx[1] = float(pixelSize.height());
        stroke.halfWidthPx = float(1.5 * dpr);
        stroke.zoom = float(camera.scale * dpr);
        batch->updateDynamicBuffer(m_pipelines.uniformBuffer, 0, sizeof(fill), &fill);
        batch->updateDynamicBuffer(m_pipelines.uniformBuffer, m_pipelines.uniformStride,
                                   sizeof(stroke), &stroke);
    } else if (m_pipelines.ready) {
        qWarning("CanvasSurface: no uniform buffer for this frame; drawing skipped");
    }
    cb->beginPass(target, clearColour, {1.0f, 0}, batch);
    const QRhiViewport viewport(0, 0, float(pixelSize.width()), float(pixelSize.height()));
    if (m_pipelines.ready && m_uploaded && blocks) {
        const QRhiCommandBuffer::DynamicOffset fillOffset(0, 0);
        const QRhiCommandBuffer::DynamicOffset strokeOffset(0, m_pipelines.uniformStride);
        cb->setGraphicsPipeline(m_pipelines.fillStencil);
        cb->setViewport(viewport);
        cb->setShaderResources(m_pipelines.sharedBindings, 1, &fillOffset);
        cb->setStencilRef(0);
        const QRhiCommandBuffer::VertexInput fillInput(m_fillVertices, 0);
        cb->setVertexInput(0, 1, &fillInput, m_fillIndices, 0, QRhiCommandBuffer::IndexUInt32);
        cb->drawIndexed(quint32(m_starMesh.indices.size()));
        cb->setGraphicsPipeline(m_pipelines.cover);
        cb->setViewport(viewport);
        cb->setShaderResources(m_pipelines.sharedBindings, 1, &fillOffset);
        cb->setStencilRef(0);
        const QRhiCommandBuffer::VertexInput coverInput(m_coverBuffer, 0);
        cb->setVertexInput(0, 1, &coverInput);
        cb->draw(4);
        cb->setGraphicsPipeline(m_pipelines.stroke);
        cb->setViewport(viewport);
        cb->setShaderResources(m_pipelines.sharedBindings, 1, &strokeOffset);
        const QRhiCommandBuffer::VertexInput strokeInput(m_strokeVertices, 0);
        cb->setVertexInput(0, 1, &strokeInput, m_strokeIndices, 0,
                           QRhiCommandBuffer::IndexUInt32);
        cb->drawIndexed(quint32(m_lineMesh.indices.size()));
    }
    cb->endPass(endPassUpdates);
}

bool CanvasSurface::renderFrame(QRhiReadbackResult *readback)
{
    if (!isExposed() || !ensureRhi()) {
        return false;
    }
    if (!m_swapChainReady || m_swapChain->currentPixelSize() != m_swapChain->surfacePixelSize()) {
        resizeSwapChain();
        if (!m_swapChainReady) {
            return false;
        }
    }
    QRhi::FrameOpResult result = m_rhi->beginFrame(m_swapChain);
    if (result == QRhi::FrameOpSwapChainOutOfDate) {
        resizeSwapChain();
        if (!m_swapChainReady) {
            return false;
        }
        result = m_rhi->beginFrame(m_swapChain);
    }
    if (result != QRhi::FrameOpSuccess) {
        return false;
    }
    QRhiCommandBuffer *cb = m_swapChain->currentFrameCommandBuffer();
    QRhiRenderTarget *target = m_swapChain->currentFrameRenderTarget();
    const QSize pixelSize = m_swapChain->currentPixelSize();
    QRhiResourceUpdateBatch *endPass = nullptr;
    if (readback) {
        endPass = m_rhi->nextResourceUpdateBatch();
        endPass->readBackTexture(QRhiReadbackDescription(), readback);
    }
    if (m_sceneMode) {
        if (!m_renderer.render(cb, target, camera, clearColour, pixelSize, devicePixelRatio(),
                               endPass)) {
            cb->beginPass(target, clearColour, {1.0f, 0});
            cb->endPass(endPass);
        }
    } else {
        renderPipelineTest(cb, target, pixelSize, endPass);
    }
    m_rhi->endFrame(m_swapChain);
    return true;
}

void CanvasSurface::renderNow()
{
    renderFrame(nullptr);
}

QImage CanvasSurface::grabFramebuffer()
{
    QRhiReadbackResult result;
    bool done = false;
    result.completed = [&done] { done = true; };
    if (!renderFrame(&result)) {
        return QImage();
    }
    if (!done) {
        m_rhi->finish();
    }
    if (!done || result.data.isEmpty()) {
        return QImage();
    }
    const QImage::Format format = result.format == QRhiTexture::BGRA8
        ? QImage::Format_ARGB32_Premultiplied
        : QImage::Format_RGBA8888_Premultiplied;
    QImage image(reinterpret_cast<const uchar *>(result.data.constData()),
                 result.pixelSize.width(), result.pixelSize.height(), format);
    image = image.copy();
    if (m_rhi->isYUpInFramebuffer()) {
        image.mirror();
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

void CanvasSurface::exposeEvent(QExposeEvent *)
{
    if (isExposed()) {
        renderNow();
    }
}

bool CanvasSurface::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        renderNow();
        return true;
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            releaseResources();
            destroyNow(m_renderPass);
            destroyNow(m_depthStencil);
            destroyNow(m_swapChain);
            m_swapChainReady = false;
            delete m_rhi;
            m_rhi = nullptr;
        }
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

void CanvasSurface::resizeEvent(QResizeEvent *event)
{
    QWindow::resizeEvent(event);
    camera.viewportSize = QSizeF(size());
    Q_EMIT cameraChanged();
    requestUpdate();
}

void CanvasSurface::wheelEvent(QWheelEvent *event)
{
    const double power = event->angleDelta().y() / 120.0;
    if (power == 0.0) {
        event->ignore();
        return;
    }
    const double factor = std::pow(1.2, power);
    const QPointF cursor = event->position();
    const QPointF world = camera.screenToWorld(cursor);
    camera.scale = CanvasCamera::clampScale(camera.scale * factor);
    // Keep the world point under the cursor: move the centre by the point's new offset.
    const QPointF moved = camera.screenToWorld(cursor);
    camera.center = CanvasCamera::clampCenter(camera.center + (world - moved));
    Q_EMIT cameraChanged();
    requestUpdate();
    event->accept();
}

void CanvasSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastMouse = QPoint(toInt(event->position().x()), toInt(event->position().y()));
        event->accept();
        return;
    }
    QWindow::mousePressEvent(event);
}

void CanvasSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_panning) {
        QWindow::mouseMoveEvent(event);
        return;
    }
    const QPoint position(toInt(event->position().x()), toInt(event->position().y()));
    const QPoint delta = position - m_lastMouse;
    m_lastMouse = position;
    double dx = delta.x() / camera.scale;
    double dy = delta.y() / camera.scale;
    if (camera.rotation != 0.0) {
        const double c = std::cos(camera.rotation), s = std::sin(camera.rotation);
        const double rx = dx * c + dy * s;
        const double ry = dy * c - dx * s;
        dx = rx;
        dy = ry;
    }
    camera.center = CanvasCamera::clampCenter(camera.center - QPointF(dx, dy));
    Q_EMIT cameraChanged();
    requestUpdate();
    event->accept();
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_panning && event->button() == Qt::MiddleButton) {
        m_panning = false;
        event->accept();
        return;
    }
    QWindow::mouseReleaseEvent(event);
}

} // namespace Tavrin

#include "moc_CanvasSurface.cpp"
