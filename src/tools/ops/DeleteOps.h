#pragma once

#include "core/UniqueId.h"

#include <QList>

namespace Tavrin {

class Document;

// Deletion and what must go with an object: the members of a group, the accessories fitted to
// a lighting device, the connections that refer to any of them, and the chain accessory that
// hangs a fixture from a deleted host. A deleted object's ordinary dependents (a fixture hung
// directly on a deleted truss, say) stay; only the connection between them goes.
namespace Ops {

// The closure of the ids in deletion order: each object in pre-order with its members and
// then its accessories, followed by the connections found while walking that list. Ids the
// document does not hold are dropped; nothing changes.
QList<UniqueId> expandDeletion(Document *document, const QList<UniqueId> &ids);

// "Delete Objects": removes the closure in one removal. Returns its size; 0 (and no
// transaction touched, not even a held one) when it is empty.
int deleteObjects(Document *document, const QList<UniqueId> &ids);

// The ids without repeats, followed by the accessories of the lighting devices among them
// (one level only).
QList<UniqueId> withFixtureAccessories(Document *document, const QList<UniqueId> &ids);

} // namespace Ops
} // namespace Tavrin
