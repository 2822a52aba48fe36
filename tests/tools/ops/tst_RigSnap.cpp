// The rig member cache rebuilds only when the set of members changes, hides excluded members
// without a rebuild, and inside a chord batch builds the chord grid once and answers exactly as
// the exhaustive search does; chord snaps pick the lower chord within a radius and land rig
// drops of hung fixtures on chords or nowhere.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/PerfStages.h"
#include "scene/objects/2d/LineObject.h"
#include "tools/ops/RigChordBatch.h"
#include "tools/ops/RigDrop.h"
#include "tools/ops/RigMemberCache.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace Tavrin;

class tst_RigSnap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void cacheTracksMembersOnly();
    void batchNestsAndAgreesWithExhaustiveSearch_data();
    void batchNestsAndAgreesWithExhaustiveSearch();
    void wideChordGoesToOverflow();
    void chordChoice();
    void chordSnapAtLimits();
    void rigDropOfHungFixture();
    void rigDropOfMemberEnd();
};

void tst_RigSnap::cacheTracksMembersOnly()
{
    Document doc;
    RigMemberCache *cache = RigMemberCache::documentCache(&doc);
    QCOMPARE(RigMemberCache::documentCache(&doc), cache);
    QCOMPARE(cache->objectName(), QStringLiteral("tavrinDocumentRigMemberCache"));
    RigMemberObject *a = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberObject *b = OpsTest::addTruss(doc, {0, 40000, 50000});
    QCOMPARE(cache->members(&doc).size(), size_t(2));

    PerfStages::reset();
    doc.addObject<LineObject>();
    cache->members(&doc);
    cache->setExcludedIds({a->id()});
    QCOMPARE(cache->members(&doc), std::vector<RigMemberObject *>{b});
    cache->setExcludedIds({});
    QCOMPARE(cache->members(&doc).size(), size_t(2));
    if (PerfStages::enabled()) {
        QCOMPARE(PerfStages::calls(PerfStages::CacheScan), quint64(0));
    }
    doc.removeObject(b->id());
    QCOMPARE(cache->members(&doc), std::vector<RigMemberObject *>{a});

    // Off the document's thread there is no cache.
    RigMemberCache *fromWorker =
        QtConcurrent::run([&doc] { return RigMemberCache::documentCache(&doc); }).result();
    QVERIFY(!fromWorker);
}

void tst_RigSnap::batchNestsAndAgreesWithExhaustiveSearch_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::newRow("over the first truss") << QPointF(1000, -1400);
    QTest::newRow("between the trusses") << QPointF(5000, 20000);
    QTest::newRow("near the second truss's end") << QPointF(9000, 41000);
    QTest::newRow("nothing near") << QPointF(-90000, 0);
    QTest::newRow("cell edge") << QPointF(40000, 0);
}

void tst_RigSnap::batchNestsAndAgreesWithExhaustiveSearch()
{
    QFETCH(QPointF, point);
    Document doc;
    OpsTest::addTruss(doc, {0, 0, 50000});
    OpsTest::addTruss(doc, {0, 40000, 50000}, 0.3);
    OpsTest::addTruss(doc, {38000, 0, 50000}, 1.2);
    RigMemberCache cache;
    QVERIFY(!cache.chordBatch(&doc, 1000, 0));
    const auto plain = findChordSnap(point, &doc, cache, 0);
    {
        RigChordBatch outer(&cache);
        {
            RigChordBatch inner(&cache);
            const auto batched = findChordSnap(point, &doc, cache, 0);
            QCOMPARE(batched.has_value(), plain.has_value());
            if (plain) {
                QCOMPARE(batched->memberId, plain->memberId);
                QCOMPARE(batched->point, plain->point);
            }
            QVERIFY(cache.chordBatch(&doc, 1000, 0));
        }
        QCOMPARE(cache.chordBatchDepth(), 1);
        QVERIFY(cache.chordBatch(&doc, 1000, 0));
    }
    QCOMPARE(cache.chordBatchDepth(), 0);
    cache.endChordBatch(); // one end too many does nothing
    QCOMPARE(cache.chordBatchDepth(), 0);
    QVERIFY(!cache.chordBatch(&doc, 1000, 0));
}

void tst_RigSnap::wideChordGoesToOverflow()
{
    Document doc;
    // 4200 cells long: more than the 4096 cells one entry may cover.
    OpsTest::addTruss(doc, {0, 20000, 0}, 0.0, 4200 * 40000.0);
    OpsTest::addTruss(doc, {0, 0, 0});
    RigMemberCache cache;
    RigChordBatch batch(&cache);
    const RigMemberCache::ChordBatch *built = cache.chordBatch(&doc, 1000, 0);
    QVERIFY(built);
    QCOMPARE(built->overflow, (std::vector<int>{0, 1}));
    QVERIFY(!built->grid.isEmpty());
}

