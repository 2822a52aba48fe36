// Line art follows the surface and hides what is covered; the prism route equals the general one.
#include "scene/objects/other/MeshLineArt.h"
#include "scene/objects/other/MeshWeld.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <algorithm>
#include <tuple>

using namespace Tavrin;
using namespace Tavrin::MeshLineArt;
using MeshTestShapes::Soup;

namespace {

const glm::dvec3 kDown(0.0, 0.0, -1.0);

Options plainOptions()
{
    return Options();
}

int countEdges(const Topology &t, EdgeClass cls, bool smooth, bool isoline)
{
    return int(std::count_if(t.edges.begin(), t.edges.end(), [&](const Topology::Edge &e) {
        return e.cls == cls && e.smooth == smooth && e.isoline == isoline;
    }));
}

// Two triangles sharing the edge (0,0,0)-(10,0,0), the second folded by angleDeg.
Soup hinge(double angleDeg)
{
    const double a = qDegreesToRadians(angleDeg);
    return {{0, 0, 0},  {10, 0, 0}, {5, 10, 0},
            {10, 0, 0}, {0, 0, 0},  {5, -10 * std::cos(a), 10 * std::sin(a)}};
}

// Topology in a form independent of vertex numbering and edge order.
using EdgeKey =
    std::tuple<double, double, double, double, double, double, int, int, int, float, bool, bool>;

std::vector<EdgeKey> canonicalEdges(const Topology &t)
{
    std::vector<EdgeKey> out;
    for (const Topology::Edge &e : t.edges) {
        glm::dvec3 a = t.vertices[e.a];
        glm::dvec3 b = t.vertices[e.b];
        if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) {
            std::swap(a, b);
        }
        out.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, e.f0, e.f1, int(e.cls), e.angleDeg, e.smooth,
                         e.isoline);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void compareTopologies(const Topology &fast, const Topology &general)
{
    QCOMPARE(fast.triangleCount, general.triangleCount);
    QCOMPARE(fast.vertices.size(), general.vertices.size());
    QCOMPARE(fast.weldEps, general.weldEps);
    QCOMPARE(fast.boundsMin, general.boundsMin);
    QCOMPARE(fast.boundsMax, general.boundsMax);
    QCOMPARE(fast.faceValid, general.faceValid);
    for (std::size_t f = 0; f < fast.faceNormals.size(); ++f) {
        QVERIFY(glm::distance(fast.faceNormals[f], general.faceNormals[f]) < 1e-12);
    }
    QCOMPARE(canonicalEdges(fast), canonicalEdges(general));
}

struct Prism
{
    std::vector<float> points;
    std::vector<quint32> indices;
    std::vector<std::vector<glm::dvec2>> rings;
    double bottomZ = 0.0;
    double topZ = 1.0;

    PrismInput input() const
    {
        return {points.data(),
                qsizetype(points.size()),
                indices.data(),
                qsizetype(indices.size()),
                &rings,
                bottomZ,
                topZ};
    }
};

Prism unitSquare()
{
    Prism p;
    p.points = {0, 0, 1, 0, 1, 1, 0, 1};
    p.indices = {0, 1, 2, 0, 2, 3};
    p.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    return p;
}

Prism hexagon()
{
    Prism p;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 3 * i;
        p.points.push_back(float(10 * std::cos(a)));
        p.points.push_back(float(10 * std::sin(a)));
        p.rings.resize(1);
        p.rings[0].push_back({double(p.points[2 * i]), double(p.points[2 * i + 1])});
    }
    p.indices = {0, 1, 2, 2, 3, 4, 4, 5, 0, 0, 2, 4};
    return p;
}

Prism squareWithHole()
{
    Prism p;
    p.points = {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 3, 1, 3, 3, 1, 3};
    p.indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    p.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
    p.bottomZ = -2.0;
    p.topZ = 3.0;
    return p;
}

} // namespace

class tst_MeshLineArt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void weldTolerance_data();
    void weldTolerance();
    void cubeTopology();
    void foldAngles_data();
    void foldAngles();
    void boundaryDegenerateAndNonManifold();
    void isolines_data();
    void isolines();
    void cubeFromAbove_data();
    void cubeFromAbove();
    void sphereSilhouettes_data();
    void sphereSilhouettes();
    void smoothSilhouettesFollowSurface();
    void silhouetteStrength_data();
    void silhouetteStrength();
    void hiddenPartsCutAtSampleBoundaries_data();
    void hiddenPartsCutAtSampleBoundaries();
    void occluderEdgeCases();
    void frontFacesKeepsFacingTriangles();
    void prismMatchesGeneralRoute_data();
    void prismMatchesGeneralRoute();
    void prismDeclines_data();
    void prismDeclines();
};

