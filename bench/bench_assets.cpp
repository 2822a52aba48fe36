// Asset geometry and catalogue hot paths: LED wall baking at the panel caps, layout rules and
// the oriented box ray test. Prints figures, asserts nothing.
#include "scene/data/LedWallMesh.h"
#include "scene/objects/other/RayObbSpan.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;

static LedWallMesh::Params wall(int columns, int rows, bool curved)
{
    LedWallMesh::Params p;
    p.shape = curved ? LedWallMesh::Shape::Curved : LedWallMesh::Shape::Flat;
    p.width = 5000.0 * columns;
    p.height = 5000.0 * rows;
    p.radius = curved ? 200000.0 : 0.0;
    p.panelCountH = columns;
    p.panelCountV = rows;
    return p;
}

static void BM_LedPanelSolids(benchmark::State &state)
{
    const LedWallMesh::Params p = wall(int(state.range(0)), int(state.range(1)), state.range(2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LedWallMesh::panelSolids(p));
    }
}
// 64 x 64 is the most boxes a wall keeps; 1000 x 1000 collapses to 1000 one-row columns.
BENCHMARK(BM_LedPanelSolids)
    ->Args({8, 6, 0})
    ->Args({64, 64, 0})
    ->Args({64, 64, 1})
    ->Args({1000, 1000, 1})
    ->Unit(benchmark::kMicrosecond);

static void BM_LedSeamLines(benchmark::State &state)
{
    const LedWallMesh::Params p = wall(64, 64, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LedWallMesh::panelSeamLines(p));
    }
}
BENCHMARK(BM_LedSeamLines)->Unit(benchmark::kMicrosecond);

static void BM_LedNormalizeLayout(benchmark::State &state)
{
    const QMap<QString, QVariant> layout{{"panelCountH", 8},      {"panelCountV", 6},
                                         {"panelWidth", 5000.0},  {"panelHeight", 5000.0},
                                         {"physicalWidth", 39000.0},
                                         {"physicalHeight", 30000.0},
                                         {"pixelPitch", 26.0},    {"resolutionW", 0},
                                         {"resolutionH", 0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(LedWallMesh::normalizeLayout(layout));
    }
}
BENCHMARK(BM_LedNormalizeLayout);

static void BM_RayObbSpan(benchmark::State &state)
{
    const glm::dmat4 m = state.range(0)
                             ? glm::rotate(glm::translate(glm::dmat4(1.0), glm::dvec3(5, 1, 0)),
                                           0.3, glm::dvec3(0, 0, 1))
                             : glm::dmat4(1.0);
    double enter = 0.0;
    double exit = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rayObbSpan(glm::dvec3(-10, 0.2, 0.1), glm::dvec3(1, 0.01, 0),
                                            glm::dvec3(-1), glm::dvec3(1), m, enter, exit));
    }
}
BENCHMARK(BM_RayObbSpan)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
