// config.ini reads back what was saved, switches snapping on exactly once, keeps other stores'
// groups, cuts oversized lists, and the recent-file and untitled-name rules give their exact texts.
#include "gui/settings/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace Tavrin;

class tst_AppConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newInstallationGetsDefaultsAndMarker();
    void snappingIsSwitchedOnOnce();
    void valuesLoadAsStored_data();
    void valuesLoadAsStored();
    void saveKeepsOtherGroups();
    void oversizedRecentArrayIsCut();
    void pushRecentFile_data();
    void pushRecentFile();
    void untitledTitle();
    void untitledScratchPath_data();
    void untitledScratchPath();
    void legacyRecentPathsMove();
};

void tst_AppConfig::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
    // The folders are the test's own (set by the test runner), never the user's.
    QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QLatin1String("test-homes")));
    QCOMPARE(AppConfig::configFilePath(), qEnvironmentVariable("XDG_CONFIG_HOME") +
                                              QStringLiteral("/Tavrin Vandrel/config.ini"));
}

void tst_AppConfig::init()
{
    QFile::remove(AppConfig::configFilePath());
}

void tst_AppConfig::newInstallationGetsDefaultsAndMarker()
{
    const AppConfig c = AppConfig::load();
    QVERIFY(c.snapEnabled && c.snapEndpoints && c.snapIntersections && c.snapMidpoints &&
            c.snapOnLine);
    QCOMPARE(c.endpointStrength, 100.0);
    QCOMPARE(c.intersectionStrength, 80.0);
    QCOMPARE(c.midpointStrength, 50.0);
    QCOMPARE(c.onLineStrength, 2.0);
    QVERIFY(c.lastFilePath.isEmpty() && c.recentFiles.isEmpty());
    QVERIFY(c.autoloadLastFile && c.autosaveOnClose && c.promptOnCloseUnsaved &&
            c.autosaveEnabled && c.autoUpdateTables && c.showPerformanceReadout);
    QCOMPARE(c.autosaveIntervalMinutes, 5);
    QCOMPARE(c.maxSavedUndoSteps, 100);
    QVERIFY(c.compressedDwgImport);
    QVERIFY(c.language.isEmpty() && c.keyboardLayout.isEmpty());
    QCOMPARE(c.rhiBackend, AppConfig::RhiBackend::Direct3D11);
    QCOMPARE(c.disclaimerDismissedVersion, 0);
    QVERIFY(c.mcpServerEnabled && c.crashReports && c.usageStats);
    QCOMPARE(c.privacyNoticeVersion, 0);

    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Snapping/enabled")).toBool(), true);
    QCOMPARE(file.value(QStringLiteral("Snapping/enabledDefaultedOn")).toBool(), true);
    QCOMPARE(file.allKeys().size(), 2);
}

void tst_AppConfig::snappingIsSwitchedOnOnce()
{
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Snapping/enabled"), false);
    }
    AppConfig c = AppConfig::load();
    QVERIFY(c.snapEnabled);

    c.snapEnabled = false;
    c.save();
    QVERIFY(!AppConfig::load().snapEnabled);
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QVERIFY(file.value(QStringLiteral("Snapping/enabledDefaultedOn")).toBool());
}

void tst_AppConfig::valuesLoadAsStored_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("savedAs");

    const QString backend = QStringLiteral("Graphics/rhiBackend");
    QTest::newRow("Direct3D12 padded") << backend << " Direct3D12 "
                                       << "rhiBackend"
                                       << "1"
                                       << "d3d12";
    QTest::newRow("d3d12") << backend << "D3D12"
                           << "rhiBackend"
                           << "1"
                           << "d3d12";
    QTest::newRow("direct3d11") << backend << "direct3d11"
                                << "rhiBackend"
                                << "0"
                                << "d3d11";
    QTest::newRow("unknown backend") << backend << "vulkan"
                                     << "rhiBackend"
                                     << "0"
                                     << "d3d11";
    const QString interval = QStringLiteral("Document/autosaveIntervalMinutes");
    QTest::newRow("interval 0") << interval << "0"
                                << "interval"
                                << "0"
                                << "0";
    QTest::newRow("interval 500") << interval << "500"
                                  << "interval"
                                  << "500"
                                  << "500";
    QTest::newRow("malformed interval") << interval << "soon"
                                        << "interval"
                                        << "0"
                                        << "0";
}

void tst_AppConfig::valuesLoadAsStored()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, savedAs);
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(key, text);
    }
    const AppConfig c = AppConfig::load();
    const int value =
        field == QLatin1String("rhiBackend") ? int(c.rhiBackend) : c.autosaveIntervalMinutes;
    QCOMPARE(QString::number(value), expected);
    c.save();
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(key).toString(), savedAs);
}

void tst_AppConfig::saveKeepsOtherGroups()
{
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Grid/spacingSu"), 250);
        file.setValue(QStringLiteral("ToolLayout/removed"), QStringList{QStringLiteral("a")});
        file.setValue(QStringLiteral("ShortcutLearning/activeMs"), 1234);
    }
    AppConfig c = AppConfig::load();
    c.language = QStringLiteral("de");
    c.pushRecentFile(QStringLiteral("/plans/a.tavrin"));
    c.save();

    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Grid/spacingSu")).toInt(), 250);
    QCOMPARE(file.value(QStringLiteral("ToolLayout/removed")).toStringList(),
             QStringList{QStringLiteral("a")});
    QCOMPARE(file.value(QStringLiteral("ShortcutLearning/activeMs")).toInt(), 1234);
    QCOMPARE(file.value(QStringLiteral("Document/RecentFiles/1/path")).toString(),
             QStringLiteral("/plans/a.tavrin"));
    QCOMPARE(file.value(QStringLiteral("Document/RecentFiles/size")).toInt(), 1);
    QCOMPARE(AppConfig::load().language, QStringLiteral("de"));
}

