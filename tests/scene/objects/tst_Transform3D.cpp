// Protects the placement algebra: toMatrix composes T*Rz*Ry*Rx*S and decomposeTransform
// rebuilds every shear-free matrix, mirrors included (as a negative X scale).

#include "scene/objects/Transform3D.h"

#include "SceneTestSupport.h"

#include <QRandomGenerator>
#include <QTest>

#include <glm/matrix.hpp>

#include <numbers>

using namespace Tavrin;
using SceneTest::near;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {
constexpr double kHalfPi = std::numbers::pi / 2;
}

class TestTransform3D : public QObject
{
    Q_OBJECT

private slots:
    void mapsPoints_data();
    void mapsPoints();
    void recomposesRandomTransforms();
    void mirrorShowsAsNegativeXScale_data();
    void mirrorShowsAsNegativeXScale();
    void canonicalValuesComeBackUnchanged();
};

void TestTransform3D::mapsPoints_data()
{
    QTest::addColumn<glm::dvec3>("location");
    QTest::addColumn<glm::dvec3>("rotation");
    QTest::addColumn<glm::dvec3>("scale");
    QTest::addColumn<glm::dvec3>("point");
    QTest::addColumn<glm::dvec3>("expected");

    const glm::dvec3 zero(0, 0, 0);
    const glm::dvec3 one(1, 1, 1);
    QTest::newRow("z turns x to y")
        << zero << glm::dvec3(0, 0, kHalfPi) << one << glm::dvec3(1, 0, 0) << glm::dvec3(0, 1, 0);
    QTest::newRow("x turns y to z")
        << zero << glm::dvec3(kHalfPi, 0, 0) << one << glm::dvec3(0, 1, 0) << glm::dvec3(0, 0, 1);
    QTest::newRow("y turns z to x")
        << zero << glm::dvec3(0, kHalfPi, 0) << one << glm::dvec3(0, 0, 1) << glm::dvec3(1, 0, 0);
    // X first, then Z: the reverse order would give (0, -1, 0).
    QTest::newRow("x before z") << zero << glm::dvec3(kHalfPi, 0, kHalfPi) << one
                                << glm::dvec3(0, 0, 1) << glm::dvec3(1, 0, 0);
    QTest::newRow("scale before turn") << zero << glm::dvec3(0, 0, kHalfPi) << glm::dvec3(2, 1, 1)
                                       << glm::dvec3(1, 0, 0) << glm::dvec3(0, 2, 0);
    QTest::newRow("translation last") << glm::dvec3(10, 20, 30) << zero << glm::dvec3(2, 3, 4)
                                      << glm::dvec3(1, 1, 1) << glm::dvec3(12, 23, 34);
}

void TestTransform3D::mapsPoints()
{
    QFETCH(glm::dvec3, location);
    QFETCH(glm::dvec3, rotation);
    QFETCH(glm::dvec3, scale);
    QFETCH(glm::dvec3, point);
    QFETCH(glm::dvec3, expected);

    const glm::dvec3 mapped(Transform3D{location, rotation, scale}.toMatrix() *
                            glm::dvec4(point, 1.0));
    QVERIFY2(near(mapped, expected),
             qPrintable(QStringLiteral("got %1 %2 %3").arg(mapped.x).arg(mapped.y).arg(mapped.z)));
}

void TestTransform3D::recomposesRandomTransforms()
{
    QRandomGenerator random(20240611);
    const auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * random.generateDouble();
    };
    for (int i = 0; i < 2000; ++i) {
        Transform3D t;
        t.location = {uniform(-1e4, 1e4), uniform(-1e4, 1e4), uniform(-1e4, 1e4)};
        t.rotation = {uniform(-7, 7), uniform(-7, 7), uniform(-7, 7)};
        for (int axis = 0; axis < 3; ++axis) {
            const double magnitude = uniform(0.05, 20.0);
            t.scale[axis] = random.bounded(4) == 0 ? -magnitude : magnitude; // mirrors too
        }
        const glm::dmat4 m = t.toMatrix();
        const Transform3D back = decomposeTransform(m);
        QVERIFY2(near(back.toMatrix(), m, 1e-7),
                 qPrintable(QStringLiteral("case %1 does not recompose").arg(i)));
        QVERIFY(back.rotation.y >= -kHalfPi - 1e-12 && back.rotation.y <= kHalfPi + 1e-12);
        QVERIFY(back.scale.y > 0 && back.scale.z > 0);
    }
}

void TestTransform3D::mirrorShowsAsNegativeXScale_data()
{
    QTest::addColumn<glm::dvec3>("rotation");
    QTest::addColumn<glm::dvec3>("scale");
    QTest::newRow("mirror in x") << glm::dvec3(0.3, -0.2, 1.1) << glm::dvec3(-2, 3, 4);
    QTest::newRow("mirror in y") << glm::dvec3(0, 0, 0.7) << glm::dvec3(1, -1, 1);
    QTest::newRow("mirror in z") << glm::dvec3(0.5, 0.4, -2.0) << glm::dvec3(1, 2, -3);
    QTest::newRow("mirror in all") << glm::dvec3(1, 1, 1) << glm::dvec3(-1, -1, -1);
}

void TestTransform3D::mirrorShowsAsNegativeXScale()
{
    QFETCH(glm::dvec3, rotation);
    QFETCH(glm::dvec3, scale);
    const glm::dmat4 m = Transform3D{{5, 6, 7}, rotation, scale}.toMatrix();
    QVERIFY(glm::determinant(m) < 0);

    const Transform3D back = decomposeTransform(m);
    QVERIFY(back.scale.x < 0);
    QVERIFY(near(std::abs(back.scale.x), std::abs(scale.x)));
    QVERIFY(near(back.location, {5, 6, 7}));
    QVERIFY(near(back.toMatrix(), m));
}

void TestTransform3D::canonicalValuesComeBackUnchanged()
{
    const Transform3D t{{1, 2, 3}, {0.4, -1.2, 2.9}, {1.5, 0.5, 2}};
    const Transform3D back = decomposeTransform(t.toMatrix());
    QVERIFY(near(back.location, t.location));
    QVERIFY(near(back.rotation, t.rotation));
    QVERIFY(near(back.scale, t.scale));
}

QTEST_GUILESS_MAIN(TestTransform3D)
#include "tst_Transform3D.moc"
