#include "gui/canvas/SpatialIndex2D.h"

#include "gui/canvas/LegacySpatialIndex2D.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

constexpr double k_coordLimit = 268435456.0; // 2^28: cell coordinates stay below it
constexpr double k_rangeClamp = 268435455.0;

bool anyNaN(double a, double b, double c, double d)
{
    return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

struct Range
{
    qint32 x0, y0, x1, y1;
    qint64 count() const { return (qint64(x1) - x0 + 1) * (qint64(y1) - y0 + 1); }
};

qint32 clampedCell(double v)
{
    return qint32(std::clamp(std::floor(v), -k_rangeClamp, k_rangeClamp));
}

} // namespace

SpatialIndex2D::Backend SpatialIndex2D::defaultBackend()
{
    static const Backend backend = [] {
        const QString value = qEnvironmentVariable("TAVRIN_SPATIAL_INDEX").trimmed().toLower();
        return value == QLatin1String("legacy") ? Backend::Legacy : Backend::Flat;
    }();
    return backend;
}

SpatialIndex2D::SpatialIndex2D(Backend backend)
{
    if (backend == Backend::Legacy) {
        m_legacy = std::make_unique<LegacySpatialIndex2D>();
    }
    for (int k = 0; k < k_levels; ++k) {
        m_sizes[k] = m_base * std::ldexp(1.0, k);
    }
    m_cells.push_back(Cell{-1, 0, 0, 0, -1, -1});
}

SpatialIndex2D::~SpatialIndex2D() = default;

double SpatialIndex2D::cellSize() const
{
    return m_legacy ? m_legacy->cellSize() : m_base;
}

qsizetype SpatialIndex2D::size() const
{
    return m_legacy ? m_legacy->size() : qsizetype(m_entries.size());
}

void SpatialIndex2D::setCellSize(double size)
{
    if (m_legacy) {
        m_legacy->setCellSize(size);
        return;
    }
    if (!(size > 0) || !std::isfinite(size) || size == m_base) {
        return;
    }
    m_base = size;
    for (int k = 0; k < k_levels; ++k) {
        m_sizes[k] = size * std::ldexp(1.0, k);
    }
    clear();
}

void SpatialIndex2D::reserve(int records, int cells)
{
    if (m_legacy) {
        m_legacy->reserve(records, cells);
        return;
    }
    if (qsizetype(m_entries.size()) < records) {
        m_entries.reserve(size_t(records));
        m_entryById.reserve(records);
    }
    if (m_cellByKey.size() < cells) {
        m_cells.reserve(size_t(cells) + 1);
        m_cellByKey.reserve(cells);
    }
}

void SpatialIndex2D::clear()
{
    if (m_legacy) {
        m_legacy->clear();
        return;
    }
    std::vector<Entry>().swap(m_entries);
    m_entryById = {};
    m_cellByKey = {};
    for (auto &level : m_levelCells) {
        std::vector<qint32>().swap(level);
    }
    m_cells.assign(1, Cell{-1, 0, 0, 0, -1, -1});
    m_freeHead = -1;
}

SpatialIndex2D::Place SpatialIndex2D::placeFor(const QRectF &bounds) const
{
    const QRectF r = bounds.normalized();
    const double x0 = r.x(), y0 = r.y();
    const double x1 = x0 + r.width(), y1 = y0 + r.height();
    Place catchAll;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return catchAll;
    }
    const double d = std::max(x1 - x0, y1 - y0);
    if (!(d >= 0) || !std::isfinite(d)) {
        return catchAll;
    }
    int level = 0;
    while (level < k_levels && m_sizes[level] < 2 * d) {
        ++level;
    }
    for (int k = level; k < k_levels; ++k) {
        const double cx = std::floor(((x0 + x1) / 2) / m_sizes[k]);
        const double cy = std::floor(((y0 + y1) / 2) / m_sizes[k]);
        if (std::abs(cx) < k_coordLimit && std::abs(cy) < k_coordLimit) {
            return Place{k, qint32(cx), qint32(cy)};
        }
    }
    return catchAll;
}

