#include "gui/canvas/LegacySpatialIndex2D.h"

#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

constexpr qint64 k_maxCells = 1024;

enum class CellResult { Ok, NotANumber, OutOfRange };

CellResult toCell(double v, qint32 *out)
{
    const double f = std::floor(v);
    if (std::isnan(f)) {
        return CellResult::NotANumber;
    }
    if (f < double(std::numeric_limits<qint32>::min())
        || f > double(std::numeric_limits<qint32>::max())) {
        return CellResult::OutOfRange;
    }
    *out = qint32(f);
    return CellResult::Ok;
}

bool intersects(const QRectF &stored, const QRectF &query)
{
    const QRectF r = stored.normalized();
    return query.left() <= r.right() && query.right() >= r.left() && query.top() <= r.bottom()
        && query.bottom() >= r.top();
}

bool contains(const QRectF &stored, const QPointF &p)
{
    const QRectF r = stored.normalized();
    return r.left() <= p.x() && p.x() <= r.right() && r.top() <= p.y() && p.y() <= r.bottom();
}

qint64 setCost(qint64 n)
{
    if (n < 1) {
        return 0;
    }
    qint64 buckets = 128;
    while (buckets / 2 < n) {
        buckets *= 2;
    }
    const qint64 spans = buckets / 128;
    const qint64 per = (n + spans - 1) / spans;
    qint64 perSpan = 0;
    if (per <= 48) {
        perSpan = 928;
    } else if (per <= 80) {
        perSpan = 1440;
    } else {
        perSpan = ((per * 16 + 240) / 256) * 256 + 160;
    }
    return spans * perSpan + 80;
}

} // namespace

LegacySpatialIndex2D::CellRange LegacySpatialIndex2D::rangeFor(const QRectF &rect) const
{
    // NaN gives an empty range (stored, never found); sides beyond the 32-bit cell range or
    // infinite are flagged instead of being converted, which would be undefined.
    const QRectF r = rect.normalized();
    CellRange range;
    qint32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const CellResult results[] = {toCell(r.x() / m_cellSize, &x0),
                                  toCell((r.x() + r.width()) / m_cellSize, &x1),
                                  toCell(r.y() / m_cellSize, &y0),
                                  toCell((r.y() + r.height()) / m_cellSize, &y1)};
    bool overflow = false;
    for (CellResult result : results) {
        if (result == CellResult::NotANumber) {
            return range;
        }
        overflow = overflow || result == CellResult::OutOfRange;
    }
    if (overflow) {
        range.overflow = true;
        return range;
    }
    range.ix0 = x0;
    range.ix1 = x1;
    range.iy0 = y0;
    range.iy1 = y1;
    return range;
}

void LegacySpatialIndex2D::setCellSize(double size)
{
    if (size > 0 && size != m_cellSize) {
        m_cellSize = size;
        clear();
    }
}

void LegacySpatialIndex2D::reserve(int records, int cells)
{
    if (m_bounds.size() < records) {
        m_bounds.reserve(records);
    }
    if (m_cells.size() < cells) {
        m_cells.reserve(cells);
    }
}

void LegacySpatialIndex2D::clear()
{
    m_cells.clear();
    m_bounds.clear();
    m_oversized.clear();
}

void LegacySpatialIndex2D::addToCells(const UniqueId &id, const CellRange &range)
{
    if (range.isEmpty()) {
        return;
    }
    if (range.cellCount() > k_maxCells) {
        m_oversized.insert(id);
        return;
    }
    for (qint32 iy = range.iy0;; ++iy) {
        for (qint32 ix = range.ix0;; ++ix) {
            m_cells[cellKey(ix, iy)].insert(id);
            if (ix == range.ix1) {
                break;
            }
        }
        if (iy == range.iy1) {
            break;
        }
    }
}

void LegacySpatialIndex2D::removeFromCells(const UniqueId &id, const CellRange &range)
{
    if (range.isEmpty() || range.cellCount() > k_maxCells) {
        return;
    }
    for (qint32 iy = range.iy0;; ++iy) {
        for (qint32 ix = range.ix0;; ++ix) {
            auto it = m_cells.find(cellKey(ix, iy));
            if (it != m_cells.end()) {
                it->remove(id);
                if (it->isEmpty()) {
                    m_cells.erase(it);
                }
            }
            if (ix == range.ix1) {
                break;
            }
        }
        if (iy == range.iy1) {
            break;
        }
    }
}

