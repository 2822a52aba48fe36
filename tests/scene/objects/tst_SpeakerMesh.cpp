// Protects flown array geometry: the cabinet box and its wedge, array poses hinged at the front
// edges, plan bounds and front lines, reading cabinets and arrays from a plan (counts capped,
// non-finite values not given) and the splay text in both directions.
#include "scene/objects/other/SpeakerMesh.h"

#include "core/AttributeDefinition.h"
#include "scene/objects/other/EquipmentObject.h"

#include "MeshTestShapes.h"

#include <QtTest>

#include <cmath>

using namespace Tavrin;
using namespace Tavrin::SpeakerMesh;
using MeshTestShapes::signedVolume;

namespace {

ArrayParams array(int count, bool flybar = false)
{
    ArrayParams params;
    params.cabinetCount = count;
    params.hasFlybar = flybar;
    params.flybar.height = 800;
    params.flybar.rearHeight = 800;
    return params;
}

void add(EquipmentObject &plan, const QString &key, AttributeType type, const QVariant &value)
{
    AttributeDefinition leaf;
    leaf.key = key;
    leaf.type = type;
    plan.addDynamicAttribute(leaf)->fromVariant(value);
}

} // namespace

class tst_SpeakerMesh : public QObject
{
    Q_OBJECT

private slots:
    void cabinetBox();
    void emptyArrays();
    void hangingPoses();
    void fromPlan();
    void parseSplays_data();
    void parseSplays();
    void formatSplays();
};

void tst_SpeakerMesh::cabinetBox()
{
    std::vector<glm::dvec3> soup;
    std::vector<glm::dvec3> edges;
    SpeakerCabinet cabinet;
    appendCabinet(cabinet, Pose(), soup, edges);
    QCOMPARE(soup.size(), size_t(36));
    QCOMPARE(edges.size(), size_t(24));
    QVERIFY(std::abs(signedVolume(soup) - 10000.0 * 5000 * 3500) < 1e-3);

    // A rear height of 0 makes a wedge whose rear face is a line at half height.
    cabinet.rearHeight = 0;
    soup.clear();
    edges.clear();
    appendCabinet(cabinet, Pose(), soup, edges);
    QCOMPARE(edges[16], glm::dvec3(-2500, -5000, 1750)); // corner 0
    QCOMPARE(edges[17], glm::dvec3(-2500, -5000, 1750)); // corner 4
    QVERIFY(std::abs(signedVolume(soup) - 10000.0 * 5000 * 3500 / 2) < 1e-3);
}

void tst_SpeakerMesh::emptyArrays()
{
    std::vector<glm::dvec3> soup;
    std::vector<glm::dvec3> edges;
    buildArray(array(0), soup, edges);
    QVERIFY(soup.empty() && edges.empty());
    QCOMPARE(arrayPlanBounds(array(0)), QRectF(-2500, -5000, 5000, 10000));
    QVERIFY(arrayFrontLinesX(array(0)).isEmpty());

    buildArray(array(0, true), soup, edges);
    QCOMPARE(soup.size(), size_t(36));
    double top = -1e9;
    for (const glm::dvec3 &p : soup) {
        top = std::max(top, p.z);
    }
    QCOMPARE(top, 0.0);
}

void tst_SpeakerMesh::hangingPoses()
{
    ArrayParams two = array(2);
    two.splays = {0.0};
    const ArrayLayout layout = solveArray(two);
    QCOMPARE(layout.cabinets.size(), 2);
    QCOMPARE(mapThroughPose(layout.cabinets[0], {0, 0, 3500}), glm::dvec3(0, 0, 0));
    QCOMPARE(mapThroughPose(layout.cabinets[0], {2500, 0, 0}), glm::dvec3(2500, 0, -3500));
    QCOMPARE(mapThroughPose(layout.cabinets[1], {-2500, 0, 0}), glm::dvec3(-2500, 0, -7000));
    QCOMPARE(arrayFrontLinesX(two), (QList<double>{2500, 2500}));
    QCOMPARE(arrayPlanBounds(two), QRectF(-2500, -5000, 5000, 10000));

    const ArrayLayout flown = solveArray(array(1, true));
    QCOMPARE(mapThroughPose(flown.cabinets[0], {0, 0, 3500}), glm::dvec3(0, 0, -800));

    ArrayParams splayed = array(3);
    splayed.topAngle = 0.1;
    splayed.splays = {2, 3};
    const ArrayLayout tilted = solveArray(splayed);
    QCOMPARE(tilted.cabinets[0].angle, 0.1);
    QVERIFY(std::abs(tilted.cabinets[1].angle - (0.1 + 2 * M_PI / 180)) < 1e-15);
    QVERIFY(std::abs(tilted.cabinets[2].angle - (0.1 + 5 * M_PI / 180)) < 1e-15);
    // Each cabinet hangs from the front bottom edge of the one above.
    QVERIFY(glm::length(mapThroughPose(tilted.cabinets[2], {2500, 0, 3500}) -
                        mapThroughPose(tilted.cabinets[1], {2500, 0, 0})) < 1e-9);
    // Aimed down: the fronts move back as the array curls.
    const QList<double> fronts = arrayFrontLinesX(splayed);
    QVERIFY(fronts[0] > fronts[1] && fronts[1] > fronts[2]);
}

