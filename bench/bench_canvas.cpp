// Canvas renderer figures for synthetic drawings: tessellation, tile bake and CPU frame times and
// the peak memory of each size, on the Null QRhi backend or (--gl, under xvfb-run) on OpenGL.
// Prints figures and the scaling ratios against the 100,000-record run; asserts nothing.
// Usage: bench_canvas [--million] [--gl] [--only N]
//   --million  adds the 1,000,000-record case (about 9 GB of memory on Null, 12 GB on OpenGL:
//              run one at a time)
//   --gl       draws through OpenGL (Mesa llvmpipe under Xvfb) instead of the Null backend
//   --only N   runs only N records (for profiling)
#include "gui/canvas/Scene2DRenderer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QRandomGenerator>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhigles2_p.h>
#include <QtGui/private/qrhinull_p.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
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

// Resident set figures of this process in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

// Starts a new high-water mark, so that each size's peak is its own.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

struct Figures
{
    double firstFrameMs = 0;
    double idleMs = 0;
    double moveMs = 0;
    qint64 peakGrowth = 0;
    qint64 tileBytes = 0;
};

struct Gpu
{
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QRhi> rhi;
};

Gpu makeRhi(bool gl)
{
    Gpu gpu;
    if (gl) {
        gpu.surface.reset(QRhiGles2InitParams::newFallbackSurface());
        QRhiGles2InitParams params;
        params.fallbackSurface = gpu.surface.get();
        gpu.rhi.reset(QRhi::create(QRhi::OpenGLES2, &params));
    } else {
        QRhiNullInitParams params;
        gpu.rhi.reset(QRhi::create(QRhi::Null, &params));
    }
    return gpu;
}

qint64 tileBufferBytes(const Scene2DRenderer &renderer)
{
    auto bytes = [](const Scene2DRenderer::Tile &t) {
        qint64 sum = 0;
        for (const QRhiBuffer *b : {t.fillVertexBuffer, t.fillIndexBuffer, t.strokeVertexBuffer,
                                    t.strokeIndexBuffer}) {
            sum += b ? b->size() : 0;
        }
        return sum;
    };
    qint64 sum = bytes(renderer.oversizeTile());
    for (const Scene2DRenderer::Tile &t : renderer.tiles()) {
        sum += bytes(t);
    }
    return sum;
}

