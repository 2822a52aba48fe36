// Translate, rotate and scale move only the selection's roots (rig chain; a group-chain loop
// cannot hang the walk), each as its one named step or inside the caller's, refuse non-finite
// and non-positive values before touching anything, give world scale factors to the nearest
// local axes, and re-hang hung fixtures on the rig (same member, another, or the floor) in
// one chord batch.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/Document.h"
#include "scene/data/DesignLayer.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "tools/ops/TransformOps.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Tavrin;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHalfPi = 1.5707963267948966;

QList<DocumentObject *> listOf(std::initializer_list<DocumentObject *> objects)
{
    return QList<DocumentObject *>(objects);
}

} // namespace

class tst_TransformOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void selectionRoots();
    void groupLoopEndsTheWalk();
    void refusalsTouchNothing_data();
    void refusalsTouchNothing();
    void translateSpaces();
    void rotateWorldAndLocal();
    void scaleAssignsNearestAxes();
    void hungFixturesReland_data();
    void hungFixturesReland();
    void trussCarriesItsFixture();
    void localOffsetOfHungFixtureFollowsItsHost();
};

void tst_TransformOps::selectionRoots()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.5);
    auto *group = doc.addObject<SceneGroup>();
    auto *child = doc.addObject<LineObject>();
    group->children().addLink(child);
    child->parentGroup().setLink(group);
    auto *layer = doc.addObject<DesignLayer>();
    layer->locked().setValue(true);
    auto *lockedLine = doc.addObject<LineObject>();
    lockedLine->designLayer().setLink(layer);

    const auto all = listOf({device, truss, truss, child, group, lockedLine});
    QCOMPARE(Ops::selectionRoots(all, Ops::RootChain::RigHosts),
             (QList<SceneObject *>{truss, group}));
    QCOMPARE(Ops::selectionRoots(all, Ops::RootChain::SceneGroups),
             (QList<SceneObject *>{device, truss, group}));
}

void tst_TransformOps::groupLoopEndsTheWalk()
{
    Document doc;
    auto *a = doc.addObject<SceneGroup>();
    auto *b = doc.addObject<SceneGroup>();
    auto *c = doc.addObject<LineObject>();
    // A damaged file: a and b are each other's group, and c sits in a.
    a->parentGroup().setLink(b);
    b->parentGroup().setLink(a);
    c->parentGroup().setLink(a);
    QCOMPARE(Ops::selectionRoots(listOf({c}), Ops::RootChain::SceneGroups),
             QList<SceneObject *>{c});
    QCOMPARE(Ops::selectionRoots(listOf({c, b}), Ops::RootChain::SceneGroups),
             QList<SceneObject *>{b});
}

void tst_TransformOps::refusalsTouchNothing_data()
{
    QTest::addColumn<int>("operation"); // 0 translate, 1 rotate, 2 scale
    QTest::addColumn<glm::dvec3>("value");
    QTest::addColumn<bool>("lockedOnly");
    QTest::newRow("NaN offset") << 0 << glm::dvec3(kNaN, 0, 0) << false;
    QTest::newRow("infinite angle") << 1 << glm::dvec3(0, 0, 1e308 * 10) << false;
    QTest::newRow("zero factor") << 2 << glm::dvec3(2, 0, 1) << false;
    QTest::newRow("negative factor") << 2 << glm::dvec3(2, 1, -1) << false;
    QTest::newRow("NaN factor") << 2 << glm::dvec3(kNaN, 1, 1) << false;
    QTest::newRow("only locked objects") << 0 << glm::dvec3(10, 0, 0) << true;
}

void tst_TransformOps::refusalsTouchNothing()
{
    QFETCH(int, operation);
    QFETCH(glm::dvec3, value);
    QFETCH(bool, lockedOnly);
    Document doc;
    auto *line = doc.addObject<LineObject>();
    if (lockedOnly) {
        auto *layer = doc.addObject<DesignLayer>();
        layer->locked().setValue(true);
        line->designLayer().setLink(layer);
    }
    doc.openTransaction(QStringLiteral("Edit Viewport Camera"));
    int finishes = 0;
    doc.holdTransaction([&](Document::HeldInterrupt) { ++finishes; });
    const auto list = listOf({line});
    const bool done = operation == 0 ? Ops::translate(&doc, list, value, Ops::TransformSpace::World)
                      : operation == 1 ? Ops::rotate(&doc, list, value, Ops::TransformSpace::World)
                                       : Ops::scale(&doc, list, value, Ops::TransformSpace::World);
    QVERIFY(!done);
    QCOMPARE(finishes, 0);
    QCOMPARE(line->location().value(), glm::dvec3(0.0));
    QCOMPARE(line->scale().value(), glm::dvec3(1.0));
}

void tst_TransformOps::translateSpaces()
{
    Document doc;
    auto *parent = doc.addObject<SceneGroup>();
    parent->rotation().setValue({0, 0, kHalfPi});
    auto *child = doc.addObject<LineObject>();
    child->parentGroup().setLink(parent);
    parent->children().addLink(child);
    auto *top = doc.addObject<LineObject>();
    top->location().setValue({5, 5, 0});

    QVERIFY(
        Ops::translate(&doc, listOf({top, child, top}), {100, 0, 0}, Ops::TransformSpace::Local));
    QCOMPARE(top->location().value(), glm::dvec3(105, 5, 0));
    QCOMPARE(child->location().value(), glm::dvec3(100, 0, 0)); // in its parent's axes

    QVERIFY(Ops::translate(&doc, listOf({child}), {100, 0, 0}, Ops::TransformSpace::World));
    QVERIFY(OpsTest::near(child->location().value(), {100, -100, 0}));
    QCOMPARE(doc.undoStackNames(),
             (QStringList{"Transform Translate (Local)", "Transform Translate"}));

    // Inside a caller's transaction nothing is committed on its own.
    doc.openTransaction(QStringLiteral("Script"));
    QVERIFY(Ops::translate(&doc, listOf({top}), {1, 0, 0}, Ops::TransformSpace::World));
    QVERIFY(doc.currentTransaction());
    doc.commitTransaction();
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Script"));
}

