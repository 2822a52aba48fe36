// Every pick strategy finds the nearest row, triangle and tie a brute-force scan finds.
#include "scene/objects/other/MeshInstancePickSet.h"

#include "MeshTestShapes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

using namespace Tavrin;
using MeshTestShapes::Soup;

Q_DECLARE_METATYPE(Tavrin::MergedBakeWinding)
Q_DECLARE_METATYPE(Tavrin::InstancePickMode)

namespace {

std::shared_ptr<const MeshBvh> meshOf(const Soup &soup)
{
    return std::make_shared<const MeshBvh>(soup);
}

glm::dvec3 randomVec(QRandomGenerator &rng, double lo, double hi)
{
    return {lo + (hi - lo) * rng.generateDouble(), lo + (hi - lo) * rng.generateDouble(),
            lo + (hi - lo) * rng.generateDouble()};
}

glm::dmat4 randomPlacement(QRandomGenerator &rng, bool mirror)
{
    glm::dmat4 m = glm::translate(glm::dmat4(1.0), randomVec(rng, -500, 500));
    m = glm::rotate(m, rng.generateDouble() * 6.28, glm::normalize(randomVec(rng, -1, 1) + 0.01));
    glm::dvec3 s = randomVec(rng, 0.5, 3);
    if (mirror) {
        s.x = -s.x;
    }
    return glm::scale(m, s);
}

// Reference answer: every row tested in order, strictly nearer wins.
double scan(const MeshInstancePickSet &set, const glm::dvec3 &o, const glm::dvec3 &d,
            std::size_t &row, int &tri, bool front)
{
    double best = -1.0;
    row = MeshInstancePickSet::kNoRow;
    for (std::size_t i = 0; i < set.rows.size(); ++i) {
        const auto &r = set.rows[i];
        if (!r.bvh || (front && r.windingSign == 0)) {
            continue;
        }
        const glm::dvec3 lo = glm::dvec3(r.worldToModel * glm::dvec4(o, 1.0));
        const glm::dvec3 ld = glm::dvec3(r.worldToModel * glm::dvec4(d, 0.0));
        int t = -1;
        const double hit = r.bvh->raycast(lo, ld, &t, front ? r.windingSign : 0);
        if (hit > 0 && (best < 0 || hit < best)) {
            best = hit;
            row = i;
            tri = t;
        }
    }
    return best;
}

} // namespace

class tst_MeshInstancePickSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void emptySetFindsNothing();
    void windingSign_data();
    void windingSign();
    void strategiesAgreeWithScan();
    void equalDistanceTakesLowerRow();
    void originInsideInstance();
    void nearestBoxPoint();
    void surfaceHitFacesTheRay();
    void modeFromText_data();
    void modeFromText();
    void disagreementLogIsRateLimited();
};

void tst_MeshInstancePickSet::initTestCase()
{
    // pick() then runs both strategies and counts every disagreement.
    qputenv("TAVRIN_3D_INSTANCE_PICK_BVH", " Check ");
    QCOMPARE(instancePickBvhMode(), InstancePickMode::Check);
}

void tst_MeshInstancePickSet::emptySetFindsNothing()
{
    MeshInstancePickSet fresh;
    fresh.finalize();
    const MeshInstancePickSet *sets[] = {&MeshInstancePickSet::emptySet(), &fresh};
    for (const MeshInstancePickSet *set : sets) {
        glm::dvec3 point(1, 2, 3);
        std::size_t row = 0;
        int tri = 5;
        QCOMPARE(set->pick({0, 0, 0}, {1, 0, 0}, row, &tri, false), -1.0);
        QCOMPARE(row, MeshInstancePickSet::kNoRow);
        QCOMPARE(tri, 5);
        QCOMPARE(set->nearestBoxPoint({0, 0, 0}, point), -1.0);
        QCOMPARE(point, glm::dvec3(1, 2, 3));
    }
}

