#include "core/SystemDispatcher.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentSystem.h"

#include <QElapsedTimer>

#include <algorithm>

namespace Tavrin {

namespace {

std::vector<SystemDispatcher::SystemFactory> &defaultFactories()
{
    static std::vector<SystemDispatcher::SystemFactory> factories;
    return factories;
}

bool dispatchTimingEnabled()
{
    static const bool enabled = qEnvironmentVariableIntValue("TAVRIN_SYSTEM_DISPATCH_TIMING") != 0;
    return enabled;
}

} // namespace

SystemDispatcher::SystemDispatcher(Document *document) : m_document(document) {}

SystemDispatcher::~SystemDispatcher()
{
    m_editedDuringBulk.clear();
    while (!m_owned.empty()) {
        m_owned.pop_back();
    }
}

void SystemDispatcher::addDefaultSystem(SystemFactory factory)
{
    auto &factories = defaultFactories();
    if (!factory || std::find(factories.begin(), factories.end(), factory) != factories.end()) {
        return;
    }
    factories.push_back(factory);
}

void SystemDispatcher::removeDefaultSystem(SystemFactory factory)
{
    std::erase(defaultFactories(), factory);
}

void SystemDispatcher::installDefaultSystems()
{
    if (!m_document) {
        return;
    }
    for (SystemFactory factory : defaultFactories()) {
        if (auto system = factory(*m_document)) {
            adopt(std::move(system));
        }
    }
}

DocumentSystem *SystemDispatcher::adopt(std::unique_ptr<DocumentSystem> system)
{
    if (!system || m_shuttingDown) {
        return nullptr;
    }
    DocumentSystem *raw = system.get();
    m_owned.push_back(std::move(system));
    registerSystem(raw);
    return raw;
}

void SystemDispatcher::registerSystem(DocumentSystem *system)
{
    if (!system || m_shuttingDown ||
        std::find(m_systems.begin(), m_systems.end(), system) != m_systems.end()) {
        return;
    }
    m_systems.push_back(system);
    m_masks.push_back(system->eventMask() & 0x3F);
    recomputeMask();
}

void SystemDispatcher::unregisterSystem(DocumentSystem *system)
{
    const auto it = std::find(m_systems.begin(), m_systems.end(), system);
    if (!system || it == m_systems.end()) {
        return;
    }
    const size_t index = size_t(it - m_systems.begin());
    if (m_deliveryDepth == 0) {
        m_systems.erase(it);
        m_masks.erase(m_masks.begin() + qsizetype(index));
    } else {
        // Keep the running delivery's indices valid; compacted when it returns.
        m_systems[index] = nullptr;
        m_masks[index] = 0;
        m_compactionPending = true;
    }
    recomputeMask();
}

int SystemDispatcher::systemCount() const
{
    return int(std::count_if(m_systems.begin(), m_systems.end(),
                             [](DocumentSystem *s) { return s != nullptr; }));
}

void SystemDispatcher::recomputeMask()
{
    m_combinedMask = 0;
    for (unsigned mask : m_masks) {
        m_combinedMask |= mask;
    }
}

void SystemDispatcher::notify(SystemEventKind kind, std::span<const UniqueId> ids, bool history)
{
    if (!wants(kind) || ids.empty() || (kind == SystemEventKind::Added && m_suspension > 0)) {
        return;
    }
    SystemEvent event;
    event.kind = kind;
    event.ids = ids;
    event.history = history;
    dispatch(event);
}

void SystemDispatcher::notify(SystemEventKind kind, std::span<const UniqueId> ids,
                              std::span<DocumentObject *const> objects)
{
    if (!wants(kind) || ids.empty() || (kind == SystemEventKind::Added && m_suspension > 0)) {
        return;
    }
    SystemEvent event;
    event.kind = kind;
    event.ids = ids;
    event.objects = objects;
    dispatch(event);
}

void SystemDispatcher::notifyEdited(DocumentObject *object, Attribute *attribute)
{
    if (!object || !wants(SystemEventKind::AttributeEdited) || m_suspension > 0) {
        return;
    }
    if (m_bulkScope) {
        m_editedDuringBulk.insert(object->id());
        return;
    }
    const UniqueId id = object->id();
    SystemEvent event;
    event.kind = SystemEventKind::AttributeEdited;
    event.ids = std::span<const UniqueId>(&id, 1);
    event.object = object;
    event.attribute = attribute;
    dispatch(event);
}

void SystemDispatcher::beginBulk()
{
    m_bulkScope = true;
    m_editedDuringBulk.clear();
}

void SystemDispatcher::endBulk(std::span<const UniqueId> ids,
                               std::span<DocumentObject *const> objects)
{
    m_bulkScope = false;
    const QSet<UniqueId> edited = std::move(m_editedDuringBulk);
    m_editedDuringBulk.clear();
    if (!ids.empty()) {
        notify(SystemEventKind::Added, ids, objects);
    }
    if (edited.isEmpty() || !wants(SystemEventKind::AttributeEdited) || !m_document) {
        return;
    }
    for (const UniqueId &id : edited) {
        if (DocumentObject *object = m_document->findObject(id)) {
            notifyEdited(object, nullptr);
        }
    }
}

void SystemDispatcher::shutDown()
{
    m_systems.clear();
    m_masks.clear();
    m_combinedMask = 0;
    m_compactionPending = false;
    m_shuttingDown = true;
}

void SystemDispatcher::dispatch(const SystemEvent &event)
{
    if (!m_document) {
        return;
    }
    if (dispatchTimingEnabled() && m_deliveryDepth == 0) {
        QElapsedTimer timer;
        timer.start();
        deliver(event);
        m_timingNs[size_t(event.kind)] += quint64(timer.nsecsElapsed());
        ++m_timingCount[size_t(event.kind)];
    } else {
        deliver(event);
    }
}

void SystemDispatcher::deliver(const SystemEvent &event)
{
    const unsigned bit = systemEventBit(event.kind);
    ++m_deliveryDepth;
    for (size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i] && (m_masks[i] & bit)) {
            m_systems[i]->onSystemEvent(*m_document, event);
        }
    }
    --m_deliveryDepth;
    if (m_deliveryDepth == 0 && m_compactionPending) {
        for (size_t i = m_systems.size(); i-- > 0;) {
            if (!m_systems[i]) {
                m_systems.erase(m_systems.begin() + qsizetype(i));
                m_masks.erase(m_masks.begin() + qsizetype(i));
            }
        }
        m_compactionPending = false;
    }
}

} // namespace Tavrin
