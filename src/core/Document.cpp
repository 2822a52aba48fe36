#include "core/Document.h"

#include "core/Attribute.h"
#include "core/AttributeLink.h"
#include "core/DependencyGraph.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "core/DocumentPrivate.h"
#include "core/LifecycleTrace.h"
#include "core/SoftAssert.h"
#include "core/SystemDispatcher.h"
#include "core/Transaction.h"
#include "core/UndoHistory.h"
#include "core/VariantCompare.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace Tavrin {

namespace {

const QString kDesignLayer = QStringLiteral("DesignLayer");
constexpr quint32 kRemovedFromBatch = 0xFFFFFFFFu;

std::span<const UniqueId> oneId(const UniqueId &id)
{
    return std::span<const UniqueId>(&id, 1);
}

UniqueId idOf(const DocumentObject *object)
{
    return object ? object->id() : UniqueId::null();
}

} // namespace

// --- construction ------------------------------------------------------------------------------

Document::Document(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this))
{
    d->dispatcher.installDefaultSystems();
}

Document::~Document()
{
    d->shuttingDown = true;
    d->preview = {};
    d->activeToken = 0;
    {
        lifecycle::Span span(QStringLiteral("shutdown ~Document"),
                             QString::number(d->index.size()));
        d->dispatcher.shutDown();
    }
    d->graph.clear();
    d->pending.clear();
    d->heldFinish = nullptr;
    d->open.reset();
    d->history.clear();
    d->index.clear();
    while (!d->objects.empty()) {
        d->objects.pop_back();
    }
    d.reset();
}

// --- objects -----------------------------------------------------------------------------------

DocumentObject *Document::addObject(std::unique_ptr<DocumentObject> object)
{
    TAVRIN_ASSERT(object, return nullptr);
    DocumentObject *raw = object.get();
    const UniqueId id = raw->id();
    raw->setDocument(this);
    d->index.insert(id, raw);
    d->objects.push_back(std::move(object));
    if (d->open && !m_silent) {
        d->open->recordCreation(id, raw->typeName(), {});
    }
    if (d->bulkActive) {
        raw->m_bulkBatchId = d->currentBatch;
        d->pending.append(raw);
    } else {
        emit objectAdded(raw);
        if (d->dispatcher.wants(SystemEventKind::Added) && d->index.contains(id)) {
            d->dispatcher.notify(SystemEventKind::Added, oneId(id));
        }
    }
    markModified();
    return raw;
}

void Document::removeObject(const UniqueId &idArgument)
{
    const UniqueId id = idArgument; // the argument may be the leaving object's own id
    ensureDependencyGraph();
    DocumentObject *object = d->index.value(id);
    if (!object) {
        return;
    }
    const bool inOpenBatch = d->inOpenBatch(object);
    if (!inOpenBatch && d->dispatcher.wants(SystemEventKind::AboutToRemove)) {
        d->dispatcher.notify(SystemEventKind::AboutToRemove, oneId(id), false);
        object = d->index.value(id);
        if (!object) {
            return;
        }
    }
    if (!m_silent) {
        for (const UniqueId &referrer : d->graph.dependents(id)) {
            if (DocumentObject *container = findObject(referrer)) {
                container->removeMember(object);
            }
        }
        if (object->typeName() == kDesignLayer) {
            m_layerReplacement = findSurvivingDesignLayer({id});
        }
        for (const UniqueId &referrer : d->graph.dependents(id)) {
            if (DocumentObject *dependent = findObject(referrer)) {
                dependent->onReferencedObjectRemoved(object);
            }
        }
        m_layerReplacement = nullptr;
    }
    if (d->open && !m_silent) {
        d->open->recordDeletion(id, object->typeName(), object->attributesToVariantMap(),
                                UniqueId::null());
    }
    d->graph.removeAllDependencies(id);
    if (inOpenBatch) {
        if (d->bulkActive && object->bulkBatchId() == d->currentBatch) {
            d->pending.removeOne(object);
        } else {
            d->removedWhileOpen.append(object);
        }
    }
    d->index.remove(id);
    ++d->removalCounter;

    const auto owns = [object](const std::unique_ptr<DocumentObject> &p) {
        return p.get() == object;
    };
    if (std::find_if(d->objects.begin(), d->objects.end(), owns) != d->objects.end()) {
        clearActiveOrganisationFor(object, {id});
        emit aboutToRemoveObject(object);
        releaseLinksTo({object});
        // Handlers may have changed the list: find the object again.
        const auto it = std::find_if(d->objects.begin(), d->objects.end(), owns);
        if (it != d->objects.end()) {
            d->objects.erase(it);
        }
    }
    bumpStructuralGeneration();
    emit objectRemoved(id);
    markModified();
}