void tst_MeshLineArt::weldTolerance_data()
{
    QTest::addColumn<double>("edge");
    QTest::addColumn<double>("eps");

    QTest::newRow("edge 1000") << 1000.0 << 1.0;
    QTest::newRow("edge 0.01 floors") << 0.01 << 1e-4;
}

void tst_MeshLineArt::weldTolerance()
{
    QFETCH(double, edge);
    QFETCH(double, eps);
    const Soup cube = MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(edge));
    // The median of the cube's edges is a side (the diagonals are the upper third).
    QCOMPARE(MeshWeld::weldEpsFor(cube, cube.size() / 3), eps);
    QCOMPARE(buildTopology(cube, plainOptions()).weldEps, eps);
    QCOMPARE(buildTopology(Soup{{0, 0, 0}, {1, 1, 1}}, plainOptions()).weldEps, 1e-4);
    QVERIFY(buildTopology(Soup{{0, 0, 0}, {1, 1, 1}}, plainOptions()).edges.empty());
}

void tst_MeshLineArt::cubeTopology()
{
    const Topology t =
        buildTopology(MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(1.0)), plainOptions());
    QCOMPARE(t.vertices.size(), std::size_t(8));
    QCOMPARE(t.edges.size(), std::size_t(18));
    QCOMPARE(countEdges(t, EdgeClass::Contour, false, false), 12);
    QCOMPARE(countEdges(t, EdgeClass::Silhouette, true, false), 6);
    for (const Topology::Edge &e : t.edges) {
        QVERIFY(e.a < e.b);
        QVERIFY(e.f0 >= 0 && e.f1 >= 0);
        if (e.cls == EdgeClass::Contour) {
            QCOMPARE(e.angleDeg, 90.0f);
        }
    }
    QVERIFY(t.triangles.empty());
    QVERIFY(t.vertexNormals.empty());
}

void tst_MeshLineArt::foldAngles_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("cls");
    QTest::addColumn<bool>("smooth");

    QTest::newRow("5 degrees") << 5.0 << int(EdgeClass::Silhouette) << true;
    QTest::newRow("30 degrees") << 30.0 << int(EdgeClass::Crease) << false;
    QTest::newRow("90 degrees") << 90.0 << int(EdgeClass::Contour) << false;
}

void tst_MeshLineArt::foldAngles()
{
    QFETCH(double, angle);
    QFETCH(int, cls);
    QFETCH(bool, smooth);

    const Topology t = buildTopology(hinge(angle), plainOptions());
    const auto shared = std::find_if(t.edges.begin(), t.edges.end(),
                                     [](const Topology::Edge &e) { return e.f1 >= 0; });
    QVERIFY(shared != t.edges.end());
    QCOMPARE(int(shared->cls), cls);
    QCOMPARE(shared->smooth, smooth);
    QCOMPARE(double(shared->angleDeg), smooth ? 0.0 : double(float(angle)));
    QCOMPARE(countEdges(t, EdgeClass::Silhouette, false, false), 4); // the boundary
}

