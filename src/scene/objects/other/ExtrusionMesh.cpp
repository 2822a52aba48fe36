#include "scene/objects/other/ExtrusionMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Tavrin::ExtrusionMesh {

namespace {

double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

bool insideOrOn(const QPointF &p, const QPointF &a, const QPointF &b, const QPointF &c)
{
    const double d1 = cross(a, b, p);
    const double d2 = cross(b, c, p);
    const double d3 = cross(c, a, p);
    const double hi = std::max({d1, d2, d3});
    const double lo = std::min({d1, d2, d3});
    return !(hi > 0.0 && lo < 0.0);
}

// Ear clipping of a counter-clockwise ring; falls back to a fan from point 0 when no ear can
// be found (collinear or self-intersecting rings).
std::vector<std::array<int, 3>> triangulate(const QList<QPointF> &ring)
{
    const int n = int(ring.size());
    std::vector<std::array<int, 3>> tris;
    tris.reserve(std::size_t(n - 2));
    std::vector<int> remaining(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        remaining[std::size_t(i)] = i;
    }
    std::size_t pos = 0;
    std::size_t failed = 0;
    bool gaveUp = false;
    while (remaining.size() > 3) {
        const std::size_t m = remaining.size();
        if (failed >= m) {
            gaveUp = true;
            break;
        }
        pos %= m;
        const int prev = remaining[(pos + m - 1) % m];
        const int cur = remaining[pos];
        const int next = remaining[(pos + 1) % m];
        const QPointF &a = ring[prev];
        const QPointF &b = ring[cur];
        const QPointF &c = ring[next];
        const double turn = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        bool ear = turn > 0.0;
        if (ear) {
            for (const int other : remaining) {
                if (other != prev && other != cur && other != next &&
                    insideOrOn(ring[other], a, b, c)) {
                    ear = false;
                    break;
                }
            }
        }
        if (ear) {
            tris.push_back({prev, cur, next});
            remaining.erase(remaining.begin() + std::ptrdiff_t(pos));
            failed = 0;
        } else {
            ++pos;
            ++failed;
        }
    }
    if (gaveUp) {
        tris.clear();
        for (int k = 2; k < n; ++k) {
            tris.push_back({0, k - 1, k});
        }
        return tris;
    }
    tris.push_back({remaining[0], remaining[1], remaining[2]});
    return tris;
}

glm::dvec3 at(const QPointF &p, double z)
{
    return glm::dvec3(p.x(), p.y(), z);
}

} // namespace

std::vector<glm::dvec3> build(const QList<QPointF> &outline, double baseZ, double height,
                              bool closed)
{
    std::vector<glm::dvec3> soup;
    const int n = int(outline.size());
    if (height == 0.0 || n < 2) {
        return soup;
    }
    const bool ring = closed && n >= 3;
    QList<QPointF> pts = outline;
    if (ring) {
        double area2 = 0.0;
        for (int i = 0; i < n; ++i) {
            const QPointF &p = pts[i];
            const QPointF &q = pts[(i + 1) % n];
            area2 += p.x() * q.y() - q.x() * p.y();
        }
        if (area2 < 0.0) {
            std::reverse(pts.begin(), pts.end());
        }
    }
    const double top = baseZ + height;
    const int edgeCount = ring ? n : n - 1;
    soup.reserve(std::size_t(edgeCount) * 6 + (ring ? std::size_t(n - 2) * 6 : 0));
    for (int i = 0; i < edgeCount; ++i) {
        const QPointF &a = pts[i];
        const QPointF &b = pts[(i + 1) % n];
        soup.insert(soup.end(),
                    {at(a, baseZ), at(b, baseZ), at(b, top), at(a, baseZ), at(b, top), at(a, top)});
    }
    if (ring) {
        const auto tris = triangulate(pts);
        for (const auto &t : tris) {
            soup.insert(soup.end(), {at(pts[t[0]], top), at(pts[t[1]], top), at(pts[t[2]], top)});
        }
        for (const auto &t : tris) {
            soup.insert(soup.end(),
                        {at(pts[t[0]], baseZ), at(pts[t[2]], baseZ), at(pts[t[1]], baseZ)});
        }
    }
    // Extruding downwards swaps which cap is on top; without this the solid would come out
    // inside out and every consumer that trusts the winding (culling, booleans, picking) breaks.
    if (height < 0.0) {
        for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
            std::swap(soup[i + 1], soup[i + 2]);
        }
    }
    return soup;
}

std::vector<glm::dvec3> buildEdges(const QList<QPointF> &outline, double baseZ, double height,
                                   bool closed)
{
    std::vector<glm::dvec3> lines;
    const int n = int(outline.size());
    if (height == 0.0 || n < 2) {
        return lines;
    }
    const double top = baseZ + height;
    const int edgeCount = (closed && n >= 3) ? n : n - 1;
    for (int i = 0; i < edgeCount; ++i) {
        const QPointF &a = outline[i];
        const QPointF &b = outline[(i + 1) % n];
        lines.insert(lines.end(), {at(a, top), at(b, top), at(a, baseZ), at(b, baseZ)});
    }
    constexpr double cos20 = 0.9396926207859084;
    for (int i = 0; i < n; ++i) {
        bool corner = false;
        if (!closed && (i == 0 || i == n - 1)) {
            corner = true;
        } else {
            const QPointF &p = outline[i];
            const QPointF &prev = outline[(i + n - 1) % n];
            const QPointF &next = outline[(i + 1) % n];
            const QPointF u = p - prev;
            const QPointF w = next - p;
            const double lu = std::hypot(u.x(), u.y());
            const double lw = std::hypot(w.x(), w.y());
            if (lu >= 1e-9 && lw >= 1e-9) {
                corner = (u.x() * w.x() + u.y() * w.y()) / (lu * lw) < cos20;
            }
        }
        if (corner) {
            lines.insert(lines.end(), {at(outline[i], baseZ), at(outline[i], top)});
        }
    }
    return lines;
}

} // namespace Tavrin::ExtrusionMesh
