// Data of the former installation moves to the current locations without ever overwriting what
// is already there, never reaches through links, and settings are copied at most once.
#include "app/AppDataMigration.h"
#include "app/ProcessStartup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

namespace {

struct Folders
{
    QString config;
    QString data;
};

Folders locationsFor(const QString &organisation, const QString &application)
{
    const QString savedOrganisation = QCoreApplication::organizationName();
    const QString savedApplication = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    const Folders folders{QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
    QCoreApplication::setOrganizationName(savedOrganisation);
    QCoreApplication::setApplicationName(savedApplication);
    return folders;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

using Values = QMap<QString, QString>;

Values contents(QSettings &settings)
{
    Values values;
    for (const QString &key : settings.allKeys()) {
        values.insert(key, settings.value(key).toString());
    }
    return values;
}

std::unique_ptr<QSettings> legacySettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Morlith"), QStringLiteral("Morlith"));
}

} // namespace

Q_DECLARE_METATYPE(Values)

class tst_AppDataMigration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void movesEverything();
    void keepsWhatExists();
    void neverFollowsLinks();
    void caseOnlyDifferenceIsTheSameFolder();
    void settings_data();
    void settings();

private:
    QTemporaryDir m_home;
    Folders m_legacy;
    Folders m_current;
};

void tst_AppDataMigration::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(ProcessStartup::applicationName());
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(ProcessStartup::organisationDomain());

    m_legacy = locationsFor(QStringLiteral("Morlith"), QStringLiteral("Morlith"));
    m_current = locationsFor(QString(), ProcessStartup::applicationName());
    // Everything this test touches must lie inside the temporary home.
    for (const QString &path : {m_legacy.config, m_legacy.data, m_current.config, m_current.data,
                                QSettings().fileName(), legacySettings()->fileName()}) {
        QVERIFY2(path.startsWith(m_home.path() + QLatin1Char('/')), qPrintable(path));
    }
    QVERIFY(m_legacy.config.endsWith(QStringLiteral("/Morlith/Morlith")));
}

void tst_AppDataMigration::cleanup()
{
    QVERIFY(QDir(m_home.path() + QStringLiteral("/.qttest")).removeRecursively());
}

void tst_AppDataMigration::movesEverything()
{
    QVERIFY(writeFile(m_legacy.config + "/config.ini", "[Interface]\nlanguage=de\n"));
    QVERIFY(writeFile(m_legacy.config + "/.hidden", "h"));
    QVERIFY(writeFile(m_legacy.data + "/libraries/user.db", "db"));
    QVERIFY(writeFile(m_legacy.data + "/scripts/deep/a.py", "print(1)"));

    migrateLegacyAppData();

    QCOMPARE(readFile(m_current.config + "/config.ini"), "[Interface]\nlanguage=de\n");
    QCOMPARE(readFile(m_current.config + "/.hidden"), "h");
    QCOMPARE(readFile(m_current.data + "/libraries/user.db"), "db");
    QCOMPARE(readFile(m_current.data + "/scripts/deep/a.py"), "print(1)");
    // The legacy folders and their emptied organisation level are gone.
    QVERIFY(!QFileInfo::exists(m_legacy.config));
    QVERIFY(!QFileInfo::exists(m_legacy.data));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_legacy.config).path()));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_legacy.data).path()));
}

void tst_AppDataMigration::keepsWhatExists()
{
    QVERIFY(writeFile(m_legacy.data + "/layout.json", "old"));
    QVERIFY(writeFile(m_current.data + "/layout.json", "new"));
    QVERIFY(writeFile(m_legacy.data + "/libraries/a.db", "a"));
    QVERIFY(writeFile(m_current.data + "/libraries/b.db", "b"));
    QVERIFY(writeFile(m_legacy.data + "/cache/x", "folder in the legacy data"));
    QVERIFY(writeFile(m_current.data + "/cache", "file in the current data"));

    migrateLegacyAppData();

    // Same-named folders merge entry by entry; everything else that exists wins.
    QCOMPARE(readFile(m_current.data + "/libraries/a.db"), "a");
    QCOMPARE(readFile(m_current.data + "/libraries/b.db"), "b");
    QVERIFY(!QFileInfo::exists(m_legacy.data + "/libraries"));
    QCOMPARE(readFile(m_current.data + "/layout.json"), "new");
    QCOMPARE(readFile(m_current.data + "/cache"), "file in the current data");
    // What could not move stays, and so does its folder, for the next start.
    QCOMPARE(readFile(m_legacy.data + "/layout.json"), "old");
    QCOMPARE(readFile(m_legacy.data + "/cache/x"), "folder in the legacy data");
}

