#pragma once

#include <QHash>
#include <QString>

namespace Tavrin {

// The fixed purposes of file dialogs whose last folder is remembered.
namespace LastDirKey {
inline constexpr const char *kOpenProject = "OpenProject";
inline constexpr const char *kSaveProject = "SaveProject";
inline constexpr const char *kImportData = "ImportData";
inline constexpr const char *kImportAny = "ImportAny";
inline constexpr const char *kImportDwg = "ImportDwg";
inline constexpr const char *kImportPdf = "ImportPdf";
inline constexpr const char *kImportSvg = "ImportSvg";
inline constexpr const char *kImportImage = "ImportImage";
inline constexpr const char *kImportGdtf = "ImportGdtf";
inline constexpr const char *kImportModel3d = "ImportModel3d";
inline constexpr const char *kImportMvr = "ImportMvr";
inline constexpr const char *kExportMvr = "ExportMvr";
inline constexpr const char *kExportEquipmentList = "ExportEquipmentList";
inline constexpr const char *kBatchConvertInput = "BatchConvertInput";
inline constexpr const char *kBatchConvertOutput = "BatchConvertOutput";
} // namespace LastDirKey

// The folder each file dialog purpose last used, kept across runs in last_dirs.json in the
// application configuration folder. Read once at construction; every remembered folder
// rewrites the whole file at once. Nothing expires: a folder stays until it is replaced.
// Callers pick their own start folder when none is remembered. GUI thread only.
class LastDirectoryManager
{
public:
    // The program uses instance(); a separate object reads the file afresh (tests).
    LastDirectoryManager();

    static LastDirectoryManager *instance();
    static QString filePath();

    // Empty when the key (case-sensitive) has none.
    QString dir(const QString &key) const;
    // Remembers the folder and saves; an empty folder changes and writes nothing.
    void setDir(const QString &key, const QString &folder);
    void save() const;

private:
    QHash<QString, QString> m_dirs;
};

} // namespace Tavrin