SpatialIndex2D::Place SpatialIndex2D::placeOf(const UniqueId &id) const
{
    const auto it = m_entryById.constFind(id);
    if (it == m_entryById.cend()) {
        return Place{};
    }
    const Cell &cell = m_cells[size_t(m_entries[size_t(*it)].cell)];
    return Place{cell.level, cell.ix, cell.iy};
}

quint64 SpatialIndex2D::cellKey(const Place &place)
{
    return quint64(place.level) * (quint64(1) << 58)
        + quint64(qint64(place.ix) + (qint64(1) << 28)) * (quint64(1) << 29)
        + quint64(qint64(place.iy) + (qint64(1) << 28));
}

qint32 SpatialIndex2D::acquireCell(const Place &place)
{
    if (place.level < 0) {
        return 0;
    }
    const quint64 key = cellKey(place);
    const auto it = m_cellByKey.constFind(key);
    if (it != m_cellByKey.cend()) {
        return *it;
    }
    qint32 index;
    if (m_freeHead >= 0) {
        index = m_freeHead;
        m_freeHead = m_cells[size_t(index)].head;
    } else {
        index = qint32(m_cells.size());
        m_cells.emplace_back();
    }
    auto &list = m_levelCells[size_t(place.level)];
    Cell &cell = m_cells[size_t(index)];
    cell.head = -1;
    cell.count = 0;
    cell.ix = place.ix;
    cell.iy = place.iy;
    cell.level = qint16(place.level);
    cell.posInLevel = qint32(list.size());
    list.push_back(index);
    m_cellByKey.insert(key, index);
    return index;
}

void SpatialIndex2D::freeCell(qint32 index)
{
    Cell &cell = m_cells[size_t(index)];
    m_cellByKey.remove(cellKey(Place{cell.level, cell.ix, cell.iy}));
    auto &list = m_levelCells[size_t(cell.level)];
    const qint32 moved = list.back();
    list[size_t(cell.posInLevel)] = moved;
    m_cells[size_t(moved)].posInLevel = cell.posInLevel;
    list.pop_back();
    cell.level = -2;
    cell.posInLevel = -1;
    cell.head = m_freeHead;
    m_freeHead = index;
}

void SpatialIndex2D::link(qint32 entry, qint32 cellIndex)
{
    Entry &e = m_entries[size_t(entry)];
    Cell &cell = m_cells[size_t(cellIndex)];
    e.cell = cellIndex;
    e.prev = -1;
    e.next = cell.head;
    if (cell.head >= 0) {
        m_entries[size_t(cell.head)].prev = entry;
    }
    cell.head = entry;
    ++cell.count;
}

void SpatialIndex2D::unlink(qint32 entry)
{
    Entry &e = m_entries[size_t(entry)];
    Cell &cell = m_cells[size_t(e.cell)];
    if (e.prev >= 0) {
        m_entries[size_t(e.prev)].next = e.next;
    } else {
        cell.head = e.next;
    }
    if (e.next >= 0) {
        m_entries[size_t(e.next)].prev = e.prev;
    }
    e.prev = -1;
    e.next = -1;
    --cell.count;
    if (e.cell != 0 && cell.count == 0) {
        freeCell(e.cell);
    }
}

void SpatialIndex2D::update(const UniqueId &id, const QRectF &bounds)
{
    if (m_legacy) {
        m_legacy->update(id, bounds);
        return;
    }
    const Place place = placeFor(bounds);
    const QRectF r = bounds.normalized();
    const auto it = m_entryById.constFind(id);
    if (it == m_entryById.cend()) {
        const qint32 index = qint32(m_entries.size());
        m_entries.push_back(Entry{r.left(), r.top(), r.left() + r.width(), r.top() + r.height(),
                                  id, -1, -1, -1});
        m_entryById.insert(id, index);
        link(index, acquireCell(place));
        return;
    }
    const qint32 index = *it;
    Entry &e = m_entries[size_t(index)];
    e.left = r.left();
    e.top = r.top();
    e.right = r.left() + r.width();
    e.bottom = r.top() + r.height();
    const Cell &current = m_cells[size_t(e.cell)];
    const bool same = (place.level < 0 && e.cell == 0)
        || (place.level >= 0 && current.level == place.level && current.ix == place.ix
            && current.iy == place.iy);
    if (same) {
        return;
    }
    unlink(index);
    link(index, acquireCell(place));
}

