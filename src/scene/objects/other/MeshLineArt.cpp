#include "scene/objects/other/MeshLineArt.h"

#include "scene/objects/other/MeshWeld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Tavrin::MeshLineArt {

namespace {

constexpr double kDegPerRad = 57.29577951308232;

// Unit normal of a triangle, or false when it is degenerate. A non-finite cross product counts
// as degenerate so that stray NaN or infinite points never become valid faces.
bool faceNormal(const glm::dvec3 &p, const glm::dvec3 &q, const glm::dvec3 &r, glm::dvec3 &n)
{
    const glm::dvec3 c = glm::cross(q - p, r - p);
    const double len = glm::length(c);
    if (!(len >= 1e-20) || !std::isfinite(len)) {
        return false;
    }
    n = c / len;
    return true;
}

double cosLimitFor(const Options &options)
{
    return std::cos(std::clamp(options.creaseAngleRad, 0.0, M_PI));
}

// The one fold rule shared by the general and the prism route, so both classify alike.
void classifyPair(Topology::Edge &e, const glm::dvec3 &n, const glm::dvec3 &m, double cosLimit,
                  double contourAngleDeg)
{
    const double dot = glm::dot(n, m);
    if (dot < cosLimit) {
        const float angle = float(std::acos(std::clamp(dot, -1.0, 1.0)) * kDegPerRad);
        e.angleDeg = angle;
        e.cls = contourAngleDeg <= double(angle) ? EdgeClass::Contour : EdgeClass::Crease;
        e.smooth = false;
    } else {
        e.angleDeg = 0.0f;
        e.cls = EdgeClass::Silhouette;
        e.smooth = true;
    }
}

quint64 pairKey(quint32 a, quint32 b)
{
    return (quint64(std::min(a, b)) << 32) | quint64(std::max(a, b));
}

struct EdgeRecord
{
    quint32 a = 0;
    quint32 b = 0;
    qint32 f0 = -1;
    qint32 f1 = -1;
    int count = 0;
};

} // namespace

Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options)
{
    Topology topo;
    topo.triangleCount = soup.size() / 3;
    topo.contourAngleDeg = options.contourAngleDeg;
    if (soup.size() < 3) {
        return topo;
    }
    const std::size_t triCount = topo.triangleCount;
    const std::size_t used = triCount * 3;
    MeshWeld::finiteBounds(soup, topo.boundsMin, topo.boundsMax);
    const double eps = MeshWeld::weldEpsFor(soup, triCount);
    topo.weldEps = eps;

    // Weld: equal cells only, first position wins, numbered by first appearance.
    {
        std::unordered_map<MeshWeld::QuantKey, quint32, MeshWeld::QuantHash> cells;
        cells.reserve(used / 2 + 16);
        topo.triangles.resize(used);
        topo.vertices.reserve(used / 3 + 16);
        for (std::size_t i = 0; i < used; ++i) {
            const auto [it, added] =
                cells.try_emplace(MeshWeld::quantize(soup[i], eps), quint32(topo.vertices.size()));
            if (added) {
                topo.vertices.push_back(soup[i]);
            }
            topo.triangles[i] = it->second;
        }
    }
    const std::size_t weldedCount = topo.vertices.size();

    // Faces and the edge map, kept in first-met order so results are deterministic.
    topo.faceNormals.assign(triCount, glm::dvec3(0.0));
    topo.faceValid.assign(triCount, 0);
    std::vector<EdgeRecord> records;
    records.reserve(triCount * 3 / 2 + 16);
    {
        std::unordered_map<quint64, quint32> edgeIndex;
        edgeIndex.reserve(triCount * 3 / 2 + 16);
        for (std::size_t f = 0; f < triCount; ++f) {
            const quint32 i0 = topo.triangles[3 * f];
            const quint32 i1 = topo.triangles[3 * f + 1];
            const quint32 i2 = topo.triangles[3 * f + 2];
            if (i0 == i1 || i1 == i2 || i0 == i2) {
                continue;
            }
            glm::dvec3 n;
            if (!faceNormal(topo.vertices[i0], topo.vertices[i1], topo.vertices[i2], n)) {
                continue;
            }
            topo.faceNormals[f] = n;
            topo.faceValid[f] = 1;
            const quint32 corners[3] = {i0, i1, i2};
            for (int k = 0; k < 3; ++k) {
                const quint32 a = corners[k];
                const quint32 b = corners[(k + 1) % 3];
                const auto [it, added] =
                    edgeIndex.try_emplace(pairKey(a, b), quint32(records.size()));
                if (added) {
                    records.push_back({std::min(a, b), std::max(a, b), -1, -1, 0});
                }
                EdgeRecord &rec = records[it->second];
                if (rec.count == 0) {
                    rec.f0 = qint32(f);
                } else if (rec.count == 1) {
                    rec.f1 = qint32(f);
                }
                ++rec.count;
            }
        }
    }

    if (options.smoothSilhouettes) {
        topo.vertexNormals.assign(weldedCount, glm::dvec3(0.0));
        for (std::size_t f = 0; f < triCount; ++f) {
            if (!topo.faceValid[f]) {
                continue;
            }
            const quint32 *c = &topo.triangles[3 * f];
            const glm::dvec3 n = glm::cross(topo.vertices[c[1]] - topo.vertices[c[0]],
                                            topo.vertices[c[2]] - topo.vertices[c[0]]);
            for (int k = 0; k < 3; ++k) {
                topo.vertexNormals[c[k]] += n;
            }
        }
        for (glm::dvec3 &n : topo.vertexNormals) {
            const double len = glm::length(n);
            if (len > 1e-12) {
                n /= len;
            }
        }
    }

    // Isoline preparation: face adjacency with fold angles, flat faces and accumulated turn.
    const double step = options.isolineStepDeg;
    const bool isolines = step > 0.0 && triCount > 0;
    std::vector<double> maxAngle;
    std::vector<quint8> isolineFree;
    std::vector<double> turn;
    if (isolines) {
        std::vector<quint32> start(triCount + 1, 0);
        for (const EdgeRecord &r : records) {
            if (r.count == 2 && topo.faceValid[std::size_t(r.f0)] &&
                topo.faceValid[std::size_t(r.f1)]) {
                ++start[std::size_t(r.f0) + 1];
                ++start[std::size_t(r.f1) + 1];
            }
        }
        for (std::size_t f = 0; f < triCount; ++f) {
            start[f + 1] += start[f];
        }
        std::vector<quint32> nbFace(start[triCount]);
        std::vector<double> nbAngle(start[triCount]);
        std::vector<quint32> fill(start.begin(), start.end() - 1);
        for (const EdgeRecord &r : records) {
            if (r.count == 2 && topo.faceValid[std::size_t(r.f0)] &&
                topo.faceValid[std::size_t(r.f1)]) {
                const double dot = glm::dot(topo.faceNormals[std::size_t(r.f0)],
                                            topo.faceNormals[std::size_t(r.f1)]);
                const double angle = std::acos(std::clamp(dot, -1.0, 1.0)) * kDegPerRad;
                const quint32 s0 = fill[std::size_t(r.f0)]++;
                nbFace[s0] = quint32(r.f1);
                nbAngle[s0] = angle;
                const quint32 s1 = fill[std::size_t(r.f1)]++;
                nbFace[s1] = quint32(r.f0);
                nbAngle[s1] = angle;
            }
        }
        maxAngle.assign(triCount, 0.0);
        for (std::size_t f = 0; f < triCount; ++f) {
            for (quint32 s = start[f]; s < start[f + 1]; ++s) {
                maxAngle[f] = std::max(maxAngle[f], nbAngle[s]);
            }
        }
        // A flat face stays free of isolines unless it continues a gently curved surface.
        isolineFree.assign(triCount, 0);
        for (std::size_t f = 0; f < triCount; ++f) {
            if (maxAngle[f] >= 0.01) {
                continue;
            }
            bool continuesCurve = false;
            for (quint32 s = start[f]; s < start[f + 1] && !continuesCurve; ++s) {
                const double m = maxAngle[nbFace[s]];
                continuesCurve = nbAngle[s] < 0.01 && m >= 0.01 && m <= step / 2.0;
            }
            isolineFree[f] = continuesCurve ? 0 : 1;
        }
        turn.assign(triCount, 0.0);
        std::vector<quint8> reached(triCount, 0);
        std::vector<quint32> queue;
        queue.reserve(triCount);
        for (std::size_t seed = 0; seed < triCount; ++seed) {
            if (!topo.faceValid[seed] || reached[seed]) {
                continue;
            }
            queue.clear();
            queue.push_back(quint32(seed));
            reached[seed] = 1;
            turn[seed] = 0.0;
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const quint32 c = queue[head];
                for (quint32 s = start[c]; s < start[c + 1]; ++s) {
                    const quint32 nb = nbFace[s];
                    if (!reached[nb]) {
                        reached[nb] = 1;
                        turn[nb] = turn[c] + nbAngle[s];
                        queue.push_back(nb);
                    }
                }
            }
        }
    }

    // Classification.
    const double cosLimit = cosLimitFor(options);
    topo.edges.reserve(records.size());
    for (const EdgeRecord &r : records) {
        Topology::Edge e;
        e.a = r.a;
        e.b = r.b;
        e.f0 = r.f0;
        if (r.count == 2) {
            e.f1 = r.f1;
            classifyPair(e, topo.faceNormals[std::size_t(r.f0)],
                         topo.faceNormals[std::size_t(r.f1)], cosLimit, options.contourAngleDeg);
        } else {
            e.f1 = r.count == 1 ? -1 : r.f1;
            e.cls = EdgeClass::Silhouette;
        }
        topo.edges.push_back(e);
    }

    // Isolines: level crossings of the accumulated turn across gently curved faces.
    if (isolines) {
        std::vector<double> scalar(weldedCount, 0.0);
        std::vector<quint32> users(weldedCount, 0);
        for (std::size_t f = 0; f < triCount; ++f) {
            if (!topo.faceValid[f]) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const quint32 v = topo.triangles[3 * f + std::size_t(k)];
                scalar[v] += turn[f];
                ++users[v];
            }
        }
        for (std::size_t v = 0; v < weldedCount; ++v) {
            if (users[v] > 0) {
                scalar[v] /= double(users[v]);
            }
        }
        struct CrossKey
        {
            quint64 pair;
            qint32 level;
            bool operator==(const CrossKey &o) const { return pair == o.pair && level == o.level; }
        };
        struct CrossHash
        {
            std::size_t operator()(const CrossKey &k) const noexcept
            {
                return std::size_t((k.pair * 0x9E3779B97F4A7C15ull) ^
                                   (quint64(quint32(k.level)) * 0xC2B2AE3D27D4EB4Full));
            }
        };
        std::unordered_map<CrossKey, quint32, CrossHash> crossings;
        const float isolineAngle = float(options.contourAngleDeg);
        for (std::size_t f = 0; f < triCount; ++f) {
            if (!topo.faceValid[f] || maxAngle[f] > step / 2.0 || isolineFree[f]) {
                continue;
            }
            const quint32 c[3] = {topo.triangles[3 * f], topo.triangles[3 * f + 1],
                                  topo.triangles[3 * f + 2]};
            if (c[0] >= weldedCount || c[1] >= weldedCount || c[2] >= weldedCount) {
                continue;
            }
            const double s[3] = {scalar[c[0]], scalar[c[1]], scalar[c[2]]};
            const double lo = std::min({s[0], s[1], s[2]});
            const double hi = std::max({s[0], s[1], s[2]});
            if (hi - lo < 0.001) {
                continue;
            }
            const qint32 kFirst = qint32(std::ceil(lo / step));
            const qint32 kLast = qint32(std::floor(hi / step));
            for (qint32 k = kFirst; k <= kLast; ++k) {
                const double level = step * double(k);
                quint32 found[2] = {0, 0};
                int count = 0;
                for (int side = 0; side < 3 && count < 2; ++side) {
                    const int p = side;
                    const int q = (side + 1) % 3;
                    if ((s[p] - level) * (s[q] - level) >= 0.0) {
                        continue;
                    }
                    const quint32 vLo = std::min(c[p], c[q]);
                    const quint32 vHi = std::max(c[p], c[q]);
                    const auto [it, added] = crossings.try_emplace(CrossKey{pairKey(vLo, vHi), k},
                                                                   quint32(topo.vertices.size()));
                    if (added) {
                        const double sLo = scalar[vLo];
                        const double sHi = scalar[vHi];
                        const double t = std::clamp((level - sLo) / (sHi - sLo), 0.0, 1.0);
                        const glm::dvec3 pLo = topo.vertices[vLo];
                        const glm::dvec3 pHi = topo.vertices[vHi];
                        topo.vertices.push_back(pLo + (pHi - pLo) * t);
                    }
                    found[count++] = it->second;
                }
                if (count == 2 && found[0] != found[1] &&
                    glm::distance(topo.vertices[found[0]], topo.vertices[found[1]]) >= eps) {
                    Topology::Edge e;
                    e.a = found[0];
                    e.b = found[1];
                    e.f0 = qint32(f);
                    e.f1 = qint32(f);
                    e.cls = EdgeClass::Crease;
                    e.angleDeg = isolineAngle;
                    e.smooth = false;
                    e.isoline = true;
                    topo.edges.push_back(e);
                }
            }
        }
    }

    if (!options.occlude && !options.smoothSilhouettes) {
        std::vector<quint32>().swap(topo.triangles);
    }
    return topo;
}

