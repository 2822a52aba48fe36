// Protects reading a truss accessory's description from a placed object or preset JSON (defaults,
// clamps, way rounding) and the body length each accessory kind takes when none is given.
#include "scene/objects/other/TrussAccessoryMesh.h"
#include "scene/objects/other/TrussValueReader.h"

#include "core/AttributeDefinition.h"
#include "scene/objects/other/EquipmentObject.h"

#include <QJsonArray>
#include <QtTest>

#include <limits>

using namespace Tavrin;
using RigMesh::AccessoryKind;
using RigMesh::AccessorySpec;

Q_DECLARE_METATYPE(glm::dvec3)

class tst_TrussAccessoryValues : public QObject
{
    Q_OBJECT

private slots:
    void kindFromName_data();
    void kindFromName();
    void defaultBodyLength_data();
    void defaultBodyLength();
    void specFromJson();
    void specFromObject();
};

void tst_TrussAccessoryValues::kindFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("hinge part, blanks, lower case") << "  hinge part " << 8;
    QTest::newRow("base plate in capitals") << "BASE PLATE" << 0;
    QTest::newRow("sleeve block") << "Sleeve Block" << 2;
    QTest::newRow("other") << "Other" << 9;
    QTest::newRow("empty") << "" << 9;
    QTest::newRow("unknown") << "Baseplate" << 9;
}

void tst_TrussAccessoryValues::kindFromName()
{
    QFETCH(QString, name);
    QTEST(int(RigMesh::accessoryKindFromName(name)), "kind");
    QCOMPARE(RigMesh::accessoryKindNames().size(), 10);
}

void tst_TrussAccessoryValues::defaultBodyLength_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<glm::dvec3>("overall");
    QTest::addColumn<glm::dvec3>("plate");
    QTest::addColumn<double>("expected");
    const glm::dvec3 none(0.0);
    auto row = [](const char *name, AccessoryKind kind, glm::dvec3 overall, glm::dvec3 plate,
                  double expected) {
        QTest::newRow(name) << int(kind) << overall << plate << expected;
    };
    row("base plate", AccessoryKind::BasePlate, none, none, 1000.0);
    row("base plate, overall height", AccessoryKind::BasePlate, {0, 0, 1200}, none, 1100.0);
    row("base plate, thick plate", AccessoryKind::BasePlate, {0, 0, 1200}, {0, 0, 300}, 900.0);
    row("base plate, plate above overall", AccessoryKind::BasePlate, {0, 0, 80}, none, 1000.0);
    row("gate from width", AccessoryKind::Gate, none, none, 3000.0);
    row("gate, overall length", AccessoryKind::Gate, {4000, 0, 0}, none, 4000.0);
    row("gate never thinner than the chord", AccessoryKind::Gate, {600, 0, 0}, none, 1000.0);
    row("sleeve block", AccessoryKind::SleeveBlock, none, none, 4000.0);
    row("sleeve block, overall height", AccessoryKind::SleeveBlock, {0, 0, 2500}, none, 2500.0);
    row("coupler", AccessoryKind::Coupler, none, none, 500.0);
    row("spacer, overall length", AccessoryKind::Spacer, {800, 0, 0}, none, 800.0);
    row("pin", AccessoryKind::Pin, none, none, 1000.0);
    row("pin, overall along y", AccessoryKind::Pin, {300, 600, 0}, none, 600.0);
    row("adapter", AccessoryKind::Adapter, none, none, 1000.0);
    row("hinge part, overall length", AccessoryKind::HingePart, {1200, 0, 0}, none, 1200.0);
    row("dolly", AccessoryKind::Dolly, {5000, 5000, 5000}, none, 0.0);
    row("other", AccessoryKind::Other, {5000, 5000, 5000}, none, 0.0);
}

