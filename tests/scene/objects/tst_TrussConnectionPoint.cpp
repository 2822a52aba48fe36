// Protects what truss faces are as products and how they join: the connection-point JSON (one
// point per element, poses only from three numbers), end type names, coupler labels and the
// compact sorted coupler text, and the joining rule's order of tests and exact refusal sentences.
#include "scene/objects/other/TrussConnectionPoint.h"

#include <QJsonArray>
#include <QtTest>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::TrussEndType)

namespace {

TrussConnectionPoint point(TrussEndType type, const QString &family = QString(),
                           const TrussCoupler &coupler = TrussCoupler())
{
    TrussConnectionPoint p;
    p.endType = type;
    p.family = family;
    p.coupler = coupler;
    return p;
}

TrussCoupler coupler(const QString &name, const QString &part, TrussEndType type)
{
    TrussCoupler c;
    c.name = name;
    c.partNumber = part;
    c.endType = type;
    return c;
}

} // namespace

class tst_TrussConnectionPoint : public QObject
{
    Q_OBJECT

private slots:
    void endTypeNames_data();
    void endTypeNames();
    void parsePoints();
    void parseForms_data();
    void parseForms();
    void couplerText();
    void joins_data();
    void joins();
};

void tst_TrussConnectionPoint::endTypeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TrussEndType>("type");
    QTest::newRow("capitalised") << "Male" << TrussEndType::Male;
    QTest::newRow("capitals, blanks") << "  FEMALE " << TrussEndType::Female;
    QTest::newRow("one letter") << "g" << TrussEndType::Genderless;
    QTest::newRow("f") << "F" << TrussEndType::Female;
    QTest::newRow("empty") << "" << TrussEndType::Unspecified;
    QTest::newRow("unknown") << "mail" << TrussEndType::Unspecified;
}

void tst_TrussConnectionPoint::endTypeNames()
{
    QFETCH(QString, name);
    QFETCH(TrussEndType, type);
    QCOMPARE(trussEndTypeFromName(name), type);
    QCOMPARE(trussEndTypeFromName(trussEndTypeName(type)), type);
}

void tst_TrussConnectionPoint::parsePoints()
{
    const QList<TrussConnectionPoint> points = parseTrussConnectionPoints(QStringLiteral(
        R"([{"position": [0, 0, 0], "endType": "male", "rotation": [0, 0, 1.5]},
            {"endType": "F"},
            {"position": [1, 2], "rotation": [1, 1, 1]},
            {"position": [1, "x", 3], "family": "  Alu 30 ", "compatible": [" ", "Alu 40 ", 7],
             "coupler": {"name": " Half ", "partNumber": "HC-1", "endType": "m"}},
            5])"));
    QCOMPARE(points.size(), 5);
    QVERIFY(points[0].hasPose);
    QCOMPARE(points[0].endType, TrussEndType::Male);
    QCOMPARE(points[0].rotation, glm::dvec3(0, 0, 1.5));
    QVERIFY(std::abs(points[0].outwardDirection().y - std::sin(1.5)) < 1e-12);
    QVERIFY(!points[1].hasPose);
    QCOMPARE(points[1].endType, TrussEndType::Female);
    QVERIFY(!points[2].hasPose);
    QCOMPARE(points[2].rotation, glm::dvec3(0));
    QCOMPARE(points[3].position, glm::dvec3(1, 0, 3));
    QCOMPARE(points[3].family, QStringLiteral("Alu 30"));
    QCOMPARE(points[3].compatible, QStringList{QStringLiteral("Alu 40")});
    QCOMPARE(points[3].coupler, coupler("Half", "HC-1", TrussEndType::Male));
    QCOMPARE(points[4].endType, TrussEndType::Unspecified);
    QVERIFY(!points[4].hasPose);

    QCOMPARE(trussPointAt(points, 1).endType, TrussEndType::Female);
    QCOMPARE(trussPointAt(points, 5).endType, TrussEndType::Unspecified);
    QCOMPARE(trussPointAt(points, -1).family, QString());
}

void tst_TrussConnectionPoint::parseForms_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("count");
    QTest::newRow("array value") << QJsonValue(QJsonArray{QJsonObject(), QJsonObject()}) << 2;
    QTest::newRow("text of an array") << QJsonValue(QStringLiteral(" [{}] ")) << 1;
    QTest::newRow("array of one number") << QJsonValue(QStringLiteral("[1]")) << 1;
    QTest::newRow("top-level object") << QJsonValue(QStringLiteral("{\"a\": 1}")) << 0;
    QTest::newRow("blank text") << QJsonValue(QStringLiteral("   ")) << 0;
    QTest::newRow("broken text") << QJsonValue(QStringLiteral("[{")) << 0;
    QTest::newRow("object value") << QJsonValue(QJsonObject()) << 0;
    QTest::newRow("number") << QJsonValue(3) << 0;
    QTest::newRow("null") << QJsonValue() << 0;
}

void tst_TrussConnectionPoint::parseForms()
{
    QFETCH(QJsonValue, value);
    QTEST(int(parseTrussConnectionPoints(value).size()), "count");
}

