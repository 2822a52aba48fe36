#include "scene/objects/other/StageMesh.h"

#include "scene/objects/other/ExtrusionMesh.h"

#include <QRectF>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace Tavrin {
namespace StageMesh {

namespace {

using Soup = std::vector<glm::dvec3>;

constexpr double CosTwentyFiveDegrees = 0.9063077870366499;

void addTri(Soup &soup, const glm::dvec3 &a, const glm::dvec3 &b, const glm::dvec3 &c)
{
    soup.insert(soup.end(), {a, b, c});
}

// A twelve-sided closed tube; legs, rails and posts are all made of these.
void appendTube(Soup &soup, const glm::dvec3 &a, const glm::dvec3 &b, double radius)
{
    const double length = glm::length(b - a);
    if (!(radius > 1e-9) || !(length >= 1e-9)) {
        return;
    }
    const glm::dvec3 d = (b - a) / length;
    const glm::dvec3 reference = std::abs(d.z) < 0.9 ? glm::dvec3(0, 0, 1) : glm::dvec3(1, 0, 0);
    const glm::dvec3 u = glm::normalize(glm::cross(d, reference));
    const glm::dvec3 v = glm::cross(d, u);
    glm::dvec3 offsets[12];
    for (int k = 0; k < 12; ++k) {
        const double t = 2.0 * M_PI * k / 12.0;
        offsets[k] = radius * (u * std::cos(t) + v * std::sin(t));
    }
    for (int k = 0; k < 12; ++k) {
        const glm::dvec3 &o = offsets[k];
        const glm::dvec3 &on = offsets[(k + 1) % 12];
        addTri(soup, a + o, b + on, b + o);
        addTri(soup, a + o, a + on, b + on);
    }
    for (int k = 0; k < 12; ++k) {
        const glm::dvec3 &o = offsets[k];
        const glm::dvec3 &on = offsets[(k + 1) % 12];
        addTri(soup, a, a + on, a + o);
        addTri(soup, b, b + o, b + on);
    }
}

// +1 for a counter-clockwise outline (or a zero area), -1 for a clockwise one.
double orientation(const QList<QPointF> &outline)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF &p = outline[i];
        const QPointF &q = outline[(i + 1) % outline.size()];
        sum += p.x() * q.y() - q.x() * p.y();
    }
    return sum >= 0.0 ? 1.0 : -1.0;
}

// Outward unit normal of the edge p -> q; zero for an edge shorter than 1e-9.
QPointF outwardNormal(const QPointF &p, const QPointF &q, double sign)
{
    const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
    if (!(length >= 1e-9)) {
        return QPointF(0.0, 0.0);
    }
    return QPointF(q.y() - p.y(), -(q.x() - p.x())) * (sign / length);
}

bool insideEvenOdd(const QList<QPointF> &outline, const QPointF &p)
{
    bool inside = false;
    for (qsizetype i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const QPointF &pi = outline[i];
        const QPointF &pj = outline[j];
        if ((pi.y() > p.y()) != (pj.y() > p.y()) &&
            p.x() < pi.x() + (p.y() - pi.y()) * (pj.x() - pi.x()) / (pj.y() - pi.y())) {
            inside = !inside;
        }
    }
    return inside;
}

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    if (lengthSquared <= 1e-12) {
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    }
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0);
    const QPointF c = a + ab * t;
    return std::hypot(p.x() - c.x(), p.y() - c.y());
}

bool legFitsInside(const QList<QPointF> &outline, const QPointF &p, double clearance)
{
    if (outline.isEmpty() || !insideEvenOdd(outline, p)) {
        return false;
    }
    for (qsizetype i = 0; i < outline.size(); ++i) {
        if (distanceToSegment(p, outline[i], outline[(i + 1) % outline.size()]) < clearance) {
            return false;
        }
    }
    return true;
}

// Places legs one candidate at a time within the attempt budget.
class LegLayout
{
public:
    explicit LegLayout(const Params &params)
        : m_params(params)
        , m_minimumGap(1.5 * params.legDiameter)
    {
    }

    bool hasBudget() const { return m_attempts < LegAttemptBudget; }
    int placed() const { return int(m_placed.size()); }
    Soup &soup() { return m_soup; }

