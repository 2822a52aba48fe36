// Hierarchies answer exactly what a brute-force scan answers, and the cache shares but never holds.
#include "scene/objects/other/BoxBvh.h"
#include "scene/objects/other/MeshBvh.h"

#include "MeshTestShapes.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <QRandomGenerator>
#include <QtTest>

#include <limits>

using namespace Tavrin;
using MeshTestShapes::Soup;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

struct BruteHit
{
    double t = -1.0;
    int tri = -1;
};

// Same hit rules as the hierarchy, over every triangle in input order.
BruteHit bruteForce(const Soup &soup, const glm::dvec3 &o, const glm::dvec3 &d, int winding)
{
    BruteHit best;
    for (std::size_t k = 0; k + 2 < soup.size(); k += 3) {
        const glm::dvec3 e1 = soup[k + 1] - soup[k];
        const glm::dvec3 e2 = soup[k + 2] - soup[k];
        if (glm::length(glm::cross(e1, e2)) < 1e-18) {
            continue;
        }
        const glm::dvec3 p = glm::cross(d, e2);
        const double det = glm::dot(e1, p);
        if (std::abs(det) < 1e-18 || (winding != 0 && !(det * winding > 0))) {
            continue;
        }
        const glm::dvec3 s = o - soup[k];
        const double u = glm::dot(s, p) / det;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(d, q) / det;
        const double t = glm::dot(e2, q) / det;
        if (u >= 0 && u <= 1 && v >= 0 && u + v <= 1 && t > 1e-9 && (best.t < 0 || t < best.t)) {
            best = {t, int(k / 3)};
        }
    }
    return best;
}

glm::dvec3 randomVec(QRandomGenerator &rng, double lo, double hi)
{
    return {lo + (hi - lo) * rng.generateDouble(), lo + (hi - lo) * rng.generateDouble(),
            lo + (hi - lo) * rng.generateDouble()};
}

Soup randomSoup(QRandomGenerator &rng, int triangles)
{
    Soup soup;
    for (int i = 0; i < triangles; ++i) {
        const glm::dvec3 c = randomVec(rng, -100, 100);
        soup.insert(soup.end(), {c + randomVec(rng, -8, 8), c + randomVec(rng, -8, 8),
                                 c + randomVec(rng, -8, 8)});
    }
    return soup;
}

std::vector<quint32> iota(quint32 n)
{
    std::vector<quint32> v(n);
    for (quint32 i = 0; i < n; ++i) {
        v[i] = i;
    }
    return v;
}

} // namespace

class tst_MeshBvh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boxTreeShape_data();
    void boxTreeShape();
    void boxTreeIsDeterministicAndCoversEveryBox();
    void rayAabbEntry_data();
    void rayAabbEntry();
    void skipsUnusableTriangles();
    void raycastMatchesBruteForce();
    void windingAndNearHits();
    void acquireSharesWithoutHolding();
};

void tst_MeshBvh::boxTreeShape_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("sameCentre");
    QTest::addColumn<int>("leftCount");
    QTest::addColumn<int>("rightCount");

    QTest::newRow("four boxes: one leaf") << 4 << false << -1 << -1;
    QTest::newRow("five boxes: 2/3 split") << 5 << false << 2 << 3;
    QTest::newRow("shared centre never splits") << 50 << true << -1 << -1;
}

void tst_MeshBvh::boxTreeShape()
{
    QFETCH(int, boxes);
    QFETCH(bool, sameCentre);
    QFETCH(int, leftCount);
    QFETCH(int, rightCount);

    std::vector<glm::dvec3> mins;
    std::vector<glm::dvec3> maxs;
    for (int i = 0; i < boxes; ++i) {
        const double x = sameCentre ? 0.0 : 10.0 * i;
        const double r = sameCentre ? 1.0 + i : 1.0;
        mins.push_back({x - r, -r, -r});
        maxs.push_back({x + r, r, r});
    }
    std::vector<quint32> indices = iota(quint32(boxes));
    BoxBvh tree;
    tree.buildTree(indices, mins, maxs);
    QVERIFY(indices.empty());
    QCOMPARE(tree.order.size(), std::size_t(boxes));
    if (leftCount < 0) {
        QCOMPARE(tree.nodes.size(), std::size_t(1));
        QCOMPARE(tree.nodes[0].count, boxes);
        return;
    }
    QCOMPARE(tree.nodes[0].left, 1);
    QCOMPARE(tree.nodes[1].count, leftCount);
    QCOMPARE(tree.nodes[2].count, rightCount);
    // Lower keys (smaller x) go left.
    QCOMPARE(tree.order[0] + tree.order[1], 0u + 1u);
}

