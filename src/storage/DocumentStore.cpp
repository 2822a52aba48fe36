#include "storage/DocumentStore.h"

#include "core/AfterLoadHooks.h"
#include "core/Attribute.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "core/LifecycleTrace.h"
#include "core/SoftAssert.h"
#include "core/SystemDispatcher.h"
#include "core/Transaction.h"
#include "scene/data/TransientEditHost.h"
#include "scene/objects/StrokeEditRoute.h"
#include "scene/objects/other/ComputedGeometryOwner.h"
#include "storage/ObjectPayload.h"
#include "storage/Stmt.h"
#include "storage/UnknownObjectRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Tavrin {

namespace {

Q_LOGGING_CATEGORY(lcDocumentStore, "tavrin.documentstore", QtInfoMsg)

std::atomic<int> g_maxSavedUndoSteps{100};

const QString kNoDatabase = QStringLiteral("No database open");

// Below this many items a parallel phase costs more in hand-over than it saves.
constexpr qsizetype kSerialBelow = 256;

struct RawRow
{
    QString id;
    QString typeName;
    QByteArray payload;
};

struct ParsedRow
{
    QString id;
    QString typeName;
    QVariantMap attributes;
    QVariantMap times;
    bool readable = true;
    QString error;
};

ParsedRow parseRow(const RawRow &raw)
{
    ParsedRow row;
    row.id = raw.id;
    row.typeName = raw.typeName;
    row.readable = ObjectPayload::decode(raw.payload, &row.attributes, &row.times, &row.error);
    if (row.readable) {
        ObjectPayload::applyLegacyRenames(row.typeName, row.attributes);
    }
    return row;
}

qsizetype chunkSize(qsizetype n)
{
    return std::max<qsizetype>(2048, n / 16);
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Resident memory of the process in MiB, -1 when the system does not say.
double footprintMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1.0;
    }
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields.at(1).toLongLong(&ok) : 0;
    if (!ok) {
        return -1.0;
    }
    return double(pages) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

bool memoryTracing()
{
    static const bool on = qEnvironmentVariableIntValue("TAVRIN_TRACE_STORELOAD_MEM") != 0;
    return on;
}

QString footprintText()
{
    return QString::number(footprintMiB(), 'f', 1);
}

void memoryMark(const char *label)
{
    if (memoryTracing()) {
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] " << label << " pb=" << footprintText() << " MB";
    }
}

// Runs body(i) for every index of [0, n) in consecutive chunks, the items of one chunk in
// parallel on the global pool (on the calling thread for small chunks), calling after(end)
// when a chunk is done. The calling thread waits without processing events.
template <typename Body, typename After>
void forEachChunked(qsizetype n, const Body &body, const After &after)
{
    const qsizetype chunk = chunkSize(n);
    std::vector<qsizetype> indices;
    for (qsizetype begin = 0; begin < n; begin += chunk) {
        const qsizetype end = std::min(n, begin + chunk);
        if (end - begin < kSerialBelow) {
            for (qsizetype i = begin; i < end; ++i) {
                body(i);
            }
        } else {
            indices.resize(size_t(end - begin));
            for (qsizetype i = begin; i < end; ++i) {
                indices[size_t(i - begin)] = i;
            }
            QtConcurrent::blockingMap(QThreadPool::globalInstance(), indices.begin(), indices.end(),
                                      [&body](qsizetype i) { body(i); });
        }
        after(end);
    }
}

template <typename T> void freeOnPool(T &&scratch)
{
    auto owned = std::make_shared<std::decay_t<T>>(std::forward<T>(scratch));
    QThreadPool::globalInstance()->start([owned]() mutable { owned.reset(); });
}

QString msText(qint64 ns)
{
    return QString::number(double(ns) / 1e6, 'f', 1);
}

class SilentScope
{
public:
    explicit SilentScope(Document *document) : m_document(document), m_was(document->isSilent())
    {
        m_document->setSilent(true);
    }
    ~SilentScope() { m_document->setSilent(m_was); }
    SilentScope(const SilentScope &) = delete;
    SilentScope &operator=(const SilentScope &) = delete;

private:
    Document *m_document;
    bool m_was;
};

} // namespace

DocumentStore::~DocumentStore()
{
    close();
}

void DocumentStore::setMaxSavedUndoSteps(int steps)
{
    g_maxSavedUndoSteps.store(steps);
}

int DocumentStore::maxSavedUndoSteps()
{
    return g_maxSavedUndoSteps.load();
}

// --- open and close ------------------------------------------------------------------------------

bool DocumentStore::open(const QString &path)
{
    close();
    m_path = path;
    if (!m_db.open(path)) {
        m_lastError = m_db.lastError();
        qCWarning(lcDocumentStore).noquote()
            << "DocumentStore: failed to open" << path << "-" << m_lastError;
        m_db.close();
        m_path.clear();
        return false;
    }
    static const char *const schema[] = {
        "CREATE TABLE IF NOT EXISTS objects (  id        TEXT PRIMARY KEY,  type_name TEXT NOT "
        "NULL,  data      TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS metadata (  key   TEXT PRIMARY KEY,  value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS undo_stack (  position INTEGER PRIMARY KEY,  data     TEXT "
        "NOT NULL)",
        "CREATE TABLE IF NOT EXISTS redo_stack (  position INTEGER PRIMARY KEY,  data     TEXT "
        "NOT NULL)",
    };
    for (const char *statement : schema) {
        if (!m_db.exec(QString::fromLatin1(statement))) {
            m_lastError = m_db.lastError();
            return false;
        }
    }
    if (!DocumentAssetStore::ensureSchema(m_db)) {
        m_lastError = DocumentAssetStore::lastError();
        return false;
    }
    qCDebug(lcDocumentStore).noquote() << "DocumentStore: opened" << path;
    return true;
}