    void attempt(const QPointF &p, double clearance)
    {
        ++m_attempts;
        if (!legFitsInside(m_params.outline, p, clearance)) {
            return;
        }
        const qint64 cx = cellOf(p.x());
        const qint64 cy = cellOf(p.y());
        for (qint64 dx = -1; dx <= 1; ++dx) {
            for (qint64 dy = -1; dy <= 1; ++dy) {
                const auto found = m_cells.find({cx + dx, cy + dy});
                if (found == m_cells.end()) {
                    continue;
                }
                for (const int index : found->second) {
                    const QPointF &leg = m_placed[size_t(index)];
                    if (std::hypot(leg.x() - p.x(), leg.y() - p.y()) < m_minimumGap) {
                        return;
                    }
                }
            }
        }
        m_cells[{cx, cy}].push_back(int(m_placed.size()));
        m_placed.push_back(p);
        appendTube(m_soup, {p.x(), p.y(), 0.0},
                   {p.x(), p.y(), m_params.height - m_params.deckThickness},
                   m_params.legDiameter / 2.0);
    }

private:
    // Legs closer than the gap lie in neighbouring cells of this size, so a candidate is checked
    // against a few legs instead of all of them.
    qint64 cellOf(double coordinate) const
    {
        return qint64(std::clamp(std::floor(coordinate / m_minimumGap), -1e15, 1e15));
    }

    struct CellHash
    {
        size_t operator()(const std::pair<qint64, qint64> &cell) const
        {
            return size_t(quint64(cell.first) * 73856093u ^ quint64(cell.second) * 19349663u);
        }
    };

    const Params &m_params;
    double m_minimumGap;
    int m_attempts = 0;
    std::vector<QPointF> m_placed;
    std::unordered_map<std::pair<qint64, qint64>, std::vector<int>, CellHash> m_cells;
    Soup m_soup;
};

void placeCornerAndEdgeLegs(LegLayout &layout, const QList<QPointF> &outline, double c, double s)
{
    const double sign = orientation(outline);
    const qsizetype n = outline.size();
    for (qsizetype j = 0; j < n && layout.hasBudget(); ++j) {
        const QPointF &v = outline[j];
        const QPointF &next = outline[(j + 1) % n];
        const QPointF &previous = outline[(j + n - 1) % n];
        const QPointF nOut = outwardNormal(v, next, sign);
        const QPointF nIn = outwardNormal(previous, v, sign);
        if (QPointF::dotProduct(nOut, nIn) < CosTwentyFiveDegrees) {
            const QPointF sum = nOut + nIn;
            const double sumSquared = QPointF::dotProduct(sum, sum);
            // Built to lie exactly at the clearance from both edges; a corner that is not
            // axis-aligned must not lose its leg to the last bit of rounding.
            layout.attempt(sumSquared > 1e-9 ? v - sum * (2.0 * c / sumSquared) : v,
                           c * (1.0 - 1e-9));
        }
        const double length = std::hypot(next.x() - v.x(), next.y() - v.y());
        if (!(length >= 1e-9)) {
            continue;
        }
        const QPointF e = (next - v) / length;
        for (int k = 1; k * s < length - 1e-6 && layout.hasBudget(); ++k) {
            layout.attempt(v + e * (k * s) - nOut * c, c);
        }
    }
}

void placeGridLegs(LegLayout &layout, const QRectF &box, double s, double clearance)
{
    // Every row has the same columns; with none, a tall thin outline would walk its rows without
    // ever spending an attempt.
    if (!(box.left() + s < box.right() - 1e-6)) {
        return;
    }
    for (int row = 1; box.top() + row * s < box.bottom() - 1e-6 && layout.hasBudget(); ++row) {
        const double y = box.top() + row * s;
        for (int column = 1; box.left() + column * s < box.right() - 1e-6 && layout.hasBudget();
             ++column) {
            layout.attempt(QPointF(box.left() + column * s, y), clearance);
        }
    }
}

// Too few legs: slide the box corners towards the centre until each fits.
void placeFallbackLegs(LegLayout &layout, const QList<QPointF> &outline, const QRectF &box,
                       double c)
{
    const QPointF centre = box.center();
    if (!insideEvenOdd(outline, centre)) {
        return;
    }
    const QPointF corners[4] = {{box.left() + c, box.top() + c},
                                {box.right() - c, box.top() + c},
                                {box.left() + c, box.bottom() - c},
                                {box.right() - c, box.bottom() - c}};
    for (const QPointF &corner : corners) {
        for (int step = 0; step <= 20; ++step) {
            const QPointF p = corner + (centre - corner) * (step * 0.05);
            if (legFitsInside(outline, p, c)) {
                layout.attempt(p, c);
                break;
            }
        }
    }
}

