// Protects hang point text: tolerant reading, unit directions, defaults left out when writing,
// the mount rule, riggability, and one undo step only when the text changes.
#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetOrigin.h"

#include <QtTest>

using namespace Tavrin;
using AssetOrigin::HangPoint;
Q_DECLARE_METATYPE(glm::dvec3)

class tst_HangPoints : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void writing();
    void mountPoint();
    void riggable_data();
    void riggable();
    void storeIsOneStep();
};

void tst_HangPoints::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<glm::dvec3>("pos");
    QTest::addColumn<glm::dvec3>("dir");
    const glm::dvec3 o(0, 0, 0);
    const glm::dvec3 up(0, 0, 1);
    QTest::newRow("empty") << "" << 0 << "" << o << up;
    QTest::newRow("not an array") << R"({"name":"A"})" << 0 << "" << o << up;
    QTest::newRow("two-number pos") << R"([{"name":"A","pos":[1,2]}])" << 1 << "A" << o << up;
    QTest::newRow("zero dir") << R"([{"name":"B","pos":[1,"x",3],"dir":[0,0,0]}])" << 1 << "B"
                              << glm::dvec3(1, 0, 3) << up;
    QTest::newRow("long dir normalised") << R"([{"dir":[0,5,0]}])" << 1 << "" << o
                                         << glm::dvec3(0, 1, 0);
    QTest::newRow("non-object element") << R"([7,{"name":"C"}])" << 2 << "" << o << up;
}

void tst_HangPoints::reading()
{
    QFETCH(QString, text);
    const QList<HangPoint> points = AssetOrigin::hangPointsFromJson(text);
    QTEST(int(points.size()), "count");
    if (!points.isEmpty()) {
        QTEST(points[0].name, "name");
        QTEST(points[0].pos, "pos");
        QTEST(points[0].dir, "dir");
    }
}

void tst_HangPoints::writing()
{
    QCOMPARE(AssetOrigin::hangPointsJson({}), QString());
    HangPoint a;
    a.name = "A";
    a.pos = {1, 2, 3};
    a.rot = {0, 0, 1e-10};
    QCOMPARE(AssetOrigin::hangPointsJson({a}), QStringLiteral(R"([{"kind":"","name":"A","pos":[1,2,3]}])"));
    // A dir of [0,0,5] reads as straight up and is not written back.
    const QList<HangPoint> read = AssetOrigin::hangPointsFromJson(R"([{"name":"A","dir":[0,0,5]}])");
    QVERIFY(!AssetOrigin::hangPointsJson(read).contains("dir"));

    HangPoint b;
    b.name = "Hook";
    b.kind = "mount";
    b.dir = {1, 0, 0};
    b.rot = {0, 90, 0};
    const QList<HangPoint> list{a, b};
    QList<HangPoint> back = AssetOrigin::hangPointsFromJson(AssetOrigin::hangPointsJson(list));
    back[0].rot = a.rot; // the tiny turn is dropped on writing
    QCOMPARE(back, list);
}

void tst_HangPoints::mountPoint()
{
    Asset asset;
    HangPoint mount = AssetOrigin::fixtureMountPoint(&asset);
    QCOMPARE(mount.name, QStringLiteral("Mount"));
    QCOMPARE(mount.kind, QStringLiteral("mount"));
    QCOMPARE(mount.pos, glm::dvec3(0, 0, 0));
    asset.attributeByName("HangPoints")
        ->fromVariant(R"([{"name":"Cap","kind":"Mount","pos":[1,1,1]},)"
                      R"({"name":"Clamp","kind":"mount","pos":[0,0,500]},)"
                      R"({"name":"Second","kind":"mount"}])");
    mount = AssetOrigin::fixtureMountPoint(&asset);
    QCOMPARE(mount.name, QStringLiteral("Clamp"));
    QCOMPARE(mount.pos, glm::dvec3(0, 0, 500));
}

void tst_HangPoints::riggable_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("hangPoints");
    QTest::addColumn<QString>("gdtf");
    QTest::addColumn<bool>("riggable");
    QTest::newRow("plain") << "Chair" << "" << "" << false;
    QTest::newRow("with a point") << "Chair" << R"([{"name":"P"}])" << "" << true;
    QTest::newRow("hoist") << "Hoist" << "" << "" << true;
    QTest::newRow("case matters") << "hoist" << "" << "" << false;
    QTest::newRow("fixture") << "" << "" << "abc" << true;
}

void tst_HangPoints::riggable()
{
    QFETCH(QString, type);
    QFETCH(QString, hangPoints);
    QFETCH(QString, gdtf);
    Asset asset;
    asset.attributeByName("EquipmentType")->fromVariant(type);
    asset.attributeByName("HangPoints")->fromVariant(hangPoints);
    asset.attributeByName("GdtfArchiveId")->fromVariant(gdtf);
    QTEST(AssetOrigin::isRiggable(&asset), "riggable");
    QVERIFY(!AssetOrigin::isRiggable(nullptr));
}

void tst_HangPoints::storeIsOneStep()
{
    Document document;
    auto *asset = static_cast<Asset *>(document.addObject(std::make_unique<Asset>()));
    HangPoint p;
    p.name = "Point 1";
    p.pos = {10, 0, 0};
    AssetOrigin::setHangPoints(&document, asset, {p});
    QCOMPARE(document.undoStackNames(), QStringList({"Edit Hang Points"}));
    AssetOrigin::setHangPoints(&document, asset, {p});
    QCOMPARE(document.undoStackNames().size(), 1);
    QCOMPARE(AssetOrigin::hangPoints(asset), QList<HangPoint>({p}));
    AssetOrigin::setHangPoints(&document, asset, {});
    QCOMPARE(asset->attributeByName("HangPoints")->toVariant().toString(), QString());
    QCOMPARE(document.undoStackNames().size(), 2);
}

QTEST_GUILESS_MAIN(tst_HangPoints)
#include "tst_HangPoints.moc"
