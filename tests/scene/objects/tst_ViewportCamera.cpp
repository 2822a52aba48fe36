// A viewport's camera and render limits: exact-scale views, the effective camera that follows
// a crop edit, paper-to-source and paper-to-ray mapping, the render limits with their worked
// maximum resolutions (also on tiny and huge frames, where the search must neither overflow nor
// run away), content anchors and context captures.
#include "SceneTestSupport.h"
#include "scene/objects/2d/Viewport.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>

using namespace Tavrin;
using SceneTest::near;

namespace {

// Sets the process-wide capture ratio for one scope.
struct CaptureRatio
{
    explicit CaptureRatio(double ratio) : saved(g_capture3DDpr) { g_capture3DDpr = ratio; }
    ~CaptureRatio() { g_capture3DDpr = saved; }
    double saved;
};

} // namespace

class tst_ViewportCamera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void exactScale_data();
    void exactScale();
    void effectiveDistance();
    void cameraFollowsCropEdit();
    void paperAndSource();
    void cameraRay();
    void renderable_data();
    void renderable();
    void maxDpiWorkedValues();
    void maxDpiSearchIsBounded_data();
    void maxDpiSearchIsBounded();
    void anchors();
    void contextCapture();
};

void tst_ViewportCamera::exactScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("projection");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<bool>("exact");
    QTest::newRow("top, any yaw") << "3d"
                                  << "orthographic" << 37.0 << -90.0 << true;
    QTest::newRow("bottom") << "3D"
                            << "orthographic" << 37.0 << 90.0 << true;
    QTest::newRow("front at 270") << "3d"
                                  << "orthographic" << 270.05 << 0.0 << true;
    QTest::newRow("front at -90") << "3d"
                                  << "orthographic" << -90.0 << 0.05 << true;
    QTest::newRow("front at 37") << "3d"
                                 << "orthographic" << 37.0 << 0.0 << false;
    QTest::newRow("oblique") << "3d"
                             << "orthographic" << 0.0 << -45.0 << false;
    QTest::newRow("perspective") << "3d"
                                 << "Perspective" << 0.0 << -90.0 << false;
    QTest::newRow("plan") << "2d"
                          << "orthographic" << 0.0 << -90.0 << false;
}

void tst_ViewportCamera::exactScale()
{
    QFETCH(QString, kind);
    QFETCH(QString, projection);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(bool, exact);
    Viewport v;
    v.sourceKind().setValue(kind);
    v.projection().setValue(projection);
    v.cameraYaw().setValue(yaw);
    v.cameraPitch().setValue(pitch);
    QCOMPARE(v.isExactScaleOrtho(), exact);
}

void tst_ViewportCamera::effectiveDistance()
{
    Viewport v;
    v.sourceKind().setValue(QStringLiteral("3d"));
    v.cameraPitch().setValue(-90);
    const double exact = 1500.0 * 50 / 0.828;
    QVERIFY(near(v.effectiveCameraDistance(), exact, 1e-6));
    QVERIFY(!v.syncExactScaleToDistance(exact));
    QVERIFY(v.syncExactScaleToDistance(2 * exact));
    QVERIFY(near(v.sourceScale().value(), 100.0, 1e-9));
    QVERIFY(!v.syncExactScaleToDistance(0));

    v.cameraPitch().setValue(-45);
    v.cameraDistance().setValue(0);
    QCOMPARE(v.effectiveCameraDistance(), 100000.0);
    QVERIFY(!v.syncExactScaleToDistance(5000));
}

void tst_ViewportCamera::cameraFollowsCropEdit()
{
    Viewport v;
    v.sourceKind().setValue(QStringLiteral("3d"));
    v.cameraPitch().setValue(-45);
    v.cameraYaw().setValue(0);
    v.cameraDistance().setValue(10000);
    v.beginCropEdit();
    // Moving the whole frame right by 100: same distance, the target moves along the right
    // vector by 100 paper units at 10000 * 0.828 / 1500 world units each.
    QVERIFY(v.moveEditEdge(1, {1100, -750}, {1100, 750}));
    QVERIFY(v.moveEditEdge(3, {-900, 750}, {-900, -750}));
    QCOMPARE(v.effectiveCameraDistance(), 10000.0);
    const double k = 10000 * 0.828 / 1500;
    QVERIFY(near(v.effectiveCameraTarget(), glm::dvec3(100 * k, 0, 0), 1e-6));
    // Raising the frame's height by half raises the distance by half.
    QVERIFY(v.moveEditEdge(2, {1100, 1500}, {-900, 1500}));
    QVERIFY(near(v.effectiveCameraDistance(), 15000.0, 1e-6));
    QVERIFY(v.finishCropEdit(true));
    QVERIFY(near(v.cameraDistance().value(), 15000.0, 1e-6));
    QCOMPARE(v.cameraRevision().value(), 1);
    QCOMPARE(v.cropRevision().value(), 1);
}