void DocumentStore::close()
{
    if (!m_db.isOpen()) {
        return;
    }
    qCDebug(lcDocumentStore).noquote() << "DocumentStore: closing" << m_path;
    {
        lifecycle::Span span(QStringLiteral("store close"));
        m_db.close();
    }
    m_path.clear();
}

// --- save ----------------------------------------------------------------------------------------

bool DocumentStore::save(Document *document)
{
    TAVRIN_ASSERT(document, return false);
    if (!m_db.isOpen()) {
        m_lastError = kNoDatabase;
        return false;
    }
    Document::PersistScope persist(document);
    qCDebug(lcDocumentStore).noquote()
        << "DocumentStore: saving" << m_path << "-" << document->objects().size() << "object(s),"
        << allAssets().size() << "asset(s)";

    QElapsedTimer timer;
    timer.start();
    SaveTimings timings;
    timings.objectCount = qint64(document->objects().size());

    if (!m_db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_lastError = m_db.lastError();
        return false;
    }
    // Every step below leaves m_lastError set when it fails; nothing of the transaction may
    // reach the file then.
    const auto rollBack = [this] {
        m_db.rollback();
        return false;
    };
    if (!m_db.exec(QStringLiteral("DELETE FROM objects"))) {
        m_lastError = m_db.lastError();
        return rollBack();
    }
    timings.beginNs = timer.nsecsElapsed();
    if (!writeObjects(document, timings)) {
        return rollBack();
    }

    const qint64 assetsStart = timer.nsecsElapsed();
    QSet<QString> sheetIds;
    for (const auto &object : document->objects()) {
        if (object->typeName() == QLatin1String("PaperProperties")) {
            sheetIds.insert(object->id().toString());
        }
    }
    pruneSheetPreviews(sheetIds);
    if (!DocumentAssetStore::save(m_db)) {
        m_lastError = DocumentAssetStore::lastError();
        return rollBack();
    }
    const qint64 historyStart = timer.nsecsElapsed();
    timings.assetsNs = historyStart - assetsStart;

    if (!writeHistory(QStringLiteral("undo_stack"), *document, false) ||
        !writeHistory(QStringLiteral("redo_stack"), *document, true) || !writeMetadata(*document)) {
        return rollBack();
    }
    const qint64 commitStart = timer.nsecsElapsed();
    timings.historyAndMetadataNs = commitStart - historyStart;

    if (!m_db.commit()) {
        m_lastError = m_db.lastError();
        qCWarning(lcDocumentStore).noquote() << "DocumentStore: commit failed -" << m_lastError;
        // A transaction left open would make every later save fail at BEGIN.
        if (!sqlite3_get_autocommit(m_db.handle())) {
            m_db.rollback();
        }
        return false;
    }
    timings.commitNs = timer.nsecsElapsed() - commitStart;
    m_saveTimings = timings;
    vacuumIfFragmented();
    qCDebug(lcDocumentStore).noquote() << "DocumentStore: save complete";
    return true;
}

bool DocumentStore::writeObjects(Document *document, SaveTimings &timings)
{
    Stmt insert(m_db, QStringLiteral("INSERT INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
    if (!insert.handle()) {
        m_lastError = insert.error();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QSet<QString> written;
    const auto insertRow = [&](const QString &id, const QString &typeName,
                               const QByteArray &payload) {
        const qint64 start = clock.nsecsElapsed();
        insert.reset();
        const bool ok = insert.bind(1, id) && insert.bind(2, typeName) && insert.bind(3, payload) &&
                        insert.exec();
        timings.insertNs += clock.nsecsElapsed() - start;
        if (!ok) {
            m_lastError = insert.error();
        }
        return ok;
    };

    for (const auto &object : document->objects()) {
        const qint64 start = clock.nsecsElapsed();
        if (isTransientEditHost(object.get())) {
            timings.collectNs += clock.nsecsElapsed() - start;
            continue;
        }
        QVariantMap map = object->attributesToPersistentMap();
        const QVariantMap times = object->attributeModifiedTimesToMap();
        if (!times.isEmpty()) {
            map.insert(ObjectPayload::timesKey(), times);
        }
        const qint64 encodeStart = clock.nsecsElapsed();
        timings.collectNs += encodeStart - start;
        const QByteArray payload = ObjectPayload::encode(map);
        timings.encodeNs += clock.nsecsElapsed() - encodeStart;
        const QString id = object->id().toString();
        if (!insertRow(id, object->typeName(), payload)) {
            return false;
        }
        written.insert(id);
    }
    for (const UnknownObjectRow &row : UnknownObjectRows::of(document)) {
        if (written.contains(row.id)) {
            qCWarning(lcDocumentStore).noquote()
                << "DocumentStore: dropping kept row of type" << row.typeName << "- its id"
                << row.id << "now belongs to another object";
            continue;
        }
        if (!insertRow(row.id, row.typeName, row.payload)) {
            return false;
        }
        written.insert(row.id);
    }
    timings.serializeNs = timings.collectNs + timings.encodeNs;
    return true;
}

bool DocumentStore::writeHistory(const QString &table, const Document &document, bool redo)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM %1").arg(table))) {
        m_lastError = m_db.lastError();
        return false;
    }
    Stmt insert(m_db, QStringLiteral("INSERT INTO %1 (position, data) VALUES (?, ?)").arg(table));
    if (!insert.handle()) {
        m_lastError = insert.error();
        return false;
    }
    const auto &steps = redo ? document.redoStack() : document.undoStack();
    const qsizetype count = qsizetype(steps.size());
    const int depth = maxSavedUndoSteps();
    const qsizetype first = depth < 0 ? 0 : std::max<qsizetype>(0, count - depth);
    qint64 position = 0;
    for (qsizetype i = first; i < count; ++i) {
        const Transaction *step = steps[size_t(i)].get();
        if (!step) {
            continue;
        }
        const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(step->toVariantMap()))
                                    .toJson(QJsonDocument::Compact);
        insert.reset();
        if (!insert.bind(1, position) || !insert.bind(2, QString::fromUtf8(json)) ||
            !insert.exec()) {
            m_lastError = insert.error();
            return false;
        }
        ++position;
    }
    return true;
}

