// A hung fixture turned within reach of the turn's axis keeps its hang point and pans about
// it; turned about a far pivot its hang point is carried round and lands on the same member,
// another one or the floor; planning never writes, applying writes into the open transaction;
// mirrored across its member it is reflected in place.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/Document.h"
#include "scene/objects/other/LightingAccessory.h"
#include "tools/ops/HungTurn.h"
#include "tools/ops/MirrorOps.h"
#include "tools/ops/TransformOps.h"

#include <QTest>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;

namespace {

constexpr double kPi = 3.141592653589793;

glm::dmat3 turnZ(double angle)
{
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), angle, glm::dvec3(0, 0, 1)));
}

glm::dmat3 turnX(double angle)
{
    return glm::dmat3(glm::rotate(glm::dmat4(1.0), angle, glm::dvec3(1, 0, 0)));
}

// A device hanging 500 below a mount accessory ("mount" slot) that hangs on the truss.
LightingDevice *addChainMounted(Document &doc, RigMemberObject *truss, const QString &family)
{
    auto *device = doc.addObject<LightingDevice>();
    auto *mount = doc.addObject<LightingAccessory>();
    mount->accessorySlot().setValue(QStringLiteral("mount"));
    mount->accessoryFamily().setValue(family);
    mount->accessoryOwner().setLink(device);
    device->accessories().addLink(mount);
    const ChordSnap snap = *chordSnapAt(truss, 0.5, 0, 0);
    mount->location().setValue({snap.point.x(), snap.point.y(), snap.height});
    attachToChord(mount, snap, &doc, false, glm::dvec3(0.0));
    device->attachParent().setLink(mount);
    device->location().setValue({0, 0, -500});
    return device;
}

} // namespace

class tst_HungTurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void captureOnlyHungFixtures();
    void turnInPlace();
    void farPivotLandings_data();
    void farPivotLandings();
    void tinyTurnNeverResolves();
    void mirrorAcrossItsMember();
    void gizmoOfDirectHang();
    void chainMountTurns();
    void bracketFacesForwardOrBack_data();
    void bracketFacesForwardOrBack();
};

void tst_HungTurn::captureOnlyHungFixtures()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *hung = OpsTest::addHungDevice(doc, truss, 0.5);
    auto *free = doc.addObject<LightingDevice>();
    QVERIFY(!Ops::captureHungTurn(free));
    QVERIFY(!Ops::captureHungTurn(truss));
    QVERIFY(!Ops::captureHungTurn(nullptr));
    const auto baseline = Ops::captureHungTurn(hung);
    QVERIFY(baseline);
    QVERIFY(baseline->hungDirect);
    QCOMPARE(baseline->host.data(), static_cast<SceneObject *>(truss));
    // A point-sized fixture still reaches 2000.
    QCOMPARE(baseline->reach, 2000.0);
    QVERIFY(OpsTest::near(baseline->hangWorld, {0, -1500, 48500}));
}

void tst_HungTurn::turnInPlace()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.5);
    doc.commitTransaction();
    const auto baseline = Ops::captureHungTurn(device);
    const glm::dvec3 pivot = device->worldTransform().location;
    const Ops::HungTurnLanding landing =
        Ops::planHungTurn(*baseline, turnZ(kPi / 6), pivot, nullptr, false);
    QCOMPARE(landing.kind, int(Ops::HungTurnLanding::InPlace));
    QCOMPARE(landing.target.hostId, truss->id());
    QVERIFY(doc.undoStackNames().isEmpty() || !doc.currentTransaction());

    doc.openTransaction(QStringLiteral("Rotate"));
    Ops::applyHungTurn(*baseline, landing, true);
    doc.commitTransaction();
    QVERIFY(OpsTest::near(device->worldTransform().location, pivot));
    QVERIFY(std::abs(device->rotation().value().z - kPi / 6) < 1e-9);
    QCOMPARE(OpsTest::firstHang(doc, device)->toObject().target(), truss);
}

void tst_HungTurn::farPivotLandings_data()
{
    QTest::addColumn<glm::dvec3>("pivot");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("kind");
    QTest::addColumn<glm::dvec3>("world");
    // Exactly at reach (2000) the point stays; a half turn about a pivot on the chord line
    // beyond it carries the point along the same chord.
    QTest::newRow("at reach") << glm::dvec3(2000, -1500, 0) << kPi
                              << int(Ops::HungTurnLanding::SameMember)
                              << glm::dvec3(0, -1500, 48500);
    QTest::newRow("same member") << glm::dvec3(3000, -1500, 0) << kPi
                                 << int(Ops::HungTurnLanding::SameMember)
                                 << glm::dvec3(6000, -1500, 48500);
    // About a pivot between the trusses the point lands on the other one.
    QTest::newRow("other member") << glm::dvec3(0, 13500, 0) << kPi
                                  << int(Ops::HungTurnLanding::OtherMember)
                                  << glm::dvec3(0, 28500, 48500);
    QTest::newRow("floor") << glm::dvec3(0, 6000, 0) << kPi << int(Ops::HungTurnLanding::Free)
                           << glm::dvec3(0, 13500, 0);
}

