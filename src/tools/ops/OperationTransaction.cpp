#include "tools/ops/OperationTransaction.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "tools/ops/DeleteOps.h"

namespace Tavrin::Ops {

OperationTransaction::OperationTransaction(Document *document, const QString &undoText)
    : m_document(document)
{
    if (!document) {
        m_finished = true;
        return;
    }
    if (!document->canJoinTransaction()) {
        document->openTransaction(undoText);
        m_owns = true;
    }
}

OperationTransaction::~OperationTransaction()
{
    commit();
}

void OperationTransaction::created(DocumentObject *object)
{
    if (object) {
        m_created.append(object->id());
    }
}

void OperationTransaction::commit()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_owns && m_document) {
        m_document->commitTransaction();
    }
}

void OperationTransaction::refuse()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (!m_document) {
        return;
    }
    // An abort restores what existed before but leaves new objects in place; inside the
    // same transaction their removal (with what they contain) only drops their creation
    // records. The open transaction is joined, so this adds no step of its own.
    deleteObjects(m_document, m_created);
    if (m_owns) {
        m_document->abortTransaction();
    }
}

} // namespace Tavrin::Ops