QRectF outlineBox(const QList<QPointF> &outline)
{
    double minX = outline.first().x(), maxX = minX, minY = outline.first().y(), maxY = minY;
    for (const QPointF &p : outline) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

// 0 front (+Y), 1 back (-Y), 2 left (-X), 3 right (+X); exactly 45 degrees is front or back.
int sideOf(const QPointF &normal)
{
    if (std::abs(normal.x()) > std::abs(normal.y())) {
        return normal.x() > 0.0 ? 3 : 2;
    }
    return normal.y() > 0.0 ? 0 : 1;
}

} // namespace

Soup buildLegs(const Params &params)
{
    const double legLength = params.height - params.deckThickness;
    if (!params.legs || params.outline.size() < 3 || !(legLength > 1e-9) ||
        !(params.legDiameter > 1e-9)) {
        return {};
    }
    const double c = params.legDiameter / 2.0 + 250.0;
    double s = params.legSpacing > 1e-6 ? params.legSpacing : 12000.0;
    s = std::max({s, 1.5 * params.legDiameter, 2000.0});
    LegLayout layout(params);
    placeCornerAndEdgeLegs(layout, params.outline, c, s);
    const QRectF box = outlineBox(params.outline);
    if (layout.hasBudget()) {
        placeGridLegs(layout, box, s, c);
    }
    if (layout.placed() < 4) {
        placeFallbackLegs(layout, params.outline, box, c);
    }
    return std::move(layout.soup());
}

Soup buildRailings(const Params &params)
{
    Soup soup;
    const bool sides[4] = {params.railingFront, params.railingBack, params.railingLeft,
                           params.railingRight};
    if (params.outline.size() < 3 || !(params.railingHeight > 1e-9) ||
        !(params.railDiameter > 1e-9) || !(sides[0] || sides[1] || sides[2] || sides[3])) {
        return soup;
    }
    const double spacing = params.postSpacing > 1e-6 ? params.postSpacing : 15000.0;
    const double radius = params.railDiameter / 2.0;
    const double deck = params.height;
    const double top = deck + params.railingHeight;
    const double middle = deck + params.railingHeight / 2.0;
    const double sign = orientation(params.outline);
    const qsizetype n = params.outline.size();
    for (qsizetype j = 0; j < n; ++j) {
        const QPointF &p = params.outline[j];
        const QPointF &q = params.outline[(j + 1) % n];
        const QPointF normal = outwardNormal(p, q, sign);
        if (normal.isNull() || !sides[sideOf(normal)]) {
            continue;
        }
        const QPointF a = p - normal * params.railingInset;
        const QPointF b = q - normal * params.railingInset;
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!(length >= 1e-9)) {
            continue;
        }
        appendTube(soup, {a.x(), a.y(), top}, {b.x(), b.y(), top}, radius);
        appendTube(soup, {a.x(), a.y(), middle}, {b.x(), b.y(), middle}, radius);
        appendTube(soup, {a.x(), a.y(), deck}, {a.x(), a.y(), top}, radius);
        appendTube(soup, {b.x(), b.y(), deck}, {b.x(), b.y(), top}, radius);
        for (int k = 1; k * spacing < length - 1e-6 && k <= MaxPostsPerEdge; ++k) {
            const QPointF post = a + (b - a) * (k * spacing / length);
            appendTube(soup, {post.x(), post.y(), deck}, {post.x(), post.y(), top}, radius);
        }
    }
    return soup;
}

namespace {

template<typename Extrude>
Soup facadeBoards(const Params &params, Extrude extrude)
{
    Soup out;
    if (!params.facade || params.outline.size() < 3 || !(params.height > 1e-9)) {
        return out;
    }
    const double sign = orientation(params.outline);
    const qsizetype n = params.outline.size();
    for (qsizetype j = 0; j < n; ++j) {
        const QPointF &p = params.outline[j];
        const QPointF &q = params.outline[(j + 1) % n];
        const QPointF normal = outwardNormal(p, q, sign);
        if (normal.isNull()) {
            continue;
        }
        const QPointF inward = normal * params.facadeThickness;
        const QList<QPointF> board = {p, q, q - inward, p - inward};
        const Soup part = extrude(board, 0.0, params.height - params.deckThickness, true);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace

Soup buildFacade(const Params &params)
{
    return facadeBoards(params, ExtrusionMesh::build);
}

Soup buildFacadeEdges(const Params &params)
{
    return facadeBoards(params, ExtrusionMesh::buildEdges);
}

} // namespace StageMesh
} // namespace Tavrin