void tst_AppConfig::oversizedRecentArrayIsCut()
{
    // A hand-edited size near 2^31 must not make start-up walk two billion entries.
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Document/RecentFiles/size"), 2147483000);
        file.setValue(QStringLiteral("Document/RecentFiles/1/path"), QStringLiteral("/a.tavrin"));
    }
    QElapsedTimer timer;
    timer.start();
    const AppConfig c = AppConfig::load();
    QCOMPARE(c.recentFiles.size(), AppConfig::k_maxReadEntries);
    QCOMPARE(c.recentFiles.first(), QStringLiteral("/a.tavrin"));
    QVERIFY(timer.elapsed() < 2000);
}

void tst_AppConfig::pushRecentFile_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("after");

    QStringList ten;
    for (int i = 0; i < 10; ++i) {
        ten << QStringLiteral("/other/%1.tavrin").arg(i);
    }
    QTest::newRow("case-insensitive duplicate leaves ten")
        << (QStringList{"/a/b.TAVRIN"} + ten) << "/a/B.tavrin"
        << (QStringList{"/a/B.tavrin"} + ten.mid(0, 9));
    QTest::newRow("eleventh drops the oldest")
        << ten << "/new.tavrin" << (QStringList{"/new.tavrin"} + ten.mid(0, 9));
    QTest::newRow("empty path changes nothing") << ten << "" << ten;
    QTest::newRow("moves to the head")
        << QStringList{"/x", "/y", "/z"} << "/z" << QStringList{"/z", "/x", "/y"};
    QTest::newRow("separators made native")
        << QStringList{} << "/a//b/../c" << QStringList{QDir::toNativeSeparators("/a//b/../c")};
}

void tst_AppConfig::pushRecentFile()
{
    QFETCH(QStringList, before);
    QFETCH(QString, path);
    QFETCH(QStringList, after);
    AppConfig c;
    c.recentFiles = before;
    c.pushRecentFile(path);
    QCOMPARE(c.recentFiles, after);
}

void tst_AppConfig::untitledTitle()
{
    const QDateTime when(QDate(2026, 3, 14), QTime(9, 5, 7));
    QCOMPARE(AppConfig::untitledTitle(when), QStringLiteral("Untitled 2026-03-14 09.05.07"));
}

void tst_AppConfig::untitledScratchPath_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("forbidden characters") << "Plan: A/B?"
                                          << "Plan- A-B-.TAVRIN";
    QTest::newRow("spaces and full stops") << " ... "
                                           << "Untitled.TAVRIN";
    QTest::newRow("empty") << ""
                           << "Untitled.TAVRIN";
    QTest::newRow("control characters") << QString("a\tb\x01") << "a-b-.TAVRIN";
    QTest::newRow("trailing full stops") << "Show v2.."
                                         << "Show v2.TAVRIN";
    QTest::newRow("all nine") << "<>:\"/\\|?*"
                              << "---------.TAVRIN";
}

void tst_AppConfig::untitledScratchPath()
{
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    const QString untitled =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrin Vandrel/Untitled");
    QCOMPARE(AppConfig::untitledDir(), untitled);
    QCOMPARE(AppConfig::untitledScratchPath(title), untitled + QLatin1Char('/') + fileName);
    QVERIFY(QFileInfo(untitled).isDir());
    QCOMPARE(AppConfig::recoveryDir(),
             qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrin Vandrel/Recovery"));
}

void tst_AppConfig::legacyRecentPathsMove()
{
    const QString legacy =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morlith/Morlith");
    const QString current = QFileInfo(AppConfig::configFilePath()).path();
    QDir().mkpath(legacy + QStringLiteral("/plans"));
    QDir().mkpath(current + QStringLiteral("/plans"));
    QFile(current + QStringLiteral("/plans/moved.tavrin")).open(QIODevice::WriteOnly);
    QFile(current + QStringLiteral("/plans/both.tavrin")).open(QIODevice::WriteOnly);
    QFile(legacy + QStringLiteral("/plans/both.tavrin")).open(QIODevice::WriteOnly);
    {
        AppConfig c;
        c.lastFilePath = legacy + QStringLiteral("/plans/moved.tavrin");
        c.recentFiles = {legacy + QStringLiteral("/plans/both.tavrin"),
                         legacy + QStringLiteral("/plans/moved.tavrin"),
                         QStringLiteral("/else.tavrin")};
        c.save();
    }
    const AppConfig c = AppConfig::load();
    const QString moved = current + QStringLiteral("/plans/moved.tavrin");
    QCOMPARE(c.lastFilePath, moved);
    QCOMPARE(c.recentFiles, (QStringList{legacy + QStringLiteral("/plans/both.tavrin"), moved,
                                         QStringLiteral("/else.tavrin")}));
    // Written back at once, without a save by the caller.
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Document/lastFilePath")).toString(), moved);
    QCOMPARE(file.value(QStringLiteral("Document/RecentFiles/2/path")).toString(), moved);
}

QTEST_GUILESS_MAIN(tst_AppConfig)
#include "tst_AppConfig.moc"
