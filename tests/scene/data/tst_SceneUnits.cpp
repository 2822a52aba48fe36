// Lengths shown and typed in the display unit convert to and from scene units (0.1 mm)
// exactly, including the feet-and-inches forms, and the unit choice persists.
#include "scene/data/SceneUnits.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Tavrin;

class tst_SceneUnits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void formatStatic_data();
    void formatStatic();
    void formatMember_data();
    void formatMember();
    void parse_data();
    void parse();
    void niceTickStep_data();
    void niceTickStep();

    void namesAndSuffixes();
    void setUnitSavesAndSignals();
    void loadIgnoresUnknownValues();
    void instanceIsShared();
};

void tst_SceneUnits::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_SceneUnits"));
}

void tst_SceneUnits::init()
{
    QSettings().clear();
}

void tst_SceneUnits::formatStatic_data()
{
    QTest::addColumn<double>("sceneUnits");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("trimZeros");
    QTest::addColumn<QString>("expected");

    QTest::newRow("feet, whole foot trimmed")
        << 3048.0 << int(SceneUnits::Feet) << 1 << true << "1' 0\"";
    QTest::newRow("feet-inches, untrimmed")
        << 3048.0 << int(SceneUnits::FeetInches) << 1 << false << "1' 0.0\"";
    QTest::newRow("inches round up to a foot")
        << 3047.99 << int(SceneUnits::FeetInches) << 1 << true << "1' 0\"";
    QTest::newRow("carry at no decimals")
        << 2946.4 << int(SceneUnits::FeetInches) << 0 << true << "1' 0\"";
    QTest::newRow("negative") << -4572.0 << int(SceneUnits::FeetInches) << 1 << true << "-1' 6\"";
    QTest::newRow("negative rounding to zero has no sign")
        << -1.0 << int(SceneUnits::FeetInches) << 1 << true << "0' 0\"";
    QTest::newRow("trim keeps significant decimals")
        << 3937.0 << int(SceneUnits::FeetInches) << 2 << true << "1' 3.5\"";
    QTest::newRow("negative decimals read as none")
        << 3911.6 << int(SceneUnits::Feet) << -3 << false << "1' 3\"";
    QTest::newRow("inches keep trailing zeros")
        << 25400.0 << int(SceneUnits::Inches) << 2 << true << "100.00 in";
    QTest::newRow("metres") << 12000.0 << int(SceneUnits::Metres) << 2 << false << "1.20 m";
    QTest::newRow("centimetres") << 1234.0 << int(SceneUnits::Centimetres) << 1 << false
                                 << "12.3 cm";
    QTest::newRow("yards") << 9144.0 << int(SceneUnits::Yards) << 2 << false << "1.00 yd";
    QTest::newRow("kilometres") << 15000000.0 << int(SceneUnits::Kilometres) << 3 << false
                                << "1.500 km";
    QTest::newRow("unknown unit is bare millimetres") << 1000.0 << 9 << 1 << false << "100.0";
}

void tst_SceneUnits::formatStatic()
{
    QFETCH(double, sceneUnits);
    QFETCH(int, unit);
    QFETCH(int, decimals);
    QFETCH(bool, trimZeros);
    QFETCH(QString, expected);
    QCOMPARE(SceneUnits::format(sceneUnits, SceneUnits::Unit(unit), decimals, trimZeros), expected);
}

