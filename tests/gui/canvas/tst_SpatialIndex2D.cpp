// Protects the canvas spatial index: both back ends answer rectangle and point queries exactly
// like brute force, never repeat an id, and keep their cells consistent under moves and removals.
#include "gui/canvas/SpatialIndex2D.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::SpatialIndex2D::Backend)

namespace {

bool intersects(const QRectF &stored, const QRectF &q)
{
    const QRectF r = stored.normalized();
    const QRectF n = q.normalized();
    return n.left() <= r.left() + r.width() && n.left() + n.width() >= r.left()
        && n.top() <= r.top() + r.height() && n.top() + n.height() >= r.top();
}

bool contains(const QRectF &stored, const QPointF &p)
{
    const QRectF r = stored.normalized();
    return r.left() <= p.x() && p.x() <= r.left() + r.width() && r.top() <= p.y()
        && p.y() <= r.top() + r.height();
}

QRectF randomRect(QRandomGenerator &rng)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (rng.bounded(20)) {
    case 0:
        return QRectF(nan, 0, 10, 10);
    case 1:
        return QRectF(rng.bounded(1000.0), 0, inf, 10);
    case 2:
        return QRectF(1e12 + rng.bounded(5000.0), rng.bounded(5000.0), 600, 10);
    case 3:
        return QRectF(-1e12, -1e12, 2e12, 10); // wider than the coarsest level
    case 4:
        return QRectF(rng.bounded(50000.0), rng.bounded(50000.0), -rng.bounded(300.0), 40);
    default: {
        const double size = std::pow(10.0, rng.bounded(6.0));
        return QRectF(rng.bounded(200000.0) - 100000, rng.bounded(200000.0) - 100000,
                      rng.bounded(size), rng.bounded(size));
    }
    }
}

} // namespace

class tst_SpatialIndex2D : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesBruteForce_data();
    void matchesBruteForce();
    void placement_data();
    void placement();
    void cellsAreReused();
    void setCellSize();
    void densestCellCenters();
};

void tst_SpatialIndex2D::matchesBruteForce_data()
{
    QTest::addColumn<SpatialIndex2D::Backend>("backend");
    QTest::newRow("flat") << SpatialIndex2D::Backend::Flat;
    QTest::newRow("legacy") << SpatialIndex2D::Backend::Legacy;
}

void tst_SpatialIndex2D::matchesBruteForce()
{
    QFETCH(SpatialIndex2D::Backend, backend);
    SpatialIndex2D index(backend);
    QHash<UniqueId, QRectF> truth;
    QRandomGenerator rng(77);
    QList<UniqueId> ids;
    for (int i = 0; i < 600; ++i) {
        ids.append(UniqueId());
    }
    for (int round = 0; round < 2000; ++round) {
        const UniqueId id = ids[rng.bounded(int(ids.size()))];
        if (rng.bounded(6) == 0) {
            index.remove(id);
            truth.remove(id);
        } else {
            const QRectF r = randomRect(rng);
            index.update(id, r);
            truth.insert(id, r);
        }
    }
    QCOMPARE(index.size(), truth.size());
    for (int q = 0; q < 200; ++q) {
        const QRectF query = q % 10 == 0 ? QRectF(1e12, 0, 4000, 4000) : randomRect(rng);
        QList<UniqueId> result{UniqueId()}; // results append to what is there
        index.query(query, result);
        result.removeFirst();
        QSet<UniqueId> unique(result.cbegin(), result.cend());
        QCOMPARE(unique.size(), result.size());
        QSet<UniqueId> expected;
        const QRectF n = query.normalized();
        const bool nanQuery = std::isnan(n.left()) || std::isnan(n.top())
            || std::isnan(n.width()) || std::isnan(n.height());
        for (auto it = truth.cbegin(); it != truth.cend() && !nanQuery; ++it) {
            if (intersects(it.value(), query)) {
                expected.insert(it.key());
            }
        }
        QCOMPARE(unique, expected);

        const QPointF point = query.normalized().topLeft();
        QList<UniqueId> hits;
        index.queryPoint(point, hits);
        QSet<UniqueId> expectedHits;
        for (auto it = truth.cbegin(); it != truth.cend(); ++it) {
            if (contains(it.value(), point)) {
                expectedHits.insert(it.key());
            }
        }
        QCOMPARE(QSet<UniqueId>(hits.cbegin(), hits.cend()), expectedHits);
    }
}