void tst_ViewportCamera::paperAndSource()
{
    Viewport v;
    v.location().setValue(glm::dvec3(1000, 1000, 0));
    v.sourceCenter().setValue(glm::dvec3(50000, 20000, 0));
    QCOMPARE(v.sourceWorldRect(), QRectF(0, -17500, 100000, 75000));
    const QPointF source = v.paperToSourceWorld(QPointF(1100, 900));
    QVERIFY(near(source.x(), 55000) && near(source.y(), 15000));
    const QPointF back = v.sourceToPaperWorld(source);
    QVERIFY(near(back.x(), 1100) && near(back.y(), 900));
}

void tst_ViewportCamera::cameraRay()
{
    Viewport v;
    QVERIFY(v.paperToCameraRay({0, 0}).has_value());
    v.sourceKind().setValue(QStringLiteral("3d"));
    v.cameraPitch().setValue(-90);
    v.cameraTarget().setValue(glm::dvec3(0, 0, 0));
    // Pitch -90 at exact scale: the rays run along the viewing direction (0, 0, 1), and the
    // frame's right edge, 1000 paper units from the centre, lies 50000 world units out at 1 : 50.
    const auto ray = v.paperToCameraRay({1000, 0});
    QVERIFY(ray.has_value());
    QVERIFY(near(ray->direction, glm::dvec3(0, 0, 1), 1e-9));
    QVERIFY(near(ray->origin.x, 50000, 1e-6) && near(ray->origin.y, 0, 1e-6));
    v.projection().setValue(QStringLiteral("perspective"));
    const auto centre = v.paperToCameraRay({0, 0});
    QVERIFY(near(centre->direction, glm::dvec3(0, 0, 1), 1e-9));
    v.width().setValue(0);
    QVERIFY(!v.paperToCameraRay({0, 0}).has_value());
}

void tst_ViewportCamera::renderable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("renderable");
    QTest::newRow("2d at 254") << "2d" << 1.0 << 254.0 << true;
    QTest::newRow("2d at 1200 is 67 megapixels") << "2d" << 1.0 << 1200.0 << false;
    QTest::newRow("2d, attribute value") << "2d" << 1.0 << 0.0 << true;
    QTest::newRow("2d at 718") << "2d" << 1.0 << 718.0 << true;
    QTest::newRow("2d at 719") << "2d" << 1.0 << 719.0 << false;
    QTest::newRow("3d at 600") << "3d" << 1.0 << 600.0 << true;
    QTest::newRow("3d at 601") << "3d" << 1.0 << 601.0 << false;
    QTest::newRow("3d at 300, ratio 2") << "3d" << 2.0 << 300.0 << true;
    QTest::newRow("3d at 301, ratio 2") << "3d" << 2.0 << 301.0 << false;
    QTest::newRow("not finite") << "2d" << 1.0 << double(INFINITY) << false;
    QTest::newRow("beyond every integer") << "2d" << 1.0 << 1e300 << false;
}

void tst_ViewportCamera::renderable()
{
    QFETCH(QString, kind);
    QFETCH(double, ratio);
    QFETCH(double, dpi);
    QFETCH(bool, renderable);
    const CaptureRatio scoped(ratio);
    Viewport v;
    v.sourceKind().setValue(kind);
    QCOMPARE(v.isDpiRenderable(dpi), renderable);
}

void tst_ViewportCamera::maxDpiWorkedValues()
{
    Viewport v;
    QCOMPARE(v.maxRenderableDpiForSource(), 718);
    v.sourceKind().setValue(QStringLiteral("3d"));
    QCOMPARE(v.maxRenderableDpiForSource(), 600);
    QCOMPARE(Viewport::maxRenderableDpi3D(QSizeF(2000, 1500), 1.0), 600);
    QCOMPARE(Viewport::maxRenderableDpi3D(QSizeF(2000, 1500), std::nan("")), 600);
    QCOMPARE(Viewport::maxRenderableDpi3D(QSizeF(2000, 1500), 2.0), 300);
    // With ratio 2 a side reaches at most 8192 logical pixels.
    QCOMPARE(Viewport::maxRenderableDpi3D(QSizeF(100000, 10), 2.0), 20);
    QCOMPARE(Viewport::maxRenderableDpi3D(QSizeF(0, 10), 1.0), 254);
}

