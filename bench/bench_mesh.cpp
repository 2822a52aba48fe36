// Solid geometry hot paths: booleans, hidden-line art, hierarchies and picking.
#include "scene/objects/other/MeshBoolean.h"
#include "scene/objects/other/MeshBvh.h"
#include "scene/objects/other/MeshInstancePickSet.h"
#include "scene/objects/other/MeshLineArt.h"
#include "scene/objects/other/MeshPushPull.h"

#include "core/Document.h"
#include "scene/assets/AssetGraph.h"
#include "scene/assets/MeshInstanceRows.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/SceneObject3D.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <QRandomGenerator>

#include <cmath>

using namespace Tavrin;
using Soup = std::vector<glm::dvec3>;

namespace {

// Sphere of about the given triangle count.
Soup sphere(const glm::dvec3 &centre, double radius, int triangles)
{
    const int stacks = std::max(3, int(std::sqrt(triangles / 4.0)));
    const int slices = std::max(3, triangles / (2 * stacks));
    Soup soup;
    const auto at = [&](int i, int j) {
        const double theta = M_PI * j / stacks;
        const double phi = 2.0 * M_PI * i / slices;
        return centre + radius * glm::dvec3(std::sin(theta) * std::cos(phi),
                                            std::sin(theta) * std::sin(phi), std::cos(theta));
    };
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            if (j != 0) {
                soup.insert(soup.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            }
            if (j != stacks - 1) {
                soup.insert(soup.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
            }
        }
    }
    return soup;
}

// Cube of side 1 at the given corner with every face cut into an n x n grid.
Soup gridCube(const glm::dvec3 &lo, double side, int n)
{
    Soup soup;
    const glm::dvec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        const glm::dvec3 u = axes[(a + 1) % 3];
        const glm::dvec3 v = axes[(a + 2) % 3];
        const glm::dvec3 w = axes[a];
        for (const int sideIndex : {0, 1}) {
            const glm::dvec3 base = lo + w * (side * sideIndex);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    const glm::dvec3 p = base + side * (u * (double(i) / n) + v * (double(j) / n));
                    const glm::dvec3 du = u * (side / n);
                    const glm::dvec3 dv = v * (side / n);
                    if (sideIndex == 1) {
                        soup.insert(soup.end(), {p, p + du, p + du + dv, p, p + du + dv, p + dv});
                    } else {
                        soup.insert(soup.end(), {p, p + du + dv, p + du, p, p + dv, p + du + dv});
                    }
                }
            }
        }
    }
    return soup;
}