void tst_MeshBvh::boxTreeIsDeterministicAndCoversEveryBox()
{
    QRandomGenerator rng(7);
    std::vector<glm::dvec3> mins;
    std::vector<glm::dvec3> maxs;
    for (int i = 0; i < 500; ++i) {
        // Many equal keys: boxes snapped to a coarse grid.
        const glm::dvec3 c = glm::floor(randomVec(rng, 0, 5)) * 10.0;
        mins.push_back(c - 1.0);
        maxs.push_back(c + 1.0);
    }
    BoxBvh a;
    BoxBvh b;
    auto ia = iota(500);
    auto ib = iota(500);
    a.buildTree(ia, mins, maxs);
    b.buildTree(ib, mins, maxs);
    QCOMPARE(a.order, b.order);
    QCOMPARE(a.nodes.size(), b.nodes.size());
    // Every box appears in exactly one leaf whose box contains it.
    std::vector<int> seen(500, 0);
    for (const BoxBvh::Node &n : a.nodes) {
        if (n.left >= 0) {
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            const quint32 box = a.order[std::size_t(i)];
            ++seen[box];
            QVERIFY(glm::all(glm::lessThan(n.min, mins[box])));
            QVERIFY(glm::all(glm::greaterThan(n.max, maxs[box])));
        }
    }
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
}

void tst_MeshBvh::rayAabbEntry_data()
{
    QTest::addColumn<glm::dvec3>("origin");
    QTest::addColumn<glm::dvec3>("direction");
    QTest::addColumn<double>("entry");

    QTest::newRow("inside") << glm::dvec3(0.5) << glm::dvec3(1, 2, 3) << 0.0;
    QTest::newRow("ahead") << glm::dvec3(-2, 0.5, 0.5) << glm::dvec3(2, 0, 0) << 1.0;
    QTest::newRow("behind") << glm::dvec3(3, 0.5, 0.5) << glm::dvec3(1, 0, 0) << -1.0;
    QTest::newRow("parallel outside") << glm::dvec3(-2, 2, 0.5) << glm::dvec3(1, 0, 0) << -1.0;
    QTest::newRow("parallel on face") << glm::dvec3(-2, 1, 0.5) << glm::dvec3(1, 0, 0) << 2.0;
    QTest::newRow("miss diagonal") << glm::dvec3(-2, 0.5, 0.5) << glm::dvec3(1, 5, 0) << -1.0;
}

void tst_MeshBvh::rayAabbEntry()
{
    QFETCH(glm::dvec3, origin);
    QFETCH(glm::dvec3, direction);
    QFETCH(double, entry);
    QCOMPARE(BoxBvh::rayAabbEntry(origin, direction, glm::dvec3(0.0), glm::dvec3(1.0)), entry);
}