void tst_AppDataMigration::neverFollowsLinks()
{
    // A legacy entry that links to a folder elsewhere, where the current data has a real
    // folder of that name: merging through the link would empty the folder it points at.
    const QString outside = m_home.path() + "/Documents";
    QVERIFY(writeFile(outside + "/show.tavrin", "show"));
    QVERIFY(writeFile(m_current.data + "/libraries/b.db", "b"));
    QVERIFY(QDir().mkpath(m_legacy.data));
    QVERIFY(QFile::link(outside, m_legacy.data + "/libraries"));
    QVERIFY(QFile::link(outside, m_legacy.data + "/shortcut"));

    migrateLegacyAppData();

    QCOMPARE(readFile(outside + "/show.tavrin"), "show");
    QVERIFY(!QFileInfo::exists(m_current.data + "/libraries/show.tavrin"));
    QVERIFY(QFileInfo(m_legacy.data + "/libraries").isSymLink());
    // A link without a counterpart moves as the link itself.
    QVERIFY(QFileInfo(m_current.data + "/shortcut").isSymLink());
    QCOMPARE(readFile(m_current.data + "/shortcut/show.tavrin"), "show");
}

void tst_AppDataMigration::caseOnlyDifferenceIsTheSameFolder()
{
    const QString base = m_home.path() + "/.qttest/case";
    QVERIFY(writeFile(base + "/Org/Data/file", "f"));

    AppDataMigration::migrateFolder(base + "/Org/Data", base + "/org/data/");
    QCOMPARE(readFile(base + "/Org/Data/file"), "f");
    QVERIFY(!QFileInfo::exists(base + "/org"));

    AppDataMigration::migrateFolder(base + "/Org/Data", base + "/Other");
    QCOMPARE(readFile(base + "/Other/file"), "f");
    QVERIFY(!QFileInfo::exists(base + "/Org"));
}

void tst_AppDataMigration::settings_data()
{
    QTest::addColumn<Values>("legacy");
    QTest::addColumn<Values>("current");
    QTest::addColumn<Values>("expected");

    const Values legacy{{"Interface/language", "fr"}, {"SceneUnits/unit", "3"}};
    const Values current{{"SceneUnits/unit", "0"}};
    QTest::newRow("copied into empty current settings") << legacy << Values() << legacy;
    QTest::newRow("current settings win") << legacy << current << current;
    QTest::newRow("nothing to move") << Values() << current << current;
}

void tst_AppDataMigration::settings()
{
    QFETCH(Values, legacy);
    QFETCH(Values, current);
    QFETCH(Values, expected);
    {
        const std::unique_ptr<QSettings> old = legacySettings();
        for (auto it = legacy.cbegin(); it != legacy.cend(); ++it) {
            old->setValue(it.key(), it.value());
        }
        QSettings now;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            now.setValue(it.key(), it.value());
        }
    }

    migrateLegacyAppData();
    {
        const std::unique_ptr<QSettings> old = legacySettings();
        QSettings now;
        QCOMPARE(contents(now), expected);
        QVERIFY(old->allKeys().isEmpty());
        // A later change must survive the next start.
        now.setValue(QStringLiteral("Interface/language"), QStringLiteral("nl"));
        expected.insert(QStringLiteral("Interface/language"), QStringLiteral("nl"));
    }

    migrateLegacyAppData();
    QSettings now;
    QCOMPARE(contents(now), expected);
}

QTEST_GUILESS_MAIN(tst_AppDataMigration)
#include "tst_AppDataMigration.moc"