void SpatialIndex2D::remove(const UniqueId &id)
{
    if (m_legacy) {
        m_legacy->remove(id);
        return;
    }
    const auto it = m_entryById.constFind(id);
    if (it == m_entryById.cend()) {
        return;
    }
    const qint32 index = *it;
    m_entryById.erase(it);
    unlink(index);
    const qint32 last = qint32(m_entries.size()) - 1;
    if (index != last) {
        m_entries[size_t(index)] = m_entries[size_t(last)];
        Entry &moved = m_entries[size_t(index)];
        if (moved.prev >= 0) {
            m_entries[size_t(moved.prev)].next = index;
        } else {
            m_cells[size_t(moved.cell)].head = index;
        }
        if (moved.next >= 0) {
            m_entries[size_t(moved.next)].prev = index;
        }
        m_entryById[moved.id] = index;
    }
    m_entries.pop_back();
}

template<typename Test>
void SpatialIndex2D::collect(double x0, double y0, double x1, double y1, const Test &test,
                             QList<UniqueId> &out) const
{
    auto walkCell = [&](const Cell &cell) {
        for (qint32 e = cell.head; e >= 0; e = m_entries[size_t(e)].next) {
            const Entry &entry = m_entries[size_t(e)];
            if (test(entry)) {
                out.append(entry.id);
            }
        }
    };
    walkCell(m_cells[0]);
    for (int k = 0; k < k_levels; ++k) {
        const auto &list = m_levelCells[size_t(k)];
        if (list.empty()) {
            continue;
        }
        const double size = m_sizes[size_t(k)];
        const double m = size * 0.250001;
        const Range range{clampedCell((x0 - m) / size), clampedCell((y0 - m) / size),
                          clampedCell((x1 + m) / size), clampedCell((y1 + m) / size)};
        if (range.x1 < range.x0 || range.y1 < range.y0) {
            continue;
        }
        if (qint64(list.size()) < range.count()) {
            for (qint32 index : list) {
                const Cell &cell = m_cells[size_t(index)];
                if (cell.ix >= range.x0 && cell.ix <= range.x1 && cell.iy >= range.y0
                    && cell.iy <= range.y1) {
                    walkCell(cell);
                }
            }
        } else {
            for (qint32 iy = range.y0; iy <= range.y1; ++iy) {
                for (qint32 ix = range.x0; ix <= range.x1; ++ix) {
                    const auto it = m_cellByKey.constFind(cellKey(Place{k, ix, iy}));
                    if (it != m_cellByKey.cend()) {
                        walkCell(m_cells[size_t(*it)]);
                    }
                }
            }
        }
    }
}

void SpatialIndex2D::query(const QRectF &rect, QList<UniqueId> &out) const
{
    if (m_legacy) {
        out.append(m_legacy->query(rect));
        return;
    }
    if (m_entries.empty()) {
        return;
    }
    const QRectF r = rect.normalized();
    const double x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
    if (anyNaN(x0, y0, x1, y1)) {
        return;
    }
    collect(
        x0, y0, x1, y1,
        [&](const Entry &e) {
            return x0 <= e.right && x1 >= e.left && y0 <= e.bottom && y1 >= e.top;
        },
        out);
}

QList<UniqueId> SpatialIndex2D::query(const QRectF &rect) const
{
    if (m_legacy) {
        return m_legacy->query(rect);
    }
    QList<UniqueId> out;
    query(rect, out);
    return out;
}

