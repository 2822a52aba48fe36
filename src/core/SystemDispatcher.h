#pragma once

#include "core/SystemEvent.h"

#include <QSet>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Tavrin {

class Attribute;
class Document;
class DocumentObject;
class DocumentSystem;

// Delivers document changes to the document systems, in registration order, with one event
// per change and a mask test before any event is built. Merges the notifications of a bulk
// add and drops edits and additions while a load suspends it. Systems may register and
// unregister (themselves or others) while an event is being delivered.
class SystemDispatcher
{
public:
    using SystemFactory = std::unique_ptr<DocumentSystem> (*)(Document &);

    explicit SystemDispatcher(Document *document);
    ~SystemDispatcher();
    SystemDispatcher(const SystemDispatcher &) = delete;
    SystemDispatcher &operator=(const SystemDispatcher &) = delete;

    // Factories for systems every document created afterwards gets. Called explicitly at
    // start-up, in a fixed order; a null factory or a repeated one is ignored.
    static void addDefaultSystem(SystemFactory factory);
    static void removeDefaultSystem(SystemFactory factory);
    void installDefaultSystems();

    DocumentSystem *adopt(std::unique_ptr<DocumentSystem> system);
    void registerSystem(DocumentSystem *system);
    void unregisterSystem(DocumentSystem *system);

    void notify(SystemEventKind kind, std::span<const UniqueId> ids, bool history = false);
    void notify(SystemEventKind kind, std::span<const UniqueId> ids,
                std::span<DocumentObject *const> objects);
    void notifyEdited(DocumentObject *object, Attribute *attribute);

    void beginBulk();
    void endBulk(std::span<const UniqueId> ids, std::span<DocumentObject *const> objects);
    bool inBulkScope() const { return m_bulkScope; }

    void suspend() { ++m_suspension; }
    void resume() { --m_suspension; }
    bool isSuspended() const { return m_suspension > 0; }

    unsigned combinedMask() const { return m_combinedMask; }
    bool wants(SystemEventKind kind) const { return m_combinedMask & systemEventBit(kind); }
    int systemCount() const;
    // The first registered system of a class, or null.
    template <class T>
    T *findSystem() const
    {
        for (DocumentSystem *system : m_systems) {
            if (auto *match = dynamic_cast<T *>(system)) {
                return match;
            }
        }
        return nullptr;
    }

    // Called by the document's destructor first of all: nothing is delivered or registered
    // from then on.
    void shutDown();
    bool isShuttingDown() const { return m_shuttingDown; }

    // Accumulated delivery time per kind while TAVRIN_SYSTEM_DISPATCH_TIMING is set.
    quint64 timedNanoseconds(SystemEventKind kind) const { return m_timingNs[size_t(kind)]; }
    quint64 timedDeliveries(SystemEventKind kind) const { return m_timingCount[size_t(kind)]; }

private:
    void dispatch(const SystemEvent &event);
    void deliver(const SystemEvent &event);
    void recomputeMask();

    Document *m_document;
    std::vector<DocumentSystem *> m_systems;
    std::vector<unsigned> m_masks;
    std::vector<std::unique_ptr<DocumentSystem>> m_owned;
    unsigned m_combinedMask = 0;
    int m_deliveryDepth = 0;
    bool m_compactionPending = false;
    int m_suspension = 0;
    bool m_bulkScope = false;
    bool m_shuttingDown = false;
    QSet<UniqueId> m_editedDuringBulk;
    std::array<quint64, 6> m_timingNs{};
    std::array<quint64, 6> m_timingCount{};
};

} // namespace Tavrin
