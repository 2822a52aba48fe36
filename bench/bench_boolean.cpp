// Solid booleans of two overlapping spheres at growing sizes: this program's boolean beside a
// corefinement library's in the same run (when the bench was built with one), with times (the
// thread's CPU time, best of nine runs) and output triangle counts. Prints figures only.
#include "scene/objects/other/MeshBoolean.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#ifdef TAVRIN_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <map>
#include <tuple>
#endif

using namespace Tavrin;
using Soup = std::vector<glm::dvec3>;

namespace {

// Latitude-longitude sphere of about the given triangle count, closed exactly: the seam and
// the poles share their vertices bit for bit, as the corefinement library requires.
Soup sphere(const glm::dvec3 &centre, double radius, int triangles)
{
    const int stacks = std::max(3, int(std::sqrt(triangles / 4.0)));
    const int slices = std::max(3, triangles / (2 * stacks));
    Soup soup;
    const auto at = [&](int i, int j) {
        if (j == 0 || j == stacks) {
            return centre + glm::dvec3(0.0, 0.0, j == 0 ? radius : -radius);
        }
        const double theta = M_PI * j / stacks;
        const double phi = 2.0 * M_PI * (i % slices) / slices;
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

// CPU time of the calling thread in milliseconds: on a shared machine, time spent waiting
// for a core would otherwise swamp the figures of both sides.
double threadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Best of nine runs, the same count at every size so that no size gets more chances at a
// quiet moment of a shared machine. The run's output triangle count is stored.
double bestMs(const std::function<std::size_t()> &run, std::size_t &triangles)
{
    double best = 1e300;
    for (int r = 0; r < 9; ++r) {
        const double start = threadMs();
        triangles = run();
        best = std::min(best, threadMs() - start);
    }
    return best;
}

// The work a call meters: a limit refuses exactly the calls that spend more steps than it, so
// the smallest limit that passes is the count. 0 when the call fails anyway.
quint64 stepsUsed(MeshBoolean::Op op, const Soup &a, const Soup &b)
{
    if (!MeshBoolean::apply(op, a, b, 0).ok) {
        return 0;
    }
    quint64 lo = 0;
    quint64 hi = 1024;
    while (!MeshBoolean::apply(op, a, b, hi).ok) {
        lo = hi;
        hi *= 2;
    }
    while (hi - lo > 1) {
        const quint64 mid = lo + (hi - lo) / 2;
        (MeshBoolean::apply(op, a, b, mid).ok ? hi : lo) = mid;
    }
    return hi;
}

#ifdef TAVRIN_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

Mesh toMesh(const Soup &soup)
{
    Mesh mesh;
    std::map<std::tuple<double, double, double>, Mesh::Vertex_index> ids;
    const auto vertex = [&](const glm::dvec3 &p) {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        const auto it = ids.find(key);
        if (it != ids.end()) {
            return it->second;
        }
        const auto v = mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
        ids.emplace(key, v);
        return v;
    };
    for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
        mesh.add_face(vertex(soup[i]), vertex(soup[i + 1]), vertex(soup[i + 2]));
    }
    return mesh;
}

// Soup in, triangle count out, like this program's boolean (conversion included).
std::size_t baseline(MeshBoolean::Op op, const Soup &a, const Soup &b)
{
    namespace PMP = CGAL::Polygon_mesh_processing;
    Mesh ma = toMesh(a);
    Mesh mb = toMesh(b);
    Mesh out;
    bool ok = false;
    switch (op) {
    case MeshBoolean::Op::Union:
        ok = PMP::corefine_and_compute_union(ma, mb, out);
        break;
    case MeshBoolean::Op::Difference:
        ok = PMP::corefine_and_compute_difference(ma, mb, out);
        break;
    case MeshBoolean::Op::Intersection:
        ok = PMP::corefine_and_compute_intersection(ma, mb, out);
        break;
    }
    return ok ? std::size_t(out.number_of_faces()) : 0;
}
#endif

} // namespace

int main()
{
    const char *names[] = {"union", "difference", "intersection"};
    const int sizes[] = {2000, 10000, 20000};
#ifdef TAVRIN_BENCH_CGAL
    std::printf("baseline: CGAL corefinement (exact predicates, inexact constructions)\n");
#else
    std::printf("baseline: missing (configure with libcgal-dev installed to compare)\n");
#endif
    std::printf("%-13s %6s %10s %10s %7s %9s %9s %7s %8s %10s\n", "op", "input", "ours ms",
                "base ms", "x base", "ours tri", "base tri", "x tri", "growth", "steps");
    for (int o = 0; o < 3; ++o) {
        const auto op = MeshBoolean::Op(o);
        double first = 0.0;
        for (const int n : sizes) {
            const Soup a = sphere(glm::dvec3(0.0), 1000.0, n);
            const Soup b = sphere(glm::dvec3(600.0, 300.0, 100.0), 900.0, n);
            std::size_t ours = 0;
            const double oursMs =
                bestMs([&] { return MeshBoolean::apply(op, a, b, 0).triangles.size() / 3; }, ours);
            if (n == sizes[0]) {
                first = oursMs;
            }
            double baseMs = 0.0;
            std::size_t base = 0;
#ifdef TAVRIN_BENCH_CGAL
            baseMs = bestMs([&] { return baseline(op, a, b); }, base);
#endif
            std::printf("%-13s %6zu %10.1f %10.1f %7.2f %9zu %9zu %7.2f %8.2f %10llu\n", names[o],
                        a.size() / 3, oursMs, baseMs, baseMs > 0.0 ? oursMs / baseMs : 0.0, ours,
                        base, base > 0 ? double(ours) / double(base) : 0.0, oursMs / first,
                        static_cast<unsigned long long>(stepsUsed(op, a, b)));
        }
    }
    std::printf(
        "input: triangles per operand; ms: thread CPU time, best of 9; growth: time over the first "
        "size's; steps: the "
        "work the budget meters (asset solids allow 20000000)\n");
    return 0;
}
