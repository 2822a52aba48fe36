// Frame costs are counted once, only for the chosen views, and turn into the frame rate of the
// slowest view's worst frame, capped at 200.
#include "core/FrameRateMeter.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace Tavrin;
using framerate::Surface;

namespace {

constexpr qint64 k_ms = 1000000;

// Stand-ins for views: only their addresses matter.
int g_views[10];

const void *view(int i)
{
    return &g_views[i];
}

void feed(std::initializer_list<const void *> sources)
{
    const std::vector<const void *> list(sources);
    framerate::setFeedSources(list.data(), int(list.size()));
}

} // namespace

class tst_FrameRateMeter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void recordsOnlyCountedFrames();
    void windowSumsSlotsPerSurface();
    void feedSourcesKeepOrResetCounters();
    void atMostEightSources();
    void slowestReading_data();
    void slowestReading();
    void readingWithoutSources();
    void concurrentRecordsCountedOnce();
};

void tst_FrameRateMeter::init()
{
    framerate::setFeedSources(nullptr, 0);
    framerate::resetCounters();
    framerate::setEnabled(true);
}

void tst_FrameRateMeter::recordsOnlyCountedFrames()
{
    feed({view(0)});
    framerate::recordFrameCost(Surface::Canvas2D, view(0), 2 * k_ms);
    framerate::recordFrameCost(Surface::Canvas2D, view(0), -5);          // counts as zero
    framerate::recordFrameCost(Surface::Canvas2D, view(0), 1000 * k_ms); // one second counts
    framerate::recordFrameCost(Surface::Canvas2D, view(0), 1000 * k_ms + 1);
    framerate::recordFrameCost(Surface::Canvas2D, view(1), 3 * k_ms);
    framerate::recordFrameCost(Surface::Canvas2D, nullptr, 3 * k_ms);
    framerate::setEnabled(false);
    framerate::recordFrameCost(Surface::Canvas2D, view(0), 3 * k_ms);

    const framerate::FrameWindow w = framerate::takeWindow(Surface::Canvas2D);
    QCOMPARE(w.frames, 3);
    QCOMPARE(w.totalNs, 1002 * k_ms);
    QCOMPARE(w.maxNs, 1000 * k_ms);
}

void tst_FrameRateMeter::windowSumsSlotsPerSurface()
{
    feed({view(0), view(1)});
    framerate::recordFrameCost(Surface::Canvas2D, view(0), 4 * k_ms);
    framerate::recordFrameCost(Surface::Canvas2D, view(1), 9 * k_ms);
    framerate::recordFrameCost(Surface::View3D, view(1), 30 * k_ms);

    const framerate::FrameWindow canvas = framerate::takeWindow(Surface::Canvas2D);
    QCOMPARE(canvas.frames, 2);
    QCOMPARE(canvas.totalNs, 13 * k_ms);
    QCOMPARE(canvas.maxNs, 9 * k_ms);

    const framerate::FrameWindow again = framerate::takeWindow(Surface::Canvas2D);
    QCOMPARE(again.frames, 0);
    QCOMPARE(again.maxNs, 0);

    const framerate::FrameWindow view3d = framerate::takeWindow(Surface::View3D);
    QCOMPARE(view3d.frames, 1);
    QCOMPARE(view3d.maxNs, 30 * k_ms);
}

void tst_FrameRateMeter::feedSourcesKeepOrResetCounters()
{
    feed({view(0), nullptr, view(0), view(1)});
    framerate::recordFrameCost(Surface::Canvas2D, view(1), 5 * k_ms);

    // The same views in the same order (nulls and repeats skipped): the window goes on.
    feed({view(0), view(1)});
    QCOMPARE(framerate::takeWindow(Surface::Canvas2D).frames, 1);

    framerate::recordFrameCost(Surface::Canvas2D, view(1), 5 * k_ms);
    feed({view(1), view(0)});
    QCOMPARE(framerate::takeWindow(Surface::Canvas2D).frames, 0);

    // Clearing drops every source.
    framerate::setFeedSources(nullptr, 0);
    framerate::recordFrameCost(Surface::Canvas2D, view(1), 5 * k_ms);
    QCOMPARE(framerate::takeWindow(Surface::Canvas2D).frames, 0);
}

