#pragma once

#include "core/UniqueId.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <memory>
#include <vector>

namespace Tavrin {

class LegacySpatialIndex2D;

// Finds canvas records by world rectangle or point. The default back end files every record in
// exactly one cell of one of 24 grid levels (the finest whose cells are at least twice the
// record's larger side), so moving a record is constant-time and no query sees a record twice.
// Non-finite or unplaceable bounds land in a catch-all cell that every query scans.
class SpatialIndex2D
{
public:
    enum class Backend { Flat = 0, Legacy = 1 };

    struct Place
    {
        qint32 level = -1;
        qint32 ix = 0;
        qint32 iy = 0;
    };

    struct Entry
    {
        double left = 0, top = 0, right = 0, bottom = 0;
        UniqueId id = UniqueId::null();
        qint32 cell = -1;
        qint32 prev = -1;
        qint32 next = -1;
    };

    struct Cell
    {
        qint32 head = -1;
        qint32 count = 0;
        qint32 ix = 0;
        qint32 iy = 0;
        qint32 posInLevel = -1;
        qint16 level = -2;
    };

    struct Stats
    {
        qint64 cellRefs = 0;
        qint32 distinctCells = 0;
        qint32 oversized = 0;
        qint32 densestCell = 0;
    };

    static constexpr int k_levels = 24;

    explicit SpatialIndex2D(Backend backend = defaultBackend());
    ~SpatialIndex2D();
    SpatialIndex2D(const SpatialIndex2D &) = delete;
    SpatialIndex2D &operator=(const SpatialIndex2D &) = delete;

    static Backend defaultBackend();
    Backend backend() const { return m_legacy ? Backend::Legacy : Backend::Flat; }

    double cellSize() const;
    void setCellSize(double size);
    void reserve(int records, int cells);
    void clear();
    void update(const UniqueId &id, const QRectF &bounds);
    void remove(const UniqueId &id);
    void query(const QRectF &rect, QList<UniqueId> &out) const;
    QList<UniqueId> query(const QRectF &rect) const;
    void queryPoint(const QPointF &point, QList<UniqueId> &out) const;
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    Stats debugStats() const;
    qint64 approxMemoryBytes() const;
    QList<QPointF> densestCellCenters(int n) const;

    // Where a rectangle would be filed; exposed for diagnostics and tests.
    Place placeFor(const QRectF &bounds) const;
    // The place a stored record currently occupies; level -1 for the catch-all cell and for
    // ids not in the index.
    Place placeOf(const UniqueId &id) const;
    qsizetype cellArraySize() const { return qsizetype(m_cells.size()); }

private:
    static quint64 cellKey(const Place &place);
    qint32 acquireCell(const Place &place);
    void freeCell(qint32 cell);
    void link(qint32 entry, qint32 cell);
    void unlink(qint32 entry);
    template<typename Test>
    void collect(double x0, double y0, double x1, double y1, const Test &test,
                 QList<UniqueId> &out) const;

    std::unique_ptr<LegacySpatialIndex2D> m_legacy;
    double m_base = 1000.0;
    std::array<double, k_levels> m_sizes{};
    std::vector<Entry> m_entries;
    QHash<UniqueId, qint32> m_entryById;
    std::vector<Cell> m_cells;
    qint32 m_freeHead = -1;
    QHash<quint64, qint32> m_cellByKey;
    std::array<std::vector<qint32>, k_levels> m_levelCells;
};

} // namespace Tavrin
