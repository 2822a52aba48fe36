#pragma once

#include "core/ShippedDataDir.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Tavrin {

// The application-wide preferences kept in config.ini, as a plain value record. There is no live
// configuration object: load() hands out a fresh copy, save() writes a copy back and touches
// only the groups this record owns, so the smaller stores that share the file keep theirs.
class AppConfig
{
public:
    enum class RhiBackend { Direct3D11 = 0, Direct3D12 = 1 };

    // Snapping: the main window copies these nine as one block into the canvas snap engines.
    bool snapEnabled = true;
    bool snapEndpoints = true;
    bool snapIntersections = true;
    bool snapMidpoints = true;
    bool snapOnLine = true;
    double endpointStrength = 100;
    double intersectionStrength = 80;
    double midpointStrength = 50;
    double onLineStrength = 2;

    // Document
    QString lastFilePath;
    bool autoloadLastFile = true;
    bool autosaveOnClose = true;
    bool promptOnCloseUnsaved = true;
    bool autosaveEnabled = true;
    int autosaveIntervalMinutes = 5; // stored as given; the window clamps it when it uses it
    bool autoUpdateTables = true;
    bool showPerformanceReadout = true;
    int maxSavedUndoSteps = 100;
    QStringList recentFiles; // newest first

    // Import
    bool compressedDwgImport = true;

    // Interface
    QString language;       // empty: the system's language
    QString keyboardLayout; // "qwerty", "azerty", "qwertz" or empty for automatic

    // Graphics
    RhiBackend rhiBackend = RhiBackend::Direct3D11;

    // Disclaimer, Mcp, Privacy
    int disclaimerDismissedVersion = 0;
    bool mcpServerEnabled = true;
    bool crashReports = true;
    bool usageStats = true;
    int privacyNoticeVersion = 0;

    // Lists read from the file are cut to this many entries: the file is user-writable and an
    // array size is only a number in it.
    static constexpr int k_maxReadEntries = 1000;
    static constexpr int k_maxRecentFiles = 10;

    static QString configFilePath();
    static AppConfig load();
    void save() const;

    void pushRecentFile(const QString &path);

    static QString untitledTitle(const QDateTime &when);
    static QString untitledDir();
    static QString untitledScratchPath(const QString &title);
    static QString recoveryDir();

    // Moves recent paths that pointed into the former installation's data folder to their
    // counterparts in the configuration folder; load() runs it.
    static void migrateLegacyDataPaths(AppConfig &config);
};

} // namespace Tavrin
