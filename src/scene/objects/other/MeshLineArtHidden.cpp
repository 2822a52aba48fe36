#include "scene/objects/other/MeshLineArt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Tavrin::MeshLineArt {

namespace {

int clampCell(double value, int cells)
{
    // Truncation towards zero, then into the grid; NaN lands in cell 0.
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= double(cells - 1)) {
        return cells - 1;
    }
    return int(value);
}

double smoothstep01(double x)
{
    return x * x * (3.0 - 2.0 * x);
}

} // namespace

ProjectedOccluder::ProjectedOccluder(std::vector<glm::dvec3> &&triangles, double depthTolerance)
    : m_triangles(std::move(triangles)), m_tolerance(depthTolerance)
{
    m_triangles.resize(m_triangles.size() / 3 * 3);
    const std::size_t triCount = m_triangles.size() / 3;
    if (triCount == 0) {
        return;
    }
    m_minX = m_maxX = m_triangles[0].x;
    m_minY = m_maxY = m_triangles[0].y;
    for (const glm::dvec3 &p : m_triangles) {
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
    const int g = int(std::clamp(std::floor(std::sqrt(double(triCount))), 1.0, 128.0));
    m_gridX = m_gridY = g;
    m_cellW = std::max(m_maxX - m_minX, 1e-9) / g;
    m_cellH = std::max(m_maxY - m_minY, 1e-9) / g;
    m_cells.assign(std::size_t(g) * std::size_t(g), {});
    for (std::size_t t = 0; t < triCount; ++t) {
        const glm::dvec3 &a = m_triangles[3 * t];
        const glm::dvec3 &b = m_triangles[3 * t + 1];
        const glm::dvec3 &c = m_triangles[3 * t + 2];
        const int x0 = clampCell((std::min({a.x, b.x, c.x}) - m_minX) / m_cellW, g);
        const int x1 = clampCell((std::max({a.x, b.x, c.x}) - m_minX) / m_cellW, g);
        const int y0 = clampCell((std::min({a.y, b.y, c.y}) - m_minY) / m_cellH, g);
        const int y1 = clampCell((std::max({a.y, b.y, c.y}) - m_minY) / m_cellH, g);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                m_cells[std::size_t(y) * std::size_t(g) + std::size_t(x)].push_back(quint32(t));
            }
        }
    }
}

void ProjectedOccluder::cellOf(double x, double y, int &cx, int &cy) const
{
    cx = clampCell((x - m_minX) / m_cellW, m_gridX);
    cy = clampCell((y - m_minY) / m_cellH, m_gridY);
}

bool ProjectedOccluder::occluded(double x, double y, double depth) const
{
    if (m_triangles.empty() || !(x >= m_minX && x <= m_maxX && y >= m_minY && y <= m_maxY)) {
        return false;
    }
    int cx = 0;
    int cy = 0;
    cellOf(x, y, cx, cy);
    for (const quint32 t : m_cells[std::size_t(cy) * std::size_t(m_gridX) + std::size_t(cx)]) {
        const glm::dvec3 &A = m_triangles[3 * std::size_t(t)];
        const glm::dvec3 &B = m_triangles[3 * std::size_t(t) + 1];
        const glm::dvec3 &C = m_triangles[3 * std::size_t(t) + 2];
        const double det = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
        if (std::abs(det) < 1e-12) {
            continue;
        }
        const double wA = ((B.y - C.y) * (x - C.x) + (C.x - B.x) * (y - C.y)) / det;
        const double wB = ((C.y - A.y) * (x - C.x) + (A.x - C.x) * (y - C.y)) / det;
        const double wC = 1.0 - wA - wB;
        if (wA < -1e-9 || wB < -1e-9 || wC < -1e-9) {
            continue;
        }
        if (wA * A.z + wB * B.z + wC * C.z > depth + m_tolerance) {
            return true;
        }
    }
    return false;
}

std::vector<glm::dvec3> frontFaces(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir)
{
    std::vector<glm::dvec3> out;
    out.reserve(soup.size() / 3 * 3);
    for (std::size_t i = 0; i + 2 < soup.size(); i += 3) {
        const glm::dvec3 n = glm::cross(soup[i + 1] - soup[i], soup[i + 2] - soup[i]);
        if (glm::dot(n, viewDir) < 0.0) {
            out.insert(out.end(), {soup[i], soup[i + 1], soup[i + 2]});
        }
    }
    return out;
}