void Document::removeObjects(const QList<UniqueId> &ids)
{
    if (ids.isEmpty()) {
        return;
    }
    ensureDependencyGraph();
    QSet<UniqueId> removal;
    removal.reserve(ids.size());
    std::vector<std::pair<UniqueId, DocumentObject *>> targets;
    for (const UniqueId &id : ids) {
        DocumentObject *object = d->index.value(id);
        if (object && !removal.contains(id)) {
            removal.insert(id);
            targets.emplace_back(id, object);
        }
    }
    if (targets.empty()) {
        return;
    }

    bool markedCurrentBatch = false;
    if (d->dispatcher.wants(SystemEventKind::AboutToRemove) || !d->openBatches.empty()) {
        std::vector<UniqueId> announced;
        for (const auto &[id, object] : targets) {
            if (!d->inOpenBatch(object)) {
                announced.push_back(id);
            } else if (d->bulkActive && object->bulkBatchId() == d->currentBatch) {
                object->m_bulkBatchId = kRemovedFromBatch;
                markedCurrentBatch = true;
            } else {
                d->removedWhileOpen.append(object);
            }
        }
        d->dispatcher.notify(SystemEventKind::AboutToRemove, announced, false);
        // A system may have removed targets itself.
        std::erase_if(targets,
                      [this](const auto &t) { return d->index.value(t.first) != t.second; });
    }

    if (!m_silent) {
        m_layerReplacement = findSurvivingDesignLayer(removal);
    }
    QSet<const DocumentObject *> leaving;
    for (const auto &[id, object] : targets) {
        if (d->index.value(id) != object) {
            continue; // removed meanwhile by a handler
        }
        if (!m_silent) {
            for (const UniqueId &referrer : d->graph.dependents(id)) {
                if (removal.contains(referrer)) {
                    continue;
                }
                if (DocumentObject *container = findObject(referrer)) {
                    container->removeMember(object);
                }
            }
            for (const UniqueId &referrer : d->graph.dependents(id)) {
                if (removal.contains(referrer)) {
                    continue;
                }
                if (DocumentObject *dependent = findObject(referrer)) {
                    dependent->onReferencedObjectRemoved(object);
                }
            }
        }
        if (d->open && !m_silent) {
            d->open->recordDeletion(id, object->typeName(), object->attributesToVariantMap(),
                                    UniqueId::null());
        }
        d->graph.removeAllDependencies(id);
        d->index.remove(id);
        leaving.insert(object);
        clearActiveOrganisationFor(object, removal);
        emit aboutToRemoveObject(object);
    }
    m_layerReplacement = nullptr;
    if (markedCurrentBatch) {
        d->pending.removeIf(
            [](DocumentObject *o) { return o->bulkBatchId() == kRemovedFromBatch; });
    }

    ++d->removalCounter;
    releaseLinksTo(leaving);
    std::erase_if(d->objects, [&leaving](const std::unique_ptr<DocumentObject> &p) {
        return leaving.contains(p.get());
    });
    bumpStructuralGeneration();
    for (const UniqueId &id : std::as_const(removal)) {
        emit objectRemoved(id);
    }
    markModified();
}

void Document::beginBulkAdd()
{
    d->bulkActive = true;
    d->pending.clear();
    quint32 next = d->batchCounter;
    do {
        next = next + 1;
    } while (next == 0 || next == kRemovedFromBatch);
    d->batchCounter = next;
    d->currentBatch = next;
    d->openBatches.push_back(next);
    d->dispatcher.beginBulk();
}

void Document::endBulkAdd()
{
    d->bulkActive = false;
    const QList<DocumentObject *> pending = std::move(d->pending);
    d->pending.clear();
    const quint32 batch = d->currentBatch;
    d->currentBatch = 0;
    const qsizetype removedBefore = d->removedWhileOpen.size();

    emit bulkObjectsAdded(pending);

    std::erase(d->openBatches, batch);
    std::vector<UniqueId> ids;
    std::vector<DocumentObject *> announced;
    if (d->dispatcher.wants(SystemEventKind::Added) && !pending.isEmpty()) {
        const QSet<DocumentObject *> removedSince(d->removedWhileOpen.cbegin() + removedBefore,
                                                  d->removedWhileOpen.cend());
        for (DocumentObject *object : pending) {
            if (!removedSince.contains(object)) {
                announced.push_back(object);
                ids.push_back(object->id());
            }
        }
    }
    if (d->openBatches.empty()) {
        d->removedWhileOpen.clear();
    } else {
        d->removedWhileOpen.resize(removedBefore);
    }
    d->dispatcher.endBulk(ids, announced);
}

bool Document::isBulkAdding() const
{
    return d->bulkActive;
}

