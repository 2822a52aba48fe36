// The 3D view preferences start from their defaults or the stored values, keep every field in
// range, signal and save only real changes, and never write while persistence is off.
#include "scene/data/Environment3D.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <limits>

using namespace Tavrin;

namespace {

struct DoubleField
{
    std::function<void(Environment3D &, double)> set;
    std::function<double(const Environment3D &)> get;
};

DoubleField field(const QString &name)
{
    if (name == QLatin1String("azimuth")) {
        return {&Environment3D::setSunAzimuth, &Environment3D::sunAzimuth};
    }
    if (name == QLatin1String("altitude")) {
        return {&Environment3D::setSunAltitude, &Environment3D::sunAltitude};
    }
    if (name == QLatin1String("intensity")) {
        return {&Environment3D::setSunIntensity, &Environment3D::sunIntensity};
    }
    if (name == QLatin1String("brightness")) {
        return {&Environment3D::setAmbientBrightness, &Environment3D::ambientBrightness};
    }
    if (name == QLatin1String("ao")) {
        return {&Environment3D::setAoStrength, &Environment3D::aoStrength};
    }
    return {[](Environment3D &e, double v) { e.setTrackpadScroll(int(v)); },
            [](const Environment3D &e) { return double(e.trackpadScroll()); }};
}

QVariant stored(const QString &key)
{
    return QSettings().value(QStringLiteral("Environment3D/") + key);
}

} // namespace

class tst_Environment3D : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void defaultsWithoutStoredSettings();
    void load_data();
    void load();
    void settersKeepRange_data();
    void settersKeepRange();
    void nearZeroValuesCompareWithOffset();
    void saveWritesKeysAndDropsObsolete();
    void persistOffWritesNothing();
    void workingPlane();
    void instanceIsShared();
};

void tst_Environment3D::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_Environment3D"));
}

void tst_Environment3D::init()
{
    QSettings().clear();
}

void tst_Environment3D::defaultsWithoutStoredSettings()
{
    const Environment3D env;
    QCOMPARE(env.sunEnabled(), true);
    QCOMPARE(env.ambientEnabled(), true);
    QCOMPARE(env.sunAzimuth(), 58.0);
    QCOMPARE(env.sunAltitude(), 32.0);
    QCOMPARE(env.sunIntensity(), 1.0);
    QCOMPARE(env.ambientBrightness(), 0.9);
    QCOMPARE(env.aoEnabled(), true);
    QCOMPARE(env.aoStrength(), 200.0);
    QCOMPARE(env.persist(), true);
    QCOMPARE(env.workingPlaneVisible(), false);
    QCOMPARE(env.workingPlaneY(), 0.0);
    QCOMPARE(env.workingPlaneAxis(), 0);
    QCOMPARE(env.trackpadScroll(), 0);
    QVERIFY(env.trackpadScrollOrbits());
}

void tst_Environment3D::load_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<bool>("sun");
    QTest::addColumn<bool>("ambient");
    QTest::addColumn<double>("intensity");
    QTest::addColumn<bool>("ao");
    QTest::addColumn<int>("trackpad");

    QTest::newRow("older lighting switch off")
        << QVariantMap{{"lightingEnabled", false}} << false << false << 1.0 << true << 0;
    QTest::newRow("sun key wins over lighting switch")
        << QVariantMap{{"lightingEnabled", false}, {"sunEnabled", true}} << true << false << 1.0
        << true << 0;
    QTest::newRow("stored values taken as read")
        << QVariantMap{{"sunIntensity", 7.5}, {"aoEnabled", false}, {"trackpadScroll", 1}} << true
        << true << 7.5 << false << 1;
    QTest::newRow("unknown trackpad mode orbits")
        << QVariantMap{{"trackpadScroll", 2}} << true << true << 1.0 << true << 0;
}

void tst_Environment3D::load()
{
    QFETCH(QVariantMap, settings);
    QFETCH(bool, sun);
    QFETCH(bool, ambient);
    QFETCH(double, intensity);
    QFETCH(bool, ao);
    QFETCH(int, trackpad);

    {
        QSettings store;
        store.beginGroup(QStringLiteral("Environment3D"));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            store.setValue(it.key(), it.value());
        }
    }
    const Environment3D env;
    QCOMPARE(env.sunEnabled(), sun);
    QCOMPARE(env.ambientEnabled(), ambient);
    QCOMPARE(env.sunIntensity(), intensity);
    QCOMPARE(env.aoEnabled(), ao);
    QCOMPARE(env.trackpadScroll(), trackpad);
}

