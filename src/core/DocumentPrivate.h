#pragma once

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/SystemDispatcher.h"
#include "core/Transaction.h"
#include "core/UndoHistory.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Tavrin {

// The state behind a Document. Only the document and its undo history, which replays steps
// into the document's object table, see it.
struct Document::Private
{
    explicit Private(Document *q) : dispatcher(q), history(*q) {}

    // Declared in reverse order of destruction: the dispatcher goes last.
    SystemDispatcher dispatcher;

    bool bulkActive = false;
    quint32 batchCounter = 0;
    quint32 currentBatch = 0;
    std::vector<quint32> openBatches;
    QList<DocumentObject *> pending;
    QList<DocumentObject *> removedWhileOpen;

    LivePreviewHooks preview;
    quint64 activeToken = 0;
    quint64 tokenCounter = 0;
    bool retracting = false;
    quint64 suspendedToken = 0;
    int previewWriteDepth = 0;

    std::vector<std::unique_ptr<DocumentObject>> objects;
    QHash<UniqueId, DocumentObject *> index;

    UndoHistory history;
    std::unique_ptr<Transaction> open;
    std::function<void(HeldInterrupt)> heldFinish;
    quint64 heldSerial = 0;
    quint64 transactionCounter = 0;
    bool reopened = false;

    DependencyGraph graph;
    bool graphStale = false;

    quint64 removalCounter = 0;
    bool modified = false;
    quint64 cleanEpoch = 0;
    int stampSuppression = 0;
    bool shuttingDown = false;

    DocumentObject *activeLayer = nullptr;
    DocumentObject *activeType = nullptr;
    DocumentObject *activeDepartment = nullptr;
    DocumentObject *activeContainer = nullptr;
    ViewState view;

    bool inOpenBatch(const DocumentObject *object) const
    {
        const quint32 batch = object->bulkBatchId();
        return batch != 0 &&
               std::find(openBatches.begin(), openBatches.end(), batch) != openBatches.end();
    }
};

} // namespace Tavrin
