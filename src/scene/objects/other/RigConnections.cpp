#include "scene/objects/other/RigConnections.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/Connection.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/RigMemberObject.h"

#include <QHash>
#include <QSet>

#include <glm/mat4x4.hpp>

#include <memory>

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

void rehostHangingConnection(Document *document, SceneObject *object, const RigDropTarget &target,
                             const glm::dvec3 &hangOffset, bool move,
                             const std::function<bool(const Connection *)> &filter)
{
    if (!document || !object) {
        return;
    }
    std::vector<Connection *> hangs;
    for (Connection *connection : hangingConnectionsOf(document, object)) {
        if (!filter || filter(connection)) {
            hangs.push_back(connection);
        }
    }
    auto *host = qobject_cast<SceneObject *>(document->findObject(target.hostId));
    if (host == object) {
        host = nullptr;
    }
    glm::dmat4 world = object->worldMatrix();
    if (move) {
        const glm::dvec3 hangWorld(world * glm::dvec4(hangOffset, 1.0));
        world[3] += glm::dvec4(target.position - hangWorld, 0.0);
    }
    QList<UniqueId> superseded;
    for (size_t i = host ? 1 : 0; i < hangs.size(); ++i) {
        superseded.append(hangs[i]->id());
    }
    if (!superseded.isEmpty()) {
        document->removeObjects(superseded);
    }
    if (host) {
        Connection *hang = hangs.empty() ? nullptr : hangs.front();
        if (!hang) {
            hang = static_cast<Connection *>(document->addObject(std::make_unique<Connection>()));
            hang->label().setValue(QStringLiteral("Rigging Attachment"));
            hang->connectionType().setValue(QStringLiteral("hanging"));
        }
        hang->fromObject().setLink(object);
        hang->toObject().setLink(host);
        hang->fromPoint().setValue(hangOffset);
        hang->toPoint().setValue(target.landing);
    }
    // The pose under the new parent (the host, or the group the object belongs to).
    object->attachParent().setLink(host);
    const SceneObject *parent = object->effectiveParent();
    const glm::dmat4 local =
        parent && parent != object ? glm::inverse(parent->worldMatrix()) * world : world;
    object->setLocalTransform(decomposeTransform(local));
}

std::vector<RigConnectionRecord> internalRigConnections(Document *document,
                                                        const QList<SceneObject *> &objects)
{
    std::vector<RigConnectionRecord> records;
    if (!document) {
        return records;
    }
    QSet<UniqueId> members;
    for (SceneObject *object : objects) {
        if (object) {
            members.insert(object->id());
        }
    }
    QSet<UniqueId> seen;
    for (SceneObject *object : objects) {
        if (!object) {
            continue;
        }
        for (Connection *connection : rigConnectionsOf(document, object->id())) {
            const UniqueId from = connection->fromObject().targetId();
            const UniqueId to = connection->toObject().targetId();
            if (seen.contains(connection->id()) || !members.contains(from) ||
                !members.contains(to)) {
                continue;
            }
            seen.insert(connection->id());
            records.push_back({from, to, connection->connectionType().value(),
                               connection->label().value(), connection->fromPoint().value(),
                               connection->toPoint().value()});
        }
    }
    return records;
}

namespace {

Connection *recreate(Document *document, const RigConnectionRecord &record, SceneObject *from,
                     SceneObject *to)
{
    auto *connection =
        static_cast<Connection *>(document->addObject(std::make_unique<Connection>()));
    connection->label().setValue(record.label);
    connection->connectionType().setValue(record.type);
    connection->fromObject().setLink(from);
    connection->toObject().setLink(to);
    connection->fromPoint().setValue(record.fromPoint);
    connection->toPoint().setValue(record.toPoint);
    if (record.type == QLatin1String("hanging")) {
        const glm::dmat4 world = from->worldMatrix();
        from->attachParent().setLink(to);
        from->setLocalTransform(decomposeTransform(glm::inverse(to->worldMatrix()) * world));
    }
    return connection;
}

} // namespace

void relinkRigClones(Document *document, const QList<QPair<SceneObject *, SceneObject *>> &pairs,
                     bool externalHangs)
{
    QList<SceneObject *> sources;
    for (const auto &pair : pairs) {
        sources.append(pair.first);
    }
    relinkRigClones(document, pairs, internalRigConnections(document, sources), externalHangs);
}

void relinkRigClones(Document *document, const QList<QPair<SceneObject *, SceneObject *>> &pairs,
                     const std::vector<RigConnectionRecord> &records, bool externalHangs,
                     std::vector<Connection *> *created)
{
    if (!document || pairs.isEmpty()) {
        return;
    }
    QHash<UniqueId, SceneObject *> copyOf;
    for (const auto &pair : pairs) {
        if (pair.first && pair.second) {
            copyOf.insert(pair.first->id(), pair.second);
        }
    }
    for (const RigConnectionRecord &record : records) {
        SceneObject *from = copyOf.value(record.from);
        SceneObject *to = copyOf.value(record.to);
        if (from && to) {
            Connection *connection = recreate(document, record, from, to);
            if (created) {
                created->push_back(connection);
            }
        }
    }
    for (const auto &pair : pairs) {
        auto *source = qobject_cast<RigMemberObject *>(pair.first);
        auto *copy = qobject_cast<RigMemberObject *>(pair.second);
        if (!source || !copy) {
            continue;
        }
        for (int face = 0; face < RigMemberObject::MaxFaces; ++face) {
            SceneObject *joined = copyOf.value(source->faceConnection(face)->targetId());
            if (joined) {
                copy->faceConnection(face)->setLink(joined);
                copy->faceCoupler(face)->setValue(source->faceCoupler(face)->value());
            }
        }
    }
    if (!externalHangs) {
        return;
    }
    for (const auto &pair : pairs) {
        if (!pair.first || !pair.second) {
            continue;
        }
        for (Connection *hang : hangingConnectionsOf(document, pair.first)) {
            auto *host =
                qobject_cast<SceneObject *>(document->findObject(hang->toObject().targetId()));
            if (!host || copyOf.contains(host->id())) {
                continue;
            }
            Connection *connection = recreate(
                document,
                {pair.first->id(), host->id(), hang->connectionType().value(),
                 hang->label().value(), hang->fromPoint().value(), hang->toPoint().value()},
                pair.second, host);
            if (created) {
                created->push_back(connection);
            }
        }
    }
}

double chordHangTwist(const SceneObject *host, const glm::dvec3 &localPoint)
{
    (void)host;
    (void)localPoint;
    return 0.0;
}

} // namespace Tavrin