void BM_BooleanCubes(benchmark::State &state)
{
    const int n = int(state.range(0));
    const Soup a = gridCube(glm::dvec3(0.0), 1000.0, n);
    const Soup b = gridCube(glm::dvec3(500.0), 1000.0, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshBoolean::apply(MeshBoolean::Op::Difference, a, b, 0));
    }
    state.counters["triangles"] = double(a.size() / 3);
}
// 12 n^2 triangles per cube: about 2k, 5k, 12k and 19k.
BENCHMARK(BM_BooleanCubes)->Arg(13)->Arg(20)->Arg(32)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_BooleanSpheres(benchmark::State &state)
{
    const int triangles = int(state.range(0));
    const Soup a = sphere(glm::dvec3(0.0), 1000.0, triangles);
    const Soup b = sphere(glm::dvec3(600.0, 300.0, 100.0), 900.0, triangles);
    const auto op = MeshBoolean::Op(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshBoolean::apply(op, a, b, 0));
    }
    state.counters["triangles"] = double(a.size() / 3);
}
BENCHMARK(BM_BooleanSpheres)
    ->ArgsProduct({{2000, 5000, 10000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_BuildTopology(benchmark::State &state)
{
    const Soup soup = sphere(glm::dvec3(0.0), 1000.0, int(state.range(0)));
    MeshLineArt::Options options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshLineArt::buildTopology(soup, options));
    }
    state.counters["triangles"] = double(soup.size() / 3);
}
BENCHMARK(BM_BuildTopology)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A fixture-sized mesh (a few thousand triangles) drawn as plan art, with and without
// self-occlusion.
void BM_HiddenLineArt(benchmark::State &state)
{
    Soup soup = sphere(glm::dvec3(0.0, 0.0, 3000.0), 1500.0, 4000);
    const Soup body = gridCube(glm::dvec3(-1000.0, -1000.0, 0.0), 2000.0, 12);
    soup.insert(soup.end(), body.begin(), body.end());
    MeshLineArt::Options options;
    options.occlude = state.range(0) != 0;
    options.smoothSilhouettes = state.range(0) == 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshLineArt::build(soup, glm::dvec3(0, 0, -1), options));
    }
    state.counters["triangles"] = double(soup.size() / 3);
}
BENCHMARK(BM_HiddenLineArt)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PrismTopology(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::vector<float> points;
    std::vector<quint32> indices;
    std::vector<std::vector<glm::dvec2>> rings(1);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        points.push_back(float(1000 * std::cos(a)));
        points.push_back(float(1000 * std::sin(a)));
        rings[0].push_back({points[2 * i], points[2 * i + 1]});
        if (i >= 1 && i + 1 < n) {
            indices.insert(indices.end(), {0u, quint32(i), quint32(i + 1)});
        }
    }
    const MeshLineArt::PrismInput input{points.data(),  qsizetype(points.size()),
                                        indices.data(), qsizetype(indices.size()),
                                        &rings,         0.0,
                                        2500.0};
    const Soup soup = MeshLineArt::buildPrismSoup(input);
    MeshLineArt::Options options;
    options.isolineStepDeg = 0.0;
    const bool fast = state.range(1) != 0;
    for (auto _ : state) {
        MeshLineArt::Topology topo;
        if (!fast || !MeshLineArt::buildPrismTopology(input, soup, options, topo)) {
            topo = MeshLineArt::buildTopology(soup, options);
        }
        benchmark::DoNotOptimize(topo);
    }
}
BENCHMARK(BM_PrismTopology)->ArgsProduct({{1000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_MeshBvhBuild(benchmark::State &state)
{
    const Soup soup = sphere(glm::dvec3(0.0), 1000.0, int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshBvh(soup));
    }
}
BENCHMARK(BM_MeshBvhBuild)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_MeshBvhRaycast(benchmark::State &state)
{
    const MeshBvh bvh(sphere(glm::dvec3(0.0), 1000.0, 200000));
    QRandomGenerator rng(1);
    std::vector<std::pair<glm::dvec3, glm::dvec3>> rays(1024);
    for (auto &ray : rays) {
        ray.first = glm::dvec3(rng.bounded(4000.0) - 2000, rng.bounded(4000.0) - 2000, 5000);
        ray.second = glm::dvec3(rng.bounded(0.2) - 0.1, rng.bounded(0.2) - 0.1, -1);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &ray = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(bvh.raycast(ray.first, ray.second, nullptr, 0));
    }
}
BENCHMARK(BM_MeshBvhRaycast);

void BM_InstancePick(benchmark::State &state)
{
    const auto mesh = std::make_shared<const MeshBvh>(sphere(glm::dvec3(0.0), 50.0, 2000));
    MeshInstancePickSet set;
    QRandomGenerator rng(3);
    for (int i = 0; i < state.range(0); ++i) {
        glm::dmat4 m(1.0);
        m[3] = glm::dvec4(rng.bounded(20000.0), rng.bounded(20000.0), rng.bounded(2000.0), 1.0);
        set.rows.push_back(MeshInstancePickSet::makeRow(mesh, m, UniqueId::null(), UniqueId::null(),
                                                        MergedBakeWinding::CounterClockwise));
    }
    set.finalize();
    const bool linear = state.range(1) != 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::dvec3 o(double(i * 37 % 20000), double(i * 91 % 20000), 5000.0);
        ++i;
        std::size_t row = 0;
        int tri = -1;
        benchmark::DoNotOptimize(linear ? set.pickLinear(o, {0.01, 0.02, -1}, row, &tri, false)
                                        : set.pickBvh(o, {0.01, 0.02, -1}, row, &tri, false));
    }
    state.SetLabel(linear ? "linear" : "bvh");
}
BENCHMARK(BM_InstancePick)->ArgsProduct({{1000, 10000}, {0, 1}});

void BM_PushPull(benchmark::State &state)
{
    const Soup soup = gridCube(glm::dvec3(0.0), 1000.0, int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshPushPull::pushPullFace(
            soup, 0, -100.0, MeshPushPull::Mode::Auto, MeshPushPull::Options()));
    }
    state.counters["triangles"] = double(soup.size() / 3);
}
BENCHMARK(BM_PushPull)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// The 3D view's table rebuild: 10,000 actors of 20 assets with 3 meshes each (graph entries
// cached, as between edits), or 10,000 loose objects over 50 meshes at turned, scaled placements.
void BM_MeshInstanceRows(benchmark::State &state)
{
    const bool actorsCase = state.range(0) == 0;
    Document document;
    QList<ActorMeshPlacement> actors;
    QList<ContentMeshPlacement> content;
    const auto addMesh = [&](int shape) {
        auto *mesh =
            static_cast<SceneObject3D *>(document.addObject(std::make_unique<SceneObject3D>()));
        mesh->meshVertices().setValue(sphere(glm::dvec3(shape), 10.0, 24));
        return mesh;
    };
    QRandomGenerator rng(5);
    if (actorsCase) {
        std::vector<Asset *> assets;
        for (int a = 0; a < 20; ++a) {
            auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
            for (int m = 0; m < 3; ++m) {
                asset->childObjects().addLink(addMesh(a * 3 + m));
            }
            assets.push_back(asset);
        }
        for (int i = 0; i < 10000; ++i) {
            auto *actor = static_cast<Actor *>(document.addObject(std::make_unique<Actor>()));
            actor->assetDef().setLink(assets[std::size_t(i % 20)]);
            actor->location().setValue({rng.bounded(20000.0), rng.bounded(20000.0), 0.0});
            actors.append({actor, actor->localTransform().toMatrix(), 1.0});
        }
    } else {
        for (int i = 0; i < 10000; ++i) {
            SceneObject3D *mesh = addMesh(i % 50);
            mesh->location().setValue({rng.bounded(20000.0), rng.bounded(20000.0), 0.0});
            mesh->rotation().setValue({0.0, 0.0, rng.bounded(6.0)});
            mesh->scale().setValue(glm::dvec3(1.0 + (i % 3)));
            content.append({mesh, mesh->localTransform().toMatrix(), 1.0});
        }
    }
    AssetGraph &graph = *AssetGraph::sharedFor(&document);
    int rows = 0;
    for (auto _ : state) {
        const MeshInstanceTables tables = buildMeshInstanceRows(graph, actors, content, 2, 256);
        rows = tables.instancedRowCount;
        benchmark::DoNotOptimize(tables.groups.data());
    }
    state.counters["instancedRows"] = rows;
    state.SetLabel(actorsCase ? "actors" : "content");
}
BENCHMARK(BM_MeshInstanceRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