void tst_SpatialIndex2D::placement_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ix");
    QTest::addColumn<int>("iy");
    QTest::newRow("small at origin") << QRectF(0, 0, 100, 100) << 0 << 0 << 0;
    QTest::newRow("600 wide") << QRectF(0, 0, 600, 10) << 1 << 0 << 0;
    QTest::newRow("600 wide at 1e12") << QRectF(1e12 - 300, 0, 600, 10) << 2 << 250000000 << 0;
    QTest::newRow("negative centre") << QRectF(-1500, -30, 100, 20) << 0 << -2 << -1;
    QTest::newRow("too large") << QRectF(0, 0, 4194304001.0, 1) << -1 << 0 << 0;
    QTest::newRow("infinite") << QRectF(0, 0, std::numeric_limits<double>::infinity(), 1) << -1
                              << 0 << 0;
    QTest::newRow("nan") << QRectF(std::nan(""), 0, 1, 1) << -1 << 0 << 0;
}

void tst_SpatialIndex2D::placement()
{
    QFETCH(QRectF, rect);
    QFETCH(int, level);
    QFETCH(int, ix);
    QFETCH(int, iy);
    SpatialIndex2D index(SpatialIndex2D::Backend::Flat);
    const UniqueId id = UniqueId();
    index.update(id, rect);
    const SpatialIndex2D::Place place = index.placeOf(id);
    QCOMPARE(place.level, level);
    if (level >= 0) {
        QCOMPARE(place.ix, ix);
        QCOMPARE(place.iy, iy);
    } else {
        QCOMPARE(index.debugStats().oversized, 1);
    }
}

void tst_SpatialIndex2D::cellsAreReused()
{
    SpatialIndex2D index(SpatialIndex2D::Backend::Flat);
    const UniqueId a = UniqueId();
    index.update(a, QRectF(10, 10, 100, 100));
    const qsizetype cells = index.cellArraySize();
    index.update(a, QRectF(12, 14, 100, 100)); // same cell
    QCOMPARE(index.cellArraySize(), cells);
    index.update(a, QRectF(50000, 10, 100, 100)); // new cell; the old one is freed and reused
    QCOMPARE(index.cellArraySize(), cells);
    QCOMPARE(index.placeOf(a).ix, 50);
    QCOMPARE(index.debugStats().distinctCells, 1);
    index.remove(a);
    QCOMPARE(index.debugStats().distinctCells, 0);
    QVERIFY(index.query(QRectF(-1e9, -1e9, 2e9, 2e9)).isEmpty());
}

void tst_SpatialIndex2D::setCellSize()
{
    SpatialIndex2D index(SpatialIndex2D::Backend::Flat);
    index.update(UniqueId(), QRectF(0, 0, 10, 10));
    for (double ignored : {1000.0, 0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        index.setCellSize(ignored);
        QCOMPARE(index.size(), 1);
    }
    index.setCellSize(500);
    QCOMPARE(index.size(), 0);
    QCOMPARE(index.cellSize(), 500.0);
}

void tst_SpatialIndex2D::densestCellCenters()
{
    for (auto backend : {SpatialIndex2D::Backend::Flat, SpatialIndex2D::Backend::Legacy}) {
        SpatialIndex2D index(backend);
        for (int i = 0; i < 3; ++i) {
            index.update(UniqueId(), QRectF(2100 + i * 10, -900, 50, 50));
        }
        QCOMPARE(index.densestCellCenters(3), (QList<QPointF>{{2500, -500}}));
    }
}

QTEST_GUILESS_MAIN(tst_SpatialIndex2D)
#include "tst_SpatialIndex2D.moc"
