// Protects the ray/oriented-box span: entry clamped at the origin, parallel rays, boxes behind
// the ray, inverted boxes and the box placement matrix.
#include "scene/objects/other/RayObbSpan.h"

#include <QtTest>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;
Q_DECLARE_METATYPE(glm::dvec3)
Q_DECLARE_METATYPE(glm::dmat4)

class tst_RayObbSpan : public QObject
{
    Q_OBJECT

private slots:
    void span_data();
    void span();
};

void tst_RayObbSpan::span_data()
{
    QTest::addColumn<glm::dvec3>("origin");
    QTest::addColumn<glm::dvec3>("direction");
    QTest::addColumn<glm::dvec3>("lo");
    QTest::addColumn<glm::dvec3>("hi");
    QTest::addColumn<glm::dmat4>("boxToWorld");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<double>("enter");
    QTest::addColumn<double>("exit");
    const glm::dmat4 id(1.0);
    const glm::dvec3 lo(-1, -1, -1);
    const glm::dvec3 hi(1, 1, 1);
    QTest::newRow("straight through") << glm::dvec3(-5, 0, 0) << glm::dvec3(1, 0, 0) << lo << hi
                                      << id << true << 4.0 << 6.0;
    QTest::newRow("unnormalised direction") << glm::dvec3(-5, 0, 0) << glm::dvec3(2, 0, 0) << lo
                                            << hi << id << true << 2.0 << 3.0;
    QTest::newRow("origin inside clamps") << glm::dvec3(0, 0, 0) << glm::dvec3(0, 0, 1) << lo
                                          << hi << id << true << 0.0 << 1.0;
    QTest::newRow("box behind") << glm::dvec3(5, 0, 0) << glm::dvec3(1, 0, 0) << lo << hi << id
                                << false << 0.0 << 0.0;
    QTest::newRow("parallel outside") << glm::dvec3(-5, 2, 0) << glm::dvec3(1, 0, 0) << lo << hi
                                      << id << false << 0.0 << 0.0;
    QTest::newRow("parallel on face") << glm::dvec3(-5, 1, 0) << glm::dvec3(1, 1e-13, 0) << lo
                                      << hi << id << true << 4.0 << 6.0;
    QTest::newRow("miss diagonal") << glm::dvec3(-5, 3, 0) << glm::dvec3(1, 0.1, 0) << lo << hi
                                   << id << false << 0.0 << 0.0;
    QTest::newRow("inverted box") << glm::dvec3(-5, 0, 0) << glm::dvec3(1, 0, 0) << hi << lo
                                  << id << false << 0.0 << 0.0;
    QTest::newRow("moved box") << glm::dvec3(0, 0, 0) << glm::dvec3(1, 0, 0) << lo << hi
                               << glm::translate(id, glm::dvec3(10, 0, 0)) << true << 9.0 << 11.0;
    QTest::newRow("scaled box") << glm::dvec3(0, 0, 0) << glm::dvec3(1, 0, 0) << lo << hi
                                << glm::scale(glm::translate(id, glm::dvec3(10, 0, 0)),
                                              glm::dvec3(2, 1, 1))
                                << true << 8.0 << 12.0;
    QTest::newRow("turned box") << glm::dvec3(0, -10, 0) << glm::dvec3(0, 1, 0) << lo
                                << glm::dvec3(4, 1, 1)
                                << glm::rotate(id, glm::radians(90.0), glm::dvec3(0, 0, 1))
                                << true << 9.0 << 14.0;
    QTest::newRow("singular placement") << glm::dvec3(0, 0, -5) << glm::dvec3(0, 0, 1) << lo << hi
                                        << glm::dmat4(0.0) << false << 0.0 << 0.0;
}

void tst_RayObbSpan::span()
{
    QFETCH(glm::dvec3, origin);
    QFETCH(glm::dvec3, direction);
    QFETCH(glm::dvec3, lo);
    QFETCH(glm::dvec3, hi);
    QFETCH(glm::dmat4, boxToWorld);
    QFETCH(bool, hit);
    QFETCH(double, enter);
    QFETCH(double, exit);
    double tEnter = -7.0;
    double tExit = -7.0;
    QCOMPARE(rayObbSpan(origin, direction, lo, hi, boxToWorld, tEnter, tExit), hit);
    if (hit) {
        QVERIFY2(qAbs(tEnter - enter) < 1e-9, qPrintable(QString::number(tEnter)));
        QVERIFY2(qAbs(tExit - exit) < 1e-9, qPrintable(QString::number(tExit)));
    } else {
        QCOMPARE(tEnter, -7.0); // untouched on a miss
    }
}

QTEST_GUILESS_MAIN(tst_RayObbSpan)
#include "tst_RayObbSpan.moc"
