// Mirror, duplicate, array and align each make their one named step (or none when refused or
// when nothing moves): copies are placed in their parents' axes and joined as their sources
// are, arrays are capped at 10,000 copies, distribution keeps the outer objects and spaces the
// rest by the worked rule, and a mirror lands hung fixtures on the rig again.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/Document.h"
#include "scene/data/DesignLayer.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "tools/ops/AlignOps.h"
#include "tools/ops/DrawOps.h"
#include "tools/ops/DuplicateOps.h"
#include "tools/ops/MirrorOps.h"

#include <QTest>

#include <limits>

using namespace Tavrin;

namespace {

QList<DocumentObject *> listOf(std::initializer_list<DocumentObject *> objects)
{
    return QList<DocumentObject *>(objects);
}

RectangleObject *box(Document &doc, double x0, double x1)
{
    return Ops::drawRectangle(&doc, QPointF(x0, 0), QPointF(x1, 100));
}

} // namespace

class tst_CopyAlignOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void duplicateAndArray();
    void arrayRefusals_data();
    void arrayRefusals();
    void copiedRigStaysRigged();
    void mirrorPlainAndCopy();
    void mirrorRefusals();
    void alignAndDistribute_data();
    void alignAndDistribute();
    void alignMovesRootsOnly();
};

void tst_CopyAlignOps::duplicateAndArray()
{
    Document doc;
    auto *line = doc.addObject<LineObject>();
    line->location().setValue({10, 20, 0});
    doc.commitTransaction();
    const QList<SceneObject *> same = Ops::duplicate(&doc, listOf({line, line}), {0, 0, 0});
    QCOMPARE(same.size(), 2);
    QCOMPARE(same.first()->location().value(), glm::dvec3(10, 20, 0));

    const QList<SceneObject *> copies = Ops::arrayLinear(&doc, listOf({line}), {10000, 0, 0}, 3);
    QCOMPARE(copies.size(), 3);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(copies.at(k)->location().value(), glm::dvec3(10 + 10000.0 * (k + 1), 20, 0));
    }
    QCOMPARE(line->location().value(), glm::dvec3(10, 20, 0));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Duplicate", "Array"}));
    doc.undo();
    QCOMPARE(doc.objects().size(), size_t(3));
}

void tst_CopyAlignOps::arrayRefusals_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sources");
    QTest::addColumn<double>("stepX");
    QTest::addColumn<bool>("message");
    QTest::newRow("count 0") << 0 << 1 << 10.0 << false;
    QTest::newRow("NaN step") << 2 << 1 << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("over the cap") << 5001 << 2 << 10.0 << true;
    QTest::newRow("huge count") << std::numeric_limits<int>::max() << 3 << 10.0 << true;
}

void tst_CopyAlignOps::arrayRefusals()
{
    QFETCH(int, count);
    QFETCH(int, sources);
    QFETCH(double, stepX);
    QFETCH(bool, message);
    Document doc;
    QList<DocumentObject *> list;
    for (int i = 0; i < sources; ++i) {
        list.append(doc.addObject<LineObject>());
    }
    doc.commitTransaction();
    const size_t before = doc.objects().size();
    QString error;
    QVERIFY(Ops::arrayLinear(&doc, list, {stepX, 0, 0}, count, &error).isEmpty());
    QCOMPARE(doc.objects().size(), before);
    QVERIFY(!doc.currentTransaction());
    QCOMPARE(error.contains(QStringLiteral("at most 10000 copies")), message);
}

void tst_CopyAlignOps::copiedRigStaysRigged()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.25);
    const QList<SceneObject *> copies =
        Ops::arrayLinear(&doc, listOf({truss, device}), {0, 5000, 0}, 2);
    QCOMPARE(copies.size(), 4);
    for (int step = 0; step < 2; ++step) {
        Connection *hang = OpsTest::firstHang(doc, copies.at(step * 2 + 1));
        QVERIFY(hang);
        QCOMPARE(hang->toObject().target(), copies.at(step * 2));
        QCOMPARE(copies.at(step * 2 + 1)->attachParent().target(), copies.at(step * 2));
    }
    // The copied fixture sits on its copied truss as the source sits on the source.
    QVERIFY(OpsTest::near(copies.at(1)->worldTransform().location,
                          device->worldTransform().location + glm::dvec3(0, 5000, 0)));
}