bool DocumentStore::writeMetadata(const Document &document)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM metadata"))) {
        m_lastError = m_db.lastError();
        return false;
    }
    Stmt insert(m_db, QStringLiteral("INSERT OR REPLACE INTO metadata (key, value) VALUES (?, ?)"));
    if (!insert.handle()) {
        m_lastError = insert.error();
        return false;
    }
    const auto put = [&](const QString &key, const QString &value) {
        insert.reset();
        if (insert.bind(1, key) && insert.bind(2, value) && insert.exec()) {
            return true;
        }
        m_lastError = insert.error();
        return false;
    };

    const Document::ViewState &view = document.viewState();
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("schema_version"), QStringLiteral("3")});
    rows.append({QStringLiteral("stroke_link_v"), QStringLiteral("1")});
    const QString catalog = m_catalog.toJson();
    if (!catalog.isEmpty()) {
        rows.append({QStringLiteral("asset_catalog"), catalog});
    }
    if (view.hasDesignView) {
        rows.append({QStringLiteral("view_center_x"), number(view.designView.centreX)});
        rows.append({QStringLiteral("view_center_y"), number(view.designView.centreY)});
        rows.append({QStringLiteral("view_zoom"), number(view.designView.zoom)});
        rows.append({QStringLiteral("view_rotation"), number(view.designView.rotation)});
    }
    if (view.has3DView) {
        rows.append({QStringLiteral("view3d_target_x"), number(view.camera.targetX)});
        rows.append({QStringLiteral("view3d_target_y"), number(view.camera.targetY)});
        rows.append({QStringLiteral("view3d_target_z"), number(view.camera.targetZ)});
        rows.append({QStringLiteral("view3d_yaw"), number(view.camera.yaw)});
        rows.append({QStringLiteral("view3d_pitch"), number(view.camera.pitch)});
        rows.append({QStringLiteral("view3d_dist"), number(view.camera.distance)});
        rows.append({QStringLiteral("view3d_ortho"),
                     view.camera.orthographic ? QStringLiteral("1") : QStringLiteral("0")});
    }
    rows.append({QStringLiteral("view3d_render_mode"), QString::number(view.renderMode)});
    rows.append({QStringLiteral("view_split_layout"), QString::number(view.splitLayout)});
    const bool anyFrame = std::any_of(view.frameViews.begin(), view.frameViews.end(),
                                      [](const Document::FrameView &f) { return f.valid; });
    if (anyFrame) {
        QJsonArray frames;
        for (const Document::FrameView &frame : view.frameViews) {
            QJsonObject entry;
            entry.insert(QStringLiteral("valid"), frame.valid);
            if (frame.valid) {
                entry.insert(QStringLiteral("is3D"), frame.is3D);
                entry.insert(QStringLiteral("hasCam"), frame.hasCam);
                entry.insert(QStringLiteral("cx"), frame.view.centreX);
                entry.insert(QStringLiteral("cy"), frame.view.centreY);
                entry.insert(QStringLiteral("zoom"), frame.view.zoom);
                entry.insert(QStringLiteral("rot"), frame.view.rotation);
                entry.insert(QStringLiteral("tx"), frame.camera.targetX);
                entry.insert(QStringLiteral("ty"), frame.camera.targetY);
                entry.insert(QStringLiteral("tz"), frame.camera.targetZ);
                entry.insert(QStringLiteral("yaw"), frame.camera.yaw);
                entry.insert(QStringLiteral("pitch"), frame.camera.pitch);
                entry.insert(QStringLiteral("dist"), frame.camera.distance);
                entry.insert(QStringLiteral("ortho"), frame.camera.orthographic);
            }
            frames.append(entry);
        }
        rows.append({QStringLiteral("view_frames"),
                     QString::fromUtf8(QJsonDocument(frames).toJson(QJsonDocument::Compact))});
    }
    rows.append({QStringLiteral("org_mode_0"), QString::number(view.layerFilterMode)});
    rows.append({QStringLiteral("org_mode_1"), QString::number(view.objectTypeFilterMode)});
    rows.append({QStringLiteral("org_mode_2"), QString::number(view.departmentFilterMode)});
    if (const DocumentObject *layer = document.activeDesignLayer()) {
        rows.append({QStringLiteral("org_active_layer"), layer->id().toString()});
    }
    if (const DocumentObject *type = document.activeObjectType()) {
        rows.append({QStringLiteral("org_active_type"), type->id().toString()});
    }
    if (const DocumentObject *department = document.activeDepartment()) {
        rows.append({QStringLiteral("org_active_department"), department->id().toString()});
    }
    for (const auto &[key, value] : rows) {
        if (!put(key, value)) {
            return false;
        }
    }
    return true;
}

qint64 DocumentStore::pragmaInt(const QString &name)
{
    Stmt pragma(m_db, QStringLiteral("PRAGMA %1").arg(name));
    if (!pragma.handle()) {
        return -1;
    }
    const int rc = pragma.step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            pragma.recordError();
        }
        return -1;
    }
    return pragma.columnInt64(0);
}