void tst_MeshLineArt::boundaryDegenerateAndNonManifold()
{
    // Face 1 is collinear and face 2 repeats a welded corner: both invalid, edgeless.
    const Soup soup{{0, 0, 0},  {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {5, 0, 0},
                    {10, 0, 0}, {0, 0, 0},  {0, 0, 0},  {0, 10, 0}};
    const Topology t = buildTopology(soup, plainOptions());
    QCOMPARE(t.faceValid, (std::vector<quint8>{1, 0, 0}));
    QCOMPARE(t.faceNormals[1], glm::dvec3(0.0));
    QCOMPARE(t.edges.size(), std::size_t(3));
    for (const Topology::Edge &e : t.edges) {
        QCOMPARE(e.f1, -1);
        QCOMPARE(e.cls, EdgeClass::Silhouette);
        QVERIFY(!e.smooth);
    }

    // Three fins on one edge.
    Soup fins;
    for (int i = 0; i < 3; ++i) {
        const double a = 2 * M_PI * i / 3;
        fins.insert(fins.end(), {{0, 0, 0}, {0, 0, 10}, {10 * std::cos(a), 10 * std::sin(a), 5}});
    }
    const Topology nm = buildTopology(fins, plainOptions());
    const auto spine = std::find_if(nm.edges.begin(), nm.edges.end(),
                                    [](const Topology::Edge &e) { return e.f1 >= 0; });
    QVERIFY(spine != nm.edges.end());
    QCOMPARE(spine->f0, 0);
    QCOMPARE(spine->f1, 1);
    QCOMPARE(spine->cls, EdgeClass::Silhouette);
    QVERIFY(!spine->smooth);
}

void tst_MeshLineArt::isolines_data()
{
    QTest::addColumn<int>("sides");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("expectIsolines");
    QTest::addColumn<bool>("expectFolds");

    QTest::newRow("48 sides open") << 48 << false << 20.0 << true << false;
    QTest::newRow("48 sides, isolines off") << 48 << false << 0.0 << false << false;
    QTest::newRow("48 sides capped") << 48 << true << 20.0 << false << true;
    QTest::newRow("16 sides open") << 16 << false << 20.0 << false << true;
}

void tst_MeshLineArt::isolines()
{
    QFETCH(int, sides);
    QFETCH(bool, caps);
    QFETCH(double, step);
    QFETCH(bool, expectIsolines);
    QFETCH(bool, expectFolds);

    Soup soup = MeshTestShapes::tube(sides, 1000.0, 1000.0);
    if (caps) {
        soup = MeshTestShapes::concat(soup, MeshTestShapes::tubeCaps(sides, 1000.0, 1000.0));
    }
    Options options;
    options.isolineStepDeg = step;
    const Topology t = buildTopology(soup, options);
    int isolines = 0;
    int folds = 0;
    for (const Topology::Edge &e : t.edges) {
        if (e.isoline) {
            ++isolines;
            QCOMPARE(e.cls, EdgeClass::Crease);
            QCOMPARE(e.f0, e.f1);
            // Isoline points are interpolated along facet edges, so they stay on the wall.
            for (const quint32 v : {e.a, e.b}) {
                const glm::dvec3 p = t.vertices[v];
                QVERIFY(std::hypot(p.x, p.y) <= 1000.0 + 1e-6);
                QVERIFY(std::hypot(p.x, p.y) >= 1000.0 * std::cos(M_PI / sides) - 1e-6);
            }
        } else if (e.f1 >= 0 && !e.smooth) {
            ++folds;
        }
    }
    QCOMPARE(isolines > 0, expectIsolines);
    QCOMPARE(folds > 0, expectFolds);
}

void tst_MeshLineArt::cubeFromAbove_data()
{
    QTest::addColumn<bool>("cull");
    QTest::addColumn<int>("segments");

    QTest::newRow("cull back creases") << true << 4;
    QTest::newRow("draw all folds") << false << 12;
}

void tst_MeshLineArt::cubeFromAbove()
{
    QFETCH(bool, cull);
    QFETCH(int, segments);

    Options options;
    options.cullBackCreases = cull;
    const QList<Segment> art =
        build(MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(100.0)), kDown, options);
    QCOMPARE(art.size(), segments);
    for (const Segment &s : art) {
        QCOMPARE(s.cls, EdgeClass::Contour);
        QCOMPARE(s.angleDeg, 90.0);
        QCOMPARE(s.strength, 1.0);
        if (cull) {
            QCOMPARE(s.a.z, 100.0);
            QCOMPARE(s.b.z, 100.0);
        }
    }
}

void tst_MeshLineArt::sphereSilhouettes_data()
{
    QTest::addColumn<int>("slices");
    QTest::addColumn<int>("stacks");
    QTest::addColumn<int>("cls");

    QTest::newRow("fine") << 64 << 32 << int(EdgeClass::Silhouette);
    QTest::newRow("coarse") << 16 << 8 << int(EdgeClass::Crease);
}

void tst_MeshLineArt::sphereSilhouettes()
{
    QFETCH(int, slices);
    QFETCH(int, stacks);
    QFETCH(int, cls);

    Options options;
    options.isolineStepDeg = 0.0;
    const QList<Segment> art =
        build(MeshTestShapes::sphere(glm::dvec3(0.0), 1000.0, slices, stacks), kDown, options);
    QVERIFY(!art.isEmpty());
    bool onEquator = false;
    for (const Segment &s : art) {
        QCOMPARE(int(s.cls), cls);
        // Nothing of the lower half is drawn; the fine sphere draws only its equator.
        QVERIFY(s.a.z > -1e-6 && s.b.z > -1e-6);
        if (cls == int(EdgeClass::Silhouette)) {
            QVERIFY(std::abs(s.a.z) < 1e-6 && std::abs(s.b.z) < 1e-6);
        }
        onEquator = onEquator || (std::abs(s.a.z) < 1e-6 && std::abs(s.b.z) < 1e-6);
    }
    QVERIFY(onEquator);
}

