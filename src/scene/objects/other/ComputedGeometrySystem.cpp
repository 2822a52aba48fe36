#include "scene/objects/other/ComputedGeometrySystem.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/SystemDispatcher.h"

namespace Tavrin {

namespace {

bool k_registered = false;

} // namespace

std::unique_ptr<DocumentSystem> makeComputedGeometrySystem(Document &)
{
    return std::make_unique<ComputedGeometrySystem>();
}

void ComputedGeometrySystem::registerAsDefault()
{
    if (k_registered) {
        return;
    }
    SystemDispatcher::addDefaultSystem(&makeComputedGeometrySystem);
    k_registered = true;
}

ComputedGeometrySystem::ComputedGeometrySystem() {}

ComputedGeometrySystem::~ComputedGeometrySystem() = default;

void ComputedGeometrySystem::refresh(const UniqueId &ownerId, ComputedGeometryOwner *owner)
{
    if (!owner) {
        return;
    }
    const UniqueId next = owner->computedGeometryInputId();
    Node &node = m_nodes[ownerId];
    if (node.inputId == next) {
        return;
    }
    const UniqueId previous = node.inputId;
    node.inputId = next;
    detachFromInput(ownerId, previous);
    if (!next.isNull()) {
        std::vector<UniqueId> &dependents = m_nodes[next].dependents;
        if (std::find(dependents.begin(), dependents.end(), ownerId) == dependents.end()) {
            dependents.push_back(ownerId);
        }
    }
}

void ComputedGeometrySystem::detachFromInput(const UniqueId &ownerId, const UniqueId &inputId)
{
    if (inputId.isNull()) {
        return;
    }
    const auto it = m_nodes.find(inputId);
    if (it == m_nodes.end()) {
        return;
    }
    std::erase(it->dependents, ownerId);
    if (it->dependents.empty() && !it->isOwner) {
        m_nodes.erase(it);
    }
}

void ComputedGeometrySystem::inputChanged(Document &document, const UniqueId &inputId,
                                          ComputedGeometryOwner::InputChange change,
                                          QList<UniqueId> *told)
{
    const auto it = m_nodes.constFind(inputId);
    if (it == m_nodes.cend()) {
        return;
    }
    // A copy: owners may change the map while they are told.
    const std::vector<UniqueId> dependents = it->dependents;
    for (const UniqueId &ownerId : dependents) {
        ComputedGeometryOwner *owner = ComputedGeometryOwner::ownerOf(document.findObject(ownerId));
        if (!owner || owner->computedGeometryInputId() != inputId) {
            continue; // removed, of another kind, or a stale entry
        }
        ++m_notifications;
        owner->onComputedGeometryInputChanged(change);
        if (told) {
            told->append(ownerId);
        }
    }
}

void ComputedGeometrySystem::adoptOwner(const UniqueId &id, DocumentObject *object)
{
    ComputedGeometryOwner *owner = ComputedGeometryOwner::ownerOf(object);
    if (!owner) {
        return;
    }
    m_nodes[id].isOwner = true;
    refresh(id, owner);
}

void ComputedGeometrySystem::onSystemEvent(Document &document, const SystemEvent &event)
{
    switch (event.kind) {
    case SystemEventKind::AttributeEdited: {
        if (event.ids.empty()) {
            return;
        }
        const UniqueId id = event.ids.front();
        const auto it = m_nodes.constFind(id);
        if (it == m_nodes.cend()) {
            return;
        }
        const bool hadDependents = !it->dependents.empty();
        if (it->isOwner) {
            if (ComputedGeometryOwner *owner = ComputedGeometryOwner::ownerOf(event.object)) {
                refresh(id, owner); // its input link may have changed
            }
        }
        if (hadDependents && !document.isSilent()) {
            inputChanged(document, id, ComputedGeometryOwner::InputEdited);
        }
        return;
    }
    case SystemEventKind::Restored: {
        const std::vector<UniqueId> ids(event.ids.begin(), event.ids.end());
        for (const UniqueId &id : ids) {
            const auto it = m_nodes.constFind(id);
            if (it != m_nodes.cend() && it->isOwner) {
                refresh(id, ComputedGeometryOwner::ownerOf(document.findObject(id)));
            }
        }
        for (const UniqueId &id : ids) {
            inputChanged(document, id, ComputedGeometryOwner::InputRestored);
        }
        return;
    }
    case SystemEventKind::Recreated:
    case SystemEventKind::Loaded:
    case SystemEventKind::Added: {
        if (!event.objects.empty()) {
            for (size_t i = 0; i < event.objects.size(); ++i) {
                DocumentObject *object = event.objects[i];
                if (object) {
                    adoptOwner(i < event.ids.size() ? event.ids[i] : object->id(), object);
                }
            }
        } else {
            for (const UniqueId &id : event.ids) {
                adoptOwner(id, document.findObject(id));
            }
        }
        return;
    }
    case SystemEventKind::AboutToRemove: {
        for (const UniqueId &id : event.ids) {
            const auto it = m_nodes.find(id);
            if (it == m_nodes.end() || !it->isOwner) {
                continue;
            }
            const UniqueId input = it->inputId;
            it->isOwner = false;
            it->inputId = UniqueId::null();
            if (it->dependents.empty()) {
                m_nodes.erase(it);
            }
            detachFromInput(id, input);
        }
        return;
    }
    }
}

} // namespace Tavrin