void DocumentStore::vacuumIfFragmented()
{
    if (!sqlite3_get_autocommit(m_db.handle())) {
        return;
    }
    const qint64 pages = pragmaInt(QStringLiteral("page_count"));
    const qint64 freePages = pragmaInt(QStringLiteral("freelist_count"));
    const qint64 pageSize = pragmaInt(QStringLiteral("page_size"));
    if (pages < 1 || freePages < 1 || pageSize < 1) {
        return;
    }
    // VACUUM rewrites the whole file: only worth it once a lot of space is wasted.
    if (freePages * pageSize <= 16 * 1024 * 1024 || !(double(pages) / 4.0 < double(freePages))) {
        return;
    }
    qCDebug(lcDocumentStore).noquote()
        << "DocumentStore: compacting -" << freePages << "of" << pages << "pages free";
    if (!m_db.exec(QStringLiteral("VACUUM"))) {
        qCWarning(lcDocumentStore).noquote()
            << "DocumentStore: post-save VACUUM skipped -" << m_db.lastError();
    }
}

// --- load ----------------------------------------------------------------------------------------

// What one load carries from phase to phase: the document, the clock and timings, progress
// reporting and the scratch that the early phases hand on and the later ones free.
struct DocumentStore::LoadRun
{
    LoadRun(Document *document, const ProgressCallback &progress)
        : document(document), dispatcher(document->systems()), progress(progress)
    {
        timer.start();
    }

    void report(int phase, double fraction, int caption) const
    {
        if (progress) {
            progress(phase, fraction, captions[size_t(caption)]);
        }
    }

    Document *document;
    SystemDispatcher *dispatcher;
    const ProgressCallback &progress;
    unsigned eventMask = 0;
    QElapsedTimer timer;
    LoadTimings timings;
    std::array<QString, 6> captions;
    qint64 total = 0;

    std::vector<RawRow> rawRows;
    qsizetype rowCount = 0;
    std::vector<ParsedRow> parsed;
    std::vector<DocumentObject *> loadedList;
    quint64 removalsBefore = 0;
    bool reconciled = false;
};

bool DocumentStore::load(Document *document, bool loadHistory, bool registerDependencies)
{
    m_loadChangedDocument = false;
    TAVRIN_ASSERT(document, return false);
    if (!m_db.isOpen()) {
        m_lastError = kNoDatabase;
        return false;
    }
    qCDebug(lcDocumentStore).noquote() << "DocumentStore: loading" << m_path;
    memoryMark("entry");
    LoadRun run(document, progressCallback);
    run.dispatcher->suspend();
    run.eventMask = run.dispatcher->combinedMask();
    startProgress(run);

    // Systems hear nothing until every object is built and linked.
    if (!readRows(run)) {
        run.dispatcher->resume();
        return false;
    }
    parseRows(run);
    if (!buildObjects(run)) {
        run.dispatcher->resume();
        return false;
    }
    linkObjects(run, registerDependencies);
    regenerateGeometry(run);
    reconcileLoaded(run);
    if (!readHistory(run, loadHistory)) {
        return false;
    }
    finishLoad(run);
    return true;
}

void DocumentStore::startProgress(LoadRun &run)
{
    if (!run.progress) {
        return;
    }
    run.captions = {
        QCoreApplication::translate("Tavrin::DocumentStore", "Reading document…"),
        QCoreApplication::translate("Tavrin::DocumentStore", "Reading objects…"),
        QCoreApplication::translate("Tavrin::DocumentStore", "Rebuilding objects…"),
        QCoreApplication::translate("Tavrin::DocumentStore", "Linking objects…"),
        QCoreApplication::translate("Tavrin::DocumentStore", "Rebuilding geometry…"),
        QCoreApplication::translate("Tavrin::DocumentStore", "Loading embedded assets…")};
    Stmt count(m_db, QStringLiteral("SELECT COUNT(*) FROM objects"));
    if (count.handle() && count.step() == SQLITE_ROW) {
        run.total = count.columnInt64(0);
    }
    run.report(0, 0.0, 0);
}

// Read: every object row, as stored.
bool DocumentStore::readRows(LoadRun &run)
{
    const qint64 readStart = run.timer.nsecsElapsed();
    {
        Stmt select(m_db, QStringLiteral("SELECT id, type_name, data FROM objects"));
        if (!select.handle()) {
            m_lastError = select.error();
            return false;
        }
        if (run.total > 0) {
            run.rawRows.reserve(size_t(run.total));
        }
        const qint64 every = std::max<qint64>(1, run.total / 64);
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            run.rawRows.push_back(
                {select.columnText(0), select.columnText(1), select.columnBlob(2)});
            if (run.total >= 1 && qint64(run.rawRows.size()) % every == 0) {
                run.report(0, double(run.rawRows.size()) / double(run.total), 0);
            }
        }
        if (rc != SQLITE_DONE) {
            select.recordError();
            m_lastError = select.error();
            return false;
        }
    }
    run.timings.sqlReadNs = run.timer.nsecsElapsed() - readStart;
    run.rowCount = qsizetype(run.rawRows.size());
    if (memoryTracing()) {
        double rawBytes = 0;
        for (const RawRow &row : run.rawRows) {
            rawBytes += double(row.payload.size()) + 2.0 * (row.id.size() + row.typeName.size());
        }
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] after-sql-read pb=" << footprintText()
            << " MB  (rows=" << run.rowCount << ", raw payload ~"
            << QString::number(rawBytes / 1048576.0, 'f', 1) << " MB)";
    }
    run.report(1, 0.0, 1);
    return true;
}

