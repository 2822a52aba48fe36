// Boolean results have the volumes they claim, are closed (every welded edge has exactly two
// faces, so drawings show no seams), and refusals carry the documented messages.
#include "scene/objects/other/MeshBoolean.h"
#include "scene/objects/other/MeshLineArt.h"

#include "MeshTestShapes.h"

#include <QtTest>

using namespace Tavrin;
using MeshBoolean::Op;
using MeshTestShapes::box;
using MeshTestShapes::signedVolume;
using MeshTestShapes::Soup;

Q_DECLARE_METATYPE(Tavrin::MeshBoolean::Op)
Q_DECLARE_METATYPE(MeshTestShapes::Soup)
Q_DECLARE_METATYPE(QList<MeshTestShapes::Soup>)

namespace {

Soup unitCube(double offset)
{
    return box(glm::dvec3(offset), glm::dvec3(offset + 1.0));
}

// Edges of the line art's welded mesh that do not have exactly two faces.
int unpairedEdges(const Soup &soup)
{
    MeshLineArt::Options options;
    options.occlude = true; // keeps the welded triangles
    const MeshLineArt::Topology topo = MeshLineArt::buildTopology(soup, options);
    QHash<QPair<quint32, quint32>, int> faces;
    for (std::size_t f = 0; f < topo.triangleCount; ++f) {
        if (!topo.faceValid[f]) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const quint32 a = topo.triangles[3 * f + std::size_t(k)];
            const quint32 b = topo.triangles[3 * f + std::size_t((k + 1) % 3)];
            ++faces[qMakePair(std::min(a, b), std::max(a, b))];
        }
    }
    int unpaired = 0;
    for (const int count : std::as_const(faces)) {
        unpaired += count != 2 ? 1 : 0;
    }
    return unpaired;
}

} // namespace

class tst_MeshBoolean : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void volumes_data();
    void volumes();
    void closedResults_data();
    void closedResults();
    void sphereVolumesStayConsistent();
    void unionLineArtMatchesPlainBox();
    void foldsLeftToRight();
    void failures_data();
    void failures();
    void budget();
    void singleOperandPassesThrough();
};

void tst_MeshBoolean::volumes_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Soup>("second");
    QTest::addColumn<double>("volume");

    QTest::newRow("union") << Op::Union << unitCube(0.5) << 1.875;
    QTest::newRow("difference") << Op::Difference << unitCube(0.5) << 0.875;
    QTest::newRow("intersection") << Op::Intersection << unitCube(0.5) << 0.125;
    QTest::newRow("union disjoint") << Op::Union << unitCube(3.0) << 2.0;
    QTest::newRow("difference disjoint") << Op::Difference << unitCube(3.0) << 1.0;
    QTest::newRow("difference of a shared face")
        << Op::Difference << box({0.5, 0, 0}, {2, 1, 1}) << 0.5;
    QTest::newRow("union of a shared face") << Op::Union << box({1, 0, 0}, {2, 1, 1}) << 2.0;
    QTest::newRow("intersection of a nested box")
        << Op::Intersection << box({0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}) << 0.125;
}

void tst_MeshBoolean::volumes()
{
    QFETCH(Op, op);
    QFETCH(Soup, second);
    QFETCH(double, volume);

    const MeshBoolean::Result r = MeshBoolean::apply(op, unitCube(0.0), second, 0);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.triangles.size() % 3, std::size_t(0));
    QVERIFY(std::abs(signedVolume(r.triangles) - volume) < 1e-9);
    QCOMPARE(unpairedEdges(r.triangles), 0);
}

void tst_MeshBoolean::closedResults_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Soup>("first");
    QTest::addColumn<Soup>("second");
    QTest::addColumn<double>("volume"); // 0: checked by inclusion-exclusion elsewhere
    // Flat faces come back as few triangles as their outline needs; 0: not counted.
    QTest::addColumn<int>("triangles");

    const Soup block = box({0, 0, 0}, {1000, 1000, 1000});
    QTest::newRow("post through a box top")
        << Op::Union << block << box({400, 400, 500}, {600, 600, 1500}) << 1.02e9 << 28;
    QTest::newRow("through-hole") << Op::Difference << block
                                  << box({400, 400, -100}, {600, 600, 1100}) << 0.96e9 << 32;
    QTest::newRow("two-box union")
        << Op::Union << block << box({500, 0, 0}, {1500, 1000, 1000}) << 1.5e9 << 12;
    const Soup ball = MeshTestShapes::sphere(glm::dvec3(0.0), 1000.0, 44, 23);
    const Soup other = MeshTestShapes::sphere(glm::dvec3(600, 300, 100), 900.0, 44, 23);
    QTest::newRow("sphere union") << Op::Union << ball << other << 0.0 << 0;
    QTest::newRow("sphere difference") << Op::Difference << ball << other << 0.0 << 0;
    QTest::newRow("sphere intersection") << Op::Intersection << ball << other << 0.0 << 0;
    QTest::newRow("sphere minus a box")
        << Op::Difference << ball << box({-200, -300, -1200}, {300, 200, 1200}) << 0.0 << 0;
}