void tst_TransformOps::rotateWorldAndLocal()
{
    Document doc;
    auto *a = doc.addObject<LineObject>();
    a->location().setValue({1000, 0, 0});
    auto *b = doc.addObject<LineObject>();
    b->location().setValue({3000, 0, 0});
    // About the mean of the roots, 2000: a goes to (2000, -1000), b to (2000, 1000).
    QVERIFY(Ops::rotate(&doc, listOf({a, b}), {0, 0, kHalfPi}, Ops::TransformSpace::World));
    QVERIFY(OpsTest::near(a->location().value(), {2000, -1000, 0}));
    QVERIFY(OpsTest::near(b->location().value(), {2000, 1000, 0}));
    QVERIFY(OpsTest::near(a->rotation().value(), {0, 0, kHalfPi}));

    QVERIFY(Ops::rotate(&doc, listOf({a}), {0.1, 0.2, 0.3}, Ops::TransformSpace::Local));
    QVERIFY(OpsTest::near(a->rotation().value(), {0.1, 0.2, kHalfPi + 0.3}));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Transform Rotate", "Transform Rotate (Local)"}));
}

void tst_TransformOps::scaleAssignsNearestAxes()
{
    Document doc;
    auto *turned = doc.addObject<LineObject>();
    turned->rotation().setValue({0, 0, kHalfPi});
    turned->location().setValue({100, 0, 0});
    QVERIFY(
        Ops::scale(&doc, listOf({turned}), {2, 1, 1}, Ops::TransformSpace::World, glm::dvec3(0.0)));
    QVERIFY(OpsTest::near(turned->scale().value(), {1, 2, 1}));
    QVERIFY(OpsTest::near(turned->location().value(), {200, 0, 0}));

    QVERIFY(Ops::scale(&doc, listOf({turned}), {3, 1, 1}, Ops::TransformSpace::Local));
    QVERIFY(OpsTest::near(turned->scale().value(), {3, 2, 1}));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Transform Scale", "Transform Scale (Local)"}));
}

void tst_TransformOps::hungFixturesReland_data()
{
    QTest::addColumn<glm::dvec3>("offset");
    QTest::addColumn<int>("host"); // 0 the same truss, 1 the other, 2 none
    QTest::addColumn<glm::dvec3>("world");
    QTest::newRow("along its truss")
        << glm::dvec3(3000, 0, 0) << 0 << glm::dvec3(3000, -1500, 48500);
    QTest::newRow("onto the other truss")
        << glm::dvec3(1000, 30200, 0) << 1 << glm::dvec3(1000, 28500, 48500);
    QTest::newRow("off the rig") << glm::dvec3(0, 15000, 0) << 2 << glm::dvec3(0, 13500, 0);
}

void tst_TransformOps::hungFixturesReland()
{
    QFETCH(glm::dvec3, offset);
    QFETCH(int, host);
    QFETCH(glm::dvec3, world);
    Document doc;
    RigMemberObject *first = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberObject *second = OpsTest::addTruss(doc, {0, 30000, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, first, 0.5);
    doc.commitTransaction();

    QVERIFY(Ops::translate(&doc, listOf({device}), offset, Ops::TransformSpace::World));
    Connection *hang = OpsTest::firstHang(doc, device);
    RigMemberObject *hosts[] = {first, second, nullptr};
    QCOMPARE(hang ? hang->toObject().target() : nullptr, hosts[host]);
    QCOMPARE(device->attachParent().target(), hosts[host]);
    QVERIFY(OpsTest::near(device->worldTransform().location, world));
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Transform Translate"));
    doc.undo();
    QCOMPARE(OpsTest::firstHang(doc, device)->toObject().target(), first);
    QVERIFY(OpsTest::near(device->worldTransform().location, {0, -1500, 48500}));
}

void tst_TransformOps::trussCarriesItsFixture()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.25);
    const glm::dvec3 before = device->worldTransform().location;
    QVERIFY(
        Ops::translate(&doc, listOf({truss, device}), {0, 7000, 0}, Ops::TransformSpace::World));
    QVERIFY(OpsTest::near(device->worldTransform().location, before + glm::dvec3(0, 7000, 0)));
    QCOMPARE(OpsTest::firstHang(doc, device)->toObject().target(), truss);
}

void tst_TransformOps::localOffsetOfHungFixtureFollowsItsHost()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000}, kHalfPi);
    truss->scale().setValue({2, 1, 1});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.5);
    const glm::dvec3 before = device->worldTransform().location;
    // 1000 along the host's X, scaled by 2 and turned to world +Y: 2000 along the truss.
    QVERIFY(Ops::translate(&doc, listOf({device}), {1000, 0, 0}, Ops::TransformSpace::Local));
    QVERIFY(OpsTest::near(device->worldTransform().location, before + glm::dvec3(0, 2000, 0)));
    QCOMPARE(OpsTest::firstHang(doc, device)->toObject().target(), truss);
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Transform Translate (Local)"));
}

QTEST_GUILESS_MAIN(tst_TransformOps)
#include "tst_TransformOps.moc"