void tst_SceneUnits::formatMember_data()
{
    QTest::addColumn<SceneUnits::Unit>("unit");
    QTest::addColumn<double>("sceneUnits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("millimetres, no decimals") << SceneUnits::Millimetres << 12340.0 << "1234 mm";
    QTest::newRow("metres, two decimals kept") << SceneUnits::Metres << 12000.0 << "1.20 m";
    QTest::newRow("feet-inches, one decimal trimmed")
        << SceneUnits::FeetInches << 4572.0 << "1' 6\"";
    QTest::newRow("feet, half inch") << SceneUnits::Feet << 3937.0 << "1' 3.5\"";
}

void tst_SceneUnits::formatMember()
{
    QFETCH(SceneUnits::Unit, unit);
    QFETCH(double, sceneUnits);
    QFETCH(QString, expected);
    SceneUnits units;
    units.setUnit(unit);
    QCOMPARE(units.format(sceneUnits), expected);
}

void tst_SceneUnits::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SceneUnits::Unit>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    QTest::newRow("sum of marked lengths")
        << "2 m + 30 cm" << SceneUnits::Millimetres << true << 23000.0;
    QTest::newRow("feet and inches") << "5' 6\"" << SceneUnits::FeetInches << true << 16764.0;
    QTest::newRow("dash after foot mark") << "5'-6\"" << SceneUnits::FeetInches << true << 16764.0;
    QTest::newRow("dash after ft") << "5ft - 6\"" << SceneUnits::Feet << true << 16764.0;
    QTest::newRow("space-separated feet and inches")
        << "5 6" << SceneUnits::FeetInches << true << 16764.0;
    QTest::newRow("negated feet and inches")
        << "-5' 6\"" << SceneUnits::FeetInches << true << -16764.0;
    QTest::newRow("minus zero feet six inches") << "-0 6" << SceneUnits::Feet << true << -1524.0;
    QTest::newRow("subtraction without foot mark")
        << "10 - 4" << SceneUnits::Feet << true << 18288.0;
    QTest::newRow("inch mark in millimetres") << "6\"" << SceneUnits::Millimetres << true << 1524.0;
    QTest::newRow("plain number in inches") << "12" << SceneUnits::Inches << true << 3048.0;
    QTest::newRow("marks ignore case") << "5FT" << SceneUnits::Feet << true << 15240.0;
    QTest::newRow("inches mark in feet-inches")
        << "12 in" << SceneUnits::FeetInches << true << 3048.0;
    QTest::newRow("metric mark in feet") << "3 cm" << SceneUnits::Feet << true << 300.0;
    QTest::newRow("metres plain") << "2.5" << SceneUnits::Metres << true << 25000.0;
    QTest::newRow("metres mark") << "2.5m" << SceneUnits::Metres << true << 25000.0;
    QTest::newRow("centimetres in metres") << "250cm" << SceneUnits::Metres << true << 25000.0;
    QTest::newRow("yards") << "1.5 yd" << SceneUnits::Millimetres << true << 13716.0;
    QTest::newRow("kilometres") << "2 km" << SceneUnits::Millimetres << true << 20000000.0;
    QTest::newRow("own suffix") << "3 yd" << SceneUnits::Yards << true << 27432.0;
    QTest::newRow("exponent") << "1e3" << SceneUnits::Millimetres << true << 10000.0;
    QTest::newRow("grouped arithmetic")
        << "(2 m) * 2" << SceneUnits::Millimetres << true << 40000.0;
    QTest::newRow("bare mark") << "mm" << SceneUnits::Millimetres << false << 0.0;
    QTest::newRow("words") << "abc" << SceneUnits::Millimetres << false << 0.0;
    QTest::newRow("two numbers in metres") << "5 6" << SceneUnits::Metres << false << 0.0;
    QTest::newRow("division by zero") << "1/0" << SceneUnits::Millimetres << false << 0.0;
    QTest::newRow("empty") << "" << SceneUnits::Millimetres << false << 0.0;
}

void tst_SceneUnits::parse()
{
    QFETCH(QString, text);
    QFETCH(SceneUnits::Unit, unit);
    QFETCH(bool, ok);
    QFETCH(double, expected);

    const double untouched = -99.0;
    double sceneUnits = untouched;
    QCOMPARE(SceneUnits::parse(text, sceneUnits, unit), ok);
    QCOMPARE(sceneUnits, ok ? expected : untouched);
}