void SpatialIndex2D::queryPoint(const QPointF &point, QList<UniqueId> &out) const
{
    if (m_legacy) {
        m_legacy->queryPoint(point, out);
        return;
    }
    const double px = point.x(), py = point.y();
    if (m_entries.empty() || std::isnan(px) || std::isnan(py)) {
        return;
    }
    collect(
        px, py, px, py,
        [&](const Entry &e) {
            return e.left <= px && px <= e.right && e.top <= py && py <= e.bottom;
        },
        out);
}

SpatialIndex2D::Stats SpatialIndex2D::debugStats() const
{
    Stats stats;
    if (m_legacy) {
        stats.cellRefs = m_legacy->cellRefs();
        stats.distinctCells = m_legacy->distinctCells();
        stats.oversized = m_legacy->oversizedCount();
        stats.densestCell = m_legacy->densestCell();
        return stats;
    }
    stats.cellRefs = qint64(m_entries.size()) - m_cells[0].count;
    stats.distinctCells = qint32(m_cellByKey.size());
    stats.oversized = m_cells[0].count;
    for (const auto &list : m_levelCells) {
        for (qint32 index : list) {
            stats.densestCell = std::max(stats.densestCell, m_cells[size_t(index)].count);
        }
    }
    return stats;
}

qint64 SpatialIndex2D::approxMemoryBytes() const
{
    if (m_legacy) {
        return m_legacy->approxMemoryBytes();
    }
    qint64 bytes = qint64(m_entries.capacity()) * 64 + qint64(m_cells.capacity()) * 24;
    for (const auto &list : m_levelCells) {
        bytes += qint64(list.capacity()) * 4;
    }
    bytes += 25 * m_entryById.size() + qint64(m_entryById.capacity()) / 2;
    bytes += 20 * m_cellByKey.size() + qint64(m_cellByKey.capacity()) / 2;
    return bytes;
}

QList<QPointF> SpatialIndex2D::densestCellCenters(int n) const
{
    QList<QPointF> centres;
    if (n < 1 || isEmpty()) {
        return centres;
    }
    QHash<quint64, qint64> counts;
    double cell = m_base;
    if (m_legacy) {
        cell = m_legacy->cellSize();
        for (auto it = m_legacy->cells().cbegin(); it != m_legacy->cells().cend(); ++it) {
            counts.insert(it.key(), it->size());
        }
    } else {
        const double lo = double(std::numeric_limits<qint32>::min());
        const double hi = double(std::numeric_limits<qint32>::max());
        for (const Entry &e : m_entries) {
            const double f[4] = {std::floor(e.left / cell), std::floor(e.top / cell),
                                 std::floor(e.right / cell), std::floor(e.bottom / cell)};
            bool usable = true;
            for (double v : f) {
                usable = usable && v >= lo && v <= hi; // also rejects NaN
            }
            if (!usable) {
                continue;
            }
            const Range range{qint32(f[0]), qint32(f[1]), qint32(f[2]), qint32(f[3])};
            if (range.x1 < range.x0 || range.y1 < range.y0 || range.count() > 1024) {
                continue;
            }
            for (qint32 iy = range.y0; iy <= range.y1; ++iy) {
                for (qint32 ix = range.x0; ix <= range.x1; ++ix) {
                    ++counts[LegacySpatialIndex2D::cellKey(ix, iy)];
                }
            }
        }
    }
    std::vector<std::pair<quint64, qint64>> ranked;
    ranked.reserve(size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        ranked.emplace_back(it.key(), it.value());
    }
    const size_t keep = std::min(size_t(n), ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(keep), ranked.end(),
                      [](const auto &a, const auto &b) {
                          if (a.second != b.second) {
                              return a.second > b.second;
                          }
                          return qint64(a.first) < qint64(b.first);
                      });
    for (size_t i = 0; i < keep; ++i) {
        const qint32 ix = qint32(ranked[i].first >> 32);
        const qint32 iy = qint32(quint32(ranked[i].first & 0xffffffffu));
        centres.append(QPointF((ix + 0.5) * cell, (iy + 0.5) * cell));
    }
    return centres;
}

} // namespace Tavrin
