#include "gui/settings/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Tavrin {

namespace {

const char *const k_recentFilesArray = "RecentFiles";

QString genericDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString legacyDataFolder()
{
    return QDir::cleanPath(genericDataFolder() + QStringLiteral("/Morlith/Morlith"));
}

void readSnapping(QSettings &s, AppConfig &c)
{
    s.beginGroup(QStringLiteral("Snapping"));
    c.snapEnabled = s.value(QStringLiteral("enabled"), c.snapEnabled).toBool();
    c.snapEndpoints = s.value(QStringLiteral("endpoints"), c.snapEndpoints).toBool();
    c.snapIntersections = s.value(QStringLiteral("intersections"), c.snapIntersections).toBool();
    c.snapMidpoints = s.value(QStringLiteral("midpoints"), c.snapMidpoints).toBool();
    c.snapOnLine = s.value(QStringLiteral("onLine"), c.snapOnLine).toBool();
    c.endpointStrength = s.value(QStringLiteral("endpointStrength"), c.endpointStrength).toDouble();
    c.intersectionStrength =
        s.value(QStringLiteral("intersectionStrength"), c.intersectionStrength).toDouble();
    c.midpointStrength = s.value(QStringLiteral("midpointStrength"), c.midpointStrength).toDouble();
    c.onLineStrength = s.value(QStringLiteral("onLineStrength"), c.onLineStrength).toDouble();
    // Snapping is switched on once for every installation; afterwards the user's choice stands.
    if (!s.value(QStringLiteral("enabledDefaultedOn"), false).toBool()) {
        c.snapEnabled = true;
        s.setValue(QStringLiteral("enabled"), true);
        s.setValue(QStringLiteral("enabledDefaultedOn"), true);
    }
    s.endGroup();
}

void readDocument(QSettings &s, AppConfig &c)
{
    s.beginGroup(QStringLiteral("Document"));
    c.lastFilePath = s.value(QStringLiteral("lastFilePath"), c.lastFilePath).toString();
    c.autoloadLastFile = s.value(QStringLiteral("autoloadLastFile"), c.autoloadLastFile).toBool();
    c.autosaveOnClose = s.value(QStringLiteral("autosaveOnClose"), c.autosaveOnClose).toBool();
    c.promptOnCloseUnsaved =
        s.value(QStringLiteral("promptOnCloseUnsaved"), c.promptOnCloseUnsaved).toBool();
    c.maxSavedUndoSteps = s.value(QStringLiteral("maxSavedUndoSteps"), c.maxSavedUndoSteps).toInt();
    c.autosaveEnabled = s.value(QStringLiteral("autosaveEnabled"), c.autosaveEnabled).toBool();
    c.autosaveIntervalMinutes =
        s.value(QStringLiteral("autosaveIntervalMinutes"), c.autosaveIntervalMinutes).toInt();
    c.autoUpdateTables = s.value(QStringLiteral("autoUpdateTables"), c.autoUpdateTables).toBool();
    c.showPerformanceReadout =
        s.value(QStringLiteral("showPerformanceReadout"), c.showPerformanceReadout).toBool();
    const int size =
        std::min(s.beginReadArray(QLatin1String(k_recentFilesArray)), AppConfig::k_maxReadEntries);
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        c.recentFiles.append(s.value(QStringLiteral("path")).toString());
    }
    s.endArray();
    s.endGroup();
}

void writeRecentFiles(QSettings &s, const AppConfig &c)
{
    // Entries beyond the new size would otherwise stay behind in the file.
    s.remove(QLatin1String(k_recentFilesArray));
    s.beginWriteArray(QLatin1String(k_recentFilesArray), int(c.recentFiles.size()));
    for (int i = 0; i < c.recentFiles.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue(QStringLiteral("path"), c.recentFiles.at(i));
    }
    s.endArray();
}