void tst_Environment3D::settersKeepRange_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("emits");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("azimuth negative wraps") << "azimuth" << -30.0 << 330.0 << true;
    QTest::newRow("azimuth past a turn wraps") << "azimuth" << 725.0 << 5.0 << true;
    QTest::newRow("azimuth tiny negative stays below 360") << "azimuth" << -1e-20 << 0.0 << true;
    QTest::newRow("azimuth within tolerance") << "azimuth" << 58.0 * (1 + 1e-14) << 58.0 << false;
    QTest::newRow("azimuth not a number ignored") << "azimuth" << nan << 58.0 << false;
    QTest::newRow("altitude low") << "altitude" << 2.0 << 5.0 << true;
    QTest::newRow("altitude high") << "altitude" << 95.0 << 90.0 << true;
    QTest::newRow("intensity high") << "intensity" << 5.0 << 3.0 << true;
    QTest::newRow("intensity negative") << "intensity" << -1.0 << 0.0 << true;
    QTest::newRow("brightness high") << "brightness" << 2.0 << 1.0 << true;
    QTest::newRow("ao strength clamped to current") << "ao" << 500.0 << 200.0 << false;
    QTest::newRow("ao strength lower") << "ao" << 100.0 << 100.0 << true;
    QTest::newRow("trackpad unknown mode is orbit") << "trackpad" << 2.0 << 0.0 << false;
    QTest::newRow("trackpad pan") << "trackpad" << 1.0 << 1.0 << true;
}

void tst_Environment3D::settersKeepRange()
{
    QFETCH(QString, setter);
    QFETCH(double, input);
    QFETCH(double, expected);
    QFETCH(bool, emits);

    Environment3D env;
    QSignalSpy spy(&env, &Environment3D::changed);
    const DoubleField f = field(setter);
    f.set(env, input);
    QCOMPARE(f.get(env), expected);
    QCOMPARE(spy.count(), emits ? 1 : 0);
}

void tst_Environment3D::nearZeroValuesCompareWithOffset()
{
    Environment3D env;
    env.setAmbientBrightness(0.0);
    env.setSunIntensity(0.0);
    QSignalSpy spy(&env, &Environment3D::changed);

    env.setAmbientBrightness(1e-14);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(env.ambientBrightness(), 0.0);

    // Without an offset a value near zero compares relative to itself, so this is a change.
    env.setSunIntensity(1e-14);
    QCOMPARE(spy.count(), 1);
}

void tst_Environment3D::saveWritesKeysAndDropsObsolete()
{
    QSettings().setValue(QStringLiteral("Environment3D/sketchTonesEnabled"), true);
    Environment3D env;
    QSignalSpy spy(&env, &Environment3D::changed);

    env.setSunEnabled(false);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!QSettings().contains(QStringLiteral("Environment3D/sketchTonesEnabled")));
    QCOMPARE(stored("sunEnabled").toBool(), false);
    QCOMPARE(stored("ambientEnabled").toBool(), true);
    QCOMPARE(stored("aoEnabled").toBool(), true);
    QCOMPARE(stored("sunIntensity").toDouble(), 1.0);
    QCOMPARE(stored("trackpadScroll").toInt(), 0);

    env.setSunEnabled(false);
    QCOMPARE(spy.count(), 1);

    // Fields that last only for the process are never written.
    env.setSunAzimuth(90.0);
    QVERIFY(!QSettings().contains(QStringLiteral("Environment3D/sunAzimuth")));

    const Environment3D reopened;
    QCOMPARE(reopened.sunEnabled(), false);
    QCOMPARE(reopened.sunAzimuth(), 58.0);
}

void tst_Environment3D::persistOffWritesNothing()
{
    Environment3D env;
    QSignalSpy spy(&env, &Environment3D::changed);
    env.setSunIntensity(2.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(stored("sunIntensity").toDouble(), 2.5);

    env.setPersist(false);
    env.setSunIntensity(1.5);
    env.setAoEnabled(false);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(stored("sunIntensity").toDouble(), 2.5);
    QCOMPARE(stored("aoEnabled").toBool(), true);
}

void tst_Environment3D::workingPlane()
{
    Environment3D env;
    QSignalSpy spy(&env, &Environment3D::changed);
    env.setWorkingPlaneY(3.0);
    QCOMPARE(spy.count(), 1);

    env.setWorkingPlaneAxis(0);
    env.setWorkingPlaneAxis(5);
    env.setWorkingPlaneAxis(-1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(env.workingPlaneAxis(), 0);
    QCOMPARE(env.workingPlaneY(), 3.0);

    env.setWorkingPlaneAxis(2);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(env.workingPlaneAxis(), 2);
    QCOMPARE(env.workingPlaneY(), 0.0);
    QVERIFY(QSettings().allKeys().isEmpty());
}

void tst_Environment3D::instanceIsShared()
{
    Environment3D *env = Environment3D::instance();
    QVERIFY(env);
    QCOMPARE(Environment3D::instance(), env);
    QVERIFY(!env->parent());
}

QTEST_GUILESS_MAIN(tst_Environment3D)
#include "tst_Environment3D.moc"