void tst_HungTurn::farPivotLandings()
{
    QFETCH(glm::dvec3, pivot);
    QFETCH(double, angle);
    QFETCH(int, kind);
    QFETCH(glm::dvec3, world);
    Document doc;
    RigMemberObject *first = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberObject *second = OpsTest::addTruss(doc, {0, 30000, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, first, 0.5);
    doc.commitTransaction();
    QVERIFY(Ops::turnHungFixture(device, turnZ(angle), pivot, nullptr, false));
    Connection *hang = OpsTest::firstHang(doc, device);
    RigMemberObject *expectedHost = kind == Ops::HungTurnLanding::SameMember    ? first
                                    : kind == Ops::HungTurnLanding::OtherMember ? second
                                                                                : nullptr;
    QCOMPARE(hang ? hang->toObject().target() : nullptr, expectedHost);
    QVERIFY(OpsTest::near(device->worldTransform().location, world));
    QCOMPARE(device->standUpright().value(), kind == Ops::HungTurnLanding::Free);
}

void tst_HungTurn::tinyTurnNeverResolves()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.5);
    const auto baseline = Ops::captureHungTurn(device);
    const Ops::HungTurnLanding landing =
        Ops::planHungTurn(*baseline, turnZ(1e-10), glm::dvec3(900000, 0, 0), nullptr, false);
    QCOMPARE(landing.kind, int(Ops::HungTurnLanding::InPlace));
}

void tst_HungTurn::mirrorAcrossItsMember()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.75);
    const auto baseline = Ops::captureHungTurn(device);
    // A plane across the truss through x = 0: the hang point (5000) goes to -5000, still on it.
    const Ops::HungTurnLanding across =
        Ops::planHungMirror(*baseline, Ops::reflectionMatrix({0, 0, 0}, {1, 0, 0}), nullptr);
    QCOMPARE(across.kind, int(Ops::HungTurnLanding::SameMember));
    QVERIFY(OpsTest::near(across.target.position, {-5000, -1500, 48500}));
    // A plane along the truss, far away: carried unreflected, and here onto the floor.
    const Ops::HungTurnLanding along =
        Ops::planHungMirror(*baseline, Ops::reflectionMatrix({0, 10000, 0}, {0, 1, 0}), nullptr);
    QCOMPARE(along.kind, int(Ops::HungTurnLanding::Free));
}

void tst_HungTurn::gizmoOfDirectHang()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = OpsTest::addHungDevice(doc, truss, 0.5);
    QCOMPARE(Ops::hungFixtureGizmoRings(device), 7);
    QVERIFY(!Ops::hungFixtureGizmoFrame(device));
    QVERIFY(!Ops::flipHungFixture(device));
    QVERIFY(!Ops::hungFixtureFlipTarget({device}));
    QVERIFY(Ops::setHungFixtureRotation(device, {0, 0, 0.5}, true));
    QVERIFY(std::abs(device->worldTransform().rotation.z - 0.5) < 1e-9);
}

void tst_HungTurn::chainMountTurns()
{
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = addChainMounted(doc, truss, QStringLiteral("Hook Clamp"));
    SceneObject *mount = qobject_cast<SceneObject *>(device->attachParent().target());
    const Transform3D mountBefore = mount->localTransform();
    const glm::dvec3 hang = mount->worldTransform().location;

    // About the vertical through the hang point: the mount stays, the fixture pans.
    QVERIFY(Ops::turnHungFixture(device, turnZ(0.4), hang, nullptr, false));
    QCOMPARE(mount->localTransform(), mountBefore);
    QVERIFY(std::abs(device->rotation().value().z - 0.4) < 1e-9);
    QVERIFY(OpsTest::near(device->location().value(), {0, 0, -500}));

    // About the member axis: the mount twists, the fixture keeps its pose on it.
    const Transform3D deviceBefore = device->localTransform();
    QVERIFY(Ops::turnHungFixture(device, turnX(0.3), hang, nullptr, false));
    QVERIFY(std::abs(mount->rotation().value().x - 0.3) < 1e-9);
    QVERIFY(OpsTest::near(device->location().value(), deviceBefore.location));

    QCOMPARE(Ops::hungFixtureGizmoRings(device), 5);
    glm::dvec3 origin(0.0);
    QVERIFY(Ops::hungFixtureGizmoFrame(device, &origin));
    QVERIFY(OpsTest::near(origin, hang));
    QCOMPARE(Ops::hungFixtureFlipTarget({device}), device);
    QVERIFY(!Ops::hungFixtureFlipTarget({device, truss}));
    QVERIFY(Ops::flipHungFixture(device));
    QCOMPARE(OpsTest::firstHang(doc, mount)->toObject().target(), truss);

    // A translation along the truss moves the mount's hang and carries the fixture.
    QVERIFY(Ops::translate(&doc, {device}, {2500, 0, 0}, Ops::TransformSpace::World));
    QVERIFY(OpsTest::near(mount->worldTransform().location, hang + glm::dvec3(2500, 0, 0)));
    QCOMPARE(device->attachParent().target(), mount);
}

void tst_HungTurn::bracketFacesForwardOrBack_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("facing");
    QTest::newRow("100 degrees turns it round") << 100.0 << kPi;
    QTest::newRow("80 degrees keeps it forward") << 80.0 << 0.0;
}

void tst_HungTurn::bracketFacesForwardOrBack()
{
    QFETCH(double, degrees);
    QFETCH(double, facing);
    Document doc;
    RigMemberObject *truss = OpsTest::addTruss(doc, {0, 0, 50000});
    LightingDevice *device = addChainMounted(doc, truss, QStringLiteral("Yoke Bracket"));
    QCOMPARE(Ops::hungFixtureGizmoRings(device), 1);
    const auto baseline = Ops::captureHungTurn(device);
    QVERIFY(baseline->bracketMount);
    const glm::dvec3 pivot = baseline->hangWorld;
    Ops::applyHungTurn(
        *baseline,
        Ops::planHungTurn(*baseline, turnZ(degrees * kPi / 180.0), pivot, nullptr, false), true);
    QCOMPARE(device->rotation().value().z, facing);
}

QTEST_GUILESS_MAIN(tst_HungTurn)
#include "tst_HungTurn.moc"
