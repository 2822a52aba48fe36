// The grid store reads old and new files alike, never hands out an unusable spacing, saves once
// per change and announces each method flag that changed, and no spacing can ask a view for an
// unbounded number of grid lines.
#include "gui/settings/AppConfig.h"
#include "gui/settings/GridSettings.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace Tavrin;

namespace {

void writeGrid(const QVariantMap &values)
{
    QFile::remove(AppConfig::configFilePath());
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        file.setValue(QStringLiteral("Grid/") + it.key(), it.value());
    }
}

QVariant stored(const char *key)
{
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("Grid/") + QLatin1String(key));
}

} // namespace

class tst_GridSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void load_data();
    void load();
    void setSnapToGridSavesOnceAndSignalsChangedMethods();
    void setMethodSnap_data();
    void setMethodSnap();
    void setVisibleOnlyOnChange();
    void drawnSpacingIsBounded_data();
    void drawnSpacingIsBounded();
};

void tst_GridSettings::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
}

void tst_GridSettings::load_data()
{
    QTest::addColumn<QVariantMap>("file");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QList<bool>>("methods");

    const QList<bool> none{false, false, false};
    QTest::newRow("empty file") << QVariantMap{} << 100.0 << none;
    QTest::newRow("legacy snapToGrid sets all three")
        << QVariantMap{{"snapToGrid", true}} << 100.0 << QList<bool>{true, true, true};
    QTest::newRow("per-method flags win over legacy")
        << QVariantMap{{"snapToGrid", true}, {"snapAngle", false}} << 100.0
        << QList<bool>{true, false, true};
    QTest::newRow("spacing 0") << QVariantMap{{"spacingSu", 0}} << 100.0 << none;
    QTest::newRow("spacing -5") << QVariantMap{{"spacingSu", -5}} << 100.0 << none;
    QTest::newRow("spacing text") << QVariantMap{{"spacingSu", "wide"}} << 100.0 << none;
    QTest::newRow("spacing inf") << QVariantMap{{"spacingSu", "inf"}} << 100.0 << none;
    QTest::newRow("spacing nan") << QVariantMap{{"spacingSu", "nan"}} << 100.0 << none;
    QTest::newRow("spacing 1e-300") << QVariantMap{{"spacingSu", 1e-300}} << 100.0 << none;
    QTest::newRow("spacing 250") << QVariantMap{{"spacingSu", 250.5}} << 250.5 << none;
}

void tst_GridSettings::load()
{
    QFETCH(QVariantMap, file);
    QFETCH(double, spacing);
    QFETCH(QList<bool>, methods);
    writeGrid(file);
    GridSettings &grid = GridSettings::instance();
    grid.load();
    QCOMPARE(grid.spacingSu, spacing);
    for (int method = 0; method < 3; ++method) {
        QCOMPARE(grid.methodSnap(method), methods.at(method));
    }

    grid.save();
    QCOMPARE(stored("snapToGrid").toBool(), methods.contains(true));
    QCOMPARE(stored("snapDistance").toBool(), methods.at(0));
    QCOMPARE(stored("snapAngle").toBool(), methods.at(1));
    QCOMPARE(stored("snapScale").toBool(), methods.at(2));
    QCOMPARE(stored("spacingSu").toDouble(), spacing);
}

void tst_GridSettings::setSnapToGridSavesOnceAndSignalsChangedMethods()
{
    writeGrid({{"snapDistance", true}, {"snapAngle", false}, {"snapScale", true}});
    GridSettings &grid = GridSettings::instance();
    grid.load();
    QSignalSpy methodSpy(&grid, &GridSettings::methodSnapChanged);
    QSignalSpy changedSpy(&grid, &GridSettings::changed);

    grid.setSnapToGrid(true);
    QCOMPARE(methodSpy.size(), 1);
    QCOMPARE(methodSpy.at(0), (QVariantList{1, true}));
    QVERIFY(stored("snapAngle").toBool());
    QCOMPARE(changedSpy.size(), 0);

    grid.setSnapToGrid(true);
    QCOMPARE(methodSpy.size(), 1);

    grid.setSnapToGrid(false);
    QCOMPARE(methodSpy.size(), 4);
    QCOMPARE(methodSpy.at(1), (QVariantList{0, false}));
    QCOMPARE(methodSpy.at(3), (QVariantList{2, false}));
    QCOMPARE(stored("snapToGrid").toBool(), false);
}

void tst_GridSettings::setMethodSnap_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("emits");
    QTest::newRow("method 1 on") << 1 << true << true;
    QTest::newRow("unchanged flag") << 0 << false << false;
    QTest::newRow("method 3") << 3 << true << false;
    QTest::newRow("method -1") << -1 << true << false;
}

void tst_GridSettings::setMethodSnap()
{
    QFETCH(int, method);
    QFETCH(bool, on);
    QFETCH(bool, emits);
    writeGrid({});
    GridSettings &grid = GridSettings::instance();
    grid.load();
    QSignalSpy spy(&grid, &GridSettings::methodSnapChanged);
    grid.setMethodSnap(method, on);
    QCOMPARE(spy.size(), emits ? 1 : 0);
    QCOMPARE(grid.anyMethodSnap(), emits && on);
    QCOMPARE(QFile::exists(AppConfig::configFilePath()) && stored("snapToGrid").isValid(), emits);
}

void tst_GridSettings::setVisibleOnlyOnChange()
{
    writeGrid({});
    GridSettings &grid = GridSettings::instance();
    grid.load();
    QSignalSpy spy(&grid, &GridSettings::changed);
    grid.setVisible(true);
    QCOMPARE(spy.size(), 0);
    grid.setVisible(false);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(stored("visible").toBool(), false);
}

void tst_GridSettings::drawnSpacingIsBounded_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("extent");
    QTest::addColumn<double>("drawn");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("fits") << 100.0 << 10000.0 << 100.0;
    QTest::newRow("coarsened by tens") << 1.0 << 1e6 << 1000.0;
    QTest::newRow("tiny spacing refused") << 1e-12 << 1e4 << 100.0;
    QTest::newRow("infinite spacing refused") << inf << 1e4 << 100.0;
    QTest::newRow("huge extent") << 100.0 << 1e300 << 1e297;
    QTest::newRow("infinite extent") << 100.0 << inf << 100.0;
    QTest::newRow("no extent") << 50.0 << 0.0 << 50.0;
}

void tst_GridSettings::drawnSpacingIsBounded()
{
    QFETCH(double, spacing);
    QFETCH(double, extent);
    QFETCH(double, drawn);
    const double step = GridSettings::drawnSpacing(spacing, extent);
    QVERIFY2(qAbs(step - drawn) <= 1e-9 * drawn, qPrintable(QString::number(step)));
    if (std::isfinite(extent) && extent > 0) {
        QVERIFY(extent / step <= GridSettings::k_maxLinesAcross);
    }
}

QTEST_GUILESS_MAIN(tst_GridSettings)
#include "tst_GridSettings.moc"
