// Protects the speaker profile JSON: defaults for missing keys, exact kind matching, optional
// keys left out, and a written profile reading back to an equal cabinet.
#include "scene/data/SpeakerCabinet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Tavrin;

class tst_SpeakerCabinet : public QObject
{
    Q_OBJECT

private slots:
    void notAProfile_data();
    void notAProfile();
    void defaultsForMissingKeys();
    void readRules_data();
    void readRules();
    void writeLeavesUnsetKeysOut();
    void roundTrip();
};

void tst_SpeakerCabinet::notAProfile_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("empty") << "";
    QTest::newRow("invalid") << "{kind:";
    QTest::newRow("array") << R"([{"kind":"speaker-profile"}])";
    QTest::newRow("other kind") << R"({"kind":"auto-rig-setup"})";
    QTest::newRow("case differs") << R"({"kind":"Speaker-Profile"})";
    QTest::newRow("trailing blank") << R"({"kind":"speaker-profile "})";
    QTest::newRow("no kind") << R"({"name":"A"})";
}

void tst_SpeakerCabinet::notAProfile()
{
    QFETCH(QString, json);
    QVERIFY(!SpeakerCabinet::fromGeometryJson(json).has_value());
}

void tst_SpeakerCabinet::defaultsForMissingKeys()
{
    const auto c = SpeakerCabinet::fromGeometryJson(R"({"kind":"speaker-profile"})");
    QVERIFY(c.has_value());
    QCOMPARE(*c, SpeakerCabinet());
    QCOMPARE(c->manufacturer, QStringLiteral("Generic"));
    QCOMPARE(c->cabinetKind, SpeakerCabinet::LineArray);
    QCOMPARE(c->rearHeight, 3500.0);
    QCOMPARE(c->weightKg, 50.0);
    QVERIFY(c->flyable);
}

void tst_SpeakerCabinet::readRules_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<double>("rearHeight");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("splays");
    QTest::newRow("height carries to rear") << R"("height":4000)" << 4000.0 << 0 << QList<double>();
    QTest::newRow("rear kept") << R"("height":4000,"rearHeight":3000)" << 3000.0 << 0
                               << QList<double>();
    QTest::newRow("capital kind") << R"("cabinetKind":"Subwoofer")" << 3500.0 << 0
                                  << QList<double>();
    QTest::newRow("subwoofer") << R"("cabinetKind":"subwoofer")" << 3500.0 << 1
                               << QList<double>();
    QTest::newRow("flybar") << R"("cabinetKind":"flybar")" << 3500.0 << 3 << QList<double>();
    QTest::newRow("mistyped height") << R"("height":"tall")" << 3500.0 << 0 << QList<double>();
    QTest::newRow("splays") << R"("splayAngles":[0,"x",2.5])" << 3500.0 << 0
                            << QList<double>({0.0, 0.0, 2.5});
}

void tst_SpeakerCabinet::readRules()
{
    QFETCH(QString, extra);
    const auto c = SpeakerCabinet::fromGeometryJson(
        QStringLiteral(R"({"kind":"speaker-profile",%1})").arg(extra));
    QVERIFY(c.has_value());
    QTEST(c->rearHeight, "rearHeight");
    QTEST(int(c->cabinetKind), "kind");
    QTEST(c->splayAngles, "splays");
}

void tst_SpeakerCabinet::writeLeavesUnsetKeysOut()
{
    SpeakerCabinet c;
    c.maxElements = -2;
    c.flyable = false;
    const QString json = SpeakerCabinet::toGeometryJson(c);
    QVERIFY(!json.contains('\n'));
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(o.keys(), QStringList({"cabinetKind", "depth", "family", "flyable", "height", "kind",
                                    "manufacturer", "model", "name", "rearHeight", "weightKg",
                                    "width"}));
    QCOMPARE(o.value("flyable"), QJsonValue(false));
    QCOMPARE(o.value("cabinetKind").toString(), QStringLiteral("line-array"));
}

void tst_SpeakerCabinet::roundTrip()
{
    SpeakerCabinet c;
    c.name = "K2";
    c.manufacturer = "Maker";
    c.model = "K2-A";
    c.family = "K";
    c.cabinetKind = SpeakerCabinet::PointSource;
    c.width = 13400;
    c.height = 3530;
    c.rearHeight = 2000;
    c.depth = 5600;
    c.weightKg = 56.5;
    c.splayAngles = {0, 0.25, 10};
    c.coverageH = 110;
    c.coverageV = 10;
    c.maxSPL = 147;
    c.impedance = 8;
    c.powerRating = 1200;
    c.maxElements = 24;
    c.maxLoadKg = 1500;
    c.flyable = false;
    const auto back = SpeakerCabinet::fromGeometryJson(SpeakerCabinet::toGeometryJson(c));
    QVERIFY(back.has_value());
    QCOMPARE(*back, c);

    c.cabinetKind = SpeakerCabinet::CabinetKind(9);
    QCOMPARE(SpeakerCabinet::fromGeometryJson(SpeakerCabinet::toGeometryJson(c))->cabinetKind,
             SpeakerCabinet::LineArray);
}

QTEST_GUILESS_MAIN(tst_SpeakerCabinet)
#include "tst_SpeakerCabinet.moc"