void tst_MeshBvh::skipsUnusableTriangles()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Soup soup{{0, 0, 0},   {1, 0, 0}, {0, 1, 0}, // 0
                    {0, 0, 0},   {1, 1, 1}, {2, 2, 2}, // 1: zero area
                    {0, 0, nan}, {1, 0, 0}, {0, 1, 0}, // 2: not finite
                    {0, 0, 5},   {1, 0, 5}, {0, 1, 5}, // 3
                    {9, 9, 9}};                        // surplus
    const MeshBvh bvh(soup);
    QCOMPARE(bvh.tris.size(), std::size_t(2));
    QCOMPARE(bvh.tris[0].sourceIndex, 0);
    QCOMPARE(bvh.tris[1].sourceIndex, 3);
    QCOMPARE(bvh.boundsMax, glm::dvec3(1, 1, 5));
    int tri = -7;
    QCOMPARE(bvh.raycast({0.2, 0.2, 10}, {0, 0, -1}, &tri, 0), 5.0);
    QCOMPARE(tri, 3);

    const MeshBvh empty(Soup{{0, 0, 0}, {1, 1, 1}});
    QVERIFY(empty.nodes.empty());
    QCOMPARE(empty.raycast({0, 0, 0}, {1, 0, 0}, &tri, 0), -1.0);
    QCOMPARE(tri, 3); // untouched on a miss
}

void tst_MeshBvh::raycastMatchesBruteForce()
{
    QRandomGenerator rng(42);
    const Soup soup = randomSoup(rng, 3000);
    const MeshBvh bvh(soup);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const glm::dvec3 o = randomVec(rng, -150, 150);
        glm::dvec3 d = randomVec(rng, -1, 1) * (0.1 + 10 * rng.generateDouble());
        if (i % 10 == 0) {
            d = glm::dvec3(0, 0, i % 20 == 0 ? 1 : -1); // axis-parallel rays
        }
        const int winding = int(i % 3) - 1;
        const BruteHit expected = bruteForce(soup, o, d, winding);
        int tri = -1;
        const double t = bvh.raycast(o, d, &tri, winding);
        QCOMPARE(t, expected.t);
        QCOMPARE(tri, expected.tri);
        hits += t > 0;
    }
    QVERIFY(hits > 300);
}

void tst_MeshBvh::windingAndNearHits()
{
    // Counter-clockwise seen from +z.
    const MeshBvh bvh(Soup{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const glm::dvec3 above(0.2, 0.2, 1);
    const glm::dvec3 below(0.2, 0.2, -1);
    QCOMPARE(bvh.raycast(above, {0, 0, -1}, nullptr, +1), 1.0);
    QCOMPARE(bvh.raycast(below, {0, 0, 1}, nullptr, +1), -1.0);
    QCOMPARE(bvh.raycast(below, {0, 0, 1}, nullptr, -1), 1.0);
    QCOMPARE(bvh.raycast(below, {0, 0, 1}, nullptr, 0), 1.0);
    // An origin on the triangle is not a hit.
    QCOMPARE(bvh.raycast({0.2, 0.2, 0}, {0, 0, -1}, nullptr, 0), -1.0);
    QCOMPARE(bvh.raycast({0.2, 0.2, 1e-10}, {0, 0, -1}, nullptr, 0), -1.0);
}

void tst_MeshBvh::acquireSharesWithoutHolding()
{
    int produced = 0;
    const auto producer = [&produced]() {
        ++produced;
        return MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(1.0));
    };
    const QString key = QStringLiteral("tst-box");
    auto first = MeshBvh::acquire(key, producer);
    auto second = MeshBvh::acquire(key, producer);
    QVERIFY(first);
    QCOMPARE(first.get(), second.get());
    QCOMPARE(produced, 1);
    first.reset();
    second.reset();
    QVERIFY(MeshBvh::acquire(key, producer));
    QCOMPARE(produced, 2);

    // A key whose soup turns out empty gives null and is forgotten.
    auto held = MeshBvh::acquire(key, producer);
    QCOMPARE(produced, 3);
    QVERIFY(!MeshBvh::acquire(QStringLiteral("tst-empty"), [] { return Soup{}; }));
    QVERIFY(!MeshBvh::acquire(QStringLiteral("tst-none"), MeshBvh::SoupProducer()));
    held.reset();
    QVERIFY(!MeshBvh::acquire(key, [] { return Soup{}; }));
    QVERIFY(MeshBvh::acquire(key, producer));
    QCOMPARE(produced, 4);
}

QTEST_GUILESS_MAIN(tst_MeshBvh)
#include "tst_MeshBvh.moc"