// Parse, in order, chunk by chunk on the pool.
void DocumentStore::parseRows(LoadRun &run)
{
    const qint64 parseStart = run.timer.nsecsElapsed();
    const qsizetype rowCount = run.rowCount;
    std::vector<ParsedRow> &parsed = run.parsed;
    parsed.resize(static_cast<size_t>(rowCount));
    const qsizetype chunk = chunkSize(rowCount);
    for (qsizetype begin = 0; begin < rowCount; begin += chunk) {
        const qsizetype end = std::min(rowCount, begin + chunk);
        QtConcurrent::blockingMap(QThreadPool::globalInstance(), parsed.begin() + begin,
                                  parsed.begin() + end, [&](ParsedRow &row) {
                                      const size_t i = size_t(&row - parsed.data());
                                      row = parseRow(run.rawRows[i]);
                                  });
        if (end < rowCount) {
            run.report(1, double(end) / double(rowCount), 1);
        }
    }
    run.timings.parseNs = run.timer.nsecsElapsed() - parseStart;
    memoryMark("after-parse (parsed QVariantMap trees alive)");
    run.report(2, 0.0, 2);
}

// Build: every object is made here, on the calling thread, before any joins the document.
bool DocumentStore::buildObjects(LoadRun &run)
{
    Document *document = run.document;
    const std::vector<ParsedRow> &parsed = run.parsed;
    const std::vector<RawRow> &rawRows = run.rawRows;
    const qint64 buildStart = run.timer.nsecsElapsed();
    const QStringList registered = DocumentObjectFactory::registeredTypes();
    const QSet<QString> knownTypes(registered.begin(), registered.end());
    QList<UnknownObjectRow> unknownRows;
    std::vector<std::unique_ptr<DocumentObject>> built;
    std::vector<size_t> builtRow;
    built.reserve(parsed.size());
    builtRow.reserve(parsed.size());
    QSet<UniqueId> usedIds;
    usedIds.reserve(run.rowCount);
    for (size_t i = 0; i < parsed.size(); ++i) {
        const ParsedRow &row = parsed[i];
        if (!knownTypes.contains(row.typeName)) {
            qCWarning(lcDocumentStore).noquote()
                << "DocumentStore::load: skipping unknown type" << row.typeName;
            unknownRows.append({rawRows[i].id, rawRows[i].typeName, rawRows[i].payload});
            continue;
        }
        if (!row.readable) {
            // Loading it with default values would overwrite the stored one at the next save.
            m_lastError = QStringLiteral("The file is damaged: object %1 (%2) cannot be read (%3)")
                              .arg(row.id, row.typeName, row.error);
            return false;
        }
        std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(row.typeName));
        if (!object) {
            qCWarning(lcDocumentStore).noquote()
                << "DocumentStore::load: skipping unknown type" << row.typeName;
            unknownRows.append({rawRows[i].id, rawRows[i].typeName, rawRows[i].payload});
            continue;
        }
        UniqueId id = UniqueId::fromString(row.id);
        if (id.isNull() || usedIds.contains(id)) {
            // Two objects under one id would replace each other in the document's index.
            const UniqueId fresh;
            qCWarning(lcDocumentStore).noquote()
                << "DocumentStore: object id" << row.id
                << (id.isNull() ? "is unreadable" : "is used twice") << "- the" << row.typeName
                << "object gets the new id" << fresh.toString();
            id = fresh;
        }
        usedIds.insert(id);
        object->setId(id);
        built.push_back(std::move(object));
        builtRow.push_back(i);
    }

    // Apply attributes: each object is touched by one task only and is not yet in a document.
    const qsizetype builtCount = qsizetype(built.size());
    forEachChunked(
        builtCount,
        [&](qsizetype k) {
            DocumentObject *object = built[size_t(k)].get();
            const ParsedRow &row = parsed[builtRow[size_t(k)]];
            object->restoreState(row.attributes);
            if (!row.times.isEmpty()) {
                object->attributeModifiedTimesFromMap(row.times);
            }
        },
        [&](qsizetype end) {
            run.report(2, 0.05 + 0.65 * double(end) / double(std::max<qsizetype>(1, builtCount)),
                       2);
        });

    UnknownObjectRows::set(document, unknownRows);
    run.removalsBefore = document->removalCount();
    std::vector<DocumentObject *> added;
    added.reserve(built.size());
    QHash<QString, qint64> typeCounts;
    {
        const qsizetype every = std::max<qsizetype>(1, builtCount / 32);
        qsizetype done = 0;
        for (auto &object : built) {
            typeCounts[object->typeName()] += 1;
            added.push_back(document->addObject(std::move(object)));
            ++done;
            if (done % every == 0) {
                run.report(2,
                           0.7 + 0.3 * double(done) / double(std::max<qsizetype>(1, builtCount)),
                           2);
            }
        }
        built.clear();
    }
    for (auto it = typeCounts.cbegin(); it != typeCounts.cend(); ++it) {
        const QByteArray name = QByteArray("load.type.") + it.key().toUtf8();
        lifecycle::count(name.constData(), it.value());
    }
    run.timings.buildNs = run.timer.nsecsElapsed() - buildStart;
    run.timings.builtObjects = qint32(added.size());
    if (run.eventMask & systemEventBit(SystemEventKind::Loaded)) {
        run.loadedList = added;
    }
    memoryMark("after-build (objects + parsed scratch both alive = peak)");
    run.report(3, 0.0, 3);

    if (memoryTracing()) {
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] before-free-parse-scratch pb=" << footprintText()
            << " MB  (rows=" << run.rowCount << ", parsed=" << run.parsed.size() << ")";
        std::vector<ParsedRow>().swap(run.parsed);
        std::vector<RawRow>().swap(run.rawRows);
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] after-free-parse-scratch  pb=" << footprintText() << " MB";
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] after-heap-compact       pb=" << footprintText() << " MB";
    } else {
        freeOnPool(std::move(run.rawRows));
        freeOnPool(std::move(run.parsed));
    }
    return true;
}

