#include "tools/ops/DeleteOps.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/FixtureAccessories.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SceneGroup.h"
#include "tools/ops/OperationTransaction.h"

#include <QSet>

namespace Tavrin::Ops {

namespace {

class Closure
{
public:
    explicit Closure(Document *document) : m_document(document) {}

    // Pre-order: the object, its members with theirs, then its accessories. The taken set
    // stops a damaged, cyclic member list.
    void collect(DocumentObject *object)
    {
        if (!object || !take(object->id())) {
            return;
        }
        if (auto *group = qobject_cast<SceneGroup *>(object)) {
            const std::vector<DocumentObject *> members = group->children().targets();
            for (DocumentObject *member : members) {
                collect(member);
            }
        }
        if (auto *device = qobject_cast<LightingDevice *>(object)) {
            for (DocumentObject *accessory : accessoriesOf(device)) {
                collect(accessory);
            }
        }
    }

    void addConnections()
    {
        m_document->ensureDependencyGraph();
        for (qsizetype i = 0; i < m_ids.size(); ++i) {
            const UniqueId id = m_ids.at(i);
            DocumentObject *entry = m_document->findObject(id);
            if (!entry || qobject_cast<Connection *>(entry)) {
                continue;
            }
            const std::vector<UniqueId> dependents = m_document->dependencyGraph().dependents(id);
            for (const UniqueId &dependentId : dependents) {
                if (m_taken.contains(dependentId)) {
                    continue;
                }
                auto *connection = qobject_cast<Connection *>(m_document->findObject(dependentId));
                if (!connection) {
                    continue;
                }
                take(dependentId);
                auto *chain = qobject_cast<LightingAccessory *>(
                    m_document->findObject(connection->fromObject().targetId()));
                if (connection->connectionType().value() == QLatin1String("hanging") &&
                    connection->toObject().targetId() == id && chain &&
                    chain->attachParent().targetId() == id) {
                    take(chain->id());
                }
            }
        }
    }

    QList<UniqueId> ids() const { return m_ids; }

private:
    bool take(const UniqueId &id)
    {
        if (m_taken.contains(id)) {
            return false;
        }
        m_taken.insert(id);
        m_ids.append(id);
        return true;
    }

    Document *m_document;
    QList<UniqueId> m_ids;
    QSet<UniqueId> m_taken;
};

} // namespace

QList<UniqueId> expandDeletion(Document *document, const QList<UniqueId> &ids)
{
    if (!document) {
        return {};
    }
    Closure closure(document);
    for (const UniqueId &id : ids) {
        closure.collect(document->findObject(id));
    }
    closure.addConnections();
    return closure.ids();
}

int deleteObjects(Document *document, const QList<UniqueId> &ids)
{
    const QList<UniqueId> closure = expandDeletion(document, ids);
    if (closure.isEmpty()) {
        return 0;
    }
    OperationTransaction transaction(document, QStringLiteral("Delete Objects"));
    document->removeObjects(closure);
    transaction.commit();
    return int(closure.size());
}

QList<UniqueId> withFixtureAccessories(Document *document, const QList<UniqueId> &ids)
{
    if (!document) {
        return {};
    }
    QList<UniqueId> result;
    QSet<UniqueId> seen;
    for (const UniqueId &id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    const qsizetype given = result.size();
    for (qsizetype i = 0; i < given; ++i) {
        auto *device = qobject_cast<LightingDevice *>(document->findObject(result.at(i)));
        for (DocumentObject *accessory : accessoriesOf(device)) {
            if (!seen.contains(accessory->id())) {
                seen.insert(accessory->id());
                result.append(accessory->id());
            }
        }
    }
    return result;
}

} // namespace Tavrin::Ops
