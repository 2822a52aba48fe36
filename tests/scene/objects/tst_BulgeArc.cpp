// A polyline bulge maps to the arc through both chord ends, and a degenerate chord stays finite.
#include "scene/objects/2d/BulgeArc.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;

class tst_BulgeArc : public QObject
{
    Q_OBJECT

private slots:
    void arc_data();
    void arc();
    void halfCircleSitsWithItsNeighbours_data();
    void halfCircleSitsWithItsNeighbours();
    void coincidentEndsAreStraight_data();
    void coincidentEndsAreStraight();
};

void tst_BulgeArc::arc_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    const double q = std::tan(M_PI / 8); // a quarter circle
    QTest::newRow("half circle positive")
        << QPointF(0, 0) << QPointF(2, 0) << 1.0 << QPointF(1, 0) << 1.0 << M_PI << 0.0;
    QTest::newRow("half circle negative")
        << QPointF(0, 0) << QPointF(2, 0) << -1.0 << QPointF(1, 0) << 1.0 << M_PI << 2 * M_PI;
    QTest::newRow("quarter positive") << QPointF(0, 0) << QPointF(2, 0) << q << QPointF(1, 1)
                                      << std::sqrt(2.0) << 3 * M_PI / 4 << M_PI / 4;
    QTest::newRow("quarter negative") << QPointF(0, 0) << QPointF(2, 0) << -q << QPointF(1, -1)
                                      << std::sqrt(2.0) << 5 * M_PI / 4 << 7 * M_PI / 4;
    QTest::newRow("three quarters") << QPointF(0, 0) << QPointF(2, 0) << 1.0 / q
                                    << QPointF(1, -1) << std::sqrt(2.0) << 5 * M_PI / 4
                                    << 5 * M_PI / 4 - 3 * M_PI / 2;
}

void tst_BulgeArc::arc()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, bulge);
    QFETCH(QPointF, center);
    QFETCH(double, radius);
    QFETCH(double, start);
    QFETCH(double, end);

    double cx, cy, r, s, e;
    const double returned = arcFromBulge(a.x(), a.y(), b.x(), b.y(), bulge, cx, cy, r, s, e);
    QVERIFY(std::abs(cx - center.x()) < 1e-9 && std::abs(cy - center.y()) < 1e-9);
    QVERIFY(std::abs(r - radius) < 1e-9);
    QVERIFY2(std::abs(s - start) < 1e-9, qPrintable(QString::number(s)));
    QVERIFY2(std::abs(e - end) < 1e-9, qPrintable(QString::number(e)));
    QCOMPARE(returned, e);
    // Both chord ends lie on the arc at its start and end angles.
    QVERIFY(std::abs(cx + r * std::cos(s) - a.x()) < 1e-9);
    QVERIFY(std::abs(cy - r * std::sin(s) - a.y()) < 1e-9);
    QVERIFY(std::abs(cx + r * std::cos(e) - b.x()) < 1e-9);
    QVERIFY(std::abs(cy - r * std::sin(e) - b.y()) < 1e-9);
}

void tst_BulgeArc::halfCircleSitsWithItsNeighbours_data()
{
    QTest::addColumn<double>("bulge");
    QTest::newRow("positive") << 1.0;
    QTest::newRow("negative") << -1.0;
}

void tst_BulgeArc::halfCircleSitsWithItsNeighbours()
{
    // The arc's middle moves continuously as the bulge passes through a half circle.
    QFETCH(double, bulge);
    double previousY = 0.0;
    for (double b : {bulge * 0.999, bulge, bulge * 1.001}) {
        double cx, cy, r, s, e;
        arcFromBulge(0, 0, 200, 0, b, cx, cy, r, s, e);
        const double middleY = cy - r * std::sin((s + e) / 2);
        QVERIFY(std::abs(std::abs(middleY) - 100) < 0.2);
        if (previousY != 0.0) {
            QVERIFY2(middleY * previousY > 0, qPrintable(QString::number(b)));
        }
        previousY = middleY;
    }
}

void tst_BulgeArc::coincidentEndsAreStraight_data()
{
    QTest::addColumn<QPointF>("b");
    QTest::newRow("same point") << QPointF(3, 4);
    QTest::newRow("below threshold") << QPointF(3 + 1e-13, 4);
}

void tst_BulgeArc::coincidentEndsAreStraight()
{
    QFETCH(QPointF, b);
    double cx, cy, r, s, e;
    arcFromBulge(3, 4, b.x(), b.y(), 0.5, cx, cy, r, s, e);
    QVERIFY(std::isfinite(cx) && std::isfinite(cy) && std::isfinite(s) && std::isfinite(e));
    QCOMPARE(r, 0.0);
    QVERIFY(std::abs(cx - 3) < 1e-9 && std::abs(cy - 4) < 1e-9);
}

QTEST_GUILESS_MAIN(tst_BulgeArc)
#include "tst_BulgeArc.moc"
