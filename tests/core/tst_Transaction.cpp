// Protects the undo-step record: first-touch snapshots, creation/deletion bookkeeping and the
// saved row form with its shared prior-time encoding ("omc"/"om").

#include "KernelTestObjects.h"

#include "core/Document.h"
#include "core/Transaction.h"

#include <QTest>

using namespace Tavrin;
using KernelTest::Thing;

class tst_Transaction : public QObject
{
    Q_OBJECT

private slots:
    void firstTouchKeepsOldestValue();
    void createdObjectsLeaveNoTrace();
    void deletionStoresStateFromStartOfStep();
    void sharedPriorTimeRoundTrip();
    void partialPriorTimesWithoutOmc();
    void emptyAndMalformedMaps();
    void activeLayerKeys();
    void memoryEstimateCountsSharedDataOnce();
};

void tst_Transaction::firstTouchKeepsOldestValue()
{
    Thing t;
    t.width.fromVariant(1.0);
    t.width.setModifiedTime(5);
    Transaction tr(QStringLiteral("Step"));
    QVERIFY(tr.recordSnapshot(&t.width));
    t.width.fromVariant(2.0);
    QVERIFY(!tr.recordSnapshot(&t.width));
    QCOMPARE(tr.snapshots().size(), size_t(1));
    QCOMPARE(tr.snapshots()[0].priorValue.toDouble(), 1.0);
    QCOMPARE(tr.snapshots()[0].priorModified, 5u);
    QCOMPARE(tr.snapshots()[0].objectId, t.id());
    QCOMPARE(tr.snapshots()[0].propertyName, QStringLiteral("Width"));
}

void tst_Transaction::createdObjectsLeaveNoTrace()
{
    Thing t;
    Transaction tr(QStringLiteral("Step"));
    tr.recordCreation(t.id(), t.typeName(), {});
    QVERIFY(!tr.recordSnapshot(&t.width));
    tr.recordDeletion(t.id(), t.typeName(), t.attributesToVariantMap(), UniqueId::null());
    QVERIFY(tr.isEmpty());
}

void tst_Transaction::deletionStoresStateFromStartOfStep()
{
    Thing t;
    t.label().fromVariant(QStringLiteral("old"));
    t.modifiedAt().fromVariant(1234.0);
    Transaction tr(QStringLiteral("Step"));
    tr.recordSnapshot(&t.label());
    t.label().fromVariant(QStringLiteral("new"));
    t.modifiedAt().fromVariant(9999.0);
    tr.recordDeletion(t.id(), t.typeName(), t.attributesToVariantMap(), UniqueId::null());
    const QVariantMap state = tr.deletions()[0].fullState;
    QCOMPARE(state.value(QStringLiteral("Label")).toString(), QStringLiteral("old"));
    QCOMPARE(state.value(QStringLiteral("ModifiedAt")).toDouble(), 1234.0);
    QCOMPARE(tr.snapshots().size(), size_t(1));
}

void tst_Transaction::sharedPriorTimeRoundTrip()
{
    Thing a, b, c;
    a.modifiedAt().fromVariant(1000.0);
    b.modifiedAt().fromVariant(1000.0);
    c.modifiedAt().fromVariant(2000.0);
    c.width.setModifiedTime(17);
    Transaction tr(QStringLiteral("Move"));
    tr.recordSnapshot(&a.width);
    tr.recordSnapshot(&b.width);
    tr.recordSnapshot(&c.width);
    tr.recordSnapshot(&c.count);
    const QVariantMap map = tr.toVariantMap();
    QCOMPARE(map.value(QStringLiteral("omc")).toDouble(), 1000.0);
    QCOMPARE(map.value(QStringLiteral("om")).toList(), QVariantList({qint64(2), 2000.0}));
    const QVariantList snaps = map.value(QStringLiteral("snapshots")).toList();
    QVERIFY(!snaps[0].toMap().contains(QStringLiteral("priorModified")));
    QCOMPARE(snaps[2].toMap().value(QStringLiteral("priorModified")).toUInt(), 17u);

    const auto back = Transaction::fromVariantMap(map);
    QCOMPARE(back->name(), QStringLiteral("Move"));
    QCOMPARE(back->priorObjectTimes(), (std::vector<double>{1000.0, 1000.0, 2000.0}));
    QCOMPARE(back->snapshots()[3].priorTimeIndex, -1);
    QCOMPARE(back->snapshots()[2].priorModified, 17u);
    QVERIFY(back->snapshots()[0].attribute == nullptr);
    QCOMPARE(back->toVariantMap(), map);
}

