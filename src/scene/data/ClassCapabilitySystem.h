#pragma once

#include "core/DocumentSystem.h"
#include "core/UniqueId.h"

#include <QList>

#include <memory>
#include <vector>

namespace Tavrin {

class DocumentObject;
class ObjectType;

// Keeps views right when an edit changes what an object type is: after a structural edit of a
// type (or an undo that moved the structural generation) it finds the types below it whose
// capabilities changed and re-announces every scene object of those types, regenerating
// computed geometry first. One per document, adopted from the default-system factory.
class ClassCapabilitySystem : public DocumentSystem
{
public:
    // What this system needs of the scene object classes, which sit above this library. The
    // scene objects library installs them once at start-up, before any document exists;
    // without them the system behaves as for a document without computed geometry.
    struct NotifyHooks
    {
        // Tells the document's computed-geometry system that the input object changed
        // (change 0 edited, 1 restored) and appends the ids of the owners it regenerated.
        // Returns false when the document has no such system.
        bool (*geometryInputChanged)(Document &document, const UniqueId &input, int change,
                                     QList<UniqueId> *regenerated) = nullptr;
        // Every scene object member of a group, depth first; empty for anything that is no
        // group.
        QList<DocumentObject *> (*descendantSceneObjects)(DocumentObject *group) = nullptr;
    };
    static void setNotifyHooks(const NotifyHooks &hooks);

    ClassCapabilitySystem() = default;
    ~ClassCapabilitySystem() override;

    unsigned eventMask() const override;
    void onSystemEvent(Document &document, const SystemEvent &event) override;

    quint64 lastGeneration() const { return m_lastGeneration; }

private:
    void refresh(Document &document, const std::vector<ObjectType *> &types);

    quint64 m_lastGeneration = 0;
};

// The default-system factory, registered explicitly at start-up after the computed-geometry
// system's: SystemDispatcher::addDefaultSystem(&makeClassCapabilitySystem).
std::unique_ptr<DocumentSystem> makeClassCapabilitySystem(Document &document);

} // namespace Tavrin