void tst_ViewportCamera::maxDpiSearchIsBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("side");
    QTest::addColumn<int>("expected");
    // A frame of a thousandth of a scene unit asks for an unbounded resolution; the search
    // starts at the editor's maximum instead of overflowing an int.
    QTest::newRow("2d tiny") << "2d" << 1e-3 << Viewport::kMaxDpi;
    QTest::newRow("3d tiny") << "3d" << 1e-3 << Viewport::kMaxDpi;
    QTest::newRow("2d vanishing") << "2d" << 1e-10 << 254;
    QTest::newRow("2d huge") << "2d" << 1e12 << 1;
    QTest::newRow("3d huge") << "3d" << 1e12 << 1;
}

void tst_ViewportCamera::maxDpiSearchIsBounded()
{
    QFETCH(QString, kind);
    QFETCH(double, side);
    QFETCH(int, expected);
    Viewport v;
    v.sourceKind().setValue(kind);
    v.width().setValue(side);
    v.height().setValue(side);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(v.maxRenderableDpiForSource(), expected);
    QVERIFY(timer.elapsed() < 2000);
}

void tst_ViewportCamera::anchors()
{
    Viewport a;
    Viewport b;
    b.sourceScale().setValue(100);
    double scale = 0.0;
    QPointF offset;
    QVERIFY(Viewport::anchorAffine(a.contentAnchor(), b.contentAnchor(), &scale, &offset));
    QCOMPARE(scale, 0.5);
    QCOMPARE(offset, QPointF(0, 0));
    QVERIFY(!Viewport::anchorAffine(a.contentAnchor(), b.contentAnchor(), nullptr, &offset));
    QRectF mapped;
    QVERIFY(Viewport::mapAnchoredRect(a.contentAnchor(), b.contentAnchor(), &mapped));
    QCOMPARE(mapped, QRectF(-500, -375, 1000, 750));
    QVERIFY(Viewport::anchoredImageStillCovers(a.contentAnchor(), b.contentAnchor(),
                                               QRectF(-1000, -750, 2000, 1500), QRectF(), 4));
    QVERIFY(!Viewport::anchoredImageStillCovers(a.contentAnchor(), b.contentAnchor(),
                                                QRectF(-1000, -750, 2000, 1500),
                                                QRectF(-1000, -750, 2000, 1500), 4));

    a.sourceKind().setValue(QStringLiteral("3d"));
    b.sourceKind().setValue(QStringLiteral("3d"));
    b.sourceScale().setValue(50);
    QVERIFY(Viewport::anchorAffine(a.contentAnchor(), b.contentAnchor(), &scale, &offset));
    QCOMPARE(scale, 1.0);
    QVERIFY(Viewport::anchoredImageStillCovers(a.contentAnchor(), b.contentAnchor(),
                                               QRectF(-1000, -750, 2000, 1500), QRectF(), 4));
    b.cameraYaw().setValue(10);
    QVERIFY(!Viewport::anchorAffine(a.contentAnchor(), b.contentAnchor(), &scale, &offset));
    b.sourceKind().setValue(QStringLiteral("2d"));
    QVERIFY(!Viewport::anchorAffine(a.contentAnchor(), b.contentAnchor(), &scale, &offset));
    Viewport empty;
    empty.width().setValue(0);
    QVERIFY(!empty.contentAnchor().valid);
}

void tst_ViewportCamera::contextCapture()
{
    QCOMPARE(Viewport::contextCapturePixelSize(QRectF(0, 0, 1000, 500), 10, 8000000, 8192),
             QSize(4000, 2000));
    QCOMPARE(Viewport::contextCapturePixelSize(QRectF(0, 0, 1000, 500), 1, 8000000, 8192),
             QSize(1000, 500));
    QCOMPARE(Viewport::contextCapturePixelSize(QRectF(0, 0, 1000, 500), 0, 8000000, 8192),
             QSize(-1, -1));
    double scale = 0.0;
    QPointF offset;
    QVERIFY(Viewport::contextCaptureFraming(QRectF(-100, -50, 200, 100), QRectF(-50, -50, 400, 200),
                                            QSize(800, 400), &scale, &offset));
    QCOMPARE(scale, 200.0);
    QCOMPARE(offset, QPointF(300, 100));
    QVERIFY(!Viewport::contextCaptureFraming(QRectF(), QRectF(0, 0, 1, 1), QSize(1, 1), &scale,
                                             &offset));
}

QTEST_GUILESS_MAIN(tst_ViewportCamera)
#include "tst_ViewportCamera.moc"