void tst_MeshLineArt::smoothSilhouettesFollowSurface()
{
    // Seen from the side, an odd-stacked sphere has no equator edge: only the interpolated
    // pass can draw its outline, which must then lie on the sphere's limb (x = 0 plane).
    Options options;
    options.smoothSilhouettes = true;
    options.isolineStepDeg = 0.0;
    const Soup soup = MeshTestShapes::sphere(glm::dvec3(0.0), 1000.0, 48, 25);
    const glm::dvec3 view(-1.0, 0.0, 0.0);
    const QList<Segment> art = build(soup, view, options);
    QVERIFY(art.size() > 20);
    for (const Segment &s : art) {
        QCOMPARE(s.cls, EdgeClass::Silhouette);
        QVERIFY2(std::abs(s.a.x) < 60.0 && std::abs(s.b.x) < 60.0, "silhouette off the limb");
    }
}

void tst_MeshLineArt::silhouetteStrength_data()
{
    QTest::addColumn<double>("d0");
    QTest::addColumn<double>("d1");
    QTest::addColumn<double>("strength");

    QTest::newRow("shallow") << -0.02 << 0.02 << 1.0;
    QTest::newRow("balanced steep") << -0.5 << 0.5 << 1.0;
    QTest::newRow("lopsided") << -0.1 << 0.9 << 0.4176;
}

void tst_MeshLineArt::silhouetteStrength()
{
    QFETCH(double, d0);
    QFETCH(double, d1);
    QFETCH(double, strength);
    QVERIFY(std::abs(MeshLineArt::silhouetteStrength(d0, d1) - strength) < 1e-12);
}

void tst_MeshLineArt::hiddenPartsCutAtSampleBoundaries_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("plateHalf");
    QTest::addColumn<int>("samples");

    QTest::newRow("pitch decides") << 2000.0 << 100.0 << 20;
    QTest::newRow("raised to the minimum") << 1000.0 << 100.0 << 12;
    QTest::newRow("pitch decides, longer") << 3000.0 << 100.0 << 30;
    QTest::newRow("minimum") << 50.0 << 5.0 << 12;
    QTest::newRow("maximum") << 250000.0 << 1000.0 << 1024;
}

void tst_MeshLineArt::hiddenPartsCutAtSampleBoundaries()
{
    QFETCH(double, length);
    QFETCH(double, plateHalf);
    QFETCH(int, samples);

    const double h = length / 2;
    // A ground triangle whose front edge runs along y = 0, under a plate 100 units above.
    Soup soup{{-h, 0, 0}, {h, 0, 0}, {0, -h, 0}};
    const double p = plateHalf;
    soup = MeshTestShapes::concat(
        soup,
        Soup{{-p, -p, 100}, {p, -p, 100}, {p, p, 100}, {-p, -p, 100}, {p, p, 100}, {-p, p, 100}});

    int leading = 0; // samples left of the plate
    while (-h + length * (leading + 0.5) / samples < -p) {
        ++leading;
    }
    for (const bool keepHidden : {false, true}) {
        Options options;
        options.occlude = true;
        options.keepHidden = keepHidden;
        const QList<Segment> art = build(soup, kDown, options);
        QList<Segment> front;
        for (const Segment &s : art) {
            if (s.a.y == 0.0 && s.b.y == 0.0 && s.a.z == 0.0 && s.b.z == 0.0) {
                front << s;
            }
        }
        QCOMPARE(front.size(), keepHidden ? 3 : 2);
        QCOMPARE(front.first().a, glm::dvec3(-h, 0, 0));
        QCOMPARE(front.last().b, glm::dvec3(h, 0, 0));
        const double cut = -h + length * double(leading) / samples;
        QVERIFY2(std::abs(front.first().b.x - cut) < 1e-9 * length,
                 qPrintable(QString::number(front.first().b.x) + QLatin1Char(' ') +
                            QString::number(cut)));
        QCOMPARE(front.first().cls, EdgeClass::Silhouette);
        if (keepHidden) {
            QCOMPARE(front[1].cls, EdgeClass::Hidden);
            QCOMPARE(front[1].a, front[0].b);
            QCOMPARE(front[1].b, front[2].a);
        }
    }
}

void tst_MeshLineArt::occluderEdgeCases()
{
    const ProjectedOccluder empty;
    QVERIFY(!empty.occluded(0, 0, -1e9));

    // One triangle at depth 10 with tolerance 0.5.
    const ProjectedOccluder one(Soup{{0, 0, 10}, {10, 0, 10}, {0, 10, 10}}, 0.5);
    QVERIFY(one.occluded(2, 2, 9.0));
    QVERIFY(!one.occluded(2, 2, 9.5)); // exceeds by exactly the tolerance: not hidden
    QVERIFY(one.occluded(0, 0, 0.0));  // corners count
    QVERIFY(!one.occluded(-0.001, 2, 0.0));
    QVERIFY(!one.occluded(8, 8, 0.0)); // inside the bounds, outside the triangle
}