void LegacySpatialIndex2D::update(const UniqueId &id, const QRectF &bounds)
{
    const CellRange range = rangeFor(bounds);
    auto it = m_bounds.find(id);
    if (it == m_bounds.end()) {
        m_bounds.insert(id, bounds);
        addToCells(id, range);
        return;
    }
    const bool wasOversized = m_oversized.contains(id);
    const bool nowOversized = range.cellCount() > k_maxCells;
    if (wasOversized && nowOversized) {
        *it = bounds;
        return;
    }
    const CellRange oldRange = rangeFor(*it);
    if (wasOversized || nowOversized || !(oldRange == range)) {
        if (wasOversized) {
            m_oversized.remove(id);
        } else {
            removeFromCells(id, oldRange);
        }
        addToCells(id, range);
    }
    *it = bounds;
}

void LegacySpatialIndex2D::remove(const UniqueId &id)
{
    auto it = m_bounds.find(id);
    if (it == m_bounds.end()) {
        return;
    }
    if (!m_oversized.remove(id)) {
        removeFromCells(id, rangeFor(*it));
    }
    m_bounds.erase(it);
}

QList<UniqueId> LegacySpatialIndex2D::query(const QRectF &rect) const
{
    QList<UniqueId> out;
    if (m_bounds.isEmpty()) {
        return out;
    }
    const QRectF q = rect.normalized();
    const CellRange range = rangeFor(q);
    if (range.isEmpty() || range.cellCount() > m_bounds.size()) {
        for (auto it = m_bounds.cbegin(); it != m_bounds.cend(); ++it) {
            if (intersects(it.value(), q)) {
                out.append(it.key());
            }
        }
        return out;
    }
    QSet<UniqueId> seen;
    for (qint32 iy = range.iy0;; ++iy) {
        for (qint32 ix = range.ix0;; ++ix) {
            auto cell = m_cells.constFind(cellKey(ix, iy));
            if (cell != m_cells.cend()) {
                for (const UniqueId &id : *cell) {
                    if (seen.contains(id)) {
                        continue;
                    }
                    seen.insert(id);
                    if (intersects(m_bounds.value(id), q)) {
                        out.append(id);
                    }
                }
            }
            if (ix == range.ix1) {
                break;
            }
        }
        if (iy == range.iy1) {
            break;
        }
    }
    for (const UniqueId &id : m_oversized) {
        if (intersects(m_bounds.value(id), q)) {
            out.append(id);
        }
    }
    return out;
}

void LegacySpatialIndex2D::queryPoint(const QPointF &point, QList<UniqueId> &out) const
{
    qint32 ix = 0, iy = 0;
    if (toCell(point.x() / m_cellSize, &ix) == CellResult::Ok
        && toCell(point.y() / m_cellSize, &iy) == CellResult::Ok) {
        auto cell = m_cells.constFind(cellKey(ix, iy));
        if (cell != m_cells.cend()) {
            for (const UniqueId &id : *cell) {
                if (contains(m_bounds.value(id), point)) {
                    out.append(id);
                }
            }
        }
    }
    for (const UniqueId &id : m_oversized) {
        if (contains(m_bounds.value(id), point)) {
            out.append(id);
        }
    }
}

qint64 LegacySpatialIndex2D::cellRefs() const
{
    qint64 refs = 0;
    for (const auto &cell : m_cells) {
        refs += cell.size();
    }
    return refs;
}

int LegacySpatialIndex2D::densestCell() const
{
    qsizetype densest = 0;
    for (const auto &cell : m_cells) {
        densest = std::max(densest, cell.size());
    }
    return int(densest);
}

qint64 LegacySpatialIndex2D::approxMemoryBytes() const
{
    qint64 bytes = 0;
    for (const auto &cell : m_cells) {
        bytes += setCost(cell.size());
    }
    bytes += setCost(m_oversized.size());
    bytes += 20 * m_cells.size() + qint64(m_cells.capacity()) / 2;
    bytes += 60 * m_bounds.size() + qint64(m_bounds.capacity()) / 2;
    return bytes;
}

} // namespace Tavrin
