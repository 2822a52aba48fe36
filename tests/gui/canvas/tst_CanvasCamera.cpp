// Protects the canvas camera's mappings and framing clamps, and the texture residency budget.
#include "gui/canvas/CanvasCamera.h"
#include "gui/canvas/LodResidency.h"
#include "gui/canvas/Renderable2D.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Tavrin;

class tst_CanvasCamera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mappings();
    void rotationRoundTrip();
    void viewProjectionCorners();
    void frameWorldRect_data();
    void frameWorldRect();
    void residency_data();
    void residency();
};

void tst_CanvasCamera::mappings()
{
    CanvasCamera camera;
    camera.viewportSize = QSizeF(800, 600);
    QCOMPARE(camera.worldToScreen({0, 0}), QPointF(400, 300));
    QCOMPARE(camera.worldToScreen({10, 10}), QPointF(410, 310));
    camera.scale = 2;
    QCOMPARE(camera.visibleWorldRect(), QRectF(-200, -150, 400, 300));
}

void tst_CanvasCamera::rotationRoundTrip()
{
    CanvasCamera camera;
    camera.viewportSize = QSizeF(800, 600);
    camera.center = QPointF(100, -40);
    camera.scale = 3;
    camera.rotation = M_PI / 2;
    const QPointF s = camera.worldToScreen(camera.center + QPointF(1, 0));
    QVERIFY(std::abs(s.x() - 400) < 1e-9);
    QVERIFY(std::abs(s.y() - 303) < 1e-9);
    const QPointF back = camera.screenToWorld(s);
    QVERIFY(std::abs(back.x() - 101) < 1e-9 && std::abs(back.y() + 40) < 1e-9);
}

void tst_CanvasCamera::viewProjectionCorners()
{
    CanvasCamera camera;
    camera.viewportSize = QSizeF(800, 600);
    camera.center = QPointF(50, 20);
    camera.scale = 0.5;
    const QMatrix4x4 m = camera.viewProjectionMatrix();
    auto clip = [&](QPointF world) {
        return m.map(QVector3D(float(world.x()), float(world.y()), 0));
    };
    QVERIFY(qFuzzyCompare(clip(camera.center) + QVector3D(1, 1, 1), QVector3D(1, 1, 1)));
    const QVector3D topLeft = clip(camera.screenToWorld({0, 0}));
    const QVector3D bottomRight = clip(camera.screenToWorld({800, 600}));
    QVERIFY(std::abs(topLeft.x() + 1) < 1e-5 && std::abs(topLeft.y() - 1) < 1e-5);
    QVERIFY(std::abs(bottomRight.x() - 1) < 1e-5 && std::abs(bottomRight.y() + 1) < 1e-5);
    camera.viewportSize = QSizeF(0, 0); // treated as 1 x 1
    QVERIFY(std::isfinite(camera.viewProjectionMatrix()(0, 0)));
}

void tst_CanvasCamera::frameWorldRect_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("margin");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("scale");
    QTest::newRow("fit") << QRectF(0, 0, 1000, 500) << 0.1 << QPointF(500, 250) << 0.64;
    QTest::newRow("height only") << QRectF(0, 0, 0, 100) << 0.1 << QPointF(0, 50) << 4.8;
    QTest::newRow("no usable side") << QRectF(0, 0, 0, 0) << 0.1 << QPointF(7, 7) << 3.0;
    QTest::newRow("infinite") << QRectF(0, 0, inf, inf) << 0.1 << QPointF(7, 7) << 3.0;
    QTest::newRow("nan position") << QRectF(nan, 0, 100, 100) << 0.1 << QPointF(7, 7) << 3.0;
    QTest::newRow("nan margin") << QRectF(0, 0, 1000, 500) << nan << QPointF(7, 7) << 3.0;
    QTest::newRow("margin capped") << QRectF(0, 0, 1000, 500) << 0.7 << QPointF(500, 250) << 0.08;
    QTest::newRow("negative margin") << QRectF(0, 0, 800, 100) << -1.0 << QPointF(400, 50) << 1.0;
    QTest::newRow("centre clamped")
        << QRectF(5e8 - 50, 0, 100, 100) << 0.0 << QPointF(1e8, 50) << 6.0;
    QTest::newRow("scale clamped")
        << QRectF(0, 0, 1e-12, 1e-12) << 0.0 << QPointF(0.5e-12, 0.5e-12) << 1e9;
}

void tst_CanvasCamera::frameWorldRect()
{
    QFETCH(QRectF, rect);
    QFETCH(double, margin);
    QFETCH(QPointF, center);
    QFETCH(double, scale);
    CanvasCamera camera;
    camera.viewportSize = QSizeF(800, 600);
    camera.center = QPointF(7, 7);
    camera.scale = 3;
    camera.frameWorldRect(rect, margin);
    QVERIFY2(std::abs(camera.center.x() - center.x()) < 1e-9 * std::max(1.0, std::abs(center.x())),
             qPrintable(QString::number(camera.center.x())));
    QCOMPARE(camera.center.y(), center.y());
    QVERIFY2(std::abs(camera.scale - scale) < 1e-9 * scale,
             qPrintable(QString::number(camera.scale)));
}

void tst_CanvasCamera::residency_data()
{
    QTest::addColumn<qint64>("bytesEach");
    QTest::addColumn<quint64>("frame");
    QTest::addColumn<int>("released");
    QTest::addColumn<QList<int>>("left"); // indices of records still holding their payload
    const qint64 mib = 1 << 20;
    QTest::newRow("over budget") << 80 * mib << quint64(30) << 2 << QList<int>{2};
    QTest::newRow("within budget") << 60 * mib << quint64(30) << 0 << QList<int>{0, 1, 2};
    QTest::newRow("not a collecting frame") << 80 * mib << quint64(31) << 0 << QList<int>{0, 1, 2};
}

void tst_CanvasCamera::residency()
{
    QFETCH(qint64, bytesEach);
    QFETCH(quint64, frame);
    QFETCH(int, released);
    QFETCH(QList<int>, left);
    LodResidency residency;
    std::vector<std::unique_ptr<Renderable2D>> records;
    const quint64 lastUsed[3] = {10, 20, 25};
    int hooks = 0;
    for (int i = 0; i < 3; ++i) {
        records.push_back(std::make_unique<Renderable2D>(UniqueId()));
        records[i]->textureBytes = bytesEach;
        records[i]->lastUsedFrame = lastUsed[i];
        records[i]->textureEvictHook = [&hooks] { ++hooks; };
        residency.resident.insert(records[i]->id);
    }
    int evicted = 0;
    const int count = residency.collect(
        frame,
        [&](const UniqueId &id) -> Renderable2D * {
            for (auto &r : records) {
                if (r->id == id) {
                    return r.get();
                }
            }
            return nullptr;
        },
        [&](Renderable2D &) { ++evicted; });
    QCOMPARE(count, released);
    QCOMPARE(evicted, released);
    QCOMPARE(hooks, released);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(records[i]->textureBytes > 0, left.contains(i));
        QCOMPARE(residency.resident.contains(records[i]->id), left.contains(i));
    }
}

QTEST_GUILESS_MAIN(tst_CanvasCamera)
#include "tst_CanvasCamera.moc"
