#include "core/UndoHistory.h"

#include "core/Attribute.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentPrivate.h"
#include "core/SystemDispatcher.h"
#include "core/Transaction.h"

#include <algorithm>

namespace Tavrin {

namespace {

UniqueId idOf(const DocumentObject *object)
{
    return object ? object->id() : UniqueId::null();
}

} // namespace

UndoHistory::UndoHistory(Document &document) : m_document(document) {}

UndoHistory::~UndoHistory() = default;

QStringList UndoHistory::undoNames() const
{
    QStringList names;
    for (const auto &t : m_undo) {
        names.append(t->name());
    }
    return names;
}

QStringList UndoHistory::redoNames() const
{
    QStringList names;
    for (const auto &t : m_redo) {
        names.append(t->name());
    }
    return names;
}

bool UndoHistory::isEmpty(Direction direction) const
{
    return direction == Direction::Undo ? m_undo.empty() : m_redo.empty();
}

void UndoHistory::pushCommitted(std::unique_ptr<Transaction> step)
{
    if (!step) {
        return;
    }
    m_undo.push_back(std::move(step));
    while (m_undo.size() > size_t(m_depthLimit)) {
        m_undo.erase(m_undo.begin());
    }
}

void UndoHistory::pushSaved(Direction direction, std::unique_ptr<Transaction> step)
{
    if (step) {
        (direction == Direction::Undo ? m_undo : m_redo).push_back(std::move(step));
    }
}

std::unique_ptr<Transaction> UndoHistory::takeNewestUndo()
{
    if (m_undo.empty()) {
        return nullptr;
    }
    std::unique_ptr<Transaction> step = std::move(m_undo.back());
    m_undo.pop_back();
    return step;
}

void UndoHistory::clearRedo()
{
    m_redo.clear();
}

void UndoHistory::clear()
{
    m_redo.clear();
    m_undo.clear();
}

// --- restoring values --------------------------------------------------------------------------

Attribute *UndoHistory::snapshotTarget(DocumentObject *object, Attribute *recorded,
                                       const QString &name) const
{
    // The recorded pointer is trusted only while the object still holds that attribute: a
    // step reopened after its objects changed must never write through a stale pointer.
    if (recorded) {
        const auto &attributes = object->attributes();
        if (std::find(attributes.begin(), attributes.end(), recorded) != attributes.end()) {
            return recorded;
        }
    }
    return object->attributeByName(name);
}

void UndoHistory::restoreSnapshotValue(Attribute *attribute, const QVariant &value,
                                       ReplayState &state)
{
    if (attribute->isStructural()) {
        state.structural = true;
    }
    DocumentObject *owner = attribute->ownerObject();
    if (auto *link = dynamic_cast<AttributeLink *>(attribute)) {
        if (link->target() && owner) {
            state.previousEdges.emplace_back(owner->id(), link->targetId());
        }
        link->fromVariant(value);
        state.links.push_back({link, owner, idOf(owner)});
    } else if (auto *list = dynamic_cast<AttributeLinkList *>(attribute)) {
        if (owner) {
            const std::vector<UniqueId> ids = list->linkedIds();
            const auto &targets = list->targets();
            for (size_t i = 0; i < std::min(ids.size(), targets.size()); ++i) {
                if (targets[i]) {
                    state.previousEdges.emplace_back(owner->id(), ids[i]);
                }
            }
        }
        list->fromVariant(value);
        state.lists.push_back({list, owner, idOf(owner)});
    } else {
        attribute->fromVariant(value);
    }
}

void UndoHistory::resolveAfterReplay(const std::vector<DocumentObject *> &recreated,
                                     ReplayState &state)
{
    Document::Private &d = *m_document.d;
    for (DocumentObject *object : recreated) {
        for (Attribute *link : object->linkAttributes()) {
            link->resolveLinks(&m_document);
        }
    }
    // Remembered attributes whose object left during the replay are skipped.
    const auto alive = [&d](const ReplayState::Remembered &r) {
        return r.owner && d.index.value(r.ownerId) == r.owner;
    };
    for (const auto &r : state.lists) {
        if (alive(r)) {
            r.attribute->resolveLinks(&m_document);
        }
    }
    for (const auto &r : state.links) {
        if (alive(r)) {
            r.attribute->resolveLinks(&m_document);
        }
    }
    // Links elsewhere that still name a recreated object point at it again.
    if (!recreated.empty()) {
        QSet<UniqueId> ids;
        for (DocumentObject *object : recreated) {
            ids.insert(object->id());
        }
        for (const auto &object : d.objects) {
            for (Attribute *link : object->linkAttributes()) {
                link->reacquireTargets(&m_document, ids);
            }
        }
    }
    for (const auto &[ownerId, targetId] : state.previousEdges) {
        DocumentObject *owner = m_document.findObject(ownerId);
        if (!owner) {
            continue;
        }
        const auto &links = owner->linkAttributes();
        const bool stillUsed = std::any_of(links.begin(), links.end(), [&](const Attribute *l) {
            return l->holdsResolvedTarget(targetId);
        });
        if (!stillUsed) {
            d.graph.removeDependency(ownerId, targetId);
        }
    }
}

// --- replay ------------------------------------------------------------------------------------

void UndoHistory::ObjectRecords::append(const UniqueId &id, const QString &typeName,
                                        const QVariantMap &state, const UniqueId &layerId)
{
    ids.push_back(id);
    typeNames.push_back(typeName);
    states.push_back(state);
    layerIds.push_back(layerId);
}

UndoHistory::ReplayPlan UndoHistory::planFor(Direction direction, const Transaction &step,
                                             const Document &document)
{
    ReplayPlan plan;
    if (direction == Direction::Undo) {
        // Undo takes the step's creations out, first, and brings its deletions back. The
        // objects leaving keep their values: the twin records them as they are.
        for (const ObjectCreationRecord &r : step.creations()) {
            if (document.findObject(r.objectId) && !plan.leaving.contains(r.objectId)) {
                plan.leaving.insert(r.objectId);
                plan.leaveFirst.append(r.objectId, r.typeName, {}, UniqueId::null());
            }
        }
        plan.announced = plan.leaveFirst.ids;
        plan.skipValues = plan.leaving;
        plan.leavingAsCreations = true;
        for (const ObjectDeletionRecord &r : step.deletions()) {
            plan.returning.append(r.objectId, r.typeName, r.fullState, r.layerId);
        }
        return plan;
    }
    // Redo brings the step's creations back and takes its deletions out. An object the step
    // replaced under the same id must leave before its successor can come back; every other
    // removal follows the recreations.
    QSet<UniqueId> created;
    for (const ObjectCreationRecord &r : step.creations()) {
        created.insert(r.objectId);
        plan.returning.append(r.objectId, r.typeName, r.fullState, UniqueId::null());
    }
    for (const ObjectDeletionRecord &r : step.deletions()) {
        plan.leaving.insert(r.objectId);
        if (document.findObject(r.objectId)) {
            plan.announced.push_back(r.objectId);
        }
        (created.contains(r.objectId) ? plan.leaveFirst : plan.leaveAfter)
            .append(r.objectId, r.typeName, {}, r.layerId);
    }
    return plan;
}

QString UndoHistory::replay(Direction direction)
{
    std::vector<std::unique_ptr<Transaction>> &from =
        direction == Direction::Undo ? m_undo : m_redo;
    std::vector<std::unique_ptr<Transaction>> &to = direction == Direction::Undo ? m_redo : m_undo;
    if (from.empty()) {
        return QString();
    }
    Document::Private &d = *m_document.d;
    std::unique_ptr<Transaction> step = std::move(from.back());
    from.pop_back();
    auto twin = std::make_unique<Transaction>(step->name());
    const UniqueId layerBefore = idOf(d.activeLayer);
    const bool mayFollow = step->hasActiveLayerAfter() && step->activeLayerAfter() == layerBefore;
    if (step->hasActiveLayerBefore()) {
        twin->setActiveLayerBefore(layerBefore);
    }

    const ReplayPlan plan = planFor(direction, *step, m_document);
    d.dispatcher.notify(SystemEventKind::AboutToRemove, plan.announced, true);

    const bool wasSilent = m_document.m_silent;
    m_document.m_silent = true;
    ReplayState state;
    restoreValues(*step, *twin, plan.skipValues, state);
    // Deletions go into the twin as they happen, creations only after every object has left
    // or come back: a step that deleted an object and created another under the same id must
    // give the twin both records, and a deletion recorded after a creation of the same id
    // would cancel it.
    Transaction creations(step->name());
    Transaction &leavingRecords = plan.leavingAsCreations ? creations : *twin;
    Transaction &returningRecords = plan.leavingAsCreations ? *twin : creations;
    bool removedAny =
        removeObjects(plan.leaveFirst, leavingRecords, plan.leavingAsCreations, plan.leaving);
    const std::vector<DocumentObject *> recreated =
        recreateObjects(plan.returning, returningRecords, plan.leavingAsCreations);
    removedAny =
        removeObjects(plan.leaveAfter, leavingRecords, plan.leavingAsCreations, plan.leaving) ||
        removedAny;
    for (const ObjectCreationRecord &r : creations.creations()) {
        twin->recordCreation(r.objectId, r.typeName, r.fullState);
    }

    std::vector<UniqueId> restoredIds;
    QSet<UniqueId> seen;
    for (const AttributeSnapshot &s : step->snapshots()) {
        if (!s.objectId.isNull() && !plan.skipValues.contains(s.objectId) &&
            !seen.contains(s.objectId)) {
            seen.insert(s.objectId);
            restoredIds.push_back(s.objectId);
        }
    }
    finishReplay(recreated, removedAny, state, *step, *twin, wasSilent, mayFollow, layerBefore,
                 restoredIds);
    to.push_back(std::move(twin));
    return step->name();
}

void UndoHistory::restoreValues(const Transaction &source, Transaction &twin,
                                const QSet<UniqueId> &skip, ReplayState &state)
{
    const auto &snapshots = source.snapshots();
    for (size_t i = snapshots.size(); i-- > 0;) {
        const AttributeSnapshot &s = snapshots[i];
        if (skip.contains(s.objectId)) {
            continue;
        }
        DocumentObject *object = m_document.findObject(s.objectId);
        if (!object) {
            continue;
        }
        Attribute *attribute = object->attributeByName(s.propertyName);
        if (attribute) {
            twin.recordSnapshot(attribute);
        }
        if (s.priorTimeIndex >= 0 && size_t(s.priorTimeIndex) < source.priorObjectTimes().size()) {
            object->modifiedAt().fromVariant(source.priorObjectTimes()[size_t(s.priorTimeIndex)]);
        }
        if (attribute) {
            if (attribute->isStructural()) {
                state.structural = true;
            }
            attribute->setModifiedTime(s.priorModified);
            restoreSnapshotValue(attribute, s.priorValue, state);
        }
    }
}

bool UndoHistory::removeObjects(const ObjectRecords &records, Transaction &twin,
                                bool recordAsCreation, const QSet<UniqueId> &excludedLayers)
{
    Document::Private &d = *m_document.d;
    QSet<const DocumentObject *> leaving;
    for (size_t i = 0; i < records.ids.size(); ++i) {
        const UniqueId id = records.ids[i];
        DocumentObject *object = m_document.findObject(id);
        if (!object) {
            continue;
        }
        if (recordAsCreation) {
            twin.recordCreation(id, records.typeNames[i], object->attributesToVariantMap());
        } else {
            twin.recordDeletion(id, records.typeNames[i], object->attributesToVariantMap(),
                                records.layerIds[i]);
        }
        d.graph.removeAllDependencies(id);
        d.index.remove(id);
        m_document.clearActiveOrganisationFor(object, excludedLayers);
        emit m_document.aboutToRemoveObject(object);
        emit m_document.objectRemoved(id);
        leaving.insert(object);
    }
    if (leaving.isEmpty()) {
        return false;
    }
    ++d.removalCounter;
    m_document.releaseLinksTo(leaving);
    std::erase_if(d.objects, [&leaving](const std::unique_ptr<DocumentObject> &p) {
        return leaving.contains(p.get());
    });
    return true;
}

std::vector<DocumentObject *> UndoHistory::recreateObjects(const ObjectRecords &records,
                                                           Transaction &twin,
                                                           bool recordAsDeletion)
{
    Document::Private &d = *m_document.d;
    std::vector<DocumentObject *> recreated;
    for (size_t i = 0; i < records.ids.size(); ++i) {
        if (d.index.contains(records.ids[i])) {
            continue;
        }
        DocumentObject *object = m_document.recreateFromRecord(records.typeNames[i],
                                                               records.ids[i], records.states[i]);
        if (!object) {
            continue;
        }
        if (recordAsDeletion) {
            twin.recordDeletion(records.ids[i], records.typeNames[i],
                                object->attributesToVariantMap(), records.layerIds[i]);
        } else {
            twin.recordCreation(records.ids[i], records.typeNames[i],
                                object->attributesToVariantMap());
        }
        recreated.push_back(object);
    }
    return recreated;
}

void UndoHistory::finishReplay(const std::vector<DocumentObject *> &recreated, bool removedAny,
                               ReplayState &state, const Transaction &step, Transaction &twin,
                               bool wasSilent, bool mayFollow, const UniqueId &layerBefore,
                               const std::vector<UniqueId> &restoredIds)
{
    Document::Private &d = *m_document.d;
    resolveAfterReplay(recreated, state);
    std::vector<UniqueId> recreatedIds;
    if (recreated.empty()) {
        if (removedAny || state.structural) {
            bumpStructuralGeneration();
        }
    } else {
        for (DocumentObject *object : recreated) {
            object->onRecreatedFromHistory();
        }
        bumpStructuralGeneration();
    }
    for (DocumentObject *object : recreated) {
        recreatedIds.push_back(object->id());
    }
    const QSet<UniqueId> recreatedSet(recreatedIds.begin(), recreatedIds.end());
    if (!recreated.empty()) {
        d.dispatcher.notify(SystemEventKind::Recreated, recreatedIds, recreated);
    }
    for (size_t i = recreated.size(); i-- > 0;) {
        if (d.index.value(recreatedIds[i]) == recreated[i]) {
            emit m_document.objectAdded(recreated[i]);
        }
    }
    m_document.m_silent = wasSilent;
    m_document.restoreActiveDesignLayer(step, mayFollow || idOf(d.activeLayer) != layerBefore);
    if (twin.hasActiveLayerBefore()) {
        twin.setActiveLayerAfter(idOf(d.activeLayer));
    }
    notifyRestored(restoredIds, recreatedSet);
    m_document.emitObjectChangedQuietly(restoredIds, true);
}

void UndoHistory::notifyRestored(const std::vector<UniqueId> &restored,
                                 const QSet<UniqueId> &recreated)
{
    Document::Private &d = *m_document.d;
    if (!d.dispatcher.wants(SystemEventKind::Restored) || restored.empty()) {
        return;
    }
    std::vector<UniqueId> ids;
    for (const UniqueId &id : restored) {
        if (!recreated.contains(id) && d.index.contains(id)) {
            ids.push_back(id);
        }
    }
    const bool wasSilent = m_document.m_silent;
    m_document.m_silent = true;
    d.dispatcher.notify(SystemEventKind::Restored, ids, false);
    m_document.m_silent = wasSilent;
}

} // namespace Tavrin
