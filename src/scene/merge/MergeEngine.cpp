#include "scene/merge/MergeEngine.h"

#include "core/Attribute.h"
#include "core/AttributeDiff.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "core/SoftAssert.h"
#include "core/Transaction.h"
#include "scene/data/TransientEditHost.h"
#include "scene/objects/2d/DataTagInstance.h"
#include "scene/objects/2d/DimensionObject.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/SceneObject.h"

#include <QDebug>
#include <QSet>

#include <memory>
#include <vector>

namespace Tavrin {

namespace {

const QString kModifiedAt = QStringLiteral("ModifiedAt");
const QString kSortKey = QStringLiteral("SortKey");
const QString kLinkKind = QStringLiteral("AttributeLink");
const QString kLinkListKind = QStringLiteral("AttributeLinkList");

bool takesPart(const DocumentObject *object)
{
    return object && !MergeEngine::isDerivedCompositeChild(object) && !isTransientEditHost(object);
}

// Bookkeeping attributes that change on every save or reorder and say nothing about content.
bool isIgnoredName(const QString &name)
{
    return name == kModifiedAt || name == kSortKey;
}

double modifiedAtOf(const DocumentObject *object)
{
    const Attribute *attribute = object->attributeByName(kModifiedAt);
    return attribute ? attribute->toVariant().toDouble() : 0.0;
}

DocumentObject *linkTarget(const AttributeLink &link, const Document *document)
{
    if (link.target()) {
        return link.target();
    }
    if (link.targetId().isNull() || !document) {
        return nullptr;
    }
    return document->findObject(link.targetId());
}

AttributeDelta makeDelta(const QString &name)
{
    AttributeDelta delta;
    delta.name = name;
    delta.displayName = name == QLatin1String("Location") ? QStringLiteral("Position") : name;
    delta.group = MergeEngine::groupFor(name);
    delta.isColour = name.contains(QLatin1String("Color"), Qt::CaseInsensitive);
    return delta;
}

ObjectDiff makeEntry(ObjectDiff::Kind kind, const DocumentObject *object)
{
    ObjectDiff entry;
    entry.id = object->id();
    entry.kind = kind;
    entry.typeName = object->typeName();
    entry.label = MergeEngine::labelOf(object);
    return entry;
}

void compareObjects(ObjectDiff &entry, const Document *current, const Document *incoming,
                    const MergeEngine::Options &options)
{
    const DocumentObject *a = entry.current;
    const DocumentObject *b = entry.incoming;
    const double currentTime = modifiedAtOf(a);
    const double incomingTime = modifiedAtOf(b);
    const bool newer = options.autoResolveByTime && incomingTime > currentTime &&
                       currentTime != 0.0 && incomingTime != 0.0;

    for (const Attribute *attributeA : a->attributes()) {
        const QString name = attributeA->name();
        if (isIgnoredName(name)) {
            continue;
        }
        const Attribute *attributeB = b->attributeByName(name);
        if (attributeA->typeName() == kLinkListKind) {
            continue;
        }
        if (AttributeDiff::valuesEqual(attributeA, attributeB)) {
            continue;
        }
        AttributeDelta delta = makeDelta(name);
        delta.currentValue = attributeA->toVariant();
        if (attributeB) {
            delta.incomingValue = attributeB->toVariant();
        }
        if (attributeA->typeName() == kLinkKind) {
            delta.currentLinkLabel = MergeEngine::resolveLinkLabel(current, delta.currentValue);
            delta.incomingLinkLabel = MergeEngine::resolveLinkLabel(incoming, delta.incomingValue);
        }
        delta.currentModified = attributeA->modifiedTime();
        delta.incomingModified = attributeB ? attributeB->modifiedTime() : 0;
        delta.decided = options.autoResolveByTime;
        delta.takeIncoming = newer;
        entry.deltas.append(delta);
    }

    for (const Attribute *attributeB : b->attributes()) {
        const QString name = attributeB->name();
        if (isIgnoredName(name) || a->attributeByName(name) ||
            attributeB->typeName() == kLinkListKind) {
            continue;
        }
        AttributeDelta delta = makeDelta(name);
        delta.incomingValue = attributeB->toVariant();
        if (attributeB->typeName() == kLinkKind) {
            delta.incomingLinkLabel = MergeEngine::resolveLinkLabel(incoming, delta.incomingValue);
        }
        delta.incomingModified = attributeB->modifiedTime();
        // Nothing on the current side can be lost, so an automatic decision takes it.
        delta.decided = options.autoResolveByTime;
        delta.takeIncoming = options.autoResolveByTime;
        entry.deltas.append(delta);
    }
}

// The value write of apply: recorded and signalled like a setter, but without the equality
// test, since the delta already says the values differ.
void assignRecorded(Document *document, Attribute *attribute, const QVariant &value)
{
    if (!document->isSilent()) {
        if (Transaction *transaction = document->currentTransaction()) {
            transaction->recordSnapshot(attribute);
        }
    }
    attribute->fromVariant(value);
    if (attribute->isStructural()) {
        bumpStructuralGeneration();
    }
    document->signalAttributeChanged(attribute);
}

// Applies one chosen delta; false when nothing could be written.
bool applyDelta(Document *current, DocumentObject *target, const DocumentObject *source,
                const AttributeDelta &delta)
{
    Attribute *attributeA = target->attributeByName(delta.name);
    if (!attributeA) {
        target->materializeDynamicAttributes(source->attributesToVariantMap());
        attributeA = target->attributeByName(delta.name);
        if (!attributeA) {
            return false;
        }
    }
    const Attribute *attributeB = source->attributeByName(delta.name);
    // Where the incoming object lacks the attribute there is no incoming value to take;
    // writing an empty one would wipe the current value instead.
    if (!attributeB) {
        return false;
    }
    if (attributeA->typeName() == kLinkKind) {
        UniqueId targetId = UniqueId::null();
        if (attributeB->typeName() == kLinkKind) {
            targetId = static_cast<const AttributeLink *>(attributeB)->targetId();
        }
        DocumentObject *linked = targetId.isNull() ? nullptr : current->findObject(targetId);
        static_cast<AttributeLink *>(attributeA)->setLink(linked);
        return true;
    }
    if (!delta.incomingValue.isValid()) {
        return false;
    }
    assignRecorded(current, attributeA, delta.incomingValue);
    return true;
}

int growLinkLists(Document *current, const Document *incoming)
{
    int changes = 0;
    std::vector<DocumentObject *> objects;
    objects.reserve(current->objects().size());
    for (const auto &object : current->objects()) {
        objects.push_back(object.get());
    }
    for (DocumentObject *object : objects) {
        if (!object) {
            continue;
        }
        const DocumentObject *source = incoming->findObject(object->id());
        if (!source) {
            continue;
        }
        for (Attribute *attribute : object->attributes()) {
            if (attribute->typeName() != kLinkListKind) {
                continue;
            }
            const Attribute *namesake = source->attributeByName(attribute->name());
            if (!namesake || namesake->typeName() != kLinkListKind) {
                continue;
            }
            auto *list = static_cast<AttributeLinkList *>(attribute);
            const auto *sourceList = static_cast<const AttributeLinkList *>(namesake);
            for (const UniqueId &id : sourceList->linkedIds()) {
                if (list->containsId(id)) {
                    continue;
                }
                if (DocumentObject *target = current->findObject(id)) {
                    list->addLink(target);
                    ++changes;
                }
            }
        }
    }
    return changes;
}

void resolveAllLinks(Document *document)
{
    for (const auto &object : document->objects()) {
        if (!object) {
            continue;
        }
        for (Attribute *attribute : object->linkAttributes()) {
            attribute->resolveLinks(document);
        }
    }
}

} // namespace

bool MergeEngine::isDerivedCompositeChild(const DocumentObject *object)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!scene) {
        return false;
    }
    const DocumentObject *parent = linkTarget(scene->parentGroup(), scene->document());
    return qobject_cast<const DimensionObject *>(parent) ||
           qobject_cast<const DataTagInstance *>(parent) ||
           qobject_cast<const ScheduleTableObject *>(parent);
}

