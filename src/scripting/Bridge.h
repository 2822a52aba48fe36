#pragma once

#include "core/UniqueId.h"

#include <QList>

namespace Tavrin {
class Document;
class DocumentObject;
} // namespace Tavrin

namespace Tavrin::Scripting {

namespace bridge {

// Takes back what a failed run or block created: aborts the document's open transaction,
// clears the links other objects still hold to the listed objects and removes those that still
// exist, outside any transaction. Nothing for a null document.
void rollbackCreations(Document *document, const QList<UniqueId> &created);

} // namespace bridge

// The document's model-space canvas (the canvas that is not a sheet). When it has none and a
// transaction is open, one named "Model" is created; otherwise null.
DocumentObject *modelSpace(Document *document);

} // namespace Tavrin::Scripting