void tst_SpeakerMesh::fromPlan()
{
    QCOMPARE(cabinetFromPlan(nullptr), SpeakerCabinet());
    EquipmentObject plan;
    add(plan, "cabinetKind", AttributeType::Text, "Subwoofer");
    add(plan, "height", AttributeType::Float, 4000.0);
    add(plan, "rearHeight", AttributeType::Float, 0.0);
    add(plan, "width", AttributeType::Float, qInf());
    add(plan, "cabinetCount", AttributeType::Int, 2000000000);
    add(plan, "topAngle", AttributeType::Float, qQNaN());
    add(plan, "splayAngles", AttributeType::Text, "1, 2");
    add(plan, "flybarModel", AttributeType::Text, "");
    const SpeakerCabinet cabinet = cabinetFromPlan(&plan);
    QCOMPARE(cabinet.cabinetKind, SpeakerCabinet::Subwoofer);
    QCOMPARE(cabinet.rearHeight, 4000.0);
    QCOMPARE(cabinet.width, 10000.0);

    ArrayParams params = arrayFromPlan(&plan);
    QCOMPARE(params.cabinetCount, MaxCabinets);
    QCOMPARE(params.topAngle, 0.0);
    QCOMPARE(params.splays.size(), MaxCabinets - 1);
    QCOMPARE(params.splays.last(), 2.0);
    QVERIFY(!params.hasFlybar);

    EquipmentObject flown;
    add(flown, "cabinetCount", AttributeType::Int, -3);
    add(flown, "flybarModel", AttributeType::Text, "Grid");
    add(flown, "flybarDepth", AttributeType::Float, 6000.0);
    params = arrayFromPlan(&flown);
    QCOMPARE(params.cabinetCount, 0);
    QVERIFY(params.hasFlybar);
    QCOMPARE(params.flybar.cabinetKind, SpeakerCabinet::Flybar);
    QCOMPARE(params.flybar.height, 800.0);
    QCOMPARE(params.flybar.rearHeight, 800.0);
    QCOMPARE(params.flybar.depth, 6000.0);
    QCOMPARE(params.flybar.width, 10000.0);
}

void tst_SpeakerMesh::parseSplays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("splays");
    QTest::newRow("separators and a degree sign")
        << QString::fromUtf8("0, 1;2  3\u00b0") << 5 << QList<double>{0, 1, 2, 3, 3};
    QTest::newRow("word skipped") << "x, 4" << 2 << QList<double>{4, 4};
    QTest::newRow("empty") << "" << 3 << QList<double>{0, 0, 0};
    QTest::newRow("cut to the count") << "1 2 3" << 1 << QList<double>{1};
    QTest::newRow("count 0") << "1 2 3" << 0 << QList<double>{};
    QTest::newRow("negative count") << "1 2 3" << -2 << QList<double>{};
    QTest::newRow("not a finite angle") << "nan inf 2" << 2 << QList<double>{2, 2};
}

void tst_SpeakerMesh::parseSplays()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QTEST(SpeakerMesh::parseSplays(text, count), "splays");
}

void tst_SpeakerMesh::formatSplays()
{
    QCOMPARE(SpeakerMesh::formatSplays({2, 1.5, 2.123456}), QStringLiteral("2, 1.5, 2.123"));
    QCOMPARE(SpeakerMesh::formatSplays({}), QString());
}

QTEST_GUILESS_MAIN(tst_SpeakerMesh)
#include "tst_SpeakerMesh.moc"
