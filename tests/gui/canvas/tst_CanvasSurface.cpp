// Protects what the canvas draws on a real GPU backend: the test surface's content, and that
// incrementally rebuilt tiles draw exactly what a full rebuild draws.
#include "gui/canvas/CanvasSurface.h"

#include <QDir>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtTest>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::CanvasSurface::Backend)

namespace {

// Colour distance allowing for blending rounding and multisample edges.
bool near(QRgb a, QColor b, int tolerance = 12)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

QColor over(QColor top, double alpha, QColor bottom)
{
    return QColor(int(top.red() * alpha + bottom.red() * (1 - alpha) + 0.5),
                  int(top.green() * alpha + bottom.green() * (1 - alpha) + 0.5),
                  int(top.blue() * alpha + bottom.blue() * (1 - alpha) + 0.5));
}

void saveIfAsked(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("TAVRIN_TEST_IMAGE_DIR");
    if (!dir.isEmpty()) {
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
}

bool showAndWait(CanvasSurface &surface)
{
    surface.resize(900, 700);
    surface.show();
    return QTest::qWaitForWindowExposed(&surface) && surface.isRhiReady();
}

QString backendTag(CanvasSurface::Backend backend)
{
    return backend == CanvasSurface::Backend::Vulkan ? QStringLiteral("vulkan")
                                                     : QStringLiteral("gl");
}

} // namespace

class tst_CanvasSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pipelineTest_data();
    void pipelineTest();
    void sceneTest_data();
    void sceneTest();
    void partialFramesMatchFullRebuild_data();
    void partialFramesMatchFullRebuild();
    void texturedFill_data();
    void texturedFill();
};

void tst_CanvasSurface::pipelineTest_data()
{
    QTest::addColumn<CanvasSurface::Backend>("backend");
    QTest::newRow("gl") << CanvasSurface::Backend::OpenGL;
    QTest::newRow("vulkan") << CanvasSurface::Backend::Vulkan;
}

void tst_CanvasSurface::pipelineTest()
{
    QFETCH(CanvasSurface::Backend, backend);
    CanvasSurface surface(backend);
    if (!showAndWait(surface)) {
        QSKIP("backend not available here");
    }
    const QImage image = surface.grabFramebuffer();
    QVERIFY(!image.isNull());
    saveIfAsked(image, QStringLiteral("pipeline-") + backendTag(backend));
    const double dpr = surface.devicePixelRatio();
    auto at = [&](QPointF world) {
        const QPointF s = surface.camera.worldToScreen(world) * dpr;
        return image.pixel(int(s.x()), int(s.y()));
    };
    const QColor dark(30, 30, 30);
    const QColor orange(242, 140, 38);
    const QColor blue(64, 204, 255);
    QVERIFY(near(at({0, -150}), orange)); // upper spike of the star, off the line
    QVERIFY(near(at({60, -20}), orange));  // between two spikes' roots: inside the inner pentagon
    QVERIFY(near(at({150, -150}), dark));  // between two spikes: outside the star
    QVERIFY(near(at({-240, -240}), blue)); // the line beyond the star
    QVERIFY(near(image.pixel(5, 5), dark));
    // The star's height (200 + 200 * cos 36°) fills 70 % of the window's height.
    const double starHeight = (200 + 200 * std::cos(M_PI / 5)) * surface.camera.scale;
    QCOMPARE(qRound(starHeight), qRound(0.7 * 700));
}

void tst_CanvasSurface::sceneTest_data()
{
    pipelineTest_data();
}

void tst_CanvasSurface::sceneTest()
{
    QFETCH(CanvasSurface::Backend, backend);
    CanvasSurface surface(backend);
    surface.setSceneMode(true);
    surface.buildSceneTest();
    if (!showAndWait(surface)) {
        QSKIP("backend not available here");
    }
    const QImage image = surface.grabFramebuffer();
    QVERIFY(!image.isNull());
    saveIfAsked(image, QStringLiteral("scene-") + backendTag(backend));
    const double dpr = surface.devicePixelRatio();
    auto at = [&](QPointF world) {
        const QPointF s = surface.camera.worldToScreen(world) * dpr;
        return image.pixel(int(s.x()), int(s.y()));
    };
    const QColor dark(30, 30, 30);
    // Bottom row, first column: opaque hue 0 (red), away from star and lines.
    QVERIFY(near(at({20, 770}), QColor::fromHslF(0, 0.6, 0.5)));
    // Top row, first column: the same hue at opacity 0.4 over the background.
    QVERIFY(near(at({20, 20}), over(QColor::fromHslF(0, 0.6, 0.5), 0.4, dark)));
    // Star centre: orange at 0.85 over the square (row 3, column 4) beneath it.
    const QColor square = over(QColor::fromHslF(0.5, 0.6, 0.5), 0.4 + 0.6 * 3 / 5.0, dark);
    QVERIFY(near(at({615, 470}), over(QColor(245, 140, 40), 0.85, square)));
    // Gaps between squares show the background.
    QVERIFY(near(at({135, 20}), dark));
    // A thin green line crosses the gap at x = 135 at its own height (within a pixel or two).
    const double t = (135.0 + 200.0) / 1400.0;
    const QPointF onLine = surface.camera.worldToScreen({135, 300 + t * -100}) * dpr;
    bool lineFound = false;
    for (int dy = -2; dy <= 2 && !lineFound; ++dy) {
        lineFound = near(image.pixel(int(onLine.x()), int(onLine.y()) + dy), QColor(120, 255, 160),
                         60);
    }
    QVERIFY(lineFound);
    // The grid's width fills 80 % of the window's width.
    QCOMPARE(qRound(1170 * surface.camera.scale), qRound(0.8 * 900));
}