void readGraphics(QSettings &s, AppConfig &c)
{
    const QString current = c.rhiBackend == AppConfig::RhiBackend::Direct3D12
                                ? QStringLiteral("d3d12")
                                : QStringLiteral("d3d11");
    const QString text =
        s.value(QStringLiteral("Graphics/rhiBackend"), current).toString().trimmed().toLower();
    if (text == QLatin1String("direct3d11") || text == QLatin1String("d3d11")) {
        c.rhiBackend = AppConfig::RhiBackend::Direct3D11;
    } else if (text == QLatin1String("direct3d12") || text == QLatin1String("d3d12")) {
        c.rhiBackend = AppConfig::RhiBackend::Direct3D12;
    }
}

// One stored path moved into the new folder, or the path unchanged.
QString migratedPath(const QString &stored, const QString &prefix, const QString &newFolder)
{
    const QString native = QDir::toNativeSeparators(stored);
    if (!native.startsWith(prefix, Qt::CaseInsensitive)) {
        return stored;
    }
    const QString candidate =
        newFolder + QLatin1Char('/') + QDir::fromNativeSeparators(native.mid(prefix.size()));
    if (!QFileInfo::exists(candidate) || QFileInfo::exists(stored)) {
        return stored;
    }
    return native == stored ? QDir::toNativeSeparators(candidate) : candidate;
}

} // namespace

QString AppConfig::configFilePath()
{
    const QString folder = configFolder();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/config.ini");
}

AppConfig AppConfig::load()
{
    AppConfig c;
    {
        QSettings s(configFilePath(), QSettings::IniFormat);
        readSnapping(s, c);
        readDocument(s, c);
        c.compressedDwgImport =
            s.value(QStringLiteral("Import/compressedDwgImport"), c.compressedDwgImport).toBool();
        c.language = s.value(QStringLiteral("Interface/language"), c.language).toString();
        c.keyboardLayout =
            s.value(QStringLiteral("Interface/keyboardLayout"), c.keyboardLayout).toString();
        readGraphics(s, c);
        c.disclaimerDismissedVersion =
            s.value(QStringLiteral("Disclaimer/dismissedVersion"), c.disclaimerDismissedVersion)
                .toInt();
        c.mcpServerEnabled =
            s.value(QStringLiteral("Mcp/serverEnabled"), c.mcpServerEnabled).toBool();
        c.crashReports = s.value(QStringLiteral("Privacy/crashReports"), c.crashReports).toBool();
        c.usageStats = s.value(QStringLiteral("Privacy/usageStats"), c.usageStats).toBool();
        c.privacyNoticeVersion =
            s.value(QStringLiteral("Privacy/noticeVersion"), c.privacyNoticeVersion).toInt();
    }
    migrateLegacyDataPaths(c);
    return c;
}

