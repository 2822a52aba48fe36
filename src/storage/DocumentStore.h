#pragma once

#include "storage/DocumentAssetCatalog.h"
#include "storage/DocumentAssetStore.h"
#include "storage/LoadFeatures.h"
#include "storage/Sqlite.h"

#include <QString>

#include <functional>

namespace Tavrin {

class Document;

// Binds one document to one document file: opens (creating the tables of a new file), writes
// the whole document with its undo history, embedded assets and view state in one write
// transaction, and reads it back, parsing rows on the global thread pool. It is also the
// document's embedded-asset store and keeps the asset folder catalogue. It shows no dialogs
// and never clears the document's modified flag after a save; callers turn false and
// lastError() into messages. One thread at a time, in practice the GUI thread.
class DocumentStore : public DocumentAssetStore
{
public:
    struct SaveTimings
    {
        qint64 beginNs = 0;
        qint64 collectNs = 0;
        qint64 encodeNs = 0;
        qint64 serializeNs = 0;
        qint64 insertNs = 0;
        qint64 assetsNs = 0;
        qint64 historyAndMetadataNs = 0;
        qint64 commitNs = 0;
        qint64 objectCount = 0;
    };

    struct LoadTimings
    {
        qint64 sqlReadNs = 0;
        qint64 parseNs = 0;
        qint64 buildNs = 0;
        qint64 linkNs = 0;
        qint64 sortKeyNs = 0;
        qint64 assetNs = 0;
        qint64 historyNs = 0;
        qint32 builtObjects = 0;
        qint64 loadedNotifyNs = 0;
        qint64 regenMeshesNs = 0;
        qint64 reconcileAssetsNs = 0;
        qint64 reconcileCsgNs = 0;
    };

    // Phase 0 reading, 1 parsing, 2 building, 3 linking, 4 geometry and the rest; fraction of
    // the phase in [0, 1]; the caption to show. Called on the loading thread only.
    using ProgressCallback =
        std::function<void(int phase, double fraction, const QString &caption)>;

    DocumentStore() = default;
    ~DocumentStore() override;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Writes everything inside one transaction: the file keeps its previous state when any
    // step fails. Neither the modified flag nor the undo stacks change.
    bool save(Document *document);
    // Reads the file into a new, empty document. On false the document may hold part of the
    // file and is to be discarded.
    bool load(Document *document, bool loadHistory = true, bool registerDependencies = true);
    // The saved undo and redo steps, for callers that load them after the objects.
    bool loadUndoRedoStacks(Document *document);

    // How heavy the file's objects are, from their types and payload sizes only. Opens the
    // file read-only on its own connection; a missing file is not created.
    static bool queryLoadFeatures(const QString &path, LoadFeatures *features);

    const SaveTimings &saveTimings() const { return m_saveTimings; }
    const LoadTimings &loadTimings() const { return m_loadTimings; }
    // Whether the last load changed the document while bringing it up to date; such a load
    // does not restore the saved history.
    bool loadChangedDocument() const { return m_loadChangedDocument; }

    DocumentAssetCatalog &assetCatalog() { return m_catalog; }
    const DocumentAssetCatalog &assetCatalog() const { return m_catalog; }

    // The undo steps a save writes per history table: negative writes all, 0 none. Shared by
    // every store of the process; 100 until set.
    static void setMaxSavedUndoSteps(int steps);
    static int maxSavedUndoSteps();

    ProgressCallback progressCallback;

private:
    struct LoadRun;

    // The phases of load, in order.
    void startProgress(LoadRun &run);
    bool readRows(LoadRun &run);
    void parseRows(LoadRun &run);
    bool buildObjects(LoadRun &run);
    void linkObjects(LoadRun &run, bool registerDependencies);
    void regenerateGeometry(LoadRun &run);
    void reconcileLoaded(LoadRun &run);
    bool readHistory(LoadRun &run, bool loadHistory);
    void finishLoad(LoadRun &run);

    bool writeObjects(Document *document, SaveTimings &timings);
    bool writeHistory(const QString &table, const Document &document, bool redo);
    bool writeMetadata(const Document &document);
    void vacuumIfFragmented();
    qint64 pragmaInt(const QString &name);
    bool applyHistoryTable(Document *document, const QString &table, bool redo);
    void applyMetadata(Document *document);

    DocumentAssetCatalog m_catalog;
    Sqlite m_db;
    QString m_path;
    QString m_lastError;
    SaveTimings m_saveTimings;
    LoadTimings m_loadTimings;
    bool m_loadChangedDocument = false;
};

} // namespace Tavrin
