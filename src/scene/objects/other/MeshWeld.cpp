#include "scene/objects/other/MeshWeld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin::MeshWeld {

std::size_t QuantHash::operator()(const QuantKey &key) const noexcept
{
    quint64 h = quint64(key.x) * 0x9E3779B97F4A7C15ull;
    h ^= quint64(key.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= quint64(key.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return std::size_t(h);
}

qint64 roundToCell(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // llround is undefined beyond the 64-bit range; such points cannot weld meaningfully anyway.
    constexpr double limit = 9.2e18;
    if (value >= limit) {
        return qint64(limit);
    }
    if (value <= -limit) {
        return -qint64(limit);
    }
    return qint64(std::llround(value));
}

QuantKey quantize(const glm::dvec3 &point, double eps)
{
    return {roundToCell(point.x / eps), roundToCell(point.y / eps), roundToCell(point.z / eps)};
}

namespace {

bool finiteLength(const glm::dvec3 &p, const glm::dvec3 &q, std::vector<double> &lengths)
{
    const glm::dvec3 d = q - p;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) {
        return false;
    }
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0.0 && std::isfinite(len)) {
        lengths.push_back(len);
        return true;
    }
    return false;
}

} // namespace

double weldEpsFor(const std::vector<glm::dvec3> &soup, std::size_t triangleCount)
{
    constexpr double floorEps = 1e-4;
    triangleCount = std::min(triangleCount, soup.size() / 3);
    if (triangleCount == 0) {
        return floorEps;
    }
    // Sampling keeps the cost bounded for huge soups; the median is robust to a few slivers.
    const std::size_t stride = std::max<std::size_t>(1, triangleCount / 100000);
    std::vector<double> lengths;
    lengths.reserve((triangleCount / stride + 1) * 3);
    for (std::size_t t = 0; t < triangleCount; t += stride) {
        const glm::dvec3 &p = soup[3 * t];
        const glm::dvec3 &q = soup[3 * t + 1];
        const glm::dvec3 &r = soup[3 * t + 2];
        finiteLength(p, q, lengths);
        finiteLength(q, r, lengths);
        finiteLength(r, p, lengths);
    }
    if (lengths.empty()) {
        return floorEps;
    }
    const auto mid = lengths.begin() + std::ptrdiff_t(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    return std::max(*mid * 0.001, floorEps);
}

void finiteBounds(const std::vector<glm::dvec3> &soup, glm::dvec3 &min, glm::dvec3 &max)
{
    bool any = false;
    glm::dvec3 lo(0.0);
    glm::dvec3 hi(0.0);
    for (const glm::dvec3 &p : soup) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            continue;
        }
        if (!any) {
            lo = hi = p;
            any = true;
            continue;
        }
        lo = glm::dvec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = glm::dvec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    min = lo;
    max = hi;
}

} // namespace Tavrin::MeshWeld
