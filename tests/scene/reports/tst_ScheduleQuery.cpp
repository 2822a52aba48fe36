// Every report reads object values through one set of functions: attribute kinds give their
// documented texts and numbers, the seven computed keys find the object's type, layer, name,
// host, rig couplers and fixture weight, short forms and the field host route report tables and
// expressions to where a composite keeps its values, and nothing ever fails loudly.
#include "ReportTestScene.h"

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "scene/data/DataTagFields.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/reports/ScheduleFields.h"
#include "scene/reports/ScheduleQuery.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;
using namespace Tavrin::ScheduleEngine;

namespace {

// A document object that is no scene object, holding one attribute of a chosen kind.
class Holder : public DocumentObject
{
public:
    QString typeName() const override { return QStringLiteral("Holder"); }
};

} // namespace

class tst_ScheduleQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void attributeKinds_data();
    void attributeKinds();
    void linkTexts();
    void computedKeysOnPlainObjects();
    void couplers();
    void totalWeight();
    void hostThroughChain();
    void normalizeKey_data();
    void normalizeKey();
    void fieldsReadOnTheFieldHost();
    void fieldHost();
    void fieldNumbers();
};

void tst_ScheduleQuery::attributeKinds_data()
{
    QTest::addColumn<QVariant>("stored"); // the type picks the attribute kind
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasNumber");
    QTest::addColumn<double>("number");

    QTest::newRow("whole float") << QVariant(12.0) << "12" << true << 12.0;
    QTest::newRow("half") << QVariant(2.5) << "2.5" << true << 2.5;
    QTest::newRow("third") << QVariant(1.0 / 3.0) << "0.333333" << true << 1.0 / 3.0;
    QTest::newRow("large fraction") << QVariant(1234567.5) << "1.23457e+06" << true << 1234567.5;
    QTest::newRow("1e15 no longer whole") << QVariant(1e15) << "1e+15" << true << 1e15;
    QTest::newRow("fifteen nines")
        << QVariant(999999999999999.0) << "999999999999999" << true << 999999999999999.0;
    QTest::newRow("small") << QVariant(0.0001) << "0.0001" << true << 0.0001;
    QTest::newRow("smaller") << QVariant(0.00001) << "1e-05" << true << 0.00001;
    QTest::newRow("negative whole") << QVariant(-3.0) << "-3" << true << -3.0;
    QTest::newRow("infinite") << QVariant(-std::numeric_limits<double>::infinity()) << "-inf"
                              << true << -std::numeric_limits<double>::infinity();
    QTest::newRow("int") << QVariant(qint32(-7)) << "-7" << true << -7.0;
    QTest::newRow("bool true") << QVariant(true) << "Yes" << true << 1.0;
    QTest::newRow("bool false") << QVariant(false) << "No" << true << 0.0;
    QTest::newRow("numeric string") << QVariant(QStringLiteral("12.5")) << "12.5" << true << 12.5;
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("12,5")) << "12,5" << false << 0.0;
    QTest::newRow("word") << QVariant(QStringLiteral("Spot")) << "Spot" << false << 0.0;
    QTest::newRow("vector") << QVariant::fromValue(QList<double>{1.5, 0.0, -2.0}) << "1.5, 0, -2"
                            << false << 0.0;
}

void tst_ScheduleQuery::attributeKinds()
{
    QFETCH(QVariant, stored);
    Holder holder;
    AttributeFloat f;
    AttributeInt i;
    AttributeBool b;
    AttributeString s;
    AttributeVector v;
    switch (stored.typeId()) {
    case QMetaType::Double:
        f.fromVariant(stored);
        holder.addAttribute(&f, QStringLiteral("value"));
        break;
    case QMetaType::Int:
        i.fromVariant(stored);
        holder.addAttribute(&i, QStringLiteral("value"));
        break;
    case QMetaType::Bool:
        b.fromVariant(stored);
        holder.addAttribute(&b, QStringLiteral("value"));
        break;
    case QMetaType::QString:
        s.fromVariant(stored);
        holder.addAttribute(&s, QStringLiteral("value"));
        break;
    default: {
        const QList<double> xyz = stored.value<QList<double>>();
        v.setValue(glm::dvec3(xyz.at(0), xyz.at(1), xyz.at(2)));
        holder.addAttribute(&v, QStringLiteral("value"));
    }
    }
    QTEST(ScheduleQuery::attributeDisplay(&holder, QStringLiteral("value")), "text");
    bool ok = true;
    const double number = ScheduleQuery::attributeNumber(&holder, QStringLiteral("value"), &ok);
    QTEST(ok, "hasNumber");
    QTEST(number, "number");
    // Only the exact name is an attribute key here; folding belongs to the field functions.
    QCOMPARE(ScheduleQuery::attributeDisplay(&holder, QStringLiteral("Value")), QString());
}

