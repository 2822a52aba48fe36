// Canvas renderer figures for synthetic drawings: tessellation, tile bake and CPU frame times on
// the Null QRhi backend (no GPU work is measured). Prints figures, asserts nothing.
// Usage: bench_canvas [--million]   (the 1,000,000-record case only when asked)
#include "gui/canvas/Scene2DRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhinull_p.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace Tavrin;

namespace {

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// CPU time of the whole process (all threads), so that figures taken on a busy machine still
// say what the work costs.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void run(int count)
{
    QRhiNullInitParams params;
    std::unique_ptr<QRhi> rhi(QRhi::create(QRhi::Null, &params));
    std::unique_ptr<QRhiTexture> colour(
        rhi->newTexture(QRhiTexture::RGBA8, QSize(1920, 1080), 1, QRhiTexture::RenderTarget));
    colour->create();
    std::unique_ptr<QRhiRenderBuffer> ds(
        rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, QSize(1920, 1080), 1));
    ds->create();
    QRhiTextureRenderTargetDescription desc{QRhiColorAttachment(colour.get())};
    desc.setDepthStencilBuffer(ds.get());
    std::unique_ptr<QRhiTextureRenderTarget> target(rhi->newTextureRenderTarget(desc));
    std::unique_ptr<QRhiRenderPassDescriptor> pass(target->newCompatibleRenderPassDescriptor());
    target->setRenderPassDescriptor(pass.get());
    target->create();

    auto renderer = std::make_unique<Scene2DRenderer>();
    renderer->initialize(rhi.get(), pass.get(), 1);

    QRandomGenerator rng(7);
    const double extent = std::sqrt(double(count)) * 600.0;
    QList<UniqueId> ids;
    ids.reserve(count);
    QElapsedTimer timer;
    timer.start();
    renderer->beginBulkIndex();
    for (int i = 0; i < count; ++i) {
        Renderable2D *r = renderer->renderable(UniqueId(), true);
        QPainterPath path;
        const QRectF rect(rng.bounded(extent), rng.bounded(extent), 50 + rng.bounded(400.0),
                          50 + rng.bounded(400.0));
        if (i % 3 == 0) {
            path.addEllipse(rect);
        } else {
            path.addRect(rect);
        }
        r->setWorldPath(path);
        r->fillKind = i % 4 == 0 ? 0 : 1;
        r->fillColour = QColor::fromHsv(i % 360, 180, 220, i % 10 == 0 ? 128 : 255);
        r->strokeOn = true;
        r->strokeColour = QColor(20, 20, 20);
        r->stackValue = i % 100;
        renderer->touch(r->id);
        ids.append(r->id);
    }
    renderer->endBulkIndex();
    const double fillMs = ms(timer);

    timer.restart();
    renderer->buildCpuGeometry(1.0, QRectF());
    const double tessMs = ms(timer);

    CanvasCamera camera;
    camera.viewportSize = QSizeF(1920, 1080);
    camera.frameWorldRect(QRectF(0, 0, extent, extent), 0.05);
    double frameCpuMs = 0;
    auto frame = [&] {
        QRhiCommandBuffer *cb = nullptr;
        rhi->beginOffscreenFrame(&cb);
        QElapsedTimer t;
        t.start();
        const double cpuStart = processCpuMs();
        renderer->render(cb, target.get(), camera, Qt::black, QSize(1920, 1080), 1.0);
        const double elapsed = ms(t);
        frameCpuMs = processCpuMs() - cpuStart;
        rhi->endOffscreenFrame();
        return elapsed;
    };
    const double firstFrameMs = frame();
    const double firstFrameCpuMs = frameCpuMs;
    const Scene2DRenderer::FrameStats first = renderer->frameStats();
    const double idleMs = frame();
    for (int i = 0; i < count / 100; ++i) {
        const UniqueId &id = ids[rng.bounded(int(ids.size()))];
        renderer->transformRenderables({id}, QTransform::fromTranslate(3, 2));
    }
    const double moveMs = frame();
    for (int i = 0; i < count / 100; ++i) {
        Renderable2D *r = renderer->renderable(ids[rng.bounded(int(ids.size()))], false);
        r->fillColour = QColor::fromHsv(rng.bounded(360), 200, 200);
        renderer->touch(r->id);
    }
    const double restyleMs = frame();

    std::printf("records %d: fill+index %.1f ms | tessellate %.1f ms | first frame %.1f ms, "
                "%.1f ms CPU (bake %.1f ms, finish %.1f ms, %d tiles) | idle frame %.2f ms | "
                "move 1%% %.2f ms | restyle 1%% %.2f ms\n",
                count, fillMs, tessMs, firstFrameMs, firstFrameCpuMs, first.bakeNs / 1e6,
                first.finishNs / 1e6, int(renderer->tiles().size()), idleMs, moveMs, restyleMs);
    std::printf("%s\n", qPrintable(renderer->memoryReport()));
    std::fflush(stdout);
    renderer->releaseResources();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool million = app.arguments().contains(QStringLiteral("--million"));
    for (int count : {10000, 100000}) {
        run(count);
    }
    if (million) {
        run(1000000);
    }
    return 0;
}
