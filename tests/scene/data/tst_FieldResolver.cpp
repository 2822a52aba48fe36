// Field tokens read their options leniently (unknown names and unreadable numbers keep the
// defaults), and formatting rewrites numbers for their quantity kind in the display unit, then
// pads and re-cases, leaving text that is no number alone.
#include "scene/data/FieldResolver.h"
#include "scene/data/SceneUnits.h"

#include <QStandardPaths>
#include <QtTest>

#include <numbers>

using namespace Tavrin;

class tst_FieldResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parseToken_data();
    void parseToken();
    void applyOptions_data();
    void applyOptions();
};

void tst_FieldResolver::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_FieldResolver"));
}

void tst_FieldResolver::parseToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("dp");
    QTest::addColumn<bool>("units");
    QTest::addColumn<int>("pad");
    QTest::addColumn<int>("letterCase");
    QTest::addColumn<int>("emptyRule");
    QTest::newRow("pad") << "address|pad=3"
                         << "address" << -1 << false << 3 << 0 << 0;
    QTest::newRow("every option, blanks trimmed")
        << " key | dp = 2 | units=TRUE | case=title | empty=dash "
        << "key" << 2 << true << 0 << 3 << 1;
    QTest::newRow("units 1, lower, shape") << "k|units=1|case=lower|empty=shape"
                                           << "k" << -1 << true << 0 << 2 << 3;
    QTest::newRow("unreadable and unknown keep defaults")
        << "k|dp=x|pad|colour=red|case=loud|units=yes|empty=line"
        << "k" << -1 << false << 0 << 0 << 2;
    QTest::newRow("empty parts kept apart") << "k||dp=1||case=upper"
                                            << "k" << 1 << false << 0 << 1 << 0;
    QTest::newRow("empty key") << "|dp=1"
                               << "" << 1 << false << 0 << 0 << 0;
}

void tst_FieldResolver::parseToken()
{
    QFETCH(QString, token);
    const ParsedToken parsed = FieldResolver::parseToken(token);
    QTEST(parsed.key, "key");
    QTEST(parsed.options.dp, "dp");
    QTEST(parsed.options.units, "units");
    QTEST(parsed.options.pad, "pad");
    QTEST(parsed.options.letterCase, "letterCase");
    QTEST(parsed.options.emptyRule, "emptyRule");
}

void tst_FieldResolver::applyOptions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("dp");
    QTest::addColumn<bool>("units");
    QTest::addColumn<int>("pad");
    QTest::addColumn<int>("letterCase");
    QTest::addColumn<QString>("text");

    const int none = int(QuantityKind::None);
    const int length = int(QuantityKind::Length);
    const int angle = int(QuantityKind::Angle);
    const int mm = SceneUnits::Millimetres;
    const int m = SceneUnits::Metres;
    const QString pi = QString::number(std::numbers::pi, 'g', 17);
    QTest::newRow("empty stays empty") << "" << length << mm << 2 << true << 3 << 1 << "";
    QTest::newRow("plain number with dp") << "3" << none << mm << 2 << false << 0 << 0 << "3.00";
    QTest::newRow("plain number without dp") << "3" << none << mm << -1 << true << 0 << 0 << "3";
    QTest::newRow("length in mm") << "12340" << length << mm << -1 << false << 0 << 0 << "1234";
    QTest::newRow("length in mm with unit")
        << "12340" << length << mm << -1 << true << 0 << 0 << "1234 mm";
    QTest::newRow("length in m") << "12340" << length << m << -1 << false << 0 << 0 << "1.23";
    QTest::newRow("length in m with unit and dp")
        << "12340" << length << m << 1 << true << 0 << 0 << "1.2 m";
    QTest::newRow("angle") << pi << angle << mm << -1 << false << 0 << 0 << "180.0";
    QTest::newRow("angle with unit")
        << pi << angle << mm << 0 << true << 0 << 0 << QStringLiteral("180\u00B0");
    QTest::newRow("decimal comma is no number")
        << "12,5" << none << mm << 2 << false << 0 << 0 << "12,5";
    QTest::newRow("pad") << "7" << none << mm << -1 << false << 3 << 0 << "007";
    QTest::newRow("pad after sign") << "-7" << none << mm << -1 << false << 3 << 0 << "-007";
    QTest::newRow("pad leading run only")
        << "2.5" << none << mm << -1 << false << 3 << 0 << "002.5";
    QTest::newRow("pad wider run unchanged")
        << "12345" << none << mm << -1 << false << 3 << 0 << "12345";
    QTest::newRow("pad without digits") << "abc" << none << mm << -1 << false << 3 << 0 << "abc";
    QTest::newRow("upper") << "Spot a" << none << mm << -1 << false << 0 << 1 << "SPOT A";
    QTest::newRow("lower") << "Spot A" << none << mm << -1 << false << 0 << 2 << "spot a";
    QTest::newRow("title") << "hello wORLD-foo 2nd" << none << mm << -1 << false << 0 << 3
                           << "Hello World-Foo 2Nd";
}

void tst_FieldResolver::applyOptions()
{
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(int, unit);
    QFETCH(int, dp);
    QFETCH(bool, units);
    QFETCH(int, pad);
    QFETCH(int, letterCase);
    SceneUnits::instance()->setUnit(SceneUnits::Unit(unit));
    FieldOptions options;
    options.dp = dp;
    options.units = units;
    options.pad = pad;
    options.letterCase = letterCase;
    QTEST(FieldResolver::applyOptions(value, options, QuantityKind(kind)), "text");
}

QTEST_GUILESS_MAIN(tst_FieldResolver)
#include "tst_FieldResolver.moc"
