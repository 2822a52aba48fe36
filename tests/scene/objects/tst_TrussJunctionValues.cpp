// Protects reading junctions and hinges from preset JSON and placed objects alike: hinge angle
// limits, hinge leg lengths and axes, book hinges, leg directions from text or a count (clamped
// before any conversion), corner styles, block sizes and per-leg lengths raised to the block.
#include "scene/objects/other/TrussValueReader.h"

#include "core/AttributeDefinition.h"
#include "scene/objects/other/EquipmentObject.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using namespace Tavrin;
using RigMesh::JunctionSpec;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

JunctionSpec fromJson(const QJsonObject &values, bool hinge)
{
    return trussJunctionSpecFrom(trussJunctionReaderFor(values), hinge);
}

bool near(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return glm::length(a - b) < 1e-12;
}

} // namespace

class tst_TrussJunctionValues : public QObject
{
    Q_OBJECT

private slots:
    void hingeAngles_data();
    void hingeAngles();
    void hingeLegs();
    void nodeLegs_data();
    void nodeLegs();
    void blockSizes_data();
    void blockSizes();
    void fromObject();
};

void tst_TrussJunctionValues::hingeAngles_data()
{
    QTest::addColumn<QJsonValue>("maximum");
    QTest::addColumn<QJsonValue>("angle");
    QTest::addColumn<double>("expectedMaximum");
    QTest::addColumn<double>("expectedAngle");
    const QJsonValue none;
    QTest::newRow("maximum above 0.9 pi") << QJsonValue(3.0) << none << 2.827433388230814 << 0.0;
    QTest::newRow("zero maximum") << QJsonValue(0) << QJsonValue(1.0) << 2.356194490192345 << 1.0;
    QTest::newRow("text maximum") << QJsonValue("2") << none << 2.356194490192345 << 0.0;
    QTest::newRow("clamped below") << none << QJsonValue(-4) << 2.356194490192345
                                   << -2.356194490192345;
    QTest::newRow("within a small maximum") << QJsonValue(1.0) << QJsonValue(-0.5) << 1.0 << -0.5;
}

void tst_TrussJunctionValues::hingeAngles()
{
    QFETCH(QJsonValue, maximum);
    QFETCH(QJsonValue, angle);
    QJsonObject values;
    if (!maximum.isNull()) {
        values["maxHingeAngle"] = maximum;
    }
    if (!angle.isNull()) {
        values["hingeAngle"] = angle;
    }
    const TrussValueReader reader = trussJunctionReaderFor(values);
    QTEST(trussHingeMaxAngle(reader), "expectedMaximum");
    QTEST(trussHingeAngle(reader), "expectedAngle");
}

void tst_TrussJunctionValues::hingeLegs()
{
    JunctionSpec spec = fromJson({{"hingeLengths", QJsonArray{0, 7000}}, {"legLength", 6000}},
                                 true);
    QVERIFY(spec.hinge && !spec.bookHinge);
    QCOMPARE(spec.legs.size(), size_t(2));
    QCOMPARE(spec.legs[0].length, 6000.0);
    QCOMPARE(spec.legs[1].length, 7000.0);
    QCOMPARE(spec.hingeAxis, glm::dvec3(0, 0, 1));
    QCOMPARE(spec.legs[0].sideHint, glm::dvec3(0, -1, 0));

    spec = fromJson({{"hingeLengths", QJsonArray{8000}}}, true);
    QCOMPARE(spec.legs[0].length, 8000.0);
    QCOMPARE(spec.legs[1].length, 8000.0);
    QCOMPARE(fromJson({}, true).legs[1].length, 5000.0);

    spec = fromJson({{"hingeAxis", "horizontal"}}, true);
    QCOMPARE(spec.hingeAxis, glm::dvec3(0, 1, 0));
    QCOMPARE(spec.legs[1].direction, glm::dvec3(1, 0, 0));
    spec = fromJson({{"hingeAxis", "Horizontal"}, {"hingeAngle", M_PI / 2}}, true);
    QVERIFY(near(spec.legs[1].direction, {0, 0, 1}));
    spec = fromJson({{"hingeAngle", M_PI / 2}}, true);
    QVERIFY(near(spec.legs[1].direction, {0, -1, 0}));
    QVERIFY(near(spec.legs[1].sideHint, {1, 0, 0}));

    spec = fromJson({{"hingeStyle", "book hinge"}, {"hingeAngle", 0.5}}, true);
    QVERIFY(spec.bookHinge);
    QCOMPARE(spec.legs[1].length, 1.15 * 250);
    QVERIFY(RigMesh::junctionFits(spec));
}