// ---------------------------------------------------------------------------------------------
// Prisms

std::vector<glm::dvec3> buildPrismSoup(const PrismInput &input)
{
    std::vector<glm::dvec3> soup;
    if (!input.points || !input.indices) {
        return soup;
    }
    const qsizetype pointCount = std::max<qsizetype>(0, input.pointFloats / 2);
    const qsizetype w = input.indexCount >= 3 ? input.indexCount / 3 : 0;
    std::size_t ringPoints = 0;
    if (input.rings) {
        for (const auto &ring : *input.rings) {
            ringPoints += ring.size();
        }
    }
    soup.reserve(6 * (ringPoints + std::size_t(w)));
    // An index past the point list reads as a NaN point: the triangle becomes invalid for every
    // consumer instead of reading past the caller's buffer.
    const auto capPoint = [&](quint32 index, double z) {
        if (qsizetype(index) >= pointCount) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return glm::dvec3(nan, nan, z);
        }
        return glm::dvec3(double(input.points[2 * index]), double(input.points[2 * index + 1]), z);
    };
    for (qsizetype t = 0; t < w; ++t) {
        const quint32 *c = input.indices + 3 * t;
        soup.push_back(capPoint(c[0], input.topZ));
        soup.push_back(capPoint(c[1], input.topZ));
        soup.push_back(capPoint(c[2], input.topZ));
    }
    for (qsizetype t = 0; t < w; ++t) {
        const quint32 *c = input.indices + 3 * t;
        soup.push_back(capPoint(c[0], input.bottomZ));
        soup.push_back(capPoint(c[2], input.bottomZ));
        soup.push_back(capPoint(c[1], input.bottomZ));
    }
    if (input.rings) {
        for (const auto &ring : *input.rings) {
            const std::size_t n = ring.size();
            for (std::size_t i = 0; i < n; ++i) {
                const glm::dvec2 &o = ring[i];
                const glm::dvec2 &l = ring[(i + 1) % n];
                soup.push_back(glm::dvec3(o, input.bottomZ));
                soup.push_back(glm::dvec3(l, input.bottomZ));
                soup.push_back(glm::dvec3(o, input.topZ));
                soup.push_back(glm::dvec3(o, input.topZ));
                soup.push_back(glm::dvec3(l, input.bottomZ));
                soup.push_back(glm::dvec3(l, input.topZ));
            }
        }
    }
    return soup;
}

