#include "app/AppDataMigration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Tavrin {

namespace {

struct Locations
{
    QString config;
    QString data;
};

Locations writableLocations()
{
    return {QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

// A folder that is not a link: following a linked folder would move data the link merely
// points at.
bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

} // namespace

const QString &AppDataMigration::legacyName()
{
    static const QString name = QStringLiteral("Morlith");
    return name;
}

void AppDataMigration::run()
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(legacyName());
    QCoreApplication::setApplicationName(legacyName());
    const Locations legacy = writableLocations();
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    const Locations current = writableLocations();

    migrateFolder(legacy.config, current.config);
    migrateFolder(legacy.data, current.data);

    QSettings legacySettings(QSettings::NativeFormat, QSettings::UserScope, legacyName(),
                             legacyName());
    if (legacySettings.allKeys().isEmpty()) {
        return;
    }
    QSettings currentSettings;
    migrateSettings(legacySettings, currentSettings);
}

void AppDataMigration::migrateFolder(const QString &legacyFolder, const QString &currentFolder)
{
    if (legacyFolder.isEmpty() || currentFolder.isEmpty()) {
        return;
    }
    const QString legacy = QDir::cleanPath(legacyFolder);
    if (legacy.compare(QDir::cleanPath(currentFolder), Qt::CaseInsensitive) == 0) {
        return;
    }
    mergeDir(legacy, currentFolder);
    // rmdir removes only an empty folder.
    const QString parent = QFileInfo(legacy).path();
    QDir(parent).rmdir(parent);
}

void AppDataMigration::mergeDir(const QString &source, const QString &target)
{
    const QFileInfo sourceInfo(source);
    if (!isRealFolder(sourceInfo)) {
        return;
    }
    QDir targetDir(target);
    if (!targetDir.mkpath(QStringLiteral("."))) {
        return;
    }
    QDir sourceDir(source);
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString targetPath = target + QLatin1Char('/') + entry.fileName();
        const QFileInfo targetInfo(targetPath);
        if (targetInfo.exists() || targetInfo.isSymLink()) {
            if (isRealFolder(entry) && targetInfo.isDir()) {
                mergeDir(entry.filePath(), targetPath);
            }
            continue;
        }
        if (sourceDir.rename(entry.fileName(), targetPath)) {
            continue;
        }
        if (isRealFolder(entry)) {
            mergeDir(entry.filePath(), targetPath);
        } else if (!entry.isDir() && QFile::copy(entry.filePath(), targetPath)) {
            QFile::remove(entry.filePath());
        }
    }
    sourceDir.rmdir(sourceDir.absolutePath());
}

void AppDataMigration::migrateSettings(QSettings &legacy, QSettings &current)
{
    const QStringList keys = legacy.allKeys();
    if (keys.isEmpty()) {
        return;
    }
    if (!current.allKeys().isEmpty()) {
        legacy.clear();
        legacy.sync();
        return;
    }
    for (const QString &key : keys) {
        current.setValue(key, legacy.value(key));
    }
    current.sync();
    if (current.status() == QSettings::NoError) {
        legacy.clear();
        legacy.sync();
    }
}

void migrateLegacyAppData()
{
    AppDataMigration::run();
}

} // namespace Tavrin