QHash<UniqueId, const DocumentObject *> MergeEngine::buildAuthoredMap(const Document *document)
{
    QHash<UniqueId, const DocumentObject *> map;
    if (!document) {
        return map;
    }
    map.reserve(qsizetype(document->objects().size()));
    for (const auto &object : document->objects()) {
        if (takesPart(object.get()) && !map.contains(object->id())) {
            map.insert(object->id(), object.get());
        }
    }
    return map;
}

QString MergeEngine::labelOf(const DocumentObject *object)
{
    if (!object) {
        return {};
    }
    if (const Attribute *label = object->attributeByName(QStringLiteral("Label"))) {
        const QString text = label->toVariant().toString();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return object->typeName();
}

QString MergeEngine::groupFor(const QString &name)
{
    if (name == QLatin1String("Location") || name == QLatin1String("Rotation") ||
        name == QLatin1String("Scale")) {
        return QStringLiteral("Transform");
    }
    if (name.startsWith(QLatin1String("Stroke")) || name == QLatin1String("UseClassStrokeColor")) {
        return QStringLiteral("Stroke");
    }
    if (name.startsWith(QLatin1String("Fill")) || name == QLatin1String("UseClassFillColor")) {
        return QStringLiteral("Fill");
    }
    return {};
}

QString MergeEngine::resolveLinkLabel(const Document *document, const QVariant &value)
{
    const UniqueId id = UniqueId::fromString(value.toString());
    if (!document || id.isNull()) {
        return {};
    }
    const DocumentObject *object = document->findObject(id);
    return object ? labelOf(object) : QString();
}

MergeResult MergeEngine::diff(const Document *current, const Document *incoming,
                              const Options &options)
{
    MergeResult result;
    if (!current || !incoming) {
        return result;
    }
    // The scopes only hide a live preview while comparing and put it back afterwards, so the
    // documents are unchanged when diff returns.
    Document::PersistScope currentScope(const_cast<Document *>(current));
    Document::PersistScope incomingScope(const_cast<Document *>(incoming));

    const auto currentMap = buildAuthoredMap(current);
    const auto incomingMap = buildAuthoredMap(incoming);

    for (const auto &object : current->objects()) {
        if (!takesPart(object.get())) {
            continue;
        }
        const DocumentObject *other = incomingMap.value(object->id(), nullptr);
        if (!other) {
            ObjectDiff entry = makeEntry(ObjectDiff::Kept, object.get());
            entry.current = object.get();
            result.objects.append(entry);
            continue;
        }
        ObjectDiff entry = makeEntry(ObjectDiff::Conflict, object.get());
        entry.current = object.get();
        entry.incoming = other;
        compareObjects(entry, current, incoming, options);
        if (!entry.deltas.isEmpty()) {
            result.objects.append(entry);
        }
    }

    for (const auto &object : incoming->objects()) {
        if (!takesPart(object.get()) || currentMap.contains(object->id())) {
            continue;
        }
        ObjectDiff entry = makeEntry(ObjectDiff::Added, object.get());
        entry.incoming = object.get();
        result.objects.append(entry);
    }
    return result;
}

MergeResult MergeEngine::diff(const Document *current, const Document *incoming)
{
    return diff(current, incoming, Options());
}

int MergeEngine::apply(Document *current, const Document *incoming, const MergeResult &result)
{
    if (!current || !incoming) {
        return 0;
    }
    current->openTransaction(QStringLiteral("Merge from file"));
    current->beginBulkAdd();
    int changes = 0;

    // Creation comes first so that chosen links can designate objects the merge adds. Derived
    // children are created too: they come with the parent that owns them.
    std::vector<DocumentObject *> created;
    for (const auto &object : incoming->objects()) {
        if (!object || isTransientEditHost(object.get()) || current->findObject(object->id())) {
            continue;
        }
        std::unique_ptr<DocumentObject> copy(DocumentObjectFactory::create(object->typeName()));
        if (!copy) {
            qWarning().noquote() << "MergeEngine::apply: unknown type, skipping object"
                                 << object->typeName();
            continue;
        }
        const QVariantMap state = object->attributesToVariantMap();
        copy->restoreState(state);
        copy->setId(object->id());
        created.push_back(current->addObject(std::move(copy)));
        ++changes;
    }

    std::vector<DocumentObject *> changed;
    QSet<const DocumentObject *> changedSet;
    for (const ObjectDiff &entry : result.objects) {
        if (entry.kind != ObjectDiff::Conflict || !entry.current || !entry.incoming ||
            entry.deltas.isEmpty()) {
            continue;
        }
        // A result made from other documents must not write into objects of a third one.
        TAVRIN_ASSERT(entry.current->document() == current, continue);
        auto *target = const_cast<DocumentObject *>(entry.current);
        bool any = false;
        for (const AttributeDelta &delta : entry.deltas) {
            if (delta.takeIncoming && applyDelta(current, target, entry.incoming, delta)) {
                any = true;
            }
        }
        if (any && !changedSet.contains(target)) {
            changedSet.insert(target);
            changed.push_back(target);
            ++changes;
        }
    }

    if (!current->objects().empty()) {
        changes += growLinkLists(current, incoming);
    }
    resolveAllLinks(current);

    for (DocumentObject *object : created) {
        object->onAssignedToContainer();
    }
    for (DocumentObject *object : created) {
        object->recompute();
        if (auto *tag = qobject_cast<DataTagInstance *>(object)) {
            tag->buildFromStyle(current);
        }
    }

    for (DocumentObject *object : changed) {
        object->recompute();
        if (auto *tag = qobject_cast<DataTagInstance *>(object)) {
            tag->syncToStyle(current);
            continue;
        }
        if (auto *scene = qobject_cast<SceneObject *>(object)) {
            DocumentObject *parent = linkTarget(scene->parentGroup(), current);
            if (auto *dimension = qobject_cast<DimensionObject *>(parent)) {
                dimension->recompute();
            }
        }
    }

    current->endBulkAdd();
    current->commitTransaction();
    return changes;
}

} // namespace Tavrin