void tst_ScheduleQuery::linkTexts()
{
    ReportTest::Scene scene;
    auto *labelled = scene.addEquipment(QStringLiteral("A"), nullptr, scene.stage, {});
    auto *gone = scene.addEquipment(QStringLiteral("Gone"), nullptr, scene.stage, {});
    auto *holder = scene.addEquipment(QStringLiteral("H"), nullptr, scene.stage, {});
    AttributeLinkList list;
    AttributeLink link;
    holder->addAttribute(&list, QStringLiteral("Things"));
    holder->addAttribute(&link, QStringLiteral("Thing"));
    list.addLink(gone);
    list.addLink(scene.movingLight);
    list.addLink(labelled);
    link.setLink(scene.movingLight);
    scene.doc.removeObject(gone->id());

    QCOMPARE(ScheduleQuery::attributeDisplay(holder, QStringLiteral("Things")),
             QStringLiteral("Lighting-Moving Light, A"));
    QCOMPARE(ScheduleQuery::attributeDisplay(holder, QStringLiteral("Thing")),
             QStringLiteral("Lighting-Moving Light"));
    bool ok = true;
    QCOMPARE(ScheduleQuery::attributeNumber(holder, QStringLiteral("Thing"), &ok), 0.0);
    QVERIFY(!ok);
    link.setLink(nullptr);
    QCOMPARE(ScheduleQuery::attributeDisplay(holder, QStringLiteral("Thing")), QString());
}

void tst_ScheduleQuery::computedKeysOnPlainObjects()
{
    ReportTest::Scene scene;
    auto *typed = scene.addEquipment(QStringLiteral("Spot 1"), scene.movingLight, scene.stage, {});
    auto *untyped = scene.addEquipment(QStringLiteral("Plain"), nullptr, scene.stage, {});
    Holder holder;
    holder.label().setValue(QStringLiteral("Not placed"));

    QCOMPARE(ScheduleQuery::attributeDisplay(typed, QStringLiteral("@type")),
             QStringLiteral("Lighting-Moving Light"));
    QCOMPARE(ScheduleQuery::attributeDisplay(untyped, QStringLiteral("@type")), QString());
    QCOMPARE(ScheduleQuery::attributeDisplay(&holder, QStringLiteral("@type")), QString());
    QCOMPARE(ScheduleQuery::attributeDisplay(typed, QStringLiteral("@layer")),
             QStringLiteral("Stage"));
    QCOMPARE(ScheduleQuery::attributeDisplay(&holder, QStringLiteral("@name")),
             QStringLiteral("Not placed"));
    QCOMPARE(ScheduleQuery::attributeDisplay(nullptr, QStringLiteral("@name")), QString());
    QCOMPARE(ScheduleQuery::attributeDisplay(typed, QString()), QString());
    for (const char *key : {"@type", "@layer", "@name", "@host", "@couplers", ""}) {
        bool ok = true;
        QCOMPARE(ScheduleQuery::attributeNumber(typed, QString::fromLatin1(key), &ok), 0.0);
        QVERIFY(!ok);
    }
    bool ok = true;
    QCOMPARE(ScheduleQuery::attributeNumber(nullptr, QStringLiteral("weight"), &ok), 0.0);
    QVERIFY(!ok);
}

