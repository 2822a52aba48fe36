// Library database at catalogue scale: a 50,000-row bulk import the way the GDTF import writes
// (bulk mode, periodic batches), then the readers that run over the whole table and the
// migration of an older six-column library of the same size. Prints figures, asserts nothing.
#include "storage/Sqlite.h"
#include "storage/Stmt.h"
#include "storage/UserLibraryStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using Tavrin::Sqlite;
using Tavrin::Stmt;
using Tavrin::UserLibraryStore;

namespace {

constexpr int kRows = 50000;
constexpr int kRowsPerBatch = 5000;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString rowId(int i)
{
    return QStringLiteral("gdtf/maker%1/fixture%2").arg(i % 40).arg(i, 6, 10, QLatin1Char('0'));
}

// Writes kRows rows into a fresh library; returns false on the first failure.
bool bulkImport(const QString &path)
{
    QFile::remove(path);
    UserLibraryStore store;
    if (!store.open(path) || !store.setBulkWriteMode(true) || !store.beginBatch()) {
        return false;
    }
    const QByteArray thumbnail(2048, 'p');
    const QByteArray model(4096, 'm');
    const QString geometry = QStringLiteral("{\"kind\":\"fixture\",\"mode\":\"Standard 16ch\","
                                            "\"weightKg\":18.5,\"powerW\":650}");
    for (int i = 0; i < kRows; ++i) {
        const QString id = rowId(i);
        const bool hasModel = i % 4 == 0;
        if (!store.exportAsset(
                id, QStringLiteral("Fixture %1").arg(i), geometry, thumbnail,
                QStringLiteral("fixture"), QStringLiteral("Lighting/Maker %1").arg(i % 40),
                hasModel ? model : QByteArray(), hasModel ? QStringLiteral("gdtf") : QString()) ||
            !store.recordSource(QStringLiteral("sig:") + id, id, 3, i % 3 == 0 ? 5 : 0)) {
            return false;
        }
        if ((i + 1) % kRowsPerBatch == 0 && !(store.commitBatch() && store.beginBatch())) {
            return false;
        }
    }
    return store.commitBatch() && store.setBulkWriteMode(false);
}

const QString &importedLibrary()
{
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("imported.db"));
        bulkImport(p);
        return p;
    }();
    return path;
}

void BM_BulkImport(benchmark::State &state)
{
    const QString path = scratch().filePath(QStringLiteral("bulk.db"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bulkImport(path));
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BulkImport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Entries(benchmark::State &state)
{
    UserLibraryStore store;
    store.open(importedLibrary());
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = store.entries().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdsWithPrefix(benchmark::State &state)
{
    UserLibraryStore store;
    store.open(importedLibrary());
    qsizetype ids = 0;
    for (auto _ : state) {
        ids = store.idsWithPrefix(QStringLiteral("gdtf/maker7/")).size();
        benchmark::DoNotOptimize(ids);
    }
    state.counters["ids"] = double(ids);
}
BENCHMARK(BM_IdsWithPrefix)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StampedThumbnailRows(benchmark::State &state)
{
    UserLibraryStore store;
    store.open(importedLibrary());
    QStringList ids;
    for (auto _ : state) {
        store.stampedThumbnailRowsOfFormat(QStringLiteral("gdtf"), &ids);
    }
    state.counters["ids"] = double(ids.size());
}
BENCHMARK(BM_StampedThumbnailRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LegacyMigration(benchmark::State &state)
{
    const QString path = scratch().filePath(QStringLiteral("legacy.db"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        {
            Sqlite db;
            db.open(path);
            db.exec(QStringLiteral(
                "CREATE TABLE assets (id TEXT PRIMARY KEY, name TEXT NOT NULL, thumbnail BLOB,"
                " geometry_json TEXT NOT NULL, created_at INTEGER NOT NULL,"
                " modified_at INTEGER NOT NULL); BEGIN"));
            Stmt insert(db, QStringLiteral("INSERT INTO assets VALUES (?, ?, ?, '{}', 1, 1)"));
            const QByteArray thumbnail(512, 't');
            for (int i = 0; i < kRows; ++i) {
                insert.bind(1, rowId(i));
                insert.bind(2, QStringLiteral("Old %1").arg(i));
                insert.bind(3, thumbnail);
                insert.exec();
            }
            db.commit();
        }
        state.ResumeTiming();

        UserLibraryStore store;
        benchmark::DoNotOptimize(store.open(path));
        benchmark::DoNotOptimize(store.entries().size());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_LegacyMigration)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
