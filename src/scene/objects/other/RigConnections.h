#pragma once

#include "core/UniqueId.h"

#include <vector>

namespace Tavrin {

class Connection;
class Document;
class SceneObject;

// The rig connections of an object: every Connection that links to it, found through the
// document's dependency graph instead of a scan of all objects. The order is the graph's and
// carries no meaning.
std::vector<Connection *> rigConnectionsOf(Document *document, const UniqueId &id);

// The object's own hangs: its rig connections of type "hanging" whose FromObject is the object
// itself. Hangs of other objects on it are not among them.
std::vector<Connection *> hangingConnectionsOf(Document *document, const SceneObject *object);

// The hangs that carry the object: its own, followed, for a lighting device hung by a mount
// accessory, by the hangs of that mount.
std::vector<Connection *> chainHangingConnectionsOf(Document *document, const SceneObject *object);

} // namespace Tavrin