void tst_CopyAlignOps::mirrorPlainAndCopy()
{
    Document doc;
    auto *line = doc.addObject<LineObject>();
    line->location().setValue({300, 50, 0});
    doc.commitTransaction();
    const QList<SceneObject *> moved =
        Ops::mirror(&doc, listOf({line}), {100, 0, 0}, {2, 0, 0}, false);
    QCOMPARE(moved, QList<SceneObject *>{line});
    QVERIFY(OpsTest::near(line->location().value(), {-100, 50, 0}));
    QVERIFY(line->scale().value().x < 0.0);

    const QList<SceneObject *> copies =
        Ops::mirror(&doc, listOf({line}), {0, 0, 0}, {0, 1, 0}, true);
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies.first() != line);
    QVERIFY(OpsTest::near(copies.first()->worldTransform().location, {-100, -50, 0}));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Mirror", "Mirror"}));

    // A truss with its hung fixture, copied: the fixture copy hangs on the truss copy.
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.25);
    const QList<SceneObject *> rig =
        Ops::mirror(&doc, listOf({truss, device}), {0, 10000, 0}, {0, 1, 0}, true);
    QCOMPARE(rig.size(), 2);
    QCOMPARE(OpsTest::firstHang(doc, rig.at(1))->toObject().target(), rig.at(0));
    QVERIFY(OpsTest::near(rig.at(1)->worldTransform().location, {-5000, 21500, 48500}));
}

void tst_CopyAlignOps::mirrorRefusals()
{
    Document doc;
    auto *line = doc.addObject<LineObject>();
    doc.commitTransaction();
    QVERIFY(Ops::mirror(&doc, listOf({line}), {0, 0, 0}, {0, 0, 0}, false).isEmpty());
    QVERIFY(Ops::mirror(&doc, listOf({line}), {std::numeric_limits<double>::infinity(), 0, 0},
                        {1, 0, 0}, false)
                .isEmpty());
    QVERIFY(Ops::mirror(nullptr, listOf({line}), {0, 0, 0}, {1, 0, 0}, false).isEmpty());
    QVERIFY(doc.undoStackNames().isEmpty());
    QCOMPARE(Ops::reflectionMatrix({5, 5, 5}, {0, 0, 0}), glm::dmat4(1.0));
}

void tst_CopyAlignOps::alignAndDistribute_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<double>>("lows"); // expected low edges of the three boxes
    QTest::newRow("spacing") << int(Ops::AlignAxisMode::Spacing) << QList<double>{0, 475, 900};
    QTest::newRow("centres") << int(Ops::AlignAxisMode::Centres) << QList<double>{0, 475, 900};
    QTest::newRow("min edges") << int(Ops::AlignAxisMode::MinEdge) << QList<double>{0, 0, 0};
    QTest::newRow("max edges") << int(Ops::AlignAxisMode::MaxEdge) << QList<double>{900, 950, 900};
}

void tst_CopyAlignOps::alignAndDistribute()
{
    QFETCH(int, mode);
    QFETCH(QList<double>, lows);
    Document doc;
    QList<SceneObject *> boxes{box(doc, 0, 100), box(doc, 300, 350), box(doc, 900, 1000)};
    Ops::AlignOp op;
    op.x = Ops::AlignAxisMode(mode);
    const auto preview = Ops::alignedLocations(boxes, &op);
    const int moved = Ops::align(&doc, boxes, &op);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(boxes.at(i)->worldBounds().left(), lows.at(i));
        // The preview held the very values written.
        QCOMPARE(preview.value(boxes.at(i)), boxes.at(i)->location().value());
    }
    QVERIFY(moved >= 1);
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Align & Distribute"));
}

void tst_CopyAlignOps::alignMovesRootsOnly()
{
    Document doc;
    auto *group = doc.addObject<SceneGroup>();
    RectangleObject *inside = box(doc, 0, 100);
    inside->parentGroup().setLink(group);
    group->children().addLink(inside);
    RectangleObject *other = box(doc, 500, 600);
    auto *layer = doc.addObject<DesignLayer>();
    layer->locked().setValue(true);
    RectangleObject *locked = box(doc, 900, 950);
    locked->designLayer().setLink(layer);
    doc.commitTransaction();
    const QStringList stepsBefore = doc.undoStackNames();

    Ops::AlignOp op;
    op.x = Ops::AlignAxisMode::MinEdge;
    // The group and its child: only the group moves; two objects cannot be distributed.
    QCOMPARE(Ops::align(&doc, {group, inside, other, locked}, &op), 1);
    QCOMPARE(other->worldBounds().left(), 0.0);
    QCOMPARE(locked->worldBounds().left(), 900.0);
    op.x = Ops::AlignAxisMode::Spacing;
    QCOMPARE(Ops::align(&doc, {inside, other}, &op), 0);
    // Nothing moved: the committed empty step leaves no trace.
    QCOMPARE(doc.undoStackNames().size(), stepsBefore.size() + 1);
    QCOMPARE(Ops::align(nullptr, {inside}, &op), 0);
}

QTEST_GUILESS_MAIN(tst_CopyAlignOps)
#include "tst_CopyAlignOps.moc"
