#pragma once

#include "core/DocumentSystem.h"
#include "core/UniqueId.h"
#include "scene/objects/other/ComputedGeometryOwner.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

namespace Tavrin {

class Document;
class DocumentObject;

// Knows which object each computed-geometry owner takes its input from and tells the owners
// when their input is edited or restored by undo. It holds ids only, never pointers, and
// resolves every id through the document when it acts, so removed objects and stale entries
// are simply skipped.
class ComputedGeometrySystem : public DocumentSystem
{
public:
    struct Node
    {
        UniqueId inputId = UniqueId::null(); // for an owner: the input it follows now
        bool isOwner = false;
        std::vector<UniqueId> dependents; // owners following this object, each once
    };

    ComputedGeometrySystem();
    ~ComputedGeometrySystem() override;

    // All six event kinds.
    unsigned eventMask() const override { return 63u; }
    void onSystemEvent(Document &document, const SystemEvent &event) override;

    void refresh(const UniqueId &ownerId, ComputedGeometryOwner *owner);
    void detachFromInput(const UniqueId &ownerId, const UniqueId &inputId);
    // Tells the owners of an input; appends the ids of the owners told when told is given.
    void inputChanged(Document &document, const UniqueId &inputId,
                      ComputedGeometryOwner::InputChange change, QList<UniqueId> *told = nullptr);

    const QHash<UniqueId, Node> &nodes() const { return m_nodes; }
    quint64 notificationCount() const { return m_notifications; }

    // Registers makeComputedGeometrySystem as a default system of every new document. Called
    // once at start-up, in the program's fixed order; repeated calls do nothing.
    static void registerAsDefault();

private:
    void adoptOwner(const UniqueId &id, DocumentObject *object);

    QHash<UniqueId, Node> m_nodes;
    quint64 m_notifications = 0;
};

std::unique_ptr<DocumentSystem> makeComputedGeometrySystem(Document &document);

} // namespace Tavrin