void tst_MeshInstancePickSet::windingSign_data()
{
    QTest::addColumn<MergedBakeWinding>("winding");
    QTest::addColumn<double>("xScale");
    QTest::addColumn<int>("sign");

    QTest::newRow("ccw plain") << MergedBakeWinding::CounterClockwise << 1.0 << 1;
    QTest::newRow("ccw mirrored") << MergedBakeWinding::CounterClockwise << -1.0 << -1;
    QTest::newRow("cw plain") << MergedBakeWinding::Clockwise << 1.0 << -1;
    QTest::newRow("cw mirrored") << MergedBakeWinding::Clockwise << -1.0 << 1;
    QTest::newRow("none") << MergedBakeWinding::NoWinding << 1.0 << 0;
    QTest::newRow("flattened") << MergedBakeWinding::CounterClockwise << 0.0 << 0;
}

void tst_MeshInstancePickSet::windingSign()
{
    QFETCH(MergedBakeWinding, winding);
    QFETCH(double, xScale);
    QFETCH(int, sign);

    const glm::dmat4 m = glm::scale(glm::dmat4(1.0), glm::dvec3(xScale, 2.0, 1.0));
    const auto row =
        MeshInstancePickSet::makeRow(meshOf(MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(1.0))),
                                     m, UniqueId(), UniqueId(), winding);
    QCOMPARE(int(row.windingSign), sign);

    // Front faces are judged by their winding in world space: for an outward box seen from
    // above, a positive sign meets the top face and a negative one the inside of the bottom.
    if (sign != 0) {
        MeshInstancePickSet set;
        set.rows.push_back(row);
        set.finalize();
        glm::dvec3 normal;
        const double t = set.surfaceHit({xScale * 0.5, 1.0, 10.0}, {0, 0, -1}, normal);
        QCOMPARE(t, sign > 0 ? 9.0 : 10.0);
    }
}

void tst_MeshInstancePickSet::strategiesAgreeWithScan()
{
    QRandomGenerator rng(2024);
    const std::vector<std::shared_ptr<const MeshBvh>> meshes{
        meshOf(MeshTestShapes::box(glm::dvec3(-5.0), glm::dvec3(5.0))),
        meshOf(MeshTestShapes::sphere(glm::dvec3(0.0), 8.0, 12, 6)),
        meshOf(MeshTestShapes::tube(9, 6.0, 12.0)), nullptr};
    MeshInstancePickSet set;
    for (int i = 0; i < 400; ++i) {
        const auto winding = MergedBakeWinding(i % 3);
        set.rows.push_back(MeshInstancePickSet::makeRow(meshes[std::size_t(i) % meshes.size()],
                                                        randomPlacement(rng, i % 5 == 0),
                                                        UniqueId(), UniqueId(), winding));
    }
    // A row whose box is not finite stays out of the tree and must still be found.
    const double inf = std::numeric_limits<double>::infinity();
    MeshInstancePick odd = MeshInstancePickSet::makeRow(meshes[0], glm::dmat4(1.0), UniqueId(),
                                                        UniqueId(), MergedBakeWinding::Clockwise);
    odd.worldMax.x = inf;
    set.rows.push_back(odd);
    set.finalize();
    QCOMPARE(set.bvh.unbounded, std::vector<quint32>{400});
    QCOMPARE(set.finalizedRows, std::size_t(401));

    const quint64 disagreementsBefore = pickBvhDisagreementCount();
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        const glm::dvec3 o = randomVec(rng, -700, 700);
        const glm::dvec3 target = i % 4 == 0 ? glm::dvec3(0.0) : randomVec(rng, -500, 500);
        const glm::dvec3 d = (target - o) * (0.01 + rng.generateDouble());
        const bool front = i % 2 == 0;
        std::size_t wantRow = 0;
        int wantTri = -1;
        const double want = scan(set, o, d, wantRow, wantTri, front);
        for (const int strategy : {0, 1, 2}) {
            std::size_t row = 0;
            int tri = -1;
            const double t = strategy == 0   ? set.pickLinear(o, d, row, &tri, front)
                             : strategy == 1 ? set.pickBvh(o, d, row, &tri, front)
                                             : set.pick(o, d, row, &tri, front);
            QCOMPARE(t, want);
            QCOMPARE(row, wantRow);
            if (want > 0) {
                QCOMPARE(tri, wantTri);
            }
            std::size_t rowOnly = 0;
            QCOMPARE(strategy == 0 ? set.pickLinear(o, d, rowOnly, nullptr, front)
                                   : set.pickBvh(o, d, rowOnly, nullptr, front),
                     want);
            QCOMPARE(rowOnly, wantRow);
        }
        hits += want > 0;
    }
    QVERIFY(hits > 150);
    QCOMPARE(pickBvhDisagreementCount(), disagreementsBefore);
}

