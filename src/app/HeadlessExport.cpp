#include "app/HeadlessExport.h"

#include "app/StoreRoundtripCheck.h"
#include "core/Document.h"
#include "storage/DocumentStore.h"
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>

namespace Tavrin {

void emitLine(const QString &text)
{
    QTextStream out(stdout);
    out << text << '\n';
    out.flush();
}

QString createTemporaryDocumentFile(QTemporaryFile &file, const QString &word)
{
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/tavrin-%1-XXXXXX.TAVRIN").arg(word));
    file.setAutoRemove(true);
    if (!file.open()) {
        return QString();
    }
    const QString path = file.fileName();
    file.close();
    return path;
}

int runHeadlessStoreRoundtrip(const QString &documentPath)
{
    constexpr int kFailed = 1;
    const auto cannotLoad = [&documentPath](const QString &reason) {
        emitLine(QStringLiteral("store-roundtrip: cannot load %1 (%2)").arg(documentPath, reason));
        return kFailed;
    };

    // Opening a store creates a missing file; a check must neither leave an empty document
    // behind at a mistyped path nor report that empty document as a pass.
    if (!QFileInfo(documentPath).isFile()) {
        return cannotLoad(QStringLiteral("no such file"));
    }

    // Opening a store writes its tables into whatever database it is given; a check must not
    // change a file that is not a document, so look before opening it for writing.
    {
        Sqlite probe;
        if (!probe.openReadOnly(documentPath)) {
            return cannotLoad(probe.lastError());
        }
        Stmt hasObjects(probe, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                              "AND name = 'objects'"));
        const int rc = hasObjects.step();
        if (rc == SQLITE_DONE) {
            return cannotLoad(QStringLiteral("not a document: it has no objects table"));
        }
        if (rc != SQLITE_ROW) {
            return cannotLoad(probe.lastError().isEmpty() ? hasObjects.error() : probe.lastError());
        }
    }

    // Declared first so that it is removed only after every store on it has been closed.
    QTemporaryFile tempFile;

    Document original;
    {
        DocumentStore store;
        if (!store.open(documentPath) || !store.load(&original, true, true)) {
            return cannotLoad(store.lastError());
        }
        store.close();
    }

    StoreRoundtripCheck check;
    check.takeSnapshot(original);

    const QString tempPath = createTemporaryDocumentFile(tempFile, QStringLiteral("roundtrip"));
    if (tempPath.isEmpty()) {
        emitLine(QStringLiteral("store-roundtrip: cannot create temp file"));
        return kFailed;
    }
    {
        DocumentStore store;
        if (!store.open(tempPath) || !store.save(&original)) {
            emitLine(QStringLiteral("store-roundtrip: save failed (%1)").arg(store.lastError()));
            return kFailed;
        }
        store.close();
    }

    Document reloaded;
    {
        DocumentStore store;
        if (!store.open(tempPath) || !store.load(&reloaded, true, true)) {
            emitLine(QStringLiteral("store-roundtrip: reload failed (%1)").arg(store.lastError()));
            return kFailed;
        }
        store.close();
    }

    return check.compare(reloaded, emitLine);
}

} // namespace Tavrin