void tst_SceneUnits::niceTickStep_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("usedUnit");

    QTest::newRow("zero scale is one millimetre")
        << 0.0 << 60.0 << int(SceneUnits::Millimetres) << 10.0 << int(SceneUnits::Millimetres);
    QTest::newRow("metres step reported one size up")
        << 15.0 << 60.0 << int(SceneUnits::Metres) << 1000.0 << int(SceneUnits::Centimetres);
    QTest::newRow("negative scale")
        << -15.0 << 60.0 << int(SceneUnits::Metres) << 1000.0 << int(SceneUnits::Centimetres);
    QTest::newRow("exact step is kept")
        << 200.0 << 1.0 << int(SceneUnits::Millimetres) << 200.0 << int(SceneUnits::Millimetres);
    QTest::newRow("centimetre steps")
        << 1500.0 << 1.0 << int(SceneUnits::Millimetres) << 2000.0 << int(SceneUnits::Centimetres);
    QTest::newRow("kilometres") << 5e7 << 1.0 << int(SceneUnits::Metres) << 5e7
                                << int(SceneUnits::Kilometres);
    QTest::newRow("feet below a foot use inches")
        << 2000.0 << 1.0 << int(SceneUnits::Feet) << 2540.0 << int(SceneUnits::Inches);
    QTest::newRow("feet between a foot and a yard")
        << 4000.0 << 1.0 << int(SceneUnits::Feet) << 6096.0 << int(SceneUnits::Feet);
    QTest::newRow("yards") << 10000.0 << 1.0 << int(SceneUnits::Yards) << 18288.0
                           << int(SceneUnits::Yards);
    QTest::newRow("feet-inches whole feet")
        << 6000.0 << 1.0 << int(SceneUnits::FeetInches) << 6096.0 << int(SceneUnits::FeetInches);
    QTest::newRow("feet-inches zero scale")
        << 0.0 << 60.0 << int(SceneUnits::FeetInches) << 3048.0 << int(SceneUnits::FeetInches);
    QTest::newRow("unknown unit at zero scale")
        << 0.0 << 60.0 << 9 << 10.0 << int(SceneUnits::Millimetres);
}

void tst_SceneUnits::niceTickStep()
{
    QFETCH(double, scale);
    QFETCH(double, spacing);
    QFETCH(int, unit);
    QFETCH(double, expected);
    QFETCH(int, usedUnit);

    SceneUnits::Unit used = SceneUnits::Unit(-1);
    QCOMPARE(SceneUnits::niceTickStepSu(scale, spacing, SceneUnits::Unit(unit), &used), expected);
    QCOMPARE(int(used), usedUnit);
    QCOMPARE(SceneUnits::niceTickStepSu(scale, spacing, SceneUnits::Unit(unit), nullptr), expected);
}

void tst_SceneUnits::namesAndSuffixes()
{
    const QStringList names = SceneUnits::allUnitNames();
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.at(SceneUnits::FeetInches), QStringLiteral("Feet + Inches (ft + in)"));
    QCOMPARE(names.at(SceneUnits::Kilometres), QStringLiteral("Kilometres (km)"));
    QVERIFY(SceneUnits::unitSuffix(SceneUnits::FeetInches).isEmpty());
    QVERIFY(SceneUnits::unitSuffix(SceneUnits::Unit(9)).isEmpty());
    QCOMPARE(SceneUnits::unitSuffix(SceneUnits::Yards), QStringLiteral("yd"));
}

void tst_SceneUnits::setUnitSavesAndSignals()
{
    SceneUnits units;
    QCOMPARE(units.unit(), SceneUnits::Millimetres);
    QSignalSpy spy(&units, &SceneUnits::changed);

    units.setUnit(SceneUnits::Metres);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(units.unit(), SceneUnits::Metres);
    QCOMPARE(QSettings().value(QStringLiteral("SceneUnits/unit")).toInt(), 2);

    units.setUnit(SceneUnits::Metres);
    units.setUnit(SceneUnits::Unit(8));
    units.setUnit(SceneUnits::Unit(-1));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(units.unit(), SceneUnits::Metres);
    QCOMPARE(QSettings().value(QStringLiteral("SceneUnits/unit")).toInt(), 2);

    SceneUnits reopened;
    QCOMPARE(reopened.unit(), SceneUnits::Metres);
}

void tst_SceneUnits::loadIgnoresUnknownValues()
{
    QSettings().setValue(QStringLiteral("SceneUnits/unit"), 9);
    SceneUnits units;
    QCOMPARE(units.unit(), SceneUnits::Millimetres);

    QSignalSpy spy(&units, &SceneUnits::changed);
    QSettings().setValue(QStringLiteral("SceneUnits/unit"), 4);
    units.load();
    QCOMPARE(units.unit(), SceneUnits::Inches);
    QSettings().setValue(QStringLiteral("SceneUnits/unit"), 8);
    units.load();
    QCOMPARE(units.unit(), SceneUnits::Inches);
    QCOMPARE(spy.count(), 0);
}

void tst_SceneUnits::instanceIsShared()
{
    SceneUnits *units = SceneUnits::instance();
    QVERIFY(units);
    QCOMPARE(SceneUnits::instance(), units);
    QVERIFY(!units->parent());
}

QTEST_GUILESS_MAIN(tst_SceneUnits)
#include "tst_SceneUnits.moc"