// Link: pointers, dependencies and sort keys; then the systems resume and hear of the load.
void DocumentStore::linkObjects(LoadRun &run, bool registerDependencies)
{
    Document *document = run.document;
    // Tasks write only their own object's link pointers and read the id index.
    const qint64 linkStart = run.timer.nsecsElapsed();
    document->markDependencyGraphStale();
    {
        std::vector<DocumentObject *> snapshot;
        snapshot.reserve(document->objects().size());
        for (const auto &object : document->objects()) {
            snapshot.push_back(object.get());
        }
        const qsizetype n = qsizetype(snapshot.size());
        forEachChunked(
            n,
            [&](qsizetype k) {
                for (Attribute *attribute : snapshot[size_t(k)]->linkAttributes()) {
                    attribute->resolveLinkPointers(document);
                }
            },
            [&](qsizetype end) {
                if (end < n) {
                    run.report(3, double(end) / double(n), 3);
                }
            });
    }
    if (registerDependencies) {
        document->ensureDependencyGraph();
    }
    run.timings.linkNs = run.timer.nsecsElapsed() - linkStart;
    memoryMark("after-link-resolve");
    run.report(4, 0.0, 4);

    const qint64 sortStart = run.timer.nsecsElapsed();
    {
        std::vector<DocumentObject *> snapshot;
        for (const auto &object : document->objects()) {
            snapshot.push_back(object.get());
        }
        const qsizetype n = qsizetype(snapshot.size());
        const qsizetype every = std::max<qsizetype>(1, n / 32);
        for (qsizetype k = 0; k < n; ++k) {
            snapshot[size_t(k)]->onAssignedToContainer();
            if ((k + 1) % every == 0) {
                run.report(4, 0.3 * double(k + 1) / double(std::max<qsizetype>(1, n)), 4);
            }
        }
    }
    run.timings.sortKeyNs = run.timer.nsecsElapsed() - sortStart;

    run.dispatcher->resume();
    bumpStructuralGeneration();
    const qint64 notifyStart = run.timer.nsecsElapsed();
    std::vector<DocumentObject *> &loadedList = run.loadedList;
    if (!loadedList.empty()) {
        if (document->removalCount() != run.removalsBefore) {
            QSet<const DocumentObject *> present;
            for (const auto &object : document->objects()) {
                present.insert(object.get());
            }
            loadedList.erase(std::remove_if(loadedList.begin(), loadedList.end(),
                                            [&present](DocumentObject *object) {
                                                return !present.contains(object);
                                            }),
                             loadedList.end());
        }
        std::vector<UniqueId> ids;
        ids.reserve(loadedList.size());
        for (DocumentObject *object : loadedList) {
            ids.push_back(object->id());
        }
        SilentScope silent(document);
        run.dispatcher->notify(SystemEventKind::Loaded, ids, loadedList);
    }
    run.timings.loadedNotifyNs = run.timer.nsecsElapsed() - notifyStart;
}

// Regenerate: derived meshes are not stored in full; rebuild them from their inputs.
void DocumentStore::regenerateGeometry(LoadRun &run)
{
    const qint64 meshStart = run.timer.nsecsElapsed();
    {
        SilentScope silent(run.document);
        std::vector<DocumentObject *> snapshot;
        for (const auto &object : run.document->objects()) {
            snapshot.push_back(object.get());
        }
        const qsizetype n = qsizetype(snapshot.size());
        const qsizetype every = std::max<qsizetype>(1, n / 32);
        for (qsizetype k = 0; k < n; ++k) {
            if (ComputedGeometryOwner *owner =
                    ComputedGeometryOwner::ownerOf(snapshot[size_t(k)])) {
                owner->regenerateDerivedGeometry();
            }
            if ((k + 1) % every == 0) {
                run.report(4, 0.3 + 0.3 * double(k + 1) / double(std::max<qsizetype>(1, n)), 4);
            }
        }
    }
    run.timings.regenMeshesNs = run.timer.nsecsElapsed() - meshStart;
    memoryMark("after-regen-meshes");
}

// Reconcile: the registered fix-ups bring stored values up to date (a change drops the saved
// history), the stroke links of older files are migrated once, then caches built from the
// reconciled values are rebuilt.
void DocumentStore::reconcileLoaded(LoadRun &run)
{
    Document *document = run.document;
    const qint64 reconcileStart = run.timer.nsecsElapsed();
    {
        SilentScope silent(document);
        run.reconciled = AfterLoadHooks::run(AfterLoadHooks::Stage::Reconcile, document);
    }
    run.timings.reconcileAssetsNs = run.timer.nsecsElapsed() - reconcileStart;

    bool migrated = false;
    {
        Stmt stroke(m_db, QStringLiteral("SELECT value FROM metadata WHERE key = ?"));
        bool already = false;
        if (stroke.handle() && stroke.bind(1, QStringLiteral("stroke_link_v"))) {
            const int rc = stroke.step();
            already = rc == SQLITE_ROW;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                stroke.recordError();
            }
        }
        if (!already) {
            SilentScope silent(document);
            migrated = unlinkStrokesDifferingFromType(document);
        }
    }
    m_loadChangedDocument = run.reconciled || migrated;
    memoryMark("after-reconcile-assets");

    const qint64 rebuildStart = run.timer.nsecsElapsed();
    {
        SilentScope silent(document);
        AfterLoadHooks::run(AfterLoadHooks::Stage::Rebuild, document);
    }
    run.timings.reconcileCsgNs = run.timer.nsecsElapsed() - rebuildStart;
    memoryMark("after-reconcile-csg");
    run.report(4, 0.6, 5);
}