void tst_MeshLineArt::frontFacesKeepsFacingTriangles()
{
    const Soup up{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Soup downFacing{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Soup vertical{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    Soup all = MeshTestShapes::concat(MeshTestShapes::concat(up, downFacing), vertical);
    all.push_back({5, 5, 5}); // incomplete trailing triangle
    QCOMPARE(frontFaces(all, kDown), up);
}

void tst_MeshLineArt::prismMatchesGeneralRoute_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("isolineStep");
    QTest::addColumn<int>("edges");

    QTest::newRow("unit square") << 0 << 20.0 << 18;
    QTest::newRow("hexagon, isolines off") << 1 << 0.0 << -1;
    QTest::newRow("square with hole") << 2 << 20.0 << -1;
    QTest::newRow("repeated ring point") << 3 << 20.0 << 18;
    QTest::newRow("12-gon fan, deep") << 4 << 20.0 << -1;
}

void tst_MeshLineArt::prismMatchesGeneralRoute()
{
    QFETCH(int, shape);
    QFETCH(double, isolineStep);
    QFETCH(int, edges);

    Prism prism;
    switch (shape) {
    case 0:
        prism = unitSquare();
        break;
    case 1:
        prism = hexagon();
        break;
    case 2:
        prism = squareWithHole();
        break;
    case 3:
        prism = unitSquare();
        prism.rings[0].insert(prism.rings[0].begin() + 2, glm::dvec2(1, 0));
        break;
    default:
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            prism.points.push_back(float(500 * std::cos(a) + 1234));
            prism.points.push_back(float(500 * std::sin(a) - 77));
        }
        prism.rings.resize(1);
        for (int i = 0; i < 12; ++i) {
            prism.rings[0].push_back({prism.points[2 * i], prism.points[2 * i + 1]});
            if (i >= 1 && i <= 10) {
                prism.indices.insert(prism.indices.end(), {0, quint32(i), quint32(i + 1)});
            }
        }
        prism.bottomZ = -350.0;
        prism.topZ = 4000.0;
        break;
    }
    Options options;
    options.isolineStepDeg = isolineStep;
    const PrismInput input = prism.input();
    const Soup soup = buildPrismSoup(input);
    Topology fast;
    QVERIFY(buildPrismTopology(input, soup, options, fast));
    compareTopologies(fast, buildTopology(soup, options));
    if (edges >= 0) {
        QCOMPARE(int(fast.edges.size()), edges);
    }
    if (shape == 3) {
        // The zero-length wall between the repeated points leaves two invalid faces.
        QCOMPARE(std::count(fast.faceValid.begin(), fast.faceValid.end(), 0), 2);
    }
}

void tst_MeshLineArt::prismDeclines_data()
{
    QTest::addColumn<int>("breakage");

    QTest::newRow("hexagon with an inner triangle, isolines on") << 0;
    QTest::newRow("flat") << 1;
    QTest::newRow("ring of two points") << 2;
    QTest::newRow("wrong soup size") << 3;
    QTest::newRow("occlusion asked") << 4;
    QTest::newRow("cap point off the ring") << 5;
    QTest::newRow("holes touching") << 6;
    QTest::newRow("smooth silhouettes asked") << 7;
}

void tst_MeshLineArt::prismDeclines()
{
    QFETCH(int, breakage);

    Prism prism = breakage == 0 ? hexagon() : unitSquare();
    Options options;
    bool truncateSoup = false;
    switch (breakage) {
    case 1:
        prism.topZ = prism.bottomZ;
        break;
    case 2:
        prism.rings[0].resize(2);
        break;
    case 3:
        truncateSoup = true;
        break;
    case 4:
        options.occlude = true;
        break;
    case 5:
        prism.points[4] = 0.5f;
        break;
    case 6:
        prism = squareWithHole();
        // A second hole sharing the corner (3, 3) with the first.
        prism.rings.push_back({{3, 3}, {3.5, 3.2}, {3.2, 3.5}});
        break;
    case 7:
        options.smoothSilhouettes = true;
        break;
    default:
        break;
    }
    const PrismInput input = prism.input();
    Soup soup = buildPrismSoup(input);
    if (truncateSoup) {
        soup.resize(soup.size() - 3);
    }
    Topology out;
    QVERIFY(!buildPrismTopology(input, soup, options, out));
}

QTEST_GUILESS_MAIN(tst_MeshLineArt)
#include "tst_MeshLineArt.moc"