double silhouetteStrength(double d0, double d1)
{
    const double diff = std::abs(d0 - d1);
    const double x = std::clamp((diff - 0.05) * 4.0, 0.0, 1.0);
    const double base = 1.0 - 0.65 * smoothstep01(x);
    const double y =
        std::min(1.0, std::min(std::abs(d0), std::abs(d1)) / std::max(diff / 2.0, 1e-4));
    return base + smoothstep01(y) * (1.0 - base);
}

QList<Segment> buildFromTopology(const Topology &topo, const glm::dvec3 &v, const Options &options)
{
    QList<Segment> out;
    if (topo.edges.empty()) {
        return out;
    }
    const std::size_t triCount = std::min(topo.triangleCount, topo.faceValid.size());
    const bool hasTriangles = topo.triangles.size() >= 3 * triCount && !topo.triangles.empty();

    // Self-occlusion by the front faces only: back faces cannot hide anything along v.
    const bool occluding = options.occlude && hasTriangles;
    ProjectedOccluder occluder;
    if (occluding) {
        std::vector<glm::dvec3> pts;
        double lo = 0.0;
        double hi = 0.0;
        for (std::size_t f = 0; f < triCount; ++f) {
            if (!topo.faceValid[f] || !(glm::dot(topo.faceNormals[f], v) < 0.0)) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const glm::dvec3 &p = topo.vertices[topo.triangles[3 * f + std::size_t(k)]];
                const double depth = -glm::dot(v, p);
                lo = pts.empty() ? depth : std::min(lo, depth);
                hi = pts.empty() ? depth : std::max(hi, depth);
                pts.push_back(glm::dvec3(p.x, p.y, depth));
            }
        }
        const double tolerance =
            pts.empty() ? 0.0 : std::max((hi - lo) * 0.001, 10.0 * topo.weldEps);
        occluder = ProjectedOccluder(std::move(pts), tolerance);
    }

    const int fewest = std::max(options.minSamples, 1);
    const int most = std::max(options.maxSamples, fewest);
    const auto emitSegment = [&](const glm::dvec3 &a, const glm::dvec3 &b, EdgeClass cls,
                                 double angle, double strength) {
        if (!occluding) {
            out.append(Segment{a, b, cls, angle, strength});
            return;
        }
        int n = fewest;
        if (options.samplePitch > 0.0) {
            const double c = std::ceil(glm::distance(a, b) / options.samplePitch);
            if (c > 0.0) {
                n = std::max(int(std::min(c, double(most))), fewest);
            }
        }
        const glm::dvec3 ab = b - a;
        int runStart = 0;
        bool runHidden = false;
        const auto flush = [&](int first, int last, bool hidden) {
            if (hidden && !options.keepHidden) {
                return;
            }
            const glm::dvec3 pa = first == 0 ? a : a + ab * (double(first) / n);
            const glm::dvec3 pb = last == n - 1 ? b : a + ab * (double(last + 1) / n);
            out.append(Segment{pa, pb, hidden ? EdgeClass::Hidden : cls, angle, strength});
        };
        for (int k = 0; k < n; ++k) {
            const glm::dvec3 p = a + ab * ((k + 0.5) / n);
            const bool hidden = occluder.occluded(p.x, p.y, -glm::dot(v, p));
            if (k == 0) {
                runHidden = hidden;
            } else if (hidden != runHidden) {
                flush(runStart, k - 1, runHidden);
                runStart = k;
                runHidden = hidden;
            }
        }
        flush(runStart, n - 1, runHidden);
    };

    const auto faceOk = [&](qint32 f) {
        return f >= 0 && std::size_t(f) < triCount && topo.faceValid[std::size_t(f)];
    };

    // Interpolated silhouettes across smooth faces.
    const bool interpolated =
        options.smoothSilhouettes && !topo.vertexNormals.empty() && hasTriangles;
    std::vector<quint8> touchesHard;
    if (interpolated) {
        touchesHard.assign(triCount, 0);
        for (const Topology::Edge &e : topo.edges) {
            if (e.smooth || e.isoline) {
                continue;
            }
            for (const qint32 f : {e.f0, e.f1}) {
                if (f >= 0 && std::size_t(f) < triCount) {
                    touchesHard[std::size_t(f)] = 1;
                }
            }
        }
        std::unordered_map<quint64, glm::dvec3> crossings;
        const std::size_t normalCount = topo.vertexNormals.size();
        for (std::size_t f = 0; f < triCount; ++f) {
            if (!topo.faceValid[f] || touchesHard[f]) {
                continue;
            }
            const quint32 c[3] = {topo.triangles[3 * f], topo.triangles[3 * f + 1],
                                  topo.triangles[3 * f + 2]};
            if (c[0] >= normalCount || c[1] >= normalCount || c[2] >= normalCount) {
                continue;
            }
            const double d[3] = {glm::dot(topo.vertexNormals[c[0]], v),
                                 glm::dot(topo.vertexNormals[c[1]], v),
                                 glm::dot(topo.vertexNormals[c[2]], v)};
            if (std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])}) <= 1e-9) {
                continue;
            }
            glm::dvec3 found[2];
            int count = 0;
            for (int side = 0; side < 3 && count < 2; ++side) {
                const int p = side;
                const int q = (side + 1) % 3;
                if (!(d[p] * d[q] < 0.0)) {
                    continue;
                }
                const bool pLow = c[p] < c[q];
                const quint32 lo = pLow ? c[p] : c[q];
                const quint32 hi = pLow ? c[q] : c[p];
                const double dLo = pLow ? d[p] : d[q];
                const double dHi = pLow ? d[q] : d[p];
                const quint64 key = (quint64(lo) << 32) | hi;
                auto it = crossings.find(key);
                if (it == crossings.end()) {
                    const double t = std::clamp(dLo / (dLo - dHi), 0.0, 1.0);
                    const glm::dvec3 pLo = topo.vertices[lo];
                    const glm::dvec3 pHi = topo.vertices[hi];
                    it = crossings.emplace(key, pLo + (pHi - pLo) * t).first;
                }
                found[count++] = it->second;
            }
            if (count == 2 && glm::distance(found[0], found[1]) >= topo.weldEps) {
                emitSegment(found[0], found[1], EdgeClass::Silhouette, 0.0, 1.0);
            }
        }
    }

    for (const Topology::Edge &e : topo.edges) {
        if (e.a >= topo.vertices.size() || e.b >= topo.vertices.size()) {
            continue;
        }
        const glm::dvec3 &pa = topo.vertices[e.a];
        const glm::dvec3 &pb = topo.vertices[e.b];
        if (!e.smooth) {
            if (options.cullBackCreases && faceOk(e.f0) && faceOk(e.f1) &&
                glm::dot(topo.faceNormals[std::size_t(e.f0)], v) >= 0.0 &&
                glm::dot(topo.faceNormals[std::size_t(e.f1)], v) >= 0.0) {
                continue;
            }
            emitSegment(pa, pb, e.cls, double(e.angleDeg), 1.0);
            continue;
        }
        if (!faceOk(e.f0) || !faceOk(e.f1)) {
            continue;
        }
        if (interpolated && !touchesHard[std::size_t(e.f0)] && !touchesHard[std::size_t(e.f1)]) {
            continue;
        }
        const double d0 = glm::dot(topo.faceNormals[std::size_t(e.f0)], v);
        const double d1 = glm::dot(topo.faceNormals[std::size_t(e.f1)], v);
        if (std::abs(d0) <= 1e-9 && std::abs(d1) <= 1e-9) {
            continue;
        }
        if ((d0 < 0.0) == (d1 < 0.0)) {
            continue;
        }
        const double strength =
            options.uniformSilhouetteStrength ? 1.0 : silhouetteStrength(d0, d1);
        emitSegment(pa, pb, EdgeClass::Silhouette, 0.0, strength);
    }
    return out;
}

QList<Segment> build(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir,
                     const Options &options)
{
    return buildFromTopology(buildTopology(soup, options), viewDir, options);
}

} // namespace Tavrin::MeshLineArt