void tst_CanvasSurface::partialFramesMatchFullRebuild_data()
{
    pipelineTest_data();
}

void tst_CanvasSurface::partialFramesMatchFullRebuild()
{
    QFETCH(CanvasSurface::Backend, backend);
    CanvasSurface surface(backend);
    surface.setSceneMode(true);
    surface.buildSceneTest();
    if (!showAndWait(surface)) {
        QSKIP("backend not available here");
    }
    Scene2DRenderer &r = surface.renderer();
    QVERIFY(!surface.grabFramebuffer().isNull());
    QRandomGenerator rng(1234);
    const QList<UniqueId> ids = r.records().keys();
    for (int step = 0; step < 4; ++step) {
        // Moves within and across tiles, restyles, restacks and visibility changes.
        for (int i = 0; i < 8; ++i) {
            const UniqueId id = ids[rng.bounded(int(ids.size()))];
            Renderable2D *record = r.renderable(id, false);
            switch (rng.bounded(5)) {
            case 0:
                r.transformRenderables({id}, QTransform::fromTranslate(rng.bounded(40) - 20,
                                                                       rng.bounded(40) - 20));
                break;
            case 1:
                record->fillColour = QColor::fromHsv(rng.bounded(360), 200, 220);
                r.touch(id);
                break;
            case 2:
                record->stackValue = rng.bounded(3000);
                r.touch(id);
                break;
            case 3:
                record->opacity = rng.bounded(2) ? 1.0 : 0.5;
                r.touch(id);
                break;
            default:
                record->visible = !record->visible;
                r.touch(id);
                break;
            }
        }
        const QImage partial = surface.grabFramebuffer();
        r.requestFullRebuild();
        const QImage full = surface.grabFramebuffer();
        QVERIFY(!partial.isNull());
        if (partial != full) {
            saveIfAsked(partial, QStringLiteral("partial"));
            saveIfAsked(full, QStringLiteral("full"));
        }
        QVERIFY2(partial == full, qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

void tst_CanvasSurface::texturedFill_data()
{
    pipelineTest_data();
}

// A circle textured with four quadrants over the bottom-left squares of the scene test, half
// covered by an opaque square stacked above it; then dragged by the lift.
void tst_CanvasSurface::texturedFill()
{
    QFETCH(CanvasSurface::Backend, backend);
    CanvasSurface surface(backend);
    surface.setSceneMode(true);
    surface.buildSceneTest();
    Scene2DRenderer &r = surface.renderer();

    const QColor blue(0, 0, 255), magenta(255, 0, 255), cyan(0, 255, 255), white(255, 255, 255);
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            image.setPixelColor(x, y, y < 32 ? (x < 32 ? blue : magenta) : (x < 32 ? cyan : white));
        }
    }
    const QPointF centre(135, 810);
    Renderable2D *textured = r.renderable(UniqueId(), true);
    QPainterPath circle;
    circle.addEllipse(centre, 100, 100);
    textured->setWorldPath(circle);
    textured->fillKind = 3;
    textured->setTextureImage(image);
    textured->stackValue = 100; // above every grid square, below the star and the lines
    r.touch(textured->id);
    const QColor green(0, 200, 0);
    Renderable2D *cover = r.renderable(UniqueId(), true);
    QPainterPath square;
    square.addRect(QRectF(centre + QPointF(20, 20), QSizeF(40, 40)));
    cover->setWorldPath(square);
    cover->fillKind = 1;
    cover->fillColour = green;
    cover->stackValue = 200;
    r.touch(cover->id);

    if (!showAndWait(surface)) {
        QSKIP("backend not available here");
    }
    QImage image1 = surface.grabFramebuffer();
    QVERIFY(!image1.isNull());
    saveIfAsked(image1, QStringLiteral("textured-") + backendTag(backend));
    const double dpr = surface.devicePixelRatio();
    auto at = [&](const QImage &shot, QPointF world) {
        const QPointF s = surface.camera.worldToScreen(world) * dpr;
        return shot.pixel(int(s.x()), int(s.y()));
    };
    const QColor dark(30, 30, 30);
    // The texture keeps its orientation, top-left quadrant at the top left, on both backends.
    QVERIFY(near(at(image1, centre + QPointF(-50, -40)), blue));
    QVERIFY(near(at(image1, centre + QPointF(50, -40)), magenta));
    QVERIFY(near(at(image1, centre + QPointF(-50, 40)), cyan));
    QVERIFY(near(at(image1, centre + QPointF(10, 75)), white));
    // Inside the bounds but outside the circle the stencil keeps what lies beneath.
    QVERIFY(near(at(image1, centre + QPointF(85, -85)), dark));
    // Depth: the opaque square stacked above hides the texture.
    QVERIFY(near(at(image1, centre + QPointF(40, 40)), green));

    // Dragged: the textured record is drawn through the lift transform, its old place shows
    // the square beneath again.
    QVERIFY(r.liftSelection({textured->id}));
    r.liftTransform.setToIdentity();
    r.liftTransform.translate(0, -300);
    const QImage lifted = surface.grabFramebuffer();
    QVERIFY(r.liftActive());
    QVERIFY(near(at(lifted, centre + QPointF(-50, -340)), blue));
    QVERIFY(near(at(lifted, centre + QPointF(-50, -40)), QColor::fromHslF(0, 0.6, 0.5)));
    r.endLift();
    r.liftTransform.setToIdentity();
    QVERIFY(near(at(surface.grabFramebuffer(), centre + QPointF(-50, -40)), blue));
}

QTEST_MAIN(tst_CanvasSurface)
#include "tst_CanvasSurface.moc"