void tst_TrussConnectionPoint::couplerText()
{
    const TrussCoupler full = coupler("Half Coupler", "HC-30", TrussEndType::Female);
    QCOMPARE(formatTrussCoupler(full),
             QStringLiteral(R"({"endType":"Female","name":"Half Coupler","partNumber":"HC-30"})"));
    QCOMPARE(parseTrussCoupler(formatTrussCoupler(full)), full);
    QCOMPARE(formatTrussCoupler(coupler("", "HC-30", TrussEndType::Unspecified)),
             QStringLiteral(R"({"partNumber":"HC-30"})"));
    QCOMPARE(formatTrussCoupler(coupler(" ", " ", TrussEndType::Male)), QString());
    QCOMPARE(parseTrussCoupler(QStringLiteral("[1]")), TrussCoupler());
    QCOMPARE(parseTrussCoupler(QStringLiteral("  ")), TrussCoupler());

    QCOMPARE(full.label(), QStringLiteral("Half Coupler (HC-30)"));
    QCOMPARE(coupler("", " HC-30 ", TrussEndType::Male).label(), QStringLiteral("HC-30"));
    QVERIFY(coupler("", " HC-30 ", TrussEndType::Male).isNamed());
    QCOMPARE(coupler("Pin", "Pin", TrussEndType::Male).label(), QStringLiteral("Pin"));
    QCOMPARE(TrussCoupler().label(), QString());
    QVERIFY(!coupler("  ", "", TrussEndType::Male).isNamed());
}

void tst_TrussConnectionPoint::joins_data()
{
    QTest::addColumn<int>("aEnd");
    QTest::addColumn<QString>("aFamily");
    QTest::addColumn<QStringList>("aCompatible");
    QTest::addColumn<QString>("aCoupler"); // coupler text
    QTest::addColumn<int>("bEnd");
    QTest::addColumn<QString>("bFamily");
    QTest::addColumn<QString>("bCoupler");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("couplerName");
    QTest::addColumn<QString>("message");

    const int m = int(TrussEndType::Male);
    const int f = int(TrussEndType::Female);
    const int g = int(TrussEndType::Genderless);
    const int u = int(TrussEndType::Unspecified);
    const QString none;
    const QStringList no;
    QTest::newRow("male, female") << m << none << no << none << f << none << none << 0 << none
                                  << none;
    QTest::newRow("genderless pair") << g << none << no << none << g << none << none << 0 << none
                                     << none;
    QTest::newRow("unspecified joins anything") << u << none << no << none << m << none << none
                                                << 0 << none << none;
    QTest::newRow("families differ in case and blanks")
        << m << "  alu   30 " << no << none << f << "ALU 30" << none << 0 << none << none;
    QTest::newRow("family on one side only") << m << "Alu 30" << no << none << f << none << none
                                             << 0 << none << none;
    QTest::newRow("listed as compatible, any case")
        << m << "Alu 30" << QStringList{"alu 40"} << none << f << "Alu 40" << none << 0 << none
        << none;
    QTest::newRow("families refuse before end types")
        << m << "Alu 30" << no << none << m << "Steel" << none << 2 << none
        << "These truss pieces don't connect: Alu 30 is not compatible with Steel.";
    QTest::newRow("male, male")
        << m << none << no << none << m << none << none << 2 << none
        << "These truss ends don't mate: both are male.";
    QTest::newRow("male, genderless, coupler that does not help")
        << m << none << no << R"({"name":"Half","endType":"Male"})" << g << none << none << 2
        << none
        << "These truss ends don't mate: a male end can't join a genderless end, and no "
           "coupler bridges them.";
    QTest::newRow("b's named coupler without end type")
        << m << none << no << none << g << none << R"({"partNumber":"X"})" << 2 << none
        << "These truss ends don't mate: a male end can't join a genderless end, and no "
           "coupler bridges them.";
    QTest::newRow("a's coupler bridges")
        << m << none << no << R"({"name":"Half","endType":"Female"})" << m << none
        << R"({"name":"Other","endType":"Female"})" << 1 << "Half" << none;
    QTest::newRow("b's coupler bridges")
        << f << none << no << none << f << none << R"({"name":"Spigot","endType":"Male"})" << 1
        << "Spigot" << none;
    QTest::newRow("unnamed coupler is none")
        << m << none << no << R"({"endType":"Female"})" << m << none << none << 2 << none
        << "These truss ends don't mate: both are male.";
}

void tst_TrussConnectionPoint::joins()
{
    QFETCH(int, aEnd);
    QFETCH(QString, aFamily);
    QFETCH(QStringList, aCompatible);
    QFETCH(QString, aCoupler);
    QFETCH(int, bEnd);
    QFETCH(QString, bFamily);
    QFETCH(QString, bCoupler);
    TrussConnectionPoint a = point(TrussEndType(aEnd), aFamily, parseTrussCoupler(aCoupler));
    a.compatible = aCompatible;
    const TrussConnectionPoint b = point(TrussEndType(bEnd), bFamily, parseTrussCoupler(bCoupler));
    const TrussJoin join = resolveTrussJoin(a, b);
    QTEST(join.kind, "kind");
    QTEST(join.coupler.name, "couplerName");
    QTEST(join.message, "message");
    QTEST(trussJoinRefusal(a, b), "message");
}

QTEST_APPLESS_MAIN(tst_TrussConnectionPoint)
#include "tst_TrussConnectionPoint.moc"