void tst_MeshBoolean::closedResults()
{
    QFETCH(Op, op);
    QFETCH(Soup, first);
    QFETCH(Soup, second);
    QFETCH(double, volume);
    QFETCH(int, triangles);

    const MeshBoolean::Result r = MeshBoolean::apply(op, first, second, 0);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(unpairedEdges(r.triangles), 0);
    if (triangles > 0) {
        QCOMPARE(int(r.triangles.size() / 3), triangles);
    }
    if (volume > 0.0) {
        QVERIFY(std::abs(signedVolume(r.triangles) - volume) < 1e-6 * volume);
    }
}

void tst_MeshBoolean::sphereVolumesStayConsistent()
{
    // Inclusion-exclusion holds whatever the facets: |A u B| + |A n B| = |A| + |B|, and
    // |A - B| = |A| - |A n B|.
    const Soup a = MeshTestShapes::sphere(glm::dvec3(0.0), 10.0, 24, 12);
    const Soup b = MeshTestShapes::sphere(glm::dvec3(6.0, 3.0, 1.0), 9.0, 20, 10);
    const auto u = MeshBoolean::apply(Op::Union, a, b, 0);
    const auto i = MeshBoolean::apply(Op::Intersection, a, b, 0);
    const auto d = MeshBoolean::apply(Op::Difference, a, b, 0);
    QVERIFY(u.ok && i.ok && d.ok);
    const double va = signedVolume(a);
    const double vb = signedVolume(b);
    const double vi = signedVolume(i.triangles);
    QVERIFY(vi > 0.0 && vi < std::min(va, vb));
    QVERIFY(std::abs(signedVolume(u.triangles) + vi - va - vb) < 1e-6 * va);
    QVERIFY(std::abs(signedVolume(d.triangles) - (va - vi)) < 1e-6 * va);
}

void tst_MeshBoolean::unionLineArtMatchesPlainBox()
{
    // Seen askew, a box shows nine of its edges; the union of two overlapping boxes that make
    // up the same box must draw exactly the same, with no seams where the operands met.
    const Soup plain = box({0, 0, 0}, {1500, 1000, 1000});
    const auto u = MeshBoolean::apply(Op::Union, box({0, 0, 0}, {1000, 1000, 1000}),
                                      box({500, 0, 0}, {1500, 1000, 1000}), 0);
    QVERIFY(u.ok);
    const glm::dvec3 view(-1.0, -2.0, -3.0);
    const MeshLineArt::Options options;
    const auto total = [&](const Soup &soup, int &count) {
        const QList<MeshLineArt::Segment> segments = MeshLineArt::build(soup, view, options);
        count = int(segments.size());
        double length = 0.0;
        for (const MeshLineArt::Segment &s : segments) {
            length += glm::length(s.b - s.a);
        }
        return length;
    };
    int plainCount = 0;
    int unionCount = 0;
    QCOMPARE(total(plain, plainCount), 10500.0);
    QCOMPARE(plainCount, 9);
    QCOMPARE(total(u.triangles, unionCount), 10500.0);
    QCOMPARE(unionCount, 9);
}

void tst_MeshBoolean::foldsLeftToRight()
{
    const Soup a = box({0, 0, 0}, {4, 1, 1});
    const Soup b = box({1, -1, -1}, {2, 2, 2});
    const Soup c = box({3, -1, -1}, {5, 2, 2});
    const auto folded = MeshBoolean::apply(Op::Difference, {a, b, c}, 0);
    QVERIFY(folded.ok);
    QVERIFY(std::abs(signedVolume(folded.triangles) - 2.0) < 1e-9);

    const auto i = MeshBoolean::apply(Op::Intersection, {a, b, box({1.5, 0, 0}, {9, 9, 9})}, 0);
    QVERIFY(i.ok);
    QVERIFY(std::abs(signedVolume(i.triangles) - 0.5) < 1e-9);
}