bool Document::isInOpenBatch(const DocumentObject *object) const
{
    return object && d->inOpenBatch(object);
}

const std::vector<std::unique_ptr<DocumentObject>> &Document::objects() const
{
    return d->objects;
}

DocumentObject *Document::findObject(const UniqueId &id) const
{
    return d->index.value(id, nullptr);
}

quint64 Document::removalCount() const
{
    return d->removalCounter;
}

DependencyGraph &Document::dependencyGraph()
{
    return d->graph;
}

void Document::markDependencyGraphStale()
{
    d->graphStale = true;
}

void Document::ensureDependencyGraph()
{
    if (!d->graphStale) {
        return;
    }
    d->graphStale = false;
    for (const auto &object : d->objects) {
        for (Attribute *link : object->linkAttributes()) {
            link->registerLinkDependencies(this);
        }
    }
}

SystemDispatcher *Document::systems() const
{
    return &d->dispatcher;
}

void Document::releaseLinksTo(const QSet<const DocumentObject *> &removed)
{
    if (removed.isEmpty()) {
        return;
    }
    for (const auto &object : d->objects) {
        for (Attribute *link : object->linkAttributes()) {
            link->releaseTargets(removed);
        }
    }
}

DocumentObject *Document::findSurvivingDesignLayer(const QSet<UniqueId> &excluded) const
{
    if (d->activeLayer && !excluded.contains(d->activeLayer->id())) {
        return d->activeLayer;
    }
    for (const auto &object : d->objects) {
        if (!excluded.contains(object->id()) && object->typeName() == kDesignLayer) {
            return object.get();
        }
    }
    return nullptr;
}

void Document::clearActiveOrganisationFor(DocumentObject *object, const QSet<UniqueId> &excluded)
{
    if (object == d->activeLayer) {
        if (d->open && !m_silent && !d->open->hasActiveLayerBefore()) {
            d->open->setActiveLayerBefore(object->id());
        }
        d->activeLayer = findSurvivingDesignLayer(excluded);
        emit activeDesignLayerChanged(d->activeLayer);
    }
    if (object == d->activeType) {
        d->activeType = nullptr;
        emit activeObjectTypeChanged(nullptr);
    }
    if (object == d->activeDepartment) {
        d->activeDepartment = nullptr;
        emit activeDepartmentChanged(nullptr);
    }
    if (object == d->activeContainer) {
        d->activeContainer = nullptr;
        emit activeContainerChanged(nullptr);
    }
}

// --- modified state and the change hub ---------------------------------------------------------

bool Document::isModified() const
{
    return d->modified;
}

void Document::markModified()
{
    if (!d->modified) {
        d->modified = true;
        emit documentModified(true);
    }
}

void Document::setModified(bool modified)
{
    if (!modified) {
        ++d->cleanEpoch;
    }
    if (d->modified != modified) {
        d->modified = modified;
        emit documentModified(modified);
    }
}

void Document::markModifiedNonUndoable()
{
    ++d->cleanEpoch;
    markModified();
}

quint64 Document::cleanEpoch() const
{
    return d->cleanEpoch;
}

int Document::livePreviewWriteDepth() const
{
    return d->previewWriteDepth;
}

void Document::signalAttributeChanged(Attribute *attribute)
{
    if (!attribute) {
        return;
    }
    AttributeContainer *owner = attribute->owner();
    DocumentObject *object = owner ? owner->asDocumentObject() : nullptr;
    if (object && d->dispatcher.wants(SystemEventKind::AttributeEdited) &&
        !d->inOpenBatch(object)) {
        const UniqueId id = object->id();
        const quint64 removals = d->removalCounter;
        d->dispatcher.notifyEdited(object, attribute);
        if (removals != d->removalCounter && d->index.value(id) != object) {
            return; // a system removed (and destroyed) the object while told of the edit
        }
    }
    if (m_silent) {
        return;
    }
    markModified();
    if (d->bulkActive) {
        return;
    }
    if (d->stampSuppression == 0) {
        attribute->setModifiedTime(quint32(QDateTime::currentSecsSinceEpoch()));
    }
    if (!object) {
        return;
    }
    if (d->stampSuppression == 0) {
        object->modifiedAt().fromVariant(double(QDateTime::currentMSecsSinceEpoch()));
    }
    emit object->objectChanged();
}

// --- active organisation -----------------------------------------------------------------------

DocumentObject *Document::activeDesignLayer() const
{
    return d->activeLayer;
}

DocumentObject *Document::activeObjectType() const
{
    return d->activeType;
}

DocumentObject *Document::activeDepartment() const
{
    return d->activeDepartment;
}

DocumentObject *Document::activeContainer() const
{
    return d->activeContainer;
}

