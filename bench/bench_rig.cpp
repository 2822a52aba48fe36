// Rigging and stage geometry at their limits: the brace soup of a truss run at the bay cap with
// crossed lacing, and the leg layout of a 100 m deck. Each is timed beside a plain baseline that
// writes the same number of points, in the same process, and reported as a ratio to it.
// Prints figures, asserts nothing.
#include "scene/objects/other/RigMesh.h"
#include "scene/objects/other/StageMesh.h"

#include <glm/vec3.hpp>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Tavrin;

namespace {

// Best of a few runs, in milliseconds.
double bestMs(int runs, const std::function<size_t()> &work, size_t *points = nullptr)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const size_t n = work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        if (points) {
            *points = n;
        }
    }
    return best;
}

// The plain baseline: a fresh vector filled with as many points, one cheap value each.
size_t plainFill(size_t count)
{
    std::vector<glm::dvec3> soup;
    soup.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double x = double(i);
        soup.push_back({x, x + 1.0, x + 2.0});
    }
    volatile double sink = soup.empty() ? 0.0 : soup.back().x;
    (void)sink;
    return soup.size();
}

void report(const char *name, double ms, size_t points, double baselineMs)
{
    std::printf("%-44s %10.2f ms %11zu points   baseline %8.2f ms   ratio %6.2f\n", name, ms,
                points, baselineMs, ms / baselineMs);
}

void braceSoup()
{
    // A run long enough to hit the bay cap, crossed on all four faces: the most braces one
    // straight member can ask for.
    RigMesh::Bracing bracing;
    bracing.pattern = RigMesh::Cross;
    bracing.bracesPerMetre = 1000;
    const double length = 1e6;
    size_t points = 0;
    const double ms = bestMs(5,
                             [&] {
                                 return RigMesh::buildTrussBraces(RigMesh::Square, length, 3000,
                                                                  3000, 500, bracing)
                                     .size();
                             },
                             &points);
    const double baseline = bestMs(5, [&] { return plainFill(points); });
    report("brace soup, 20000 bays, cross, square", ms, points, baseline);

    size_t members = 0;
    const double instances = bestMs(5,
                                    [&] {
                                        return RigMesh::trussBraceInstances(
                                                   RigMesh::Square, length, 3000, 3000, 500,
                                                   bracing)
                                            .size();
                                    },
                                    &members);
    const double memberBaseline = bestMs(5, [&] { return plainFill(members * 2); });
    report("brace members only", instances, members * 2, memberBaseline);
}

void stageLegs(double spacing)
{
    StageMesh::Params params;
    params.outline = {{-500000, -500000}, {500000, -500000}, {500000, 500000}, {-500000, 500000}};
    params.legSpacing = spacing;
    size_t points = 0;
    const double ms =
        bestMs(5, [&] { return StageMesh::buildLegs(params).size(); }, &points);
    const double baseline = bestMs(5, [&] { return plainFill(points); });
    char name[64];
    std::snprintf(name, sizeof name, "stage legs, 100 m deck, spacing %.1f m (%zu legs)",
                  spacing / 10000, points / 144);
    report(name, ms, points, baseline);
}

} // namespace

int main()
{
    // Keep freed blocks in the process, so that neither side of a ratio pays for the kernel
    // handing the same pages out again.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    braceSoup();
    stageLegs(12000);
    stageLegs(6000);
    return 0;
}