Figures run(int count, bool gl)
{
    const qint64 rssBefore = statusBytes("VmRSS");
    resetPeak();
    Gpu gpu = makeRhi(gl);
    QRhi *rhi = gpu.rhi.get();
    if (!rhi) {
        std::printf("records %d: no QRhi on this backend\n", count);
        return {};
    }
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
    renderer->initialize(rhi, pass.get(), 1);

    QRandomGenerator rng(7);
    const double extent = std::sqrt(double(count)) * 600.0;
    std::vector<UniqueId> ids;
    ids.reserve(size_t(count));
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
        ids.push_back(r->id);
    }
    renderer->endBulkIndex();
    const double fillMs = ms(timer);

    // No separate tessellation pass: the first frame tessellates what it bakes, as it does when
    // a canvas opens a drawing (a pass over every record first would hold every mesh at once).

    CanvasCamera camera;
    camera.viewportSize = QSizeF(1920, 1080);
    camera.frameWorldRect(QRectF(0, 0, extent, extent), 0.05);
    // A frame's figure is the renderer's own work (render()); what the driver then does with
    // the recorded commands (llvmpipe rasterising a million shapes) is kept apart as submit.
    double frameCpuMs = 0;
    double submitMs = 0;
    auto frame = [&] {
        QRhiCommandBuffer *cb = nullptr;
        rhi->beginOffscreenFrame(&cb);
        QElapsedTimer t;
        t.start();
        const double cpuStart = processCpuMs();
        renderer->render(cb, target.get(), camera, Qt::black, QSize(1920, 1080), 1.0);
        const double renderMs = ms(t);
        frameCpuMs = processCpuMs() - cpuStart;
        t.restart();
        rhi->endOffscreenFrame();
        submitMs = ms(t);
        return renderMs;
    };
    Figures f;
    f.firstFrameMs = frame();
    const double firstFrameCpuMs = frameCpuMs;
    const double firstSubmitMs = submitMs;
    const Scene2DRenderer::FrameStats first = renderer->frameStats();
    // The median of five idle frames: one frame on a shared machine is mostly scheduling noise.
    std::vector<double> idle;
    double idleSubmitMs = 0;
    for (int i = 0; i < 5; ++i) {
        idle.push_back(frame());
        idleSubmitMs = std::max(idleSubmitMs, submitMs);
    }
    std::sort(idle.begin(), idle.end());
    f.idleMs = idle[2];
    for (int i = 0; i < count / 100; ++i) {
        const UniqueId &id = ids[size_t(rng.bounded(int(ids.size())))];
        renderer->transformRenderables({id}, QTransform::fromTranslate(3, 2));
    }
    f.moveMs = frame();
    // The peak of opening the drawing, its first frame, an idle frame and the move; the restyle
    // below may re-bake thousands of tiles whose old buffers live until the end of its frame.
    f.peakGrowth = statusBytes("VmHWM") - rssBefore;
    for (int i = 0; i < count / 100; ++i) {
        Renderable2D *r = renderer->renderable(ids[size_t(rng.bounded(int(ids.size())))], false);
        r->fillColour = QColor::fromHsv(rng.bounded(360), 200, 200);
        renderer->touch(r->id);
    }
    const double restyleMs = frame();
    f.tileBytes = tileBufferBytes(*renderer);
    const qint64 peakWithRestyle = statusBytes("VmHWM") - rssBefore;

    std::printf("records %d (%s): fill+index %.1f ms | first frame %.1f ms, "
                "%.1f ms CPU (tessellate %.1f ms, bake %.1f ms, finish %.1f ms, %d tiles) | idle frame (median of 5) %.2f ms | "
                "move 1%% %.2f ms | restyle 1%% %.2f ms | submit: first %.1f ms, idle (longest) %.1f ms\n",
                count, gl ? "OpenGL" : "Null", fillMs, f.firstFrameMs, firstFrameCpuMs,
                first.tessNs / 1e6, first.bakeNs / 1e6, first.finishNs / 1e6, int(renderer->tiles().size()),
                f.idleMs, f.moveMs, restyleMs, firstSubmitMs, idleSubmitMs);
    std::printf("records %d: peak memory %.1f MB above the start (%.0f bytes per record), of "
                "which tile buffers %.1f MB; beside the tile buffers %.0f bytes per record; with "
                "the restyle %.1f MB\n",
                count, f.peakGrowth / 1048576.0, double(f.peakGrowth) / count,
                f.tileBytes / 1048576.0, double(f.peakGrowth - f.tileBytes) / count,
                peakWithRestyle / 1048576.0);
    std::printf("records %d: process peak %.1f MB\n", count, statusBytes("VmHWM") / 1048576.0);
    std::printf("%s\n", qPrintable(renderer->memoryReport()));
    std::fflush(stdout);
    renderer->releaseResources();
    renderer.reset();
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool gl = args.contains(QStringLiteral("--gl"));
    std::vector<int> counts{10000, 100000};
    if (args.contains(QStringLiteral("--million"))) {
        counts.push_back(1000000);
    }
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    if (only >= 0 && only + 1 < args.size()) {
        counts = {args.at(only + 1).toInt()};
    }
    std::map<int, Figures> figures;
    for (int count : counts) {
        figures[count] = run(count, gl);
    }
    // Scaling against the 100,000-record run of this process.
    const auto base = figures.find(100000);
    for (const auto &[count, f] : figures) {
        std::printf("scale %d: idle frame %.2f ms (limit 1 ms), move 1%% is %.1f%% of the first "
                    "frame (limit 5%%), %.0f bytes per record beside the tile buffers (limit "
                    "4096)",
                    count, f.idleMs, 100.0 * f.moveMs / std::max(f.firstFrameMs, 1e-9),
                    double(f.peakGrowth - f.tileBytes) / count);
        if (base != figures.end() && count != 100000 && base->second.firstFrameMs > 0) {
            std::printf(", first frame %.2f x the 100,000 one", f.firstFrameMs / base->second.firstFrameMs);
            if (count == 1000000) {
                std::printf(" (limit 12)");
            }
        }
        std::printf("\n");
    }
    return 0;
}