void Document::setActiveDesignLayer(DocumentObject *layer)
{
    if (layer == d->activeLayer) {
        return;
    }
    if (d->open && !m_silent && !d->open->hasActiveLayerBefore()) {
        d->open->setActiveLayerBefore(idOf(d->activeLayer));
    }
    d->activeLayer = layer;
    emit activeDesignLayerChanged(layer);
}

void Document::setActiveObjectType(DocumentObject *type)
{
    if (type != d->activeType) {
        d->activeType = type;
        emit activeObjectTypeChanged(type);
    }
}

void Document::setActiveDepartment(DocumentObject *department)
{
    if (department != d->activeDepartment) {
        d->activeDepartment = department;
        emit activeDepartmentChanged(department);
    }
}

void Document::setActiveContainer(DocumentObject *container)
{
    if (container != d->activeContainer) {
        d->activeContainer = container;
        emit activeContainerChanged(container);
    }
}

DocumentObject *Document::containerOf(const DocumentObject *object)
{
    if (!object) {
        return nullptr;
    }
    ensureDependencyGraph();
    for (const UniqueId &referrer : d->graph.dependents(object->id())) {
        DocumentObject *candidate = findObject(referrer);
        if (candidate && candidate->containsMember(object)) {
            return candidate;
        }
    }
    return nullptr;
}

// --- new objects and organisation objects --------------------------------------------------------

namespace {

const QString kObjectType = QStringLiteral("ObjectType");
const QString kDepartment = QStringLiteral("Department");
const QString kName = QStringLiteral("Name");
const QString kParent = QStringLiteral("Parent");

void linkFirstNamed(DocumentObject *object, const QString &name, DocumentObject *target)
{
    if (auto *link = dynamic_cast<AttributeLink *>(object->attributeByName(name))) {
        link->setLink(target);
    }
}

void assignRaw(DocumentObject *object, const QString &name, const QVariant &value)
{
    if (Attribute *attribute = object->attributeByName(name)) {
        attribute->fromVariant(value);
    }
}

std::unique_ptr<DocumentObject> createNamed(const QString &typeName, const QString &name)
{
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
    if (object) {
        assignRaw(object.get(), kName, name);
    }
    return object;
}

// Creates an organisation object under the name, adds it and makes it active. With an
// emptyNameWarning the name is trimmed and an empty one refused; without, it is kept as given.
DocumentObject *addOrganisation(Document &document, const QString &typeName, const QString &name,
                                const char *emptyNameWarning,
                                void (Document::*makeActive)(DocumentObject *))
{
    const QString used = emptyNameWarning ? name.trimmed() : name;
    if (emptyNameWarning && used.isEmpty()) {
        qWarning("%s", emptyNameWarning);
        return nullptr;
    }
    std::unique_ptr<DocumentObject> created = createNamed(typeName, used);
    if (!created) {
        return nullptr;
    }
    DocumentObject *object = document.addObject(std::move(created));
    (document.*makeActive)(object);
    return object;
}

} // namespace

DocumentObject *Document::adoptNewObject(std::unique_ptr<DocumentObject> object,
                                         DocumentObject *layer, DocumentObject *type)
{
    TAVRIN_ASSERT(object, return nullptr);
    DocumentObject *raw = object.get();
    // Before anything else, so that the object's setters can reach the document.
    raw->setDocument(this);
    // The container's member list changes before the creation, so the step records it first.
    DocumentObject *container = d->activeContainer;
    if (container && container->acceptsMember(raw) && !container->containsMember(raw)) {
        container->addMember(raw);
    }
    addObject(std::move(object));
    applyNewObjectOrganization(raw, layer, type);
    return raw;
}

void Document::applyNewObjectOrganization(DocumentObject *obj, DocumentObject *layer,
                                          DocumentObject *type)
{
    if (!obj) {
        return;
    }
    DocumentObject *container = d->activeContainer;
    if (container && !container->usesDesignOrganization() && container->containsMember(obj)) {
        obj->onAssignedToContainer();
        return;
    }
    DocumentObject *effectiveLayer = layer ? layer : d->activeLayer;
    DocumentObject *effectiveType = type ? type : d->activeType;
    if (effectiveLayer) {
        linkFirstNamed(obj, kDesignLayer, effectiveLayer);
    }
    if (effectiveType) {
        linkFirstNamed(obj, kObjectType, effectiveType);
    }
    if (effectiveLayer) {
        obj->onAssignedToContainer();
    }
    if (d->activeDepartment) {
        linkFirstNamed(obj, kDepartment, d->activeDepartment);
    }
}

