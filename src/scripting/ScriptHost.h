#pragma once

#include "core/UniqueId.h"
#include "scripting/ExportFileResult.h"
#include "scripting/ImportFileResult.h"
#include "scripting/LibraryHit.h"
#include "scripting/LibraryPick.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace Tavrin {
class Document;
class DocumentAssetStore;
class Tool;
} // namespace Tavrin

namespace Tavrin::Scripting {

// Everything the Python layer needs of the running application, as one table of callbacks:
// the interpreter, the runner and the Python API never reach a window, a panel or a view
// directly. The scripting user interface fills every hook; a command-line mode sets only the
// hooks its mode needs. An empty hook means "not available in this host": every caller checks
// before calling and then raises, falls back or does nothing. Hooks are called on the GUI
// thread only; importFile and pickLibraryItem with the interpreter lock released.
struct ScriptHost
{
    using SheetFiles = QList<QPair<UniqueId, QString>>;

    std::function<Document *()> activeDocument;
    std::function<QList<UniqueId>()> selection;
    std::function<void(const QList<UniqueId> &ids)> setSelection;
    std::function<void(const QString &text)> showMessage;
    std::function<void(const QString &text)> showError;
    std::function<bool(const QString &path)> openDocument;
    std::function<void()> newDocument;
    std::function<void()> saveDocument;
    std::function<bool()> isUntitled;
    std::function<bool(const QString &path)> importFileInteractive;
    std::function<ImportFileResult(const QString &path, const QVariantMap &options)> importFile;
    std::function<QVariantList(const QString &path, QString *errorText)> importOptions;
    std::function<void()> waitIdle;
    std::function<bool(const QString &path)> saveDocumentAs;
    std::function<QString(const UniqueId &objectId)> exportToLibrary;
    std::function<QList<LibraryHit>(const QString &query, const QString &contentType)>
        searchLibrary;
    std::function<UniqueId(const QString &sourceId, const QString &itemId, const QPointF &at)>
        placeLibraryItem;
    std::function<UniqueId(const QString &sourceId, const QString &itemId)> importLibraryItem;
    std::function<std::optional<LibraryPick>(const QString &contentType)> pickLibraryItem;
    std::function<QString(const QString &sourceId, const QString &itemId)> libraryRowJson;
    std::function<QString(const QString &library)> checkLibraryWritable;
    std::function<QString(const QString &, const QString &, const QString &, const QString &)>
        saveLibraryPreset;
    std::function<QString(const QString &library, const QString &rowId)> deleteLibraryPreset;
    std::function<Tool *(std::unique_ptr<Tool> tool, const QString &toolSetName)> registerTool;
    std::function<void(Tool *tool)> unregisterTool;
    std::function<void(const UniqueId &objectId)> editText;
    std::function<void(const QList<UniqueId> &ids, bool select)> focusObjects;
    std::function<void(bool paperwork)> showMode;
    std::function<QString(const SheetFiles &sheets, int dpi)> exportSheetsPdf;
    std::function<QString(const QList<UniqueId> &sheets, const QString &path, int dpi)>
        exportSheetsCombinedPdf;
    std::function<QString(const SheetFiles &sheets, int widthPx, int heightPx, quint32 argb,
                          int quality)>
        exportSheetImages;
    std::function<ExportFileResult(const QString &path, double unitsPerDrawingUnit)> exportDxf;
    std::function<ExportFileResult(const QString &path, const QList<UniqueId> &ids,
                                   bool visibleOnly, bool includeScenery)>
        exportMvr;
    std::function<ExportFileResult(const QString &path, const QString &format, bool selectionOnly,
                                   bool visibleOnly, const QStringList &layers,
                                   const QStringList &departments, const QStringList &classes,
                                   const QStringList &objectTypes, bool groupByLayer)>
        exportModel;
    std::function<QString(bool *untitled)> documentSavePath;
    std::function<DocumentAssetStore *(Document *document)> assetStore;
    std::function<QString()> dataImportBaseDir;
    std::function<void()> dataChanged;
};

// The process-wide table: empty until a host installs its own by assigning a whole table,
// which replaces every hook, those the new table leaves empty included.
extern ScriptHost g_scriptHost;

} // namespace Tavrin::Scripting