void tst_TrussAccessoryValues::defaultBodyLength()
{
    QFETCH(int, kind);
    QFETCH(glm::dvec3, overall);
    QFETCH(glm::dvec3, plate);
    AccessorySpec accessory;
    accessory.kind = kind;
    accessory.overallDimensions = overall;
    accessory.plateSize = plate;
    QTEST(RigMesh::accessoryDefaultBodyLength(accessory), "expected");
    // A length the schema gives is never the default.
    accessory.bodyLength = 7777.0;
    QTEST(RigMesh::accessoryDefaultBodyLength(accessory), "expected");
}

void tst_TrussAccessoryValues::specFromJson()
{
    QJsonObject values{{"accessoryKind", " gate"},
                       {"crossSectionShape", "triangular"},
                       {"width", 2900},
                       {"height", "3500"}, // text is no number
                       {"chordDiameter", -4},
                       {"bodyLength", 1200},
                       {"plateSize", QJsonArray{4000, -1, "x", 200}},
                       {"overallDimensions", QJsonArray{true, 100}},
                       {"ways", 2.5}};
    AccessorySpec accessory = trussAccessorySpecFrom(trussJunctionReaderFor(values));
    QCOMPARE(accessory.kind, int(AccessoryKind::Gate));
    QCOMPARE(accessory.shape, int(RigMesh::Triangular));
    QCOMPARE(accessory.width, 2900.0);
    QCOMPARE(accessory.height, 3000.0);
    QCOMPARE(accessory.chordDiameter, 500.0);
    QCOMPARE(accessory.bodyLength, 1200.0);
    // Non-numeric elements are skipped before the components are taken.
    QCOMPARE(accessory.plateSize, glm::dvec3(4000, 0, 200));
    QCOMPARE(accessory.overallDimensions, glm::dvec3(100, 0, 0));
    QCOMPARE(accessory.ways, 3);

    // Clamped before the conversion: a huge stored count must not overflow.
    values["ways"] = 1e300;
    QCOMPARE(trussAccessorySpecFrom(trussJunctionReaderFor(values)).ways, 1000000000);
    values["ways"] = -1;
    QCOMPARE(trussAccessorySpecFrom(trussJunctionReaderFor(values)).ways, -1);
    values.remove("ways");
    QCOMPARE(trussAccessorySpecFrom(trussJunctionReaderFor(values)).ways, -1);
    QCOMPARE(trussAccessorySpecFrom(trussJunctionReaderFor(QJsonObject())).kind,
             int(AccessoryKind::Other));
}

void tst_TrussAccessoryValues::specFromObject()
{
    EquipmentObject plan;
    auto add = [&plan](const QString &key, AttributeType type, const QVariant &value,
                       AttributeShape shape = AttributeShape::Single) {
        AttributeDefinition leaf;
        leaf.key = key;
        leaf.type = type;
        leaf.shape = shape;
        plan.addDynamicAttribute(leaf)->fromVariant(value);
    };
    add("accessoryKind", AttributeType::Text, "Coupler");
    add("width", AttributeType::Int, 2000); // integers count as numbers here
    add("height", AttributeType::Text, "2500");
    add("plateSize", AttributeType::Float,
        QVariantList{4000.0, -1.0, std::numeric_limits<double>::quiet_NaN()}, AttributeShape::List);
    add("ways", AttributeType::Float, 7.0);

    const AccessorySpec accessory = plan.trussAccessorySpec();
    QCOMPARE(accessory.kind, int(AccessoryKind::Coupler));
    QCOMPARE(accessory.width, 2000.0);
    QCOMPARE(accessory.height, 3000.0);
    QCOMPARE(accessory.plateSize, glm::dvec3(4000, 0, 0));
    QCOMPARE(accessory.ways, 7);
    QCOMPARE(plan.memberForm(), RigMesh::MemberForm::Accessory);

    // A junction schema is no accessory, whatever its accessoryKind says.
    add("legDirections", AttributeType::Text, "");
    QCOMPARE(plan.trussAccessorySpec().kind, int(AccessoryKind::Other));
    QCOMPARE(plan.memberForm(), RigMesh::MemberForm::Junction);
}

QTEST_GUILESS_MAIN(tst_TrussAccessoryValues)
#include "tst_TrussAccessoryValues.moc"