DocumentObject *Document::addDesignLayer(const QString &name)
{
    return addOrganisation(
        *this, kDesignLayer, name,
        "Document::addDesignLayer: refusing to create a design layer with an empty name",
        &Document::setActiveDesignLayer);
}

DocumentObject *Document::addObjectType(const QString &name)
{
    return addOrganisation(*this, kObjectType, name, nullptr, &Document::setActiveObjectType);
}

DocumentObject *Document::addObjectTypePath(const QString &path, DocumentObject *parent)
{
    QStringList levels;
    for (const QString &part : path.split(QLatin1Char('-'))) {
        if (const QString level = part.trimmed(); !level.isEmpty()) {
            levels.append(level);
        }
    }
    if (levels.isEmpty()) {
        const QString whole = path.trimmed();
        if (whole.isEmpty()) {
            qWarning("Document::addObjectTypePath: refusing to create an object type with an "
                     "empty name");
            return nullptr;
        }
        levels.append(whole);
    }

    DocumentObject *current = parent;
    for (const QString &level : levels) {
        const UniqueId parentId = idOf(current);
        DocumentObject *found = nullptr;
        for (const auto &object : d->objects) {
            if (object->typeName() != kObjectType) {
                continue;
            }
            const Attribute *nameAttribute = object->attributeByName(kName);
            if (!nameAttribute || nameAttribute->toVariant().toString() != level) {
                continue;
            }
            const auto *link =
                dynamic_cast<const AttributeLink *>(object->attributeByName(kParent));
            if ((link ? link->targetId() : UniqueId::null()) == parentId) {
                found = object.get();
                break;
            }
        }
        if (!found) {
            std::unique_ptr<DocumentObject> created = createNamed(kObjectType, level);
            if (!created) {
                return nullptr;
            }
            if (current) {
                for (const QString &colour :
                     {QStringLiteral("StrokeColour"), QStringLiteral("FillColour")}) {
                    if (const Attribute *source = current->attributeByName(colour)) {
                        assignRaw(created.get(), colour, source->toVariant());
                    }
                }
            }
            found = addObject(std::move(created));
            if (current) {
                linkFirstNamed(found, kParent, current);
            }
        }
        current = found;
    }
    setActiveObjectType(current);
    return current;
}

DocumentObject *Document::addDepartment(const QString &name)
{
    return addOrganisation(
        *this, kDepartment, name,
        "Document::addDepartment: refusing to create a department with an empty name",
        &Document::setActiveDepartment);
}

void Document::renameDesignLayer(DocumentObject *layer, const QString &name)
{
    renameRaw(layer, name);
}

void Document::renameObjectType(DocumentObject *type, const QString &name)
{
    renameRaw(type, name);
}

void Document::renameRaw(DocumentObject *object, const QString &name)
{
    if (!object) {
        return;
    }
    Attribute *attribute = object->attributeByName(kName);
    if (!attribute) {
        return;
    }
    attribute->fromVariant(name);
    if (attribute->isStructural()) {
        bumpStructuralGeneration();
    }
    if (d->dispatcher.wants(SystemEventKind::AttributeEdited) && !d->inOpenBatch(object)) {
        d->dispatcher.notifyEdited(object, attribute);
    }
}

const Document::ViewState &Document::viewState() const
{
    return d->view;
}

void Document::setViewState(const ViewState &state)
{
    d->view = state;
}

// --- transactions ------------------------------------------------------------------------------

void Document::openTransaction(const QString &nameArgument)
{
    const QString name = nameArgument;
    retractPreview(PreviewInterrupt::NewTransaction);
    finishHeld(HeldInterrupt::Finish);
    if (d->open) {
        commitTransaction();
    }
    auto transaction = std::make_unique<Transaction>(name);
    ++d->transactionCounter;
    transaction->setSerial(d->transactionCounter);
    transaction->setOpenState(!d->modified, d->cleanEpoch);
    d->open = std::move(transaction);
    d->reopened = false;
    d->history.clearRedo();
    emit transactionOpened(name);
}

void Document::commitTransaction()
{
    if (!d->open) {
        return;
    }
    bool heldChanged = false;
    if (isTransactionHeld()) {
        d->heldFinish = nullptr;
        d->heldSerial = 0;
        heldChanged = true;
    }
    if (d->open->isEmpty()) {
        d->open.reset();
        emit transactionClosed();
        if (heldChanged) {
            emit heldTransactionChanged();
        }
        return;
    }
    if (d->open->hasActiveLayerBefore()) {
        d->open->setActiveLayerAfter(idOf(d->activeLayer));
    }
    d->history.pushCommitted(std::move(d->open));
    emit transactionCommitted();
    emit transactionClosed();
    markModified();
    if (heldChanged) {
        emit heldTransactionChanged();
    }
}

