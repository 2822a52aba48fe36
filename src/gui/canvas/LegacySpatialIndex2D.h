#pragma once

#include "core/UniqueId.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>

#include <limits>

namespace Tavrin {

// The older uniform-grid index, kept selectable for comparison: each record is listed in every
// cell its bounds overlap, with an overflow set for records covering too many cells.
class LegacySpatialIndex2D
{
public:
    struct CellRange
    {
        qint32 ix0 = 0, iy0 = 0, ix1 = -1, iy1 = -1;
        // Set when a side lies beyond the 32-bit cell range (or is infinite): the range then
        // counts as too large for cells, so the record goes to the oversized set.
        bool overflow = false;
        bool isEmpty() const { return !overflow && (ix1 < ix0 || iy1 < iy0); }
        qint64 cellCount() const
        {
            if (overflow) {
                return std::numeric_limits<qint64>::max();
            }
            return isEmpty() ? 0 : (qint64(ix1) - ix0 + 1) * (qint64(iy1) - iy0 + 1);
        }
        bool operator==(const CellRange &) const = default;
    };

    double cellSize() const { return m_cellSize; }
    void setCellSize(double size);
    void reserve(int records, int cells);
    void clear();
    void update(const UniqueId &id, const QRectF &bounds);
    void remove(const UniqueId &id);
    QList<UniqueId> query(const QRectF &rect) const;
    void queryPoint(const QPointF &point, QList<UniqueId> &out) const;

    qsizetype size() const { return m_bounds.size(); }
    qint64 cellRefs() const;
    int distinctCells() const { return int(m_cells.size()); }
    int oversizedCount() const { return int(m_oversized.size()); }
    int densestCell() const;
    qint64 approxMemoryBytes() const;
    const QHash<quint64, QSet<UniqueId>> &cells() const { return m_cells; }

    static quint64 cellKey(qint32 ix, qint32 iy)
    {
        return (quint64(quint32(ix)) << 32) | quint64(quint32(iy));
    }

private:
    CellRange rangeFor(const QRectF &rect) const;
    void addToCells(const UniqueId &id, const CellRange &range);
    void removeFromCells(const UniqueId &id, const CellRange &range);

    double m_cellSize = 1000.0;
    QHash<quint64, QSet<UniqueId>> m_cells;
    QHash<UniqueId, QRectF> m_bounds;
    QSet<UniqueId> m_oversized;
};

} // namespace Tavrin