void tst_MeshInstancePickSet::equalDistanceTakesLowerRow()
{
    const auto mesh = meshOf(MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(1.0)));
    MeshInstancePickSet set;
    // Three identical placements: any pick must name row 0.
    for (int i = 0; i < 3; ++i) {
        set.rows.push_back(MeshInstancePickSet::makeRow(mesh, glm::dmat4(1.0), UniqueId(),
                                                        UniqueId(), MergedBakeWinding::NoWinding));
    }
    set.finalize();
    for (const int strategy : {0, 1, 2}) {
        std::size_t row = 9;
        const double t =
            strategy == 0   ? set.pickLinear({0.5, 0.5, 5}, {0, 0, -1}, row, nullptr, false)
            : strategy == 1 ? set.pickBvh({0.5, 0.5, 5}, {0, 0, -1}, row, nullptr, false)
                            : set.pick({0.5, 0.5, 5}, {0, 0, -1}, row, nullptr, false);
        QCOMPARE(t, 4.0);
        QCOMPARE(row, std::size_t(0));
    }
}

void tst_MeshInstancePickSet::originInsideInstance()
{
    MeshInstancePickSet set;
    set.rows.push_back(MeshInstancePickSet::makeRow(
        meshOf(MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(10.0))), glm::dmat4(1.0), UniqueId(),
        UniqueId(), MergedBakeWinding::CounterClockwise));
    set.finalize();
    std::size_t row = 0;
    int tri = -1;
    QCOMPARE(set.pick({5, 5, 5}, {0, 0, 2}, row, &tri, false), 2.5);
    QCOMPARE(row, std::size_t(0));
    QVERIFY(tri == 2 || tri == 3); // the +z face
}

void tst_MeshInstancePickSet::nearestBoxPoint()
{
    QRandomGenerator rng(5);
    const auto mesh = meshOf(MeshTestShapes::box(glm::dvec3(-1.0), glm::dvec3(1.0)));
    MeshInstancePickSet set;
    for (int i = 0; i < 200; ++i) {
        set.rows.push_back(MeshInstancePickSet::makeRow(i % 7 == 3 ? nullptr : mesh,
                                                        randomPlacement(rng, false), UniqueId(),
                                                        UniqueId(), MergedBakeWinding::NoWinding));
    }
    set.finalize();
    for (int i = 0; i < 300; ++i) {
        const glm::dvec3 p = randomVec(rng, -600, 600);
        double want = -1.0;
        glm::dvec3 wantPoint;
        for (const auto &row : set.rows) {
            const glm::dvec3 c = glm::clamp(p, row.worldMin, row.worldMax);
            const double q = glm::dot(c - p, c - p);
            if (want < 0 || q < want) {
                want = q;
                wantPoint = c;
            }
        }
        glm::dvec3 got;
        QCOMPARE(set.nearestBoxPoint(p, got), want);
        QCOMPARE(got, wantPoint);
    }
    // A point inside a box is its own nearest point.
    const glm::dvec3 inside = (set.rows[0].worldMin + set.rows[0].worldMax) * 0.5;
    glm::dvec3 got;
    QCOMPARE(set.nearestBoxPoint(inside, got), 0.0);
    QCOMPARE(got, inside);
}

