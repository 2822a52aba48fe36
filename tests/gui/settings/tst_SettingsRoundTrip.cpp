// What one run of the program saves (config.ini groups of every store and the theme in the
// platform store), the next run reads back unchanged.
#include "gui/settings/AppConfig.h"
#include "gui/settings/GridSettings.h"
#include "gui/settings/RecentColors.h"
#include "gui/settings/ToolLayoutConfig.h"
#include "gui/theme/ThemeManager.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace Tavrin;

namespace {

const char *const k_readBackVariable = "TAVRIN_SETTINGS_READ_BACK";

} // namespace

class tst_SettingsRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nextRunReadsWhatThisRunSaved();
    void readBack();
};

void tst_SettingsRoundTrip::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
}

void tst_SettingsRoundTrip::nextRunReadsWhatThisRunSaved()
{
    if (qEnvironmentVariableIsSet(k_readBackVariable)) {
        QSKIP("the reading run");
    }
    QFile::remove(AppConfig::configFilePath());
    QFile::remove(QSettings().fileName());

    AppConfig config = AppConfig::load();
    config.snapEnabled = false;
    config.onLineStrength = 7.5;
    config.language = QStringLiteral("zh_CN");
    config.rhiBackend = AppConfig::RhiBackend::Direct3D12;
    config.autosaveIntervalMinutes = 500;
    config.pushRecentFile(QStringLiteral("/shows/old.tavrin"));
    config.pushRecentFile(QStringLiteral("/shows/new, with comma.tavrin"));
    config.privacyNoticeVersion = 3;
    config.save();

    GridSettings &grid = GridSettings::instance();
    grid.spacingSu = 250;
    grid.save();
    grid.setVisible(false);
    grid.setMethodSnap(2, true);

    RecentColors::instance().add(RecentColors::Fill, QColor(10, 20, 30, 40));
    ToolLayoutConfig::instance().reorder(QStringLiteral("Drawing"), {"b", "a"});
    ToolLayoutConfig::instance().removeTool(QStringLiteral("c"));
    ThemeManager::instance().setTheme("Dark");

    QProcess next;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(k_readBackVariable), QStringLiteral("1"));
    next.setProcessEnvironment(environment);
    next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("readBack")});
    QVERIFY(next.waitForFinished(20000));
    QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0,
             next.readAllStandardOutput().constData());
}

void tst_SettingsRoundTrip::readBack()
{
    if (!qEnvironmentVariableIsSet(k_readBackVariable)) {
        QSKIP("run by nextRunReadsWhatThisRunSaved in a process of its own");
    }
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(QFile::exists(configHome + QStringLiteral("/Tavrin Vandrel/config.ini")));
    QVERIFY(QFile::exists(configHome + QStringLiteral("/tavrinvandrel.com/Tavrin Vandrel.conf")));

    const AppConfig config = AppConfig::load();
    QVERIFY(!config.snapEnabled);
    QCOMPARE(config.onLineStrength, 7.5);
    QCOMPARE(config.language, QStringLiteral("zh_CN"));
    QCOMPARE(config.rhiBackend, AppConfig::RhiBackend::Direct3D12);
    QCOMPARE(config.autosaveIntervalMinutes, 500);
    QCOMPARE(config.recentFiles, (QStringList{QStringLiteral("/shows/new, with comma.tavrin"),
                                              QStringLiteral("/shows/old.tavrin")}));
    QCOMPARE(config.privacyNoticeVersion, 3);

    const GridSettings &grid = GridSettings::instance();
    QCOMPARE(grid.spacingSu, 250.0);
    QVERIFY(!grid.visible);
    QVERIFY(!grid.methodSnap(0) && !grid.methodSnap(1) && grid.methodSnap(2));

    QCOMPARE(RecentColors::instance().colors(RecentColors::Fill),
             QList<QColor>{QColor(10, 20, 30, 40)});
    QCOMPARE(ToolLayoutConfig::instance().displayKeys(QStringLiteral("Drawing")),
             (QStringList{"b", "a"}));
    QCOMPARE(ThemeManager::instance().currentName(), "Dark");
}

QTEST_MAIN(tst_SettingsRoundTrip)
#include "tst_SettingsRoundTrip.moc"