void tst_FrameRateMeter::atMostEightSources()
{
    feed({view(0), view(1), view(2), view(3), view(4), view(5), view(6), view(7), view(8)});
    framerate::recordFrameCost(Surface::View3D, view(7), 5 * k_ms);
    framerate::recordFrameCost(Surface::View3D, view(8), 50 * k_ms);
    const framerate::FrameWindow w = framerate::takeWindow(Surface::View3D);
    QCOMPARE(w.frames, 1);
    QCOMPARE(w.maxNs, 5 * k_ms);
}

void tst_FrameRateMeter::slowestReading_data()
{
    // Frames as (view, surface, milliseconds) triples; views 0 and 1 are fed.
    QTest::addColumn<QList<qint64>>("frames");
    QTest::addColumn<qint64>("readFrames");
    QTest::addColumn<double>("fps");
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("capped");

    QTest::newRow("slowest view by worst frame")
        << QList<qint64>{0, 0, 10, 0, 0, 2, 0, 0, 3, 1, 1, 25, 1, 1, 1} << qint64(2) << 40.0
        << false << false;
    QTest::newRow("cheap frames are capped")
        << QList<qint64>{0, 0, 4, 0, 0, 3} << qint64(2) << 200.0 << false << true;
    QTest::newRow("exactly 200 fps is capped")
        << QList<qint64>{1, 1, 5} << qint64(1) << 200.0 << false << true;
    QTest::newRow("both surfaces of one view")
        << QList<qint64>{0, 0, 10, 0, 1, 20} << qint64(2) << 50.0 << false << false;
    QTest::newRow("zero-cost frames")
        << QList<qint64>{0, 0, 0} << qint64(1) << 200.0 << false << true;
    QTest::newRow("tie goes to the earlier view")
        << QList<qint64>{1, 0, 10, 1, 0, 10, 0, 0, 10} << qint64(1) << 100.0 << false << false;
    QTest::newRow("a view that drew nothing is skipped")
        << QList<qint64>{1, 1, 20} << qint64(1) << 50.0 << false << false;
    QTest::newRow("nothing drawn") << QList<qint64>{} << qint64(0) << 200.0 << true << true;
}

void tst_FrameRateMeter::slowestReading()
{
    QFETCH(QList<qint64>, frames);
    QFETCH(qint64, readFrames);
    QFETCH(double, fps);
    QFETCH(bool, idle);
    QFETCH(bool, capped);

    feed({view(0), view(1)});
    for (qsizetype i = 0; i + 2 < frames.size(); i += 3) {
        framerate::recordFrameCost(Surface(frames[i + 1]), view(int(frames[i])),
                                   frames[i + 2] * k_ms);
    }
    const framerate::FrameReading r = framerate::takeSlowestReading();
    QCOMPARE(r.frames, readFrames);
    QCOMPARE(r.fps, fps);
    QCOMPARE(r.idle, idle);
    QCOMPARE(r.capped, capped);

    const framerate::FrameReading next = framerate::takeSlowestReading();
    QCOMPARE(next.frames, qint64(0));
    QVERIFY(next.idle);
}

void tst_FrameRateMeter::readingWithoutSources()
{
    const framerate::FrameReading r = framerate::takeSlowestReading();
    QCOMPARE(r.frames, qint64(0));
    QCOMPARE(r.fps, 200.0);
    QVERIFY(r.idle);
    QVERIFY(r.capped);
}

void tst_FrameRateMeter::concurrentRecordsCountedOnce()
{
    feed({view(0)});
    constexpr qint64 k_frames = 200000;
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        for (qint64 i = 0; i < k_frames; ++i) {
            framerate::recordFrameCost(Surface::View3D, view(0), 1 + i % 7);
        }
        done = true;
    });
    qint64 counted = 0;
    qint64 total = 0;
    qint64 windows = 1;
    while (!done) {
        const framerate::FrameWindow w = framerate::takeWindow(Surface::View3D);
        counted += w.frames;
        total += w.totalNs;
        ++windows;
    }
    renderer.join();
    const framerate::FrameWindow last = framerate::takeWindow(Surface::View3D);
    counted += last.frames;
    total += last.totalNs;

    qint64 expectedTotal = 0;
    for (qint64 i = 0; i < k_frames; ++i) {
        expectedTotal += 1 + i % 7;
    }
    QCOMPARE(total, expectedTotal);
    // A window that caught a frame's maximum before its count reports one frame rather than
    // none, so the count may exceed the frames recorded by at most one per window.
    QVERIFY(counted >= k_frames);
    QVERIFY(counted <= k_frames + windows);
}

QTEST_GUILESS_MAIN(tst_FrameRateMeter)
#include "tst_FrameRateMeter.moc"
