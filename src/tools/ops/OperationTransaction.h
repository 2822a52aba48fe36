#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace Tavrin {

class Document;
class DocumentObject;

namespace Ops {

// The undo bracket every document operation makes its change in, created only after the
// operation's argument checks have passed. Construction finishes a held transaction (so a
// gesture's work becomes its own step first), then joins the open transaction or opens one
// under the operation's undo text. commit() closes only a transaction opened here; refuse()
// removes the objects the call created and aborts only a transaction opened here, leaving a
// joined one open for its owner. Going out of scope without either commits.
class OperationTransaction
{
public:
    OperationTransaction(Document *document, const QString &undoText);
    ~OperationTransaction();
    OperationTransaction(const OperationTransaction &) = delete;
    OperationTransaction &operator=(const OperationTransaction &) = delete;

    // Whether the transaction was opened here (false: joined).
    bool ownsTransaction() const { return m_owns; }
    // Remembers an object this call created, for refuse().
    void created(DocumentObject *object);
    void commit();
    void refuse();

private:
    QPointer<Document> m_document;
    QList<UniqueId> m_created;
    bool m_owns = false;
    bool m_finished = false;
};

} // namespace Ops
} // namespace Tavrin