void AppConfig::save() const
{
    QSettings s(configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Snapping"));
    s.setValue(QStringLiteral("enabled"), snapEnabled);
    s.setValue(QStringLiteral("endpoints"), snapEndpoints);
    s.setValue(QStringLiteral("intersections"), snapIntersections);
    s.setValue(QStringLiteral("midpoints"), snapMidpoints);
    s.setValue(QStringLiteral("onLine"), snapOnLine);
    s.setValue(QStringLiteral("endpointStrength"), endpointStrength);
    s.setValue(QStringLiteral("intersectionStrength"), intersectionStrength);
    s.setValue(QStringLiteral("midpointStrength"), midpointStrength);
    s.setValue(QStringLiteral("onLineStrength"), onLineStrength);
    s.endGroup();

    s.beginGroup(QStringLiteral("Document"));
    s.setValue(QStringLiteral("lastFilePath"), lastFilePath);
    s.setValue(QStringLiteral("autoloadLastFile"), autoloadLastFile);
    s.setValue(QStringLiteral("autosaveOnClose"), autosaveOnClose);
    s.setValue(QStringLiteral("promptOnCloseUnsaved"), promptOnCloseUnsaved);
    s.setValue(QStringLiteral("maxSavedUndoSteps"), maxSavedUndoSteps);
    s.setValue(QStringLiteral("autosaveEnabled"), autosaveEnabled);
    s.setValue(QStringLiteral("autosaveIntervalMinutes"), autosaveIntervalMinutes);
    s.setValue(QStringLiteral("autoUpdateTables"), autoUpdateTables);
    s.setValue(QStringLiteral("showPerformanceReadout"), showPerformanceReadout);
    writeRecentFiles(s, *this);
    s.endGroup();

    s.setValue(QStringLiteral("Import/compressedDwgImport"), compressedDwgImport);
    s.setValue(QStringLiteral("Interface/language"), language);
    s.setValue(QStringLiteral("Interface/keyboardLayout"), keyboardLayout);
    s.setValue(QStringLiteral("Graphics/rhiBackend"), rhiBackend == RhiBackend::Direct3D12
                                                          ? QStringLiteral("d3d12")
                                                          : QStringLiteral("d3d11"));
    s.setValue(QStringLiteral("Disclaimer/dismissedVersion"), disclaimerDismissedVersion);
    s.setValue(QStringLiteral("Mcp/serverEnabled"), mcpServerEnabled);
    s.setValue(QStringLiteral("Privacy/crashReports"), crashReports);
    s.setValue(QStringLiteral("Privacy/usageStats"), usageStats);
    s.setValue(QStringLiteral("Privacy/noticeVersion"), privacyNoticeVersion);
}

void AppConfig::pushRecentFile(const QString &path)
{
    if (path.isEmpty()) {
        return;
    }
    const QString native = QDir::toNativeSeparators(path);
    recentFiles.removeIf([&native](const QString &entry) {
        return QDir::toNativeSeparators(entry).compare(native, Qt::CaseInsensitive) == 0;
    });
    recentFiles.prepend(native);
    while (recentFiles.size() > k_maxRecentFiles) {
        recentFiles.removeLast();
    }
}

QString AppConfig::untitledTitle(const QDateTime &when)
{
    return QCoreApplication::translate("Tavrin::AppConfig", "Untitled %1")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
}

QString AppConfig::untitledDir()
{
    return QDir::cleanPath(genericDataFolder() + QStringLiteral("/Tavrin Vandrel/Untitled"));
}

QString AppConfig::untitledScratchPath(const QString &title)
{
    const QString folder = untitledDir();
    QDir().mkpath(folder);
    QString name = title;
    for (QChar &ch : name) {
        if (ch.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(ch)) {
            ch = QLatin1Char('-');
        }
    }
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    if (name.isEmpty()) {
        name = QStringLiteral("Untitled");
    }
    return folder + QLatin1Char('/') + name + QStringLiteral(".TAVRIN");
}

QString AppConfig::recoveryDir()
{
    return QDir::cleanPath(genericDataFolder() + QStringLiteral("/Tavrin Vandrel/Recovery"));
}

void AppConfig::migrateLegacyDataPaths(AppConfig &config)
{
    const QString legacyFolder = legacyDataFolder();
    const QString newFolder = QDir::cleanPath(configFolder());
    if (legacyFolder.compare(newFolder, Qt::CaseInsensitive) == 0) {
        return;
    }
    const QString prefix = QDir::toNativeSeparators(legacyFolder) + QDir::separator();
    bool replaced = false;
    auto migrate = [&](QString &path) {
        const QString moved = migratedPath(path, prefix, newFolder);
        if (moved != path) {
            path = moved;
            replaced = true;
        }
    };
    migrate(config.lastFilePath);
    for (QString &path : config.recentFiles) {
        migrate(path);
    }
    if (!replaced) {
        return;
    }
    QSettings s(configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Document"));
    s.setValue(QStringLiteral("lastFilePath"), config.lastFilePath);
    writeRecentFiles(s, config);
    s.endGroup();
}

} // namespace Tavrin