DocumentObject *Document::recreateFromRecord(const QString &typeName, const UniqueId &id,
                                             const QVariantMap &state)
{
    std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
    if (!object) {
        return nullptr;
    }
    object->setId(id);
    object->setDocument(this);
    object->restoreState(state);
    DocumentObject *raw = object.get();
    d->objects.push_back(std::move(object));
    d->index.insert(id, raw);
    return raw;
}

void Document::abortTransaction()
{
    if (!d->open) {
        return;
    }
    bool heldChanged = false;
    if (isTransactionHeld()) {
        d->heldFinish = nullptr;
        d->heldSerial = 0;
        heldChanged = true;
    }
    const bool wasSilent = m_silent;
    m_silent = true;
    Transaction &t = *d->open;

    QSet<UniqueId> deleted;
    for (const ObjectDeletionRecord &r : t.deletions()) {
        deleted.insert(r.objectId);
    }
    UndoHistory::ReplayState state;
    std::vector<UniqueId> restored;
    QSet<UniqueId> restoredSet;
    const auto &snapshots = t.snapshots();
    for (size_t i = snapshots.size(); i-- > 0;) {
        const AttributeSnapshot &s = snapshots[i];
        if (deleted.contains(s.objectId)) {
            continue; // the deletion record holds the state from before the step
        }
        DocumentObject *object = findObject(s.objectId);
        if (!object) {
            continue;
        }
        Attribute *attribute = d->history.snapshotTarget(object, s.attribute, s.propertyName);
        if (!attribute) {
            continue;
        }
        d->history.restoreSnapshotValue(attribute, s.priorValue, state);
        attribute->setModifiedTime(s.priorModified);
        if (s.priorTimeIndex >= 0 && size_t(s.priorTimeIndex) < t.priorObjectTimes().size()) {
            object->modifiedAt().fromVariant(t.priorObjectTimes()[size_t(s.priorTimeIndex)]);
        }
        if (!s.objectId.isNull() && !restoredSet.contains(s.objectId)) {
            restoredSet.insert(s.objectId);
            restored.push_back(s.objectId);
        }
    }

    std::vector<DocumentObject *> recreated;
    for (const ObjectDeletionRecord &r : t.deletions()) {
        if (d->index.contains(r.objectId)) {
            continue;
        }
        if (DocumentObject *object = recreateFromRecord(r.typeName, r.objectId, r.fullState)) {
            recreated.push_back(object);
        }
    }
    d->history.resolveAfterReplay(recreated, state);

    std::vector<UniqueId> recreatedIds;
    if (recreated.empty()) {
        if (state.structural) {
            bumpStructuralGeneration();
        }
    } else {
        for (DocumentObject *object : recreated) {
            object->onRecreatedFromHistory();
            recreatedIds.push_back(object->id());
        }
        bumpStructuralGeneration();
        d->dispatcher.notify(SystemEventKind::Recreated, recreatedIds, recreated);
    }

    m_silent = wasSilent;
    std::unique_ptr<Transaction> aborted = std::move(d->open);

    if (d->dispatcher.wants(SystemEventKind::Restored) && !restored.empty()) {
        m_silent = true;
        d->dispatcher.notify(SystemEventKind::Restored, restored, false);
        m_silent = wasSilent;
    }
    for (size_t i = recreated.size(); i-- > 0;) {
        if (d->index.value(recreatedIds[i]) == recreated[i]) {
            emit objectAdded(recreated[i]);
        }
    }
    restoreActiveDesignLayer(*aborted, true);
    emitObjectChangedQuietly(restored, false);

    if (aborted->creations().empty() && aborted->cleanAtOpen() &&
        aborted->cleanEpochAtOpen() == d->cleanEpoch && d->modified) {
        d->modified = false;
        emit documentModified(false);
    }
    emit transactionAborted();
    emit transactionClosed();
    if (heldChanged) {
        emit heldTransactionChanged();
    }
}

void Document::discardTransaction()
{
    if (!d->open) {
        return;
    }
    d->open.reset();
    emit transactionClosed();
}

