#include "scene/data/ClassCapabilitySystem.h"

#include "core/Attribute.h"
#include "core/AttributeLink.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "scene/data/Capabilities.h"
#include "scene/data/ObjectType.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <cstring>
#include <utility>

namespace Tavrin {

namespace {

constexpr int kMaxGatherDepth = 63;

ClassCapabilitySystem::NotifyHooks s_hooks;

bool inheritsClass(const DocumentObject *object, const char *className)
{
    if (!object) {
        return false;
    }
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        if (std::strcmp(mo->className(), className) == 0) {
            return true;
        }
    }
    return false;
}

bool isSceneObject(const DocumentObject *object)
{
    return inheritsClass(object, "Tavrin::SceneObject");
}

const AttributeLink *objectTypeLinkOf(const DocumentObject *object)
{
    return dynamic_cast<const AttributeLink *>(object->attributeByName(QStringLiteral("ObjectType")));
}

bool offApplicationThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

} // namespace

void ClassCapabilitySystem::setNotifyHooks(const NotifyHooks &hooks)
{
    s_hooks = hooks;
}

ClassCapabilitySystem::~ClassCapabilitySystem() = default;

unsigned ClassCapabilitySystem::eventMask() const
{
    return systemEventBit(SystemEventKind::AttributeEdited) | systemEventBit(SystemEventKind::Restored);
}

void ClassCapabilitySystem::onSystemEvent(Document &document, const SystemEvent &event)
{
    if (event.kind == SystemEventKind::AttributeEdited) {
        auto *type = qobject_cast<ObjectType *>(event.object);
        if (type && (!event.attribute || event.attribute->isStructural())) {
            m_lastGeneration = structuralGeneration();
            refresh(document, {type});
        }
        return;
    }
    if (event.kind != SystemEventKind::Restored) {
        return;
    }
    const quint64 generation = structuralGeneration();
    if (generation == m_lastGeneration) {
        return;
    }
    m_lastGeneration = generation;
    std::vector<ObjectType *> types;
    for (const UniqueId &id : event.ids) {
        if (auto *type = qobject_cast<ObjectType *>(document.findObject(id))) {
            types.push_back(type);
        }
    }
    if (!types.empty()) {
        refresh(document, types);
    }
}

void ClassCapabilitySystem::refresh(Document &document, const std::vector<ObjectType *> &types)
{
    // Gather the types and their descendants, depth first, bounded so a cycle cannot hang.
    std::vector<std::pair<ObjectType *, int>> stack;
    for (ObjectType *type : types) {
        stack.emplace_back(type, 0);
    }
    std::vector<ObjectType *> gathered;
    QSet<ObjectType *> seen;
    while (!stack.empty()) {
        const auto [type, depth] = stack.back();
        stack.pop_back();
        if (!type || seen.contains(type)) {
            continue;
        }
        seen.insert(type);
        gathered.push_back(type);
        if (depth <= kMaxGatherDepth) {
            for (ObjectType *child : type->childTypes()) {
                stack.emplace_back(child, depth + 1);
            }
        }
    }

    std::vector<ObjectType *> changed;
    if (offApplicationThread()) {
        // The per-type caches belong to the GUI thread: announce everything, recompute nothing.
        changed = gathered;
    } else {
        const quint64 generation = structuralGeneration();
        std::vector<std::pair<ObjectType *, CapabilityInfo>> remembered;
        for (ObjectType *type : gathered) {
            if (type->capsGeneration == 0) {
                continue; // never asked, so nobody can hold a stale answer
            }
            if (type->capsGeneration == generation) {
                changed.push_back(type);
            } else {
                remembered.emplace_back(type, type->capsCache);
            }
        }
        for (const auto &[type, before] : remembered) {
            if (typeCapabilitiesOf(type) != before) {
                changed.push_back(type);
            }
        }
    }
    if (changed.empty()) {
        return;
    }

    const bool replaying = document.isSilent();
    document.ensureDependencyGraph();
    for (ObjectType *type : changed) {
        const UniqueId typeId = type->id();
        for (const UniqueId &id : document.dependencyGraph().dependents(typeId)) {
            DocumentObject *object = document.findObject(id);
            if (!isSceneObject(object)) {
                continue;
            }
            const AttributeLink *link = objectTypeLinkOf(object);
            if (!link || link->targetId() != typeId) {
                continue;
            }
            QList<UniqueId> regenerated;
            if (s_hooks.geometryInputChanged
                && s_hooks.geometryInputChanged(document, id, replaying ? 1 : 0, &regenerated)
                && replaying) {
                for (const UniqueId &ownerId : std::as_const(regenerated)) {
                    DocumentObject *owner = document.findObject(ownerId);
                    if (!isSceneObject(owner)) {
                        continue;
                    }
                    if (inheritsClass(owner, "Tavrin::SceneGroup") && s_hooks.descendantSceneObjects) {
                        for (DocumentObject *member : s_hooks.descendantSceneObjects(owner)) {
                            if (member) {
                                emit member->objectChanged();
                            }
                        }
                    }
                    emit owner->objectChanged();
                }
            }
            emit object->objectChanged();
        }
    }
}

std::unique_ptr<DocumentSystem> makeClassCapabilitySystem(Document &)
{
    return std::make_unique<ClassCapabilitySystem>();
}

} // namespace Tavrin
