// Each file dialog purpose remembers the last folder under its own case-sensitive key, across
// runs: only non-empty strings are loaded, an empty folder writes nothing, and every stored
// folder rewrites the whole file so that it always equals what is remembered.

#include "../ConfigSandbox.h"
#include "tools/drawing/LastDirectoryManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavrin;

namespace {

QJsonObject readFile()
{
    QFile file(LastDirectoryManager::filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeRaw(const QByteArray &bytes)
{
    QFile file(LastDirectoryManager::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_LastDirectoryManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_sandbox = new ConfigSandbox; }
    void cleanupTestCase() { delete m_sandbox; }
    void init() { m_sandbox->fresh(); }
    void rememberAndReload();
    void emptyFolderWritesNothing();
    void loadSkipsNonStringsAndSaveDropsThem();
    void unreadableFileStartsEmptyAndIsReplaced();
    void writeReplacesTheFileWhole();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_LastDirectoryManager::rememberAndReload()
{
    LastDirectoryManager manager;
    QCOMPARE(manager.dir(LastDirKey::kOpenProject), QString());
    manager.setDir(LastDirKey::kOpenProject, QStringLiteral("/shows/arena"));
    manager.setDir(LastDirKey::kImportPdf, QStringLiteral("/shows/arena"));
    manager.setDir(LastDirKey::kImportPdf, QStringLiteral("/drawings"));
    manager.setDir(QStringLiteral("openproject"), QStringLiteral("/elsewhere"));
    QCOMPARE(manager.dir(LastDirKey::kOpenProject), QStringLiteral("/shows/arena"));

    LastDirectoryManager nextRun;
    QCOMPARE(nextRun.dir(LastDirKey::kOpenProject), QStringLiteral("/shows/arena"));
    QCOMPARE(nextRun.dir(LastDirKey::kImportPdf), QStringLiteral("/drawings"));
    QCOMPARE(nextRun.dir(QStringLiteral("openproject")), QStringLiteral("/elsewhere"));
    QCOMPARE(readFile().size(), 3);
}

void tst_LastDirectoryManager::emptyFolderWritesNothing()
{
    LastDirectoryManager manager;
    manager.setDir(LastDirKey::kSaveProject, QString());
    QVERIFY(!QFile::exists(LastDirectoryManager::filePath()));
    QCOMPARE(manager.dir(LastDirKey::kSaveProject), QString());
}

void tst_LastDirectoryManager::loadSkipsNonStringsAndSaveDropsThem()
{
    QDir().mkpath(m_sandbox->appConfigDir());
    writeRaw(R"({"ImportSvg": 42, "ImportDwg": "", "ImportMvr": "/mvr", "Custom": "/x",
                 "ImportGdtf": {"a": 1}})");
    LastDirectoryManager manager;
    QCOMPARE(manager.dir(LastDirKey::kImportMvr), QStringLiteral("/mvr"));
    QCOMPARE(manager.dir(QStringLiteral("Custom")), QStringLiteral("/x"));
    QCOMPARE(manager.dir(LastDirKey::kImportSvg), QString());
    manager.setDir(LastDirKey::kImportImage, QStringLiteral("/pictures"));
    const QJsonObject written = readFile();
    QCOMPARE(written.keys(), (QStringList{"Custom", "ImportImage", "ImportMvr"}));
}

void tst_LastDirectoryManager::unreadableFileStartsEmptyAndIsReplaced()
{
    QDir().mkpath(m_sandbox->appConfigDir());
    writeRaw("not json");
    LastDirectoryManager manager;
    QCOMPARE(manager.dir(LastDirKey::kOpenProject), QString());
    manager.setDir(LastDirKey::kExportMvr, QStringLiteral("/out"));
    QCOMPARE(readFile().value(QStringLiteral("ExportMvr")).toString(), QStringLiteral("/out"));
    // The process-wide manager is the same object on every call.
    QCOMPARE(LastDirectoryManager::instance(), LastDirectoryManager::instance());
}

void tst_LastDirectoryManager::writeReplacesTheFileWhole()
{
    LastDirectoryManager manager;
    manager.setDir(LastDirKey::kOpenProject, QStringLiteral("/before"));
    QFile earlier(LastDirectoryManager::filePath());
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    manager.setDir(LastDirKey::kOpenProject, QStringLiteral("/after"));
    // A reader of the old file still sees it whole: the new content went into a new file that
    // took the old one's place, so a crash mid-write can never leave half a file behind.
    QCOMPARE(QJsonDocument::fromJson(earlier.readAll()).object().value("OpenProject").toString(),
             QStringLiteral("/before"));
    QCOMPARE(readFile().value(QStringLiteral("OpenProject")).toString(), QStringLiteral("/after"));
}

QTEST_GUILESS_MAIN(tst_LastDirectoryManager)
#include "tst_LastDirectoryManager.moc"