bool Document::discardIfNoNetChange()
{
    if (!d->open || !d->open->creations().empty() || !d->open->deletions().empty()) {
        return false;
    }
    const Transaction &t = *d->open;
    std::vector<std::pair<Attribute *, DocumentObject *>> resolved;
    for (const AttributeSnapshot &s : t.snapshots()) {
        DocumentObject *object = findObject(s.objectId);
        Attribute *attribute =
            object ? d->history.snapshotTarget(object, s.attribute, s.propertyName) : nullptr;
        if (!attribute || !variantsEqual(attribute->toVariant(), s.priorValue)) {
            return false;
        }
        resolved.emplace_back(attribute, object);
    }
    for (size_t i = 0; i < resolved.size(); ++i) {
        const AttributeSnapshot &s = t.snapshots()[i];
        resolved[i].first->setModifiedTime(s.priorModified);
        if (s.priorTimeIndex >= 0 && size_t(s.priorTimeIndex) < t.priorObjectTimes().size()) {
            resolved[i].second->modifiedAt().fromVariant(
                t.priorObjectTimes()[size_t(s.priorTimeIndex)]);
        }
    }
    const bool backToClean = t.cleanAtOpen() && t.cleanEpochAtOpen() == d->cleanEpoch;
    const bool wasReopened = d->reopened;
    d->open.reset();
    d->reopened = false;
    if (backToClean && d->modified) {
        d->modified = false;
        emit documentModified(false);
    }
    if (wasReopened) {
        emit undoStackChanged();
    }
    emit transactionClosed();
    return true;
}

bool Document::recordExistingCreation(const UniqueId &id)
{
    DocumentObject *object = findObject(id);
    if (!d->open || m_silent || !object) {
        return false;
    }
    d->open->recordCreation(id, object->typeName(), {});
    markModified();
    return true;
}

bool Document::reopenLastTransaction()
{
    if (d->open || d->history.isEmpty(UndoHistory::Direction::Undo)) {
        return false;
    }
    retractPreview(PreviewInterrupt::NewTransaction);
    if (d->open || d->history.isEmpty(UndoHistory::Direction::Undo)) {
        return false; // the preview's owner changed the history meanwhile
    }
    d->open = d->history.takeNewestUndo();
    ++d->transactionCounter;
    d->reopened = true;
    d->history.clearRedo();
    return true;
}

bool Document::finishHeld(HeldInterrupt interrupt)
{
    if (d->heldFinish && d->open && d->heldSerial == d->transactionCounter) {
        std::function<void(HeldInterrupt)> finish = std::move(d->heldFinish);
        d->heldFinish = nullptr;
        d->heldSerial = 0;
        finish(interrupt);
        emit heldTransactionChanged();
        return true;
    }
    d->heldFinish = nullptr;
    return false;
}

bool Document::canJoinTransaction()
{
    const quint64 serial = d->transactionCounter;
    if (finishHeld(HeldInterrupt::Finish) && d->open && d->transactionCounter == serial) {
        commitTransaction();
    }
    return d->open != nullptr;
}

void Document::holdTransaction(std::function<void(HeldInterrupt)> finish)
{
    d->heldFinish = std::move(finish);
    d->heldSerial = d->transactionCounter;
    emit heldTransactionChanged();
}

bool Document::releaseHeldTransaction()
{
    const quint64 serial = d->heldSerial;
    const bool finished = finishHeld(HeldInterrupt::Finish);
    if (finished && d->open && d->transactionCounter == serial) {
        commitTransaction();
    }
    return finished;
}

void Document::pushUndoTransaction(std::unique_ptr<Transaction> transaction)
{
    d->history.pushSaved(UndoHistory::Direction::Undo, std::move(transaction));
}

void Document::pushRedoTransaction(std::unique_ptr<Transaction> transaction)
{
    d->history.pushSaved(UndoHistory::Direction::Redo, std::move(transaction));
}

void Document::clearUndos()
{
    d->history.clear();
}

QStringList Document::undoStackNames() const
{
    return d->history.undoNames();
}

QStringList Document::redoStackNames() const
{
    return d->history.redoNames();
}

Transaction *Document::currentTransaction() const
{
    return d->open.get();
}

const std::vector<std::unique_ptr<Transaction>> &Document::undoStack() const
{
    return d->history.undoStack();
}

const std::vector<std::unique_ptr<Transaction>> &Document::redoStack() const
{
    return d->history.redoStack();
}

quint64 Document::transactionCounter() const
{
    return d->transactionCounter;
}

bool Document::isTransactionHeld() const
{
    return d->heldFinish && d->open && d->heldSerial == d->transactionCounter;
}

int Document::undoDepthLimit() const
{
    return d->history.depthLimit();
}

void Document::restoreActiveDesignLayer(const Transaction &transaction, bool allowed)
{
    if (!allowed || !transaction.hasActiveLayerBefore() ||
        transaction.activeLayerBefore().isNull()) {
        return;
    }
    DocumentObject *layer = findObject(transaction.activeLayerBefore());
    if (layer && layer->typeName() == kDesignLayer && layer != d->activeLayer) {
        d->activeLayer = layer;
        emit activeDesignLayerChanged(layer);
    }
}