void tst_ScheduleQuery::couplers()
{
    ReportTest::Scene scene;
    auto *a = scene.doc.addObject<RigMemberObject>();
    auto *b = scene.doc.addObject<RigMemberObject>();
    auto *c = scene.doc.addObject<RigMemberObject>();
    const QString coupler = QStringLiteral(R"({"name":"Half Coupler","partNumber":"HC-1"})");
    a->faceConnection(1)->setLink(b);
    a->faceCoupler(1)->setValue(coupler);
    b->faceConnection(0)->setLink(a);
    b->faceCoupler(0)->setValue(coupler);
    a->faceConnection(0)->setLink(c); // a direct joint lists nothing
    c->faceConnection(1)->setLink(a);
    // A part of a member asks for the member's couplers.
    auto *part = scene.addEquipment(QStringLiteral("Plan"), nullptr, scene.rig, {});
    RigMemberObject *first = a->id() < b->id() ? a : b;
    RigMemberObject *second = first == a ? b : a;
    part->parentGroup().setLink(first);

    QCOMPARE(ScheduleQuery::attributeDisplay(first, QStringLiteral("@couplers")),
             QStringLiteral("Half Coupler (HC-1)"));
    QCOMPARE(ScheduleQuery::attributeDisplay(part, QStringLiteral("@couplers")),
             QStringLiteral("Half Coupler (HC-1)"));
    QCOMPARE(ScheduleQuery::attributeDisplay(second, QStringLiteral("@couplers")), QString());
    QCOMPARE(ScheduleQuery::attributeDisplay(second, QStringLiteral("@couplerCount")),
             QStringLiteral("0"));
    bool ok = false;
    QCOMPARE(ScheduleQuery::attributeNumber(second, QStringLiteral("@couplerCount"), &ok), 0.0);
    QVERIFY(ok);
    QCOMPARE(ScheduleQuery::attributeNumber(part, QStringLiteral("@couplerCount"), &ok), 1.0);
    QVERIFY(ok);
    auto *loose = scene.addEquipment(QStringLiteral("Loose"), nullptr, scene.rig, {});
    QCOMPARE(ScheduleQuery::attributeDisplay(loose, QStringLiteral("@couplerCount")), QString());
    QCOMPARE(ScheduleQuery::attributeNumber(loose, QStringLiteral("@couplerCount"), &ok), 0.0);
    QVERIFY(!ok);
}

void tst_ScheduleQuery::totalWeight()
{
    ReportTest::Scene scene;
    LightingDevice *device =
        scene.addFixture(QStringLiteral("F1"), scene.movingLight, scene.rig, {{"weight", 18.5}});
    auto *symbol = device->children().targets().front();
    auto *other = scene.addEquipment(QStringLiteral("E"), nullptr, scene.rig, {{"weight", 3.0}});

    QCOMPARE(ScheduleQuery::attributeDisplay(symbol, QStringLiteral("@totalWeight")),
             QStringLiteral("18.5"));
    QCOMPARE(ScheduleQuery::attributeDisplay(device, QStringLiteral("@totalWeight")),
             QStringLiteral("18.5"));
    bool ok = false;
    QCOMPARE(ScheduleQuery::attributeNumber(symbol, QStringLiteral("@totalWeight"), &ok), 18.5);
    QVERIFY(ok);
    QCOMPARE(ScheduleQuery::attributeDisplay(other, QStringLiteral("@totalWeight")), QString());
    QCOMPARE(ScheduleQuery::attributeNumber(other, QStringLiteral("@totalWeight"), &ok), 0.0);
    QVERIFY(!ok);
    // Report tables reach the weight from the device through its data child.
    QCOMPARE(fieldDisplay(device, &scene.doc, QStringLiteral("totalweight")),
             QStringLiteral("18.5"));
}

void tst_ScheduleQuery::hostThroughChain()
{
    ReportTest::Scene scene;
    auto *pipe = scene.addEquipment(QStringLiteral("LX1"), nullptr, scene.rig, {});
    LightingDevice *direct = scene.addFixture(QStringLiteral("F1"), nullptr, scene.rig, {});
    LightingDevice *mounted = scene.addFixture(QStringLiteral("F2"), nullptr, scene.rig, {});
    LightingDevice *loose = scene.addFixture(QStringLiteral("F3"), nullptr, scene.rig, {});
    scene.hang(direct, pipe);
    auto *clamp = scene.doc.addObject<LightingAccessory>();
    clamp->accessoryOwner().setLink(mounted);
    clamp->accessorySlot().setValue(QStringLiteral("mount"));
    mounted->attachParent().setLink(clamp);
    scene.hang(clamp, pipe);

    QCOMPARE(ScheduleQuery::hostName(direct, &scene.doc), QStringLiteral("LX1"));
    QCOMPARE(ScheduleQuery::hostName(mounted, &scene.doc), QStringLiteral("LX1"));
    QCOMPARE(ScheduleQuery::hostName(loose, &scene.doc), QString());
    QCOMPARE(ScheduleQuery::hostName(direct, nullptr), QString());
    QCOMPARE(ScheduleQuery::attributeDisplay(direct, QStringLiteral("@host")), QString());
    QCOMPARE(fieldDisplay(direct, &scene.doc, QStringLiteral("@host")), QStringLiteral("LX1"));
    QCOMPARE(fieldDisplay(direct, &scene.doc, QStringLiteral(" Host ")), QStringLiteral("LX1"));
}