// History: the embedded assets, the saved undo and redo steps (not after a reconcile changed
// the document) and the view state.
bool DocumentStore::readHistory(LoadRun &run, bool loadHistory)
{
    const qint64 assetStart = run.timer.nsecsElapsed();
    if (!DocumentAssetStore::load(m_db)) {
        m_lastError = DocumentAssetStore::lastError();
        return false;
    }
    run.timings.assetNs = run.timer.nsecsElapsed() - assetStart;

    const qint64 historyStart = run.timer.nsecsElapsed();
    if (loadHistory && !run.reconciled) {
        if (!loadUndoRedoStacks(run.document)) {
            return false;
        }
    }
    run.timings.historyNs = run.timer.nsecsElapsed() - historyStart;

    applyMetadata(run.document);
    return true;
}

void DocumentStore::finishLoad(LoadRun &run)
{
    Document *document = run.document;
    const LoadTimings &timings = run.timings;
    m_loadTimings = timings;
    if (qEnvironmentVariableIntValue("TAVRIN_TRACE_STORELOAD") != 0) {
        qCDebug(lcDocumentStore).noquote().nospace()
            << "storeload sub-phases (" << timings.builtObjects << " objs): sql(read) "
            << msText(timings.sqlReadNs) << " | parse(parallel) " << msText(timings.parseNs)
            << " | build " << msText(timings.buildNs) << " | link " << msText(timings.linkNs)
            << " | sortkey " << msText(timings.sortKeyNs) << " | asset " << msText(timings.assetNs)
            << " | undo/redo stack " << msText(timings.historyNs) << " | loaded-notify "
            << msText(timings.loadedNotifyNs) << " | regen-meshes " << msText(timings.regenMeshesNs)
            << " | reconcile-assets " << msText(timings.reconcileAssetsNs) << " | reconcile-csg "
            << msText(timings.reconcileCsgNs) << " ms";
    }
    qCDebug(lcDocumentStore).noquote()
        << "DocumentStore: load complete -" << document->objects().size() << "object(s),"
        << allAssets().size() << "asset(s)," << document->undoStack().size() << "undo +"
        << document->redoStack().size() << "redo";
    document->setModified(false);
    if (memoryTracing()) {
        memoryMark("load-return (document live; scratch freed)");
        qCDebug(lcDocumentStore).noquote().nospace()
            << "[storeload-mem] load-return after-heap-compact pb=" << footprintText()
            << " MB  (this ~= live document retained bytes)";
    }
}

bool DocumentStore::loadUndoRedoStacks(Document *document)
{
    TAVRIN_ASSERT(document, return false);
    if (!m_db.isOpen()) {
        m_lastError = kNoDatabase;
        return false;
    }
    if (m_loadChangedDocument) {
        // The saved steps describe the file before this load changed it; replaying them
        // would corrupt the document.
        return true;
    }
    return applyHistoryTable(document, QStringLiteral("undo_stack"), false) &&
           applyHistoryTable(document, QStringLiteral("redo_stack"), true);
}

bool DocumentStore::applyHistoryTable(Document *document, const QString &table, bool redo)
{
    Stmt select(m_db, QStringLiteral("SELECT data FROM %1 ORDER BY position ASC").arg(table));
    if (!select.handle()) {
        m_lastError = select.error();
        return false;
    }
    // Rows run in the order the steps were pushed, so every step read before a row is one
    // that undo (or redo) would replay only after that row's step.
    std::vector<std::unique_ptr<Transaction>> steps;
    int rc = SQLITE_ROW;
    while ((rc = select.step()) == SQLITE_ROW) {
        const QJsonDocument json = QJsonDocument::fromJson(select.columnText(0).toUtf8());
        if (!json.isObject()) {
            // An unreadable step would come back as an empty one; replaying the steps behind
            // it without its changes would leave the document in a state it never had.
            qCWarning(lcDocumentStore).noquote()
                << "DocumentStore: unreadable step in" << table << "- dropping it and the"
                << steps.size() << "step(s) behind it";
            steps.clear();
            continue;
        }
        std::unique_ptr<Transaction> step =
            Transaction::fromVariantMap(json.object().toVariantMap());
        if (step) {
            steps.push_back(std::move(step));
        }
    }
    // What was read stays, also when a row could not be stepped to.
    for (auto &step : steps) {
        if (redo) {
            document->pushRedoTransaction(std::move(step));
        } else {
            document->pushUndoTransaction(std::move(step));
        }
    }
    if (rc != SQLITE_DONE) {
        select.recordError();
        m_lastError = select.error();
        return false;
    }
    return true;
}