void tst_TrussJunctionValues::nodeLegs_data()
{
    QTest::addColumn<QJsonObject>("values");
    QTest::addColumn<QList<double>>("lengths");
    QTest::addColumn<int>("style");
    QTest::newRow("welded default") << QJsonObject() << QList<double>{5000, 5000} << 0;
    QTest::newRow("box corner raised to its block")
        << QJsonObject{{"cornerStyle", "box corner"}} << QList<double>{1500, 1500} << 1;
    QTest::newRow("per-leg lengths, last repeated")
        << QJsonObject{{"legDirections", "0 120 240"}, {"nodeLengths", QJsonArray{3000, 4000}}}
        << QList<double>{3000, 4000, 4000} << 0;
    QTest::newRow("bad per-leg length falls back")
        << QJsonObject{{"nodeCount", 3}, {"angle", 2 * M_PI / 3}, {"legLength", 6000},
                       {"nodeLengths", QJsonArray{3000, -1}}}
        << QList<double>{3000, 6000, 6000} << 0;
    QTest::newRow("huge count clamped before conversion")
        << QJsonObject{{"nodeCount", 1e300}} << QList<double>{5000, 5000, 5000, 5000, 5000, 5000}
        << 0;
    QTest::newRow("count rounds half away from zero")
        << QJsonObject{{"nodeCount", 2.5}} << QList<double>{5000, 5000, 5000} << 0;
    QTest::newRow("text overrides the count")
        << QJsonObject{{"nodeCount", 4}, {"legDirections", "0, up"}}
        << QList<double>{5000, 5000} << 0;
}

void tst_TrussJunctionValues::nodeLegs()
{
    QFETCH(QJsonObject, values);
    QFETCH(QList<double>, lengths);
    const JunctionSpec spec = fromJson(values, false);
    QTEST(spec.nodeStyle, "style");
    QCOMPARE(int(spec.legs.size()), lengths.size());
    for (int i = 0; i < lengths.size(); ++i) {
        QCOMPARE(spec.legs[size_t(i)].length, lengths[i]);
    }
    QVERIFY(!spec.hinge);
}

void tst_TrussJunctionValues::blockSizes_data()
{
    QTest::addColumn<QJsonArray>("block");
    QTest::addColumn<glm::dvec3>("size");
    QTest::newRow("one value") << QJsonArray{400} << glm::dvec3(400);
    QTest::newRow("two values") << QJsonArray{400, 500} << glm::dvec3(0);
    QTest::newRow("four values") << QJsonArray{400, 500, 600, 700} << glm::dvec3(400, 500, 600);
}

void tst_TrussJunctionValues::blockSizes()
{
    QFETCH(QJsonArray, block);
    QTEST(fromJson({{"blockSize", block}}, false).blockSize, "size");
}

void tst_TrussJunctionValues::fromObject()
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
    QCOMPARE(plan.trussJunctionSpec().legs.size(), size_t(0));
    add("legDirections", AttributeType::Text, "");
    // An integer count is a number to the junction reader.
    add("nodeCount", AttributeType::Int, 3);
    add("angle", AttributeType::Float, 2 * M_PI / 3);
    add("width", AttributeType::Float, 2900.0);
    add("nodeLengths", AttributeType::Float, QVariantList{4000.0}, AttributeShape::List);
    JunctionSpec spec = plan.trussJunctionSpec();
    QCOMPARE(spec.legs.size(), size_t(3));
    QCOMPARE(spec.width, 2900.0);
    QCOMPARE(spec.legs[2].length, 4000.0);
    QVERIFY(!spec.hinge);

    add("hingeLengths", AttributeType::Float, QVariantList{3000.0, 2000.0}, AttributeShape::List);
    spec = plan.trussJunctionSpec();
    QVERIFY(spec.hinge);
    QCOMPARE(spec.legs[1].length, 2000.0);
}

QTEST_GUILESS_MAIN(tst_TrussJunctionValues)
#include "tst_TrussJunctionValues.moc"