void tst_Transaction::partialPriorTimesWithoutOmc()
{
    const UniqueId a, b;
    QVariantMap map{
        {QStringLiteral("name"), QStringLiteral("Old")},
        {QStringLiteral("snapshots"),
         QVariantList{QVariantMap{{QStringLiteral("objectId"), a.toString()},
                                  {QStringLiteral("propertyName"), QStringLiteral("Width")},
                                  {QStringLiteral("priorValue"), 1.0}},
                      QVariantMap{{QStringLiteral("objectId"), b.toString()},
                                  {QStringLiteral("propertyName"), QStringLiteral("Width")},
                                  {QStringLiteral("priorValue"), 2.0}}}},
        // Valid pair, negative position, out of range, trailing single element.
        {QStringLiteral("om"),
         QVariantList{qint64(1), 500.0, qint64(-1), 1.0, qint64(7), 1.0, qint64(0)}}};
    const auto t = Transaction::fromVariantMap(map);
    QVERIFY(!t->priorTimesComplete());
    QCOMPARE(t->snapshots()[0].priorTimeIndex, -1);
    QCOMPARE(t->priorObjectTimes(), std::vector<double>{500.0});
    const QVariantMap again = t->toVariantMap();
    QVERIFY(!again.contains(QStringLiteral("omc")));
    QCOMPARE(again.value(QStringLiteral("om")).toList(), QVariantList({qint64(1), 500.0}));
}

void tst_Transaction::emptyAndMalformedMaps()
{
    const auto t = Transaction::fromVariantMap({});
    QVERIFY(t->name().isEmpty());
    QVERIFY(t->isEmpty());
    QVERIFY(t->priorTimesComplete());
    const auto bad = Transaction::fromVariantMap(
        {{QStringLiteral("snapshots"),
          QVariantList{QVariantMap{{QStringLiteral("objectId"), QStringLiteral("nonsense")}}}},
         {QStringLiteral("om"), QVariantList{qint64(0), 3.0}}});
    QVERIFY(bad->snapshots()[0].objectId.isNull());
    QVERIFY(bad->priorObjectTimes().empty());
}

void tst_Transaction::activeLayerKeys()
{
    Transaction t(QStringLiteral("x"));
    QVariantMap map = t.toVariantMap();
    QVERIFY(!map.contains(QStringLiteral("activeLayerBefore")));
    t.setActiveLayerBefore(UniqueId::null());
    map = t.toVariantMap();
    QCOMPARE(map.value(QStringLiteral("activeLayerBefore")).toString(),
             QStringLiteral("00000000-0000-0000-0000-000000000000"));
    QVERIFY(!map.contains(QStringLiteral("activeLayerAfter")));
    QVERIFY(Transaction::fromVariantMap(map)->hasActiveLayerBefore());
}

void tst_Transaction::memoryEstimateCountsSharedDataOnce()
{
    Thing t;
    t.name.fromVariant(QString(200, QLatin1Char('x')));
    Transaction a(QStringLiteral("a"));
    Transaction b(QStringLiteral("b"));
    a.recordSnapshot(&t.name);
    b.recordSnapshot(&t.name);
    memowner::Tally tally;
    const qint64 first = a.approxMemoryBytes(&tally);
    const qint64 second = b.approxMemoryBytes(&tally);
    QVERIFY(first > 400);
    QVERIFY(second < first - 400); // the shared 200-character text is counted once
}

QTEST_GUILESS_MAIN(tst_Transaction)
#include "tst_Transaction.moc"