void DocumentStore::applyMetadata(Document *document)
{
    m_catalog.clear();
    Document::ViewState view = document->viewState();
    Document::View2D design;
    Document::Camera3D camera;
    bool sawZoom = false;
    double distance = 0.0;
    bool sawDistance = false;

    Stmt select(m_db, QStringLiteral("SELECT key, value FROM metadata"));
    int rc = SQLITE_DONE;
    while (select.handle() && (rc = select.step()) == SQLITE_ROW) {
        const QString key = select.columnText(0);
        const QString value = select.columnText(1);
        if (key == QLatin1String("view_frames")) {
            const QJsonArray frames = QJsonDocument::fromJson(value.toUtf8()).array();
            for (int i = 0; i < std::min<int>(4, int(frames.size())); ++i) {
                const QJsonObject entry = frames.at(i).toObject();
                if (!entry.value(QStringLiteral("valid")).toBool(false)) {
                    continue;
                }
                Document::FrameView frame;
                frame.valid = true;
                frame.is3D = entry.value(QStringLiteral("is3D")).toBool(false);
                frame.hasCam = entry.value(QStringLiteral("hasCam")).toBool(false);
                frame.view.centreX = entry.value(QStringLiteral("cx")).toDouble(0.0);
                frame.view.centreY = entry.value(QStringLiteral("cy")).toDouble(0.0);
                frame.view.zoom = entry.value(QStringLiteral("zoom")).toDouble(1.0);
                frame.view.rotation = entry.value(QStringLiteral("rot")).toDouble(0.0);
                frame.camera.targetX = entry.value(QStringLiteral("tx")).toDouble(0.0);
                frame.camera.targetY = entry.value(QStringLiteral("ty")).toDouble(0.0);
                frame.camera.targetZ = entry.value(QStringLiteral("tz")).toDouble(0.0);
                frame.camera.yaw = entry.value(QStringLiteral("yaw")).toDouble(45.0);
                frame.camera.pitch = entry.value(QStringLiteral("pitch")).toDouble(-35.264);
                frame.camera.distance = entry.value(QStringLiteral("dist")).toDouble(10000.0);
                frame.camera.orthographic = entry.value(QStringLiteral("ortho")).toBool(false);
                view.frameViews[size_t(i)] = frame;
            }
            continue;
        }
        if (key == QLatin1String("asset_catalog")) {
            m_catalog.fromJson(value);
            continue;
        }
        if (key == QLatin1String("org_active_layer") || key == QLatin1String("org_active_type") ||
            key == QLatin1String("org_active_department")) {
            DocumentObject *object = document->findObject(UniqueId::fromString(value));
            const QString type = object ? object->typeName() : QString();
            if (key == QLatin1String("org_active_layer") && type == QLatin1String("DesignLayer")) {
                document->setActiveDesignLayer(object);
            } else if (key == QLatin1String("org_active_type") &&
                       type == QLatin1String("ObjectType")) {
                document->setActiveObjectType(object);
            } else if (key == QLatin1String("org_active_department") &&
                       type == QLatin1String("Department")) {
                document->setActiveDepartment(object);
            }
            continue;
        }
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) {
            continue;
        }
        const auto mode = [v] {
            const int m = int(v);
            return m < 0 || m > 2 ? 2 : m;
        };
        if (key == QLatin1String("view_center_x")) {
            design.centreX = v;
        } else if (key == QLatin1String("view_center_y")) {
            design.centreY = v;
        } else if (key == QLatin1String("view_zoom")) {
            design.zoom = v;
            sawZoom = true;
        } else if (key == QLatin1String("view_rotation")) {
            design.rotation = v;
        } else if (key == QLatin1String("view3d_target_x")) {
            camera.targetX = v;
        } else if (key == QLatin1String("view3d_target_y")) {
            camera.targetY = v;
        } else if (key == QLatin1String("view3d_target_z")) {
            camera.targetZ = v;
        } else if (key == QLatin1String("view3d_yaw")) {
            camera.yaw = v;
        } else if (key == QLatin1String("view3d_pitch")) {
            camera.pitch = v;
        } else if (key == QLatin1String("view3d_dist")) {
            distance = v;
            sawDistance = true;
        } else if (key == QLatin1String("view3d_ortho")) {
            camera.orthographic = v != 0.0;
        } else if (key == QLatin1String("view_split_layout")) {
            view.splitLayout = int(v);
        } else if (key == QLatin1String("org_mode_0")) {
            view.layerFilterMode = mode();
        } else if (key == QLatin1String("org_mode_1")) {
            view.objectTypeFilterMode = mode();
        } else if (key == QLatin1String("org_mode_2")) {
            view.departmentFilterMode = mode();
        }
    }
    if (select.handle() && rc != SQLITE_DONE) {
        select.recordError();
    }
    if (sawZoom) {
        view.designView = design;
        view.hasDesignView = true;
    }
    if (sawDistance && distance > 0.0) {
        camera.distance = distance;
        view.camera = camera;
        view.has3DView = true;
    }
    document->setViewState(view);
}

// --- load features -------------------------------------------------------------------------------

bool DocumentStore::queryLoadFeatures(const QString &path, LoadFeatures *features)
{
    if (!features) {
        return false;
    }
    Sqlite db;
    if (!db.openReadOnly(path)) {
        return false;
    }
    struct TypeAgg
    {
        qint64 count = 0;
        qint64 bytes = 0;
    };
    QHash<QString, TypeAgg> perType;
    {
        Stmt select(db, QStringLiteral("SELECT type_name, octet_length(data) FROM objects"));
        if (!select.handle()) {
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            TypeAgg &agg = perType[select.columnText(0)];
            agg.count += 1;
            agg.bytes += select.columnInt64(1);
        }
        if (rc != SQLITE_DONE) {
            select.recordError();
            return false;
        }
    }
    if (perType.isEmpty()) {
        *features = LoadFeatures();
        return false;
    }
    LoadFeatures result;
    for (auto it = perType.cbegin(); it != perType.cend(); ++it) {
        const double thousands = double(it.value().count) / 1000.0;
        result.objectsK += thousands;
        result.payloadMB += double(it.value().bytes) / 1000000.0;
        if (it.key() == QLatin1String("TextObject")) {
            result.textObjectsK += thousands;
        } else if (it.key().contains(QLatin1String("3D"))) {
            result.objects3DK += thousands;
        }
    }
    *features = result;
    return true;
}

} // namespace Tavrin