void tst_MeshBoolean::failures_data()
{
    QTest::addColumn<QList<Soup>>("operands");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("error");

    const Soup slivers{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    QTest::newRow("no operands") << QList<Soup>{} << Op::Union << "MeshBoolean: no operands";
    QTest::newRow("single empty") << QList<Soup>{Soup{}} << Op::Union
                                  << "MeshBoolean: the single operand is empty";
    QTest::newRow("degenerate second") << QList<Soup>{unitCube(0), slivers} << Op::Union
                                       << "MeshBoolean: an input was empty or fully degenerate";
    const double inf = std::numeric_limits<double>::infinity();
    const Soup unbounded{{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, qQNaN(), 0}};
    QTest::newRow("non-finite second") << QList<Soup>{unitCube(0), unbounded} << Op::Union
                                       << "MeshBoolean: an input was empty or fully degenerate";
    QTest::newRow("degenerate third")
        << QList<Soup>{unitCube(0), unitCube(0.5), slivers} << Op::Difference
        << "MeshBoolean: an input was empty or fully degenerate";
    QTest::newRow("disjoint intersection") << QList<Soup>{unitCube(0), unitCube(5)}
                                           << Op::Intersection << "MeshBoolean: result is empty";
    QTest::newRow("subtracting everything")
        << QList<Soup>{unitCube(0), box({-1, -1, -1}, {2, 2, 2})} << Op::Difference
        << "MeshBoolean: result is empty";
    // Once a fold step leaves nothing, later operands must not bring anything back.
    QTest::newRow("disjoint intersection then a third")
        << QList<Soup>{unitCube(0), unitCube(5), unitCube(0.5)} << Op::Intersection
        << "MeshBoolean: result is empty";
    QTest::newRow("subtracting everything then a third")
        << QList<Soup>{unitCube(0), box({-1, -1, -1}, {2, 2, 2}), unitCube(5)} << Op::Difference
        << "MeshBoolean: result is empty";
}

void tst_MeshBoolean::failures()
{
    QFETCH(QList<Soup>, operands);
    QFETCH(Op, op);
    QFETCH(QString, error);

    const auto r = MeshBoolean::apply(op, std::vector<Soup>(operands.begin(), operands.end()), 0);
    QVERIFY(!r.ok);
    QVERIFY(r.triangles.empty());
    QCOMPARE(r.error, error);
    if (operands.size() == 2) {
        const auto two = MeshBoolean::apply(op, operands[0], operands[1], 0);
        QCOMPARE(two.error, error);
        QVERIFY(two.triangles.empty());
    }
}

void tst_MeshBoolean::budget()
{
    const Soup a = MeshTestShapes::sphere(glm::dvec3(0.0), 10.0, 16, 8);
    const Soup b = MeshTestShapes::sphere(glm::dvec3(5.0), 10.0, 16, 8);
    for (const Op op : {Op::Union, Op::Difference, Op::Intersection}) {
        const auto refused = MeshBoolean::apply(op, a, b, 1);
        QVERIFY(!refused.ok);
        QVERIFY(refused.triangles.empty());
        QCOMPARE(refused.error, QStringLiteral("MeshBoolean: CSG work exceeded the budget of 1 "
                                               "classification steps (operation refused \u2014 "
                                               "input too large or complex)"));
        QVERIFY(MeshBoolean::apply(op, a, b, 0).ok);
    }
    // A generous limit passes; a limit just short of the work needed is refused.
    QVERIFY(MeshBoolean::apply(Op::Union, a, b, 100000000).ok);
    const auto tight = MeshBoolean::apply(Op::Union, a, b, 200);
    QVERIFY(!tight.ok);
    QVERIFY(tight.error.contains(QLatin1String("budget of 200 ")));
}

void tst_MeshBoolean::singleOperandPassesThrough()
{
    const Soup degenerate{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}};
    const auto r = MeshBoolean::apply(Op::Difference, std::vector<Soup>{degenerate}, 1);
    QVERIFY(r.ok);
    QCOMPARE(r.triangles, degenerate);
}

QTEST_GUILESS_MAIN(tst_MeshBoolean)
#include "tst_MeshBoolean.moc"