namespace {

struct PrismEntry
{
    qint64 kx = 0;
    qint64 ky = 0;
    int ring = 0;
    int place = 0;           // index among the ring's entries
    std::size_t lastRun = 0; // global ring point position whose wall spans to the next entry
    qint64 capPoint = -1;    // first cap point matched
    qint64 top = -1;
    qint64 bottom = -1;
    qint64 capTri = -1; // cap triangle of the outline edge starting here
    double recorded = -1.0;
};

struct CapPair
{
    quint32 lo;
    quint32 hi;
    quint32 tri;
    bool operator<(const CapPair &o) const
    {
        if (lo != o.lo) {
            return lo < o.lo;
        }
        if (hi != o.hi) {
            return hi < o.hi;
        }
        return tri < o.tri;
    }
};

} // namespace

bool buildPrismTopology(const PrismInput &input, const std::vector<glm::dvec3> &soup,
                        const Options &options, Topology &out)
{
    if (options.occlude || options.smoothSilhouettes) {
        return false;
    }
    if (!input.points || !input.indices || !input.rings || input.indexCount < 3 ||
        input.rings->empty()) {
        return false;
    }
    if (!std::isfinite(input.bottomZ) || !std::isfinite(input.topZ) ||
        input.bottomZ == input.topZ) {
        return false;
    }
    const auto &rings = *input.rings;
    std::size_t ringPoints = 0;
    for (const auto &ring : rings) {
        ringPoints += ring.size();
    }
    const std::size_t w = std::size_t(input.indexCount / 3);
    if (soup.size() != 6 * (ringPoints + w)) {
        return false;
    }
    const double eps = MeshWeld::weldEpsFor(soup, 2 * (ringPoints + w));
    if (MeshWeld::roundToCell(input.bottomZ / eps) == MeshWeld::roundToCell(input.topZ / eps)) {
        return false;
    }

    // 1. Ring points become entries; runs of equal keys merge.
    std::vector<PrismEntry> entries;
    entries.reserve(ringPoints);
    std::vector<quint32> pointEntry(ringPoints, 0);
    std::vector<std::size_t> ringFirstEntry(rings.size() + 1, 0);
    std::size_t offset = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const auto &ring = rings[r];
        const std::size_t n = ring.size();
        ringFirstEntry[r] = entries.size();
        if (n < 3) {
            return false;
        }
        std::vector<std::pair<qint64, qint64>> keys(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(ring[i].x) || !std::isfinite(ring[i].y)) {
                return false;
            }
            keys[i] = {MeshWeld::roundToCell(ring[i].x / eps),
                       MeshWeld::roundToCell(ring[i].y / eps)};
        }
        std::size_t first = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (keys[i] != keys[(i + n - 1) % n]) {
                first = i;
                break;
            }
        }
        if (first == n) {
            return false;
        }
        int place = 0;
        for (std::size_t s = 0; s < n; ++s) {
            const std::size_t i = (first + s) % n;
            if (s == 0 || keys[i] != keys[(i + n - 1) % n]) {
                PrismEntry e;
                e.kx = keys[i].first;
                e.ky = keys[i].second;
                e.ring = int(r);
                e.place = place++;
                entries.push_back(e);
            }
            entries.back().lastRun = offset + i;
            pointEntry[offset + i] = quint32(entries.size() - 1);
        }
        if (place < 3) {
            return false;
        }
        offset += n;
    }
    ringFirstEntry[rings.size()] = entries.size();
    const auto ringEntryCount = [&](int r) {
        return ringFirstEntry[std::size_t(r) + 1] - ringFirstEntry[std::size_t(r)];
    };
    const auto nextEntry = [&](quint32 e) {
        const PrismEntry &pe = entries[e];
        const std::size_t n = ringEntryCount(pe.ring);
        return quint32(ringFirstEntry[std::size_t(pe.ring)] + (std::size_t(pe.place) + 1) % n);
    };
    const auto prevEntry = [&](quint32 e) {
        const PrismEntry &pe = entries[e];
        const std::size_t n = ringEntryCount(pe.ring);
        return quint32(ringFirstEntry[std::size_t(pe.ring)] + (std::size_t(pe.place) + n - 1) % n);
    };

    // 2. Entries must be distinct across rings.
    std::vector<quint32> sorted(entries.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i] = quint32(i);
    }
    const auto keyLess = [&](quint32 a, quint32 b) {
        if (entries[a].kx != entries[b].kx) {
            return entries[a].kx < entries[b].kx;
        }
        return entries[a].ky < entries[b].ky;
    };
    std::sort(sorted.begin(), sorted.end(), keyLess);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (!keyLess(sorted[i - 1], sorted[i])) {
            return false;
        }
    }

    // 3. Cap points must each sit on an entry.
    const qsizetype pointCount = input.pointFloats / 2;
    std::vector<qint64> capEntry(std::size_t(std::max<qsizetype>(pointCount, 0)), -1);
    for (std::size_t i = 0; i < std::size_t(input.indexCount); ++i) {
        const quint32 p = input.indices[i];
        if (qsizetype(p) >= pointCount) {
            return false;
        }
        if (capEntry[p] >= 0) {
            continue;
        }
        const double x = double(input.points[2 * p]);
        const double y = double(input.points[2 * p + 1]);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        PrismEntry probe;
        probe.kx = MeshWeld::roundToCell(x / eps);
        probe.ky = MeshWeld::roundToCell(y / eps);
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), probe,
                                         [&](quint32 e, const PrismEntry &k) {
                                             if (entries[e].kx != k.kx) {
                                                 return entries[e].kx < k.kx;
                                             }
                                             return entries[e].ky < k.ky;
                                         });
        if (it == sorted.end() || entries[*it].kx != probe.kx || entries[*it].ky != probe.ky) {
            return false;
        }
        capEntry[p] = *it;
        if (entries[*it].capPoint < 0) {
            entries[*it].capPoint = p;
        }
    }

    // 4. Vertices: tops in cap order, then bottoms in reversed-winding order.
    std::vector<glm::dvec3> vertices;
    vertices.reserve(2 * entries.size());
    const auto entryOf = [&](std::size_t t, int corner) {
        return quint32(capEntry[input.indices[3 * t + std::size_t(corner)]]);
    };
    const auto capXY = [&](const PrismEntry &e) {
        return glm::dvec2(double(input.points[2 * e.capPoint]),
                          double(input.points[2 * e.capPoint + 1]));
    };
    for (std::size_t t = 0; t < w; ++t) {
        for (const int corner : {0, 1, 2}) {
            PrismEntry &e = entries[entryOf(t, corner)];
            if (e.top < 0) {
                e.top = qint64(vertices.size());
                vertices.push_back(glm::dvec3(capXY(e), input.topZ));
            }
        }
    }
    for (std::size_t t = 0; t < w; ++t) {
        for (const int corner : {0, 2, 1}) {
            PrismEntry &e = entries[entryOf(t, corner)];
            if (e.bottom < 0) {
                e.bottom = qint64(vertices.size());
                vertices.push_back(glm::dvec3(capXY(e), input.bottomZ));
            }
        }
    }
    for (const PrismEntry &e : entries) {
        if (e.top < 0 || e.bottom < 0) {
            return false;
        }
    }

    // 5. Reset the output.
    out = Topology();
    out.triangleCount = 2 * (ringPoints + w);
    out.weldEps = eps;
    out.contourAngleDeg = options.contourAngleDeg;
    MeshWeld::finiteBounds(soup, out.boundsMin, out.boundsMax);
    out.vertices = std::move(vertices);
    out.faceNormals.assign(out.triangleCount, glm::dvec3(0.0));
    out.faceValid.assign(out.triangleCount, 0);
    out.edges.reserve(6 * (w + entries.size()));

    // 6. Faces.
    const auto setFace = [&](std::size_t f, qint64 a, qint64 b, qint64 c) {
        if (a == b || b == c || a == c) {
            return false;
        }
        glm::dvec3 n;
        if (!faceNormal(out.vertices[std::size_t(a)], out.vertices[std::size_t(b)],
                        out.vertices[std::size_t(c)], n)) {
            return false;
        }
        out.faceNormals[f] = n;
        out.faceValid[f] = 1;
        return true;
    };
    std::vector<quint8> capDistinct(w, 0);
    for (std::size_t t = 0; t < w; ++t) {
        const quint32 ei = entryOf(t, 0);
        const quint32 ej = entryOf(t, 1);
        const quint32 ek = entryOf(t, 2);
        if (ei == ej || ej == ek || ei == ek) {
            continue;
        }
        capDistinct[t] = 1;
        if (!setFace(t, entries[ei].top, entries[ej].top, entries[ek].top) ||
            !setFace(w + t, entries[ei].bottom, entries[ek].bottom, entries[ej].bottom)) {
            return false;
        }
    }
    for (std::size_t r = 0, start = 0; r < rings.size(); start += rings[r].size(), ++r) {
        const std::size_t n = rings[r].size();
        for (std::size_t i = 0; i < n; ++i) {
            const quint32 e = pointEntry[start + i];
            const quint32 e2 = pointEntry[start + (i + 1) % n];
            if (e == e2) {
                continue;
            }
            const std::size_t q1 = 2 * (w + start + i);
            if (!setFace(q1, entries[e].bottom, entries[e2].bottom, entries[e].top) ||
                !setFace(q1 + 1, entries[e].top, entries[e2].bottom, entries[e2].top)) {
                return false;
            }
        }
    }

    // 7. Edges classified as the general route would.
    const double cosLimit = cosLimitFor(options);
    const auto addEdge = [&](qint64 va, qint64 vb, std::size_t fa, std::size_t fb) {
        Topology::Edge e;
        e.a = quint32(std::min(va, vb));
        e.b = quint32(std::max(va, vb));
        e.f0 = qint32(fa);
        e.f1 = qint32(fb);
        classifyPair(e, out.faceNormals[fa], out.faceNormals[fb], cosLimit,
                     options.contourAngleDeg);
        out.edges.push_back(e);
    };

    // 8. Cap edges.
    std::vector<CapPair> pairs;
    pairs.reserve(3 * w);
    for (std::size_t t = 0; t < w; ++t) {
        if (!capDistinct[t]) {
            continue;
        }
        const quint32 c[3] = {entryOf(t, 0), entryOf(t, 1), entryOf(t, 2)};
        for (int k = 0; k < 3; ++k) {
            const quint32 a = c[k];
            const quint32 b = c[(k + 1) % 3];
            pairs.push_back({std::min(a, b), std::max(a, b), quint32(t)});
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t i = 0; i < pairs.size();) {
        std::size_t j = i + 1;
        while (j < pairs.size() && pairs[j].lo == pairs[i].lo && pairs[j].hi == pairs[i].hi) {
            ++j;
        }
        const quint32 a = pairs[i].lo;
        const quint32 b = pairs[i].hi;
        const bool sameRing = entries[a].ring == entries[b].ring;
        const bool outline = sameRing && (nextEntry(a) == b || nextEntry(b) == a);
        if (!outline) {
            if (j - i != 2) {
                return false;
            }
            const std::size_t t1 = pairs[i].tri;
            const std::size_t t2 = pairs[i + 1].tri;
            addEdge(entries[a].top, entries[b].top, t1, t2);
            addEdge(entries[a].bottom, entries[b].bottom, w + t1, w + t2);
        } else {
            if (j - i != 1) {
                return false;
            }
            const quint32 startEntry = nextEntry(a) == b ? a : b;
            entries[startEntry].capTri = pairs[i].tri;
        }
        i = j;
    }
    for (const PrismEntry &e : entries) {
        if (e.capTri < 0) {
            return false;
        }
    }

    // 9. Rims, wall diagonals and verticals.
    std::vector<double> recorded(out.triangleCount, -1.0);
    const auto noteRim = [&](std::size_t fa, std::size_t fb) {
        const double dot = glm::dot(out.faceNormals[fa], out.faceNormals[fb]);
        const double angle = std::acos(std::clamp(dot, -1.0, 1.0)) * kDegPerRad;
        recorded[fa] = std::max(recorded[fa], angle);
        recorded[fb] = std::max(recorded[fb], angle);
    };
    for (quint32 e = 0; e < entries.size(); ++e) {
        const PrismEntry &pe = entries[e];
        const PrismEntry &next = entries[nextEntry(e)];
        const PrismEntry &prev = entries[prevEntry(e)];
        const std::size_t q1 = 2 * (w + pe.lastRun);
        const std::size_t q2 = q1 + 1;
        const std::size_t c = std::size_t(pe.capTri);
        const std::size_t qPrev = 2 * (w + prev.lastRun) + 1;
        addEdge(pe.top, next.top, c, q2);
        noteRim(c, q2);
        addEdge(pe.bottom, next.bottom, w + c, q1);
        noteRim(w + c, q1);
        addEdge(next.bottom, pe.top, q1, q2);
        addEdge(pe.bottom, pe.top, std::min(qPrev, q1), std::max(qPrev, q1));
    }

    // 10. Isolines only arise on faces next to gentle folds, which this route does not make.
    if (options.isolineStepDeg > 0.0) {
        for (std::size_t f = 0; f < out.triangleCount; ++f) {
            if (out.faceValid[f] && !(recorded[f] > options.isolineStepDeg / 2.0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Tavrin::MeshLineArt