void tst_ScheduleQuery::normalizeKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("normal");
    QTest::newRow("short form with blanks") << " TotalWeight "
                                            << "@totalWeight";
    QTest::newRow("coupler count") << "COUPLERCOUNT"
                                   << "@couplerCount";
    QTest::newRow("type") << "type"
                          << "@type";
    QTest::newRow("attribute key unchanged") << "Wattage"
                                             << "Wattage";
    QTest::newRow("computed key trimmed") << " @type "
                                          << "@type";
    QTest::newRow("longer word is no short form") << "typeName"
                                                  << "typeName";
}

void tst_ScheduleQuery::normalizeKey()
{
    QFETCH(QString, key);
    QTEST(ScheduleEngine::normalizeKey(key), "normal");
}

void tst_ScheduleQuery::fieldsReadOnTheFieldHost()
{
    ReportTest::Scene scene;
    LightingDevice *device = scene.addFixture(
        QStringLiteral("F1"), scene.movingLight, scene.rig,
        {{"purpose", "FRT"}, {"unitNumber", "7"}, {"beamLength", 12340.0}, {"Wattage", 575.0}});
    QuantityKind kind = QuantityKind::Count;
    QCOMPARE(fieldDisplay(device, &scene.doc, QStringLiteral("purpose"), &kind),
             QStringLiteral("FRT"));
    QCOMPARE(kind, QuantityKind::None);
    QCOMPARE(fieldDisplay(device, &scene.doc, QStringLiteral("unit_number")), QStringLiteral("7"));
    QCOMPARE(fieldDisplay(device, &scene.doc, QStringLiteral("beamLength"), &kind),
             QStringLiteral("12340"));
    QCOMPARE(kind, QuantityKind::Length);
    QCOMPARE(fieldDisplay(device, &scene.doc, QStringLiteral("@type"), &kind),
             QStringLiteral("Lighting-Moving Light"));
    QCOMPARE(kind, QuantityKind::None);
    // Data tags read the same text through the field host.
    QCOMPARE(DataTagFields::rawValue(device, QStringLiteral("wattage")), QStringLiteral("575"));
    QCOMPARE(DataTagFields::rawValue(device, QString()), QString());
    QCOMPARE(DataTagFields::rawValue(nullptr, QStringLiteral("purpose")), QString());
}

void tst_ScheduleQuery::fieldHost()
{
    ReportTest::Scene scene;
    LightingDevice *device = scene.addFixture(QStringLiteral("F1"), nullptr, scene.rig, {});
    DocumentObject *symbol = device->children().targets().front();
    auto *equipment = scene.addEquipment(QStringLiteral("E"), nullptr, scene.rig, {});
    auto *emptyGroup = scene.doc.addObject<SceneGroup>();
    auto *bare = scene.doc.addObject<SceneGroup>();
    emptyGroup->children().addLink(bare);
    auto *computed = scene.doc.addObject<ComputedGeometryObject>();
    auto *plan = scene.addEquipment(QStringLiteral("Plan"), nullptr, scene.rig, {});
    computed->object2D().setLink(plan);

    QCOMPARE(DataTagFields::fieldHost(nullptr), nullptr);
    QCOMPARE(DataTagFields::fieldHost(device), symbol);
    QCOMPARE(DataTagFields::fieldHost(equipment), equipment);
    QCOMPARE(DataTagFields::fieldHost(emptyGroup), emptyGroup);
    QCOMPARE(DataTagFields::fieldHost(computed), plan);
}

void tst_ScheduleQuery::fieldNumbers()
{
    ReportTest::Scene scene;
    auto *numbered = scene.addEquipment(QStringLiteral("42"), scene.movingLight, scene.rig,
                                        {{"clampCount", 2}, {"channel", "101"}});
    LightingDevice *device =
        scene.addFixture(QStringLiteral("F"), nullptr, scene.rig, {{"clampCount", 3}});
    bool ok = false;
    QCOMPARE(fieldNumber(numbered, &scene.doc, QStringLiteral("name"), &ok), 42.0);
    QVERIFY(ok);
    QCOMPARE(fieldNumber(numbered, &scene.doc, QStringLiteral("@type"), &ok), 0.0);
    QVERIFY(!ok);
    QCOMPARE(fieldNumber(numbered, &scene.doc, QStringLiteral("channel"), &ok), 101.0);
    QVERIFY(ok);
    QCOMPARE(fieldNumber(device, &scene.doc, QStringLiteral("clampCount"), &ok), 3.0);
    QVERIFY(ok);
    QCOMPARE(fieldNumber(device, &scene.doc, QStringLiteral("nothing"), &ok), 0.0);
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(tst_ScheduleQuery)
#include "tst_ScheduleQuery.moc"
