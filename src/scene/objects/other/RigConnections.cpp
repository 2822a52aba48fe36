#include "scene/objects/other/RigConnections.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/Connection.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"

namespace Tavrin {

std::vector<Connection *> rigConnectionsOf(Document *document, const UniqueId &id)
{
    std::vector<Connection *> result;
    if (!document || id.isNull()) {
        return result;
    }
    document->ensureDependencyGraph();
    const std::vector<UniqueId> dependents = document->dependencyGraph().dependents(id);
    PerfStages::count(PerfStages::RigConnsOf);
    PerfStages::count(PerfStages::RigConnDeps, dependents.size());
    for (const UniqueId &dependent : dependents) {
        if (auto *connection = qobject_cast<Connection *>(document->findObject(dependent))) {
            result.push_back(connection);
        }
    }
    return result;
}

std::vector<Connection *> hangingConnectionsOf(Document *document, const SceneObject *object)
{
    std::vector<Connection *> result;
    if (!document || !object) {
        return result;
    }
    for (Connection *connection : rigConnectionsOf(document, object->id())) {
        if (connection->connectionType().value() == QLatin1String("hanging") &&
            connection->fromObject().targetId() == object->id()) {
            result.push_back(connection);
        }
    }
    return result;
}

std::vector<Connection *> chainHangingConnectionsOf(Document *document, const SceneObject *object)
{
    std::vector<Connection *> result = hangingConnectionsOf(document, object);
    if (const LightingAccessory *mount =
            chainMountOf(qobject_cast<const LightingDevice *>(object))) {
        const std::vector<Connection *> mountHangs = hangingConnectionsOf(document, mount);
        result.insert(result.end(), mountHangs.begin(), mountHangs.end());
    }
    return result;
}

} // namespace Tavrin