void tst_MeshInstancePickSet::surfaceHitFacesTheRay()
{
    // One triangle, counter-clockwise seen from +z, placed rotated and scaled.
    const glm::dmat4 m = glm::scale(
        glm::rotate(glm::translate(glm::dmat4(1.0), glm::dvec3(3, 4, 5)), 0.7, glm::dvec3(1, 0, 0)),
        glm::dvec3(2, 3, 4));
    MeshInstancePickSet set;
    set.rows.push_back(MeshInstancePickSet::makeRow(meshOf(Soup{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                    m, UniqueId(), UniqueId(),
                                                    MergedBakeWinding::CounterClockwise));
    set.finalize();
    const glm::dvec3 onFace = glm::dvec3(m * glm::dvec4(0.2, 0.2, 0, 1));
    const glm::dvec3 up = glm::normalize(glm::dvec3(m * glm::dvec4(0, 0, 1, 0)));
    glm::dvec3 normal(7.0);
    QCOMPARE(set.surfaceHit(onFace - 10.0 * up, up, normal), -1.0); // from behind
    QCOMPARE(normal, glm::dvec3(7.0));
    const double t = set.surfaceHit(onFace + 10.0 * up, -up, normal);
    QVERIFY(std::abs(t - 10.0) < 1e-9);
    QVERIFY(std::abs(glm::length(normal) - 1.0) < 1e-12);
    // The world normal of a non-uniformly scaled face is the transformed normal, not the
    // transformed model z axis; here both are perpendicular to the placed face.
    const glm::dvec3 e1 = glm::dvec3(m * glm::dvec4(1, 0, 0, 0));
    const glm::dvec3 e2 = glm::dvec3(m * glm::dvec4(0, 1, 0, 0));
    QVERIFY(std::abs(glm::dot(normal, e1)) < 1e-9 && std::abs(glm::dot(normal, e2)) < 1e-9);
    QVERIFY(glm::dot(normal, -up) <= 0.0);
}

void tst_MeshInstancePickSet::modeFromText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<InstancePickMode>("mode");

    QTest::newRow("unset") << QByteArray() << InstancePickMode::Bvh;
    QTest::newRow("spaced Linear") << QByteArray(" Linear ") << InstancePickMode::Linear;
    QTest::newRow("OFF") << QByteArray("OFF") << InstancePickMode::Linear;
    QTest::newRow("0") << QByteArray("0") << InstancePickMode::Linear;
    QTest::newRow("check") << QByteArray("check") << InstancePickMode::Check;
    QTest::newRow("other") << QByteArray("1") << InstancePickMode::Bvh;
}

void tst_MeshInstancePickSet::modeFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(InstancePickMode, mode);
    QCOMPARE(instancePickModeFromText(text), mode);
}

namespace {
QStringList g_logged;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("instance pick BVH disagreement"))) {
        g_logged << message;
    }
}
} // namespace

void tst_MeshInstancePickSet::disagreementLogIsRateLimited()
{
    const quint64 start = pickBvhDisagreementCount();
    QCOMPARE(start, quint64(0)); // earlier tests must not disagree
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    for (int i = 0; i < 2000; ++i) {
        notePickBvhDisagreement("brace", 1.5, -1.0);
    }
    qInstallMessageHandler(previous);
    QCOMPARE(pickBvhDisagreementCount(), quint64(2000));
    QCOMPARE(g_logged.size(), 10); // #1..#8, #1000, #2000
    QCOMPARE(
        g_logged.first(),
        QStringLiteral("3D instance pick BVH disagreement #1 (brace): linear t=1.5, bvh t=-1"));
    QVERIFY(g_logged.last().startsWith(QLatin1String("3D instance pick BVH disagreement #2000 ")));
}

QTEST_GUILESS_MAIN(tst_MeshInstancePickSet)
#include "tst_MeshInstancePickSet.moc"