void tst_RigSnap::chordChoice()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberCache cache;
    // On side 2 both chords on the y = -1500 line take part; the lower one wins.
    const auto all = findChordSnap(QPointF(0, -1500), &doc, cache, RigMemberObject::AllChords);
    QVERIFY(all);
    QCOMPARE(all->height, 48500.0);
    QCOMPARE(all->memberId, truss->id());
    QCOMPARE(all->offsetAlong, 0.0);
    QCOMPARE(all->outline.size(), 4);
    QCOMPARE(all->chordSegments.size(), size_t(4));
    // 1000 + radius + 1 away from every chord: nothing on side 0; inside the outline on side 3.
    QVERIFY(!findChordSnap(QPointF(0, 1500 + 1241), &doc, cache, 0));
    QVERIFY(findChordSnap(QPointF(0, 0), &doc, cache, RigMemberObject::LowerChords));
    QVERIFY(!findChordSnap(QPointF(0, 0), nullptr, cache, 0));
}

void tst_RigSnap::chordSnapAtLimits()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 0});
    const auto end = chordSnapAt(truss, 1.7, 0, 0);
    QVERIFY(end);
    QCOMPARE(end->point, QPointF(10000, -1500));
    QCOMPARE(end->offsetAlong, 10000.0);
    QVERIFY(!chordSnapAt(truss, 0.5, RigMemberObject::AllChords, 5));
    QVERIFY(!chordSnapAt(nullptr, 0.5, 0, 0));
    const auto hinted = chordSnapAt(truss, 0.5, 0, -1, QPointF(0, 9000));
    QCOMPARE(hinted->point, QPointF(0, 1500));
}

void tst_RigSnap::rigDropOfHungFixture()
{
    Document doc;
    RigMemberObject *first = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberObject *second = OpsTest::addTruss(doc, {0, 30000, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, first, 0.5);
    RigMemberCache cache;

    const RigDropResolution other = resolveRigDrop(
        {2000, 28600, 48500}, &doc, cache, RigPointRole::HangPoint, device->id(), false, -1);
    QCOMPARE(other.target.hostId, second->id());
    QVERIFY(OpsTest::near(other.target.landing, {2000, -1500, -1500}));
    QVERIFY(other.chord);

    const RigDropResolution nothing = resolveRigDrop(
        {2000, 15000, 48500}, &doc, cache, RigPointRole::HangPoint, device->id(), false, -1);
    QVERIFY(nothing.target.hostId.isNull());
    QCOMPARE(nothing.target.position, glm::dvec3(2000, 15000, 48500));
    QVERIFY(!nothing.chord);
}

void tst_RigSnap::rigDropOfMemberEnd()
{
    Document doc;
    RigMemberObject *fixed = OpsTest::addTruss(doc, {0, 0, 0});
    RigMemberObject *dragged = OpsTest::addTruss(doc, {0, 50000, 0});
    RigMemberCache cache;
    // The fixed piece's end face is at (10000, 0, 0).
    const RigDropResolution near = resolveRigDrop({10000, 2999, 0}, &doc, cache,
                                                  RigPointRole::MemberEnd, dragged->id(), false, 0);
    QCOMPARE(near.target.hostId, fixed->id());
    QCOMPARE(near.target.faceIndex, 1);
    QCOMPARE(near.target.position, glm::dvec3(10000, 0, 0));
    const RigDropResolution atLimit = resolveRigDrop(
        {10000, 3000, 0}, &doc, cache, RigPointRole::MemberEnd, dragged->id(), false, 0);
    QVERIFY(atLimit.target.hostId.isNull());

    // Both male: the nearest refusal is the message, and nothing is landed on.
    const QString males = QStringLiteral(R"([{"endType":"Male"},{"endType":"Male"}])");
    OpsTest::addLeaf(fixed->planEquipment(), QStringLiteral("connectionPoints"), males);
    OpsTest::addLeaf(dragged->planEquipment(), QStringLiteral("connectionPoints"), males);
    const RigDropResolution refused = resolveRigDrop(
        {10000, 100, 0}, &doc, cache, RigPointRole::MemberEnd, dragged->id(), false, 0);
    QVERIFY(refused.target.hostId.isNull());
    QCOMPARE(refused.message, QStringLiteral("These truss ends don't mate: both are male."));
}

QTEST_GUILESS_MAIN(tst_RigSnap)
#include "tst_RigSnap.moc"
