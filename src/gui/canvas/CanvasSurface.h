#pragma once

#include "gui/canvas/CanvasCamera.h"
#include "gui/canvas/CanvasPipelines.h"
#include "gui/canvas/FillMesh.h"
#include "gui/canvas/Scene2DRenderer.h"
#include "gui/canvas/StrokeMesh.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QWindow>

#include <array>
#include <memory>

class QOffscreenSurface;
class QRhiBuffer;
class QRhiCommandBuffer;
class QRhiRenderBuffer;
class QRhiRenderPassDescriptor;
class QRhiRenderTarget;
class QRhiResourceUpdateBatch;
struct QRhiReadbackResult;
class QRhiSwapChain;
class QVulkanInstance;

namespace Tavrin {

// A stand-alone window for trying the canvas renderer without a document: either a star and a
// line drawn straight through the pipelines, or a synthetic scene drawn by a Scene2DRenderer.
// Middle-drag pans, the wheel zooms at the cursor. The window owns its QRhi and swap chain;
// pixels are read back through the QRhi (grabFramebuffer), never from a widget grab.
class CanvasSurface : public QWindow
{
    Q_OBJECT

public:
    enum class Backend { OpenGL, Vulkan };

    // OpenGL unless TAVRIN_RHI_BACKEND says "vulkan".
    static Backend defaultBackend();

    explicit CanvasSurface(Backend backend = defaultBackend(), QWindow *parent = nullptr);
    ~CanvasSurface() override;

    void setSceneMode(bool on) { m_sceneMode = on; }
    bool sceneMode() const { return m_sceneMode; }
    void buildSceneTest();

    Backend backend() const { return m_backend; }
    void setSampleCount(int samples) { m_requestedSamples = samples; }
    int sampleCount() const { return m_sampleCount; }
    bool isRhiReady() const { return m_rhi != nullptr; }
    QString backendName() const;

    // Renders one frame now and returns what it put on screen (null image on failure).
    QImage grabFramebuffer();
    void renderNow();

    CanvasCamera camera;
    const QColor clearColour{30, 30, 30};
    Scene2DRenderer &renderer() { return m_renderer; }
    QRectF sceneBounds() const { return m_sceneBounds; }

Q_SIGNALS:
    void cameraChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool ensureRhi();
    void resizeSwapChain();
    void initialize();
    bool renderFrame(QRhiReadbackResult *readback);
    void renderPipelineTest(QRhiCommandBuffer *cb, QRhiRenderTarget *target,
                            const QSize &pixelSize, QRhiResourceUpdateBatch *endPassUpdates);
    void releaseResources();
    void destroyTestBuffers();
    void buildPipelineGeometry();

    Backend m_backend;
    std::unique_ptr<QVulkanInstance> m_vulkan;
    std::unique_ptr<QOffscreenSurface> m_fallbackSurface;
    QRhi *m_rhi = nullptr;
    QRhiSwapChain *m_swapChain = nullptr;
    QRhiRenderBuffer *m_depthStencil = nullptr;
    QRhiRenderPassDescriptor *m_renderPass = nullptr;
    bool m_swapChainReady = false;
    int m_requestedSamples = 4;
    int m_sampleCount = 1;

    CanvasPipelines m_pipelines;
    bool m_sceneMode = false;
    Scene2DRenderer m_renderer;
    QRectF m_sceneBounds;
    bool m_panning = false;
    QPoint m_lastMouse;

    FillMesh m_starMesh;
    StrokeMesh m_lineMesh;
    std::array<float, 8> m_coverQuad{};
    bool m_geometryBuilt = false;
    bool m_uploaded = false;
    QRhiBuffer *m_fillVertices = nullptr;
    QRhiBuffer *m_fillIndices = nullptr;
    QRhiBuffer *m_coverBuffer = nullptr;
    QRhiBuffer *m_strokeVertices = nullptr;
    QRhiBuffer *m_strokeIndices = nullptr;
};

} // namespace Tavrin
