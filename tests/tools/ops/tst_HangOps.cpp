// Hanging attaches an object to a chord as one "Hang on Truss" step (a fixture then hangs
// rather than stands), unhang takes it off where it is and refuses objects that do not hang,
// hangs read back in order along their member, and spans list joined pieces from the run's
// free start with their direction, locating distances on truss rather than accessories.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/Document.h"
#include "scene/objects/2d/LineObject.h"
#include "tools/ops/HangOps.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Tavrin;

namespace {

void join(RigMemberObject *a, int faceA, RigMemberObject *b, int faceB)
{
    a->faceConnection(faceA)->setLink(b);
    b->faceConnection(faceB)->setLink(a);
}

} // namespace

class tst_HangOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void hangAndUnhang();
    void hangAtMakesAHang();
    void hungOnInOrder();
    void spans_data();
    void spans();
    void spanLocate();
};

void tst_HangOps::hangAndUnhang()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    auto *device = doc.addObject<LightingDevice>();
    device->setStandUpright(true);
    doc.commitTransaction();
    const ChordSnap snap = *chordSnapAt(truss, 0.5, 0, 0);
    QVERIFY(!Ops::hang(&doc, nullptr, snap, false));
    ChordSnap missing = snap;
    missing.memberId = UniqueId();
    QVERIFY(!Ops::hang(&doc, device, missing, false));
    ChordSnap nan = snap;
    nan.offsetAlong = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!Ops::hang(&doc, device, nan, false));
    QVERIFY(!Ops::hangAt(&doc, device, nan));
    QVERIFY(!Ops::hang(&doc, device, snap, false,
                       glm::dvec3(std::numeric_limits<double>::infinity(), 0, 0)));
    QVERIFY(doc.undoStackNames().isEmpty());

    QVERIFY(Ops::hang(&doc, device, snap, false));
    QCOMPARE(device->standUpright().value(), false);
    QCOMPARE(OpsTest::firstHang(doc, device)->toObject().target(), truss);
    QCOMPARE(Ops::hangOf(&doc, device)->member, truss);
    QCOMPARE(Ops::hangOf(&doc, device)->offset, 10000.0);

    QVERIFY(Ops::unhang(&doc, device));
    QVERIFY(!OpsTest::firstHang(doc, device));
    QVERIFY(!device->attachParent().target());
    QSignalSpy opened(&doc, &Document::transactionOpened);
    QVERIFY(!Ops::unhang(&doc, device));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(doc.undoStackNames(), (QStringList{"Hang on Truss", "Unhang"}));
}

void tst_HangOps::hangAtMakesAHang()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    auto *line = doc.addObject<LineObject>();
    QVERIFY(Ops::hangAt(&doc, line, *chordSnapAt(truss, 0.25, 0, 0)));
    QCOMPARE(OpsTest::firstHang(doc, line)->toObject().target(), truss);
    QVERIFY(OpsTest::near(line->worldTransform().location, {-5000, -1500, 48500}));
}

void tst_HangOps::hungOnInOrder()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *c = OpsTest::addHungDevice(doc, truss, 0.9);
    LightingDevice *a = OpsTest::addHungDevice(doc, truss, 0.1);
    LightingDevice *b = OpsTest::addHungDevice(doc, truss, 0.5);
    const QList<Ops::HangInfo> hangs = Ops::hungOn(&doc, truss);
    QCOMPARE(hangs.size(), 3);
    QCOMPARE(hangs.at(0).object, a);
    QCOMPARE(hangs.at(1).object, b);
    QCOMPARE(hangs.at(2).object, c);
    QVERIFY(std::abs(hangs.at(0).offset - 2000.0) < 1e-6);
}

void tst_HangOps::spans_data()
{
    QTest::addColumn<bool>("middleTurned");
    QTest::newRow("end to start") << false;
    QTest::newRow("middle turned") << true;
}

void tst_HangOps::spans()
{
    QFETCH(bool, middleTurned);
    Document doc;
    RigMemberObject *first = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 10000);
    RigMemberObject *middle = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 20000);
    RigMemberObject *third = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 30000);
    if (!middleTurned) {
        join(first, 1, middle, 0);
        join(middle, 1, third, 0);
    } else {
        join(first, 1, middle, 1);
        join(middle, 0, third, 0);
    }
    const QList<Ops::SpanPiece> span = Ops::orderedSpan(&doc, middle);
    QCOMPARE(span.size(), 3);
    if (!middleTurned) {
        QCOMPARE(span.at(0).member, first);
        QCOMPARE(span.at(1).start, 10000.0);
        QCOMPARE(span.at(2).start, 30000.0);
        QVERIFY(!span.at(0).reversed && !span.at(1).reversed && !span.at(2).reversed);
    } else {
        QCOMPARE(span.at(0).member, third);
        QCOMPARE(span.at(2).member, first);
        QVERIFY(span.at(0).reversed && !span.at(1).reversed && span.at(2).reversed);
    }
    // A ring of two is listed once.
    join(first, 0, third, 1);
    if (!middleTurned) {
        QCOMPARE(Ops::orderedSpan(&doc, middle).size(), 3);
    }
}

void tst_HangOps::spanLocate()
{
    Document doc;
    RigMemberObject *first = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 10000);
    RigMemberObject *second = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 20000);
    join(first, 1, second, 0);
    const QList<Ops::SpanPiece> span = Ops::orderedSpan(&doc, first);
    RigMemberObject *member = nullptr;
    double fraction = -1;
    QVERIFY(Ops::spanLocate(span, 15000, &member, &fraction));
    QCOMPARE(member, second);
    QCOMPARE(fraction, 0.25);
    QVERIFY(Ops::spanLocate(span, 99999, &member, &fraction));
    QCOMPARE(fraction, 1.0);
    QVERIFY(!Ops::spanLocate({}, 0, &member, &fraction));
    QVERIFY(!Ops::spanLocate(span, std::numeric_limits<double>::quiet_NaN(), &member, &fraction));
}

QTEST_GUILESS_MAIN(tst_HangOps)
#include "tst_HangOps.moc"
