// Protects the instancing helpers: which matrices count as uniform similarities (and their
// scale and handedness), and how edge inks share a bounded set of sub-keys.
#include "scene/data/MeshInstanceRows.h"

#include <QtTest>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;
Q_DECLARE_METATYPE(glm::dmat4)

class tst_MeshInstanceRows : public QObject
{
    Q_OBJECT

private slots:
    void similarity_data();
    void similarity();
    void edgeSubKeys();
};

void tst_MeshInstanceRows::similarity_data()
{
    QTest::addColumn<glm::dmat4>("matrix");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("handedness");
    const glm::dmat4 id(1.0);
    QTest::newRow("uniform 2") << glm::scale(id, glm::dvec3(2)) << true << 2.0 << 1.0;
    QTest::newRow("mirror") << glm::scale(id, glm::dvec3(-1, 1, 1)) << true << 1.0 << -1.0;
    QTest::newRow("nearly uniform") << glm::scale(id, glm::dvec3(1, 1, 1.00001)) << false << 0.0
                                    << 0.0;
    QTest::newRow("zero column") << glm::scale(id, glm::dvec3(1, 0, 1)) << false << 0.0 << 0.0;
    QTest::newRow("turned, moved, scaled")
        << glm::scale(glm::rotate(glm::translate(id, glm::dvec3(5, 6, 7)), 0.7,
                                  glm::normalize(glm::dvec3(1, 2, 3))),
                      glm::dvec3(3))
        << true << 3.0 << 1.0;
    glm::dmat4 shear(1.0);
    shear[1][0] = 0.5;
    QTest::newRow("shear") << shear << false << 0.0 << 0.0;
}

void tst_MeshInstanceRows::similarity()
{
    QFETCH(glm::dmat4, matrix);
    QFETCH(bool, accepted);
    double gotScale = -7.0;
    double gotHandedness = -7.0;
    QCOMPARE(isUniformSimilarity(matrix, gotScale, gotHandedness), accepted);
    if (accepted) {
        QFETCH(double, scale);
        QFETCH(double, handedness);
        QVERIFY2(qAbs(gotScale - scale) < 1e-9, qPrintable(QString::number(gotScale)));
        QCOMPARE(gotHandedness, handedness);
    } else {
        QCOMPARE(gotScale, -7.0); // left alone on refusal
        QCOMPARE(gotHandedness, -7.0);
    }
}

void tst_MeshInstanceRows::edgeSubKeys()
{
    const auto ink = [](quint32 rgba, bool instanceable = true, double width = 1.0) {
        return MeshEdgeInk{rgba, 1.0, width, instanceable};
    };
    const quint32 red = 0xff0000ff;
    const quint32 blue = 0x0000ffff;
    const quint32 green = 0x00ff00ff;
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(blue), ink(red), ink(green)}, 2),
             QList<int>({0, 1, 0, -1}));
    QCOMPARE(assignEdgeSubKeys({ink(red, false), ink(red)}, 2), QList<int>({-1, 0}));
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(red, true, 2.0)}, 4), QList<int>({0, 1}));
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(blue)}, 0), QList<int>({-1, -1}));
    QVERIFY(assignEdgeSubKeys({}, 3).isEmpty());
}

QTEST_GUILESS_MAIN(tst_MeshInstanceRows)
#include "tst_MeshInstanceRows.moc"