void Document::emitObjectChangedQuietly(const std::vector<UniqueId> &ids, bool recompute)
{
    ++d->stampSuppression;
    for (const UniqueId &id : ids) {
        if (DocumentObject *object = findObject(id)) {
            if (recompute) {
                object->recompute();
            }
            emit object->objectChanged();
        }
    }
    --d->stampSuppression;
}

// --- undo and redo ---------------------------------------------------------------------------

void Document::undo()
{
    replayNewest(true);
}

void Document::redo()
{
    replayNewest(false);
}

void Document::replayNewest(bool undoing)
{
    const UndoHistory::Direction direction =
        undoing ? UndoHistory::Direction::Undo : UndoHistory::Direction::Redo;
    if (d->history.isEmpty(direction) && !d->open) {
        return;
    }
    retractPreview(PreviewInterrupt::UndoRedo);
    if (finishHeld(undoing ? HeldInterrupt::Undo : HeldInterrupt::Redo)) {
        abortTransaction(); // undo or redo during a held gesture cancels the gesture
        return;
    }
    if (d->history.isEmpty(direction)) {
        return;
    }
    if (d->open) {
        commitTransaction();
    }
    const QString name = d->history.replay(direction);
    if (undoing) {
        emit undone(name);
    } else {
        emit redone(name);
    }
}

// --- live preview ------------------------------------------------------------------------------

quint64 Document::setLivePreview(LivePreviewHooks hooks)
{
    if (!d || d->shuttingDown) {
        return 0;
    }
    if (d->activeToken != 0 && d->preview.retract) {
        retractPreview(PreviewInterrupt::Replaced);
    }
    d->preview = std::move(hooks);
    d->activeToken = ++d->tokenCounter;
    return d->activeToken;
}

void Document::clearLivePreview(quint64 token)
{
    if (!d || d->shuttingDown || token == 0 || token != d->activeToken) {
        return;
    }
    d->preview = {};
    d->activeToken = 0;
}

void Document::writeLivePreview(const std::function<void()> &write,
                                const QList<DocumentObject *> &objects)
{
    if (!d || d->shuttingDown) {
        return;
    }
    ++d->previewWriteDepth;
    const bool wasModified = d->modified;
    const quint64 counter = d->transactionCounter;
    const quint64 epoch = d->cleanEpoch;
    const size_t undoSize = d->history.undoStack().size();
    const size_t redoSize = d->history.redoStack().size();

    const bool wasSilent = m_silent;
    m_silent = true;
    if (write) {
        write();
    }
    m_silent = wasSilent;

    ++d->stampSuppression;
    for (DocumentObject *object : objects) {
        if (object) {
            emit object->objectChanged();
        }
    }
    --d->stampSuppression;

    if (!wasModified && d->modified && counter == d->transactionCounter && epoch == d->cleanEpoch &&
        undoSize == d->history.undoStack().size() && redoSize == d->history.redoStack().size() && !d->open) {
        d->modified = false;
        emit documentModified(false);
    }
    --d->previewWriteDepth;
}

void Document::retractPreview(PreviewInterrupt interrupt)
{
    if (!d || d->shuttingDown || !d->preview.retract || d->retracting) {
        return;
    }
    d->retracting = true;
    const auto retract = d->preview.retract;
    retract(interrupt);
    d->retracting = false;
}

Document::PersistScope::PersistScope(Document *document) : m_document(document)
{
    if (!document || !document->d || document->d->shuttingDown) {
        return;
    }
    Private &p = *document->d;
    if (p.activeToken != 0 && p.preview.retract && p.suspendedToken != p.activeToken) {
        m_token = p.activeToken;
        p.suspendedToken = m_token;
        document->retractPreview(PreviewInterrupt::Persist);
    }
}

Document::PersistScope::~PersistScope()
{
    if (m_token == 0) {
        return;
    }
    Document *document = m_document.data();
    if (!document || !document->d) {
        return;
    }
    Private &p = *document->d;
    if (p.suspendedToken == m_token) {
        p.suspendedToken = 0;
    }
    if (!p.shuttingDown && p.activeToken == m_token && p.preview.reapply) {
        const auto reapply = p.preview.reapply;
        reapply();
    }
}

qint64 historyMemoryBytes(const Document &document, int *undoCount, int *redoCount)
{
    memowner::Tally tally;
    qint64 total = 0;
    for (const auto &t : document.undoStack()) {
        total += t->approxMemoryBytes(&tally);
    }
    for (const auto &t : document.redoStack()) {
        total += t->approxMemoryBytes(&tally);
    }
    if (const Transaction *open = document.currentTransaction()) {
        total += open->approxMemoryBytes(&tally);
    }
    if (undoCount) {
        *undoCount = int(document.undoStack().size());
    }
    if (redoCount) {
        *redoCount = int(document.redoStack().size());
    }
    return total;
}

} // namespace Tavrin
