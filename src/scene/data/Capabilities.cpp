#include "scene/data/Capabilities.h"

#include "core/AttributeLink.h"
#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/EquipmentObjectTypes.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace Tavrin {

namespace {

constexpr int kMaxSeedAncestors = 16;
constexpr int kMaxTypeLevels = 32;
constexpr int kMaxEnclosingGroups = 64;

using C = Capability;
using P = PlacementKind;
using G = GeneratorKind;

bool isA(const QMetaObject *metaObject, const char *className)
{
    for (const QMetaObject *mo = metaObject; mo; mo = mo->superClass()) {
        if (std::strcmp(mo->className(), className) == 0) {
            return true;
        }
    }
    return false;
}

bool implementsRigConnectable(const DocumentObject *object)
{
    // The interface id when declared as a Qt interface; the class name as moc records a
    // further base class otherwise.
    auto *mutableObject = const_cast<DocumentObject *>(object);
    return mutableObject->qt_metacast(RigConnectableInterfaceId)
           || mutableObject->qt_metacast("Tavrin::RigConnectable")
           || mutableObject->qt_metacast("RigConnectable");
}

CapabilityFlags computeClassFlags(const DocumentObject *object)
{
    const QMetaObject *mo = object->metaObject();
    const bool lightingDevice = isA(mo, "Tavrin::LightingDevice");
    const bool rigMember = isA(mo, "Tavrin::RigMemberObject");
    CapabilityFlags flags;
    if (isA(mo, "Tavrin::ComputedGeometryObject") || isA(mo, "Tavrin::StageObject")) {
        flags |= C::GeneratedGeometry;
    }
    if (lightingDevice || implementsRigConnectable(object)) {
        flags |= C::RigConnectable;
    }
    if (lightingDevice) {
        flags |= C::Fixture | C::FixtureOrArray | C::FixtureBit6 | C::FixtureBit8;
    }
    if (isA(mo, "Tavrin::LightingAccessory")) {
        flags |= C::FixtureAccessory;
    }
    if (rigMember || isA(mo, "Tavrin::HoistObject")) {
        flags |= C::RigStructure;
    }
    if (rigMember) {
        flags |= C::RigMember;
    }
    if (isA(mo, "Tavrin::SpeakerArrayObject")) {
        flags |= C::FixtureOrArray;
    }
    return flags;
}

bool isSceneObject(const DocumentObject *object)
{
    return object && isA(object->metaObject(), "Tavrin::SceneObject");
}

// The object a link designates: its resolved target, else the object its id names in the
// owner's document.
DocumentObject *linkedObject(const DocumentObject *owner, const char *linkName)
{
    const auto *link = dynamic_cast<const AttributeLink *>(
        owner->attributeByName(QLatin1String(linkName)));
    if (!link) {
        return nullptr;
    }
    if (DocumentObject *target = link->target()) {
        return target;
    }
    Document *document = owner->document();
    if (link->targetId().isNull() || !document) {
        return nullptr;
    }
    return document->findObject(link->targetId());
}

bool insideComposite(const DocumentObject *object)
{
    const DocumentObject *current = object;
    for (int step = 0; step < kMaxEnclosingGroups; ++step) {
        DocumentObject *group = linkedObject(current, "ParentGroup");
        if (!isSceneObject(group)) {
            return false;
        }
        if (isA(group->metaObject(), "Tavrin::CompositeObject")) {
            return true;
        }
        current = group;
    }
    return false;
}

// The unresolved top of the type's ancestor chain when that chain holds no seed type.
ObjectType *anchorOf(ObjectType *type)
{
    const SchemaCatalog &catalog = equipmentSeedCatalog();
    ObjectType *current = type;
    for (int step = 0; step < kMaxTypeLevels; ++step) {
        if (catalog.entry(current->name().value())) {
            return nullptr;
        }
        ObjectType *parent = current->parentType();
        if (!parent) {
            return current->parentLink().targetId().isNull() ? nullptr : current;
        }
        if (parent == type) {
            return nullptr;
        }
        current = parent;
    }
    return nullptr;
}

} // namespace

const QHash<QString, SeedDecl> &seedDeclarations()
{
    static const QHash<QString, SeedDecl> table = [] {
        const CapabilityFlags none;
        const CapabilityFlags fixture = C::RigConnectable | C::Fixture | C::FixtureOrArray
                                        | C::FixtureBit6 | C::FixtureBit8;
        const CapabilityFlags rig = C::GeneratedGeometry | C::RigStructure | C::RigMember;
        const CapabilityFlags generated = C::GeneratedGeometry;
        QHash<QString, SeedDecl> rows;
        const auto add = [&rows](const char *name, CapabilityFlags flags, P placement,
                                 G generator, bool inherited) {
            rows.insert(QString::fromLatin1(name), SeedDecl{flags, placement, generator, inherited});
        };
        add("Lighting Device", fixture, P::Device, G::LightingDevice, false);
        add("Effect", none, P::Device, G::None, false);
        add("Laser", none, P::Device, G::None, false);
        add("Power/Data Device", none, P::Device, G::None, false);
        add("Control Device", none, P::Device, G::None, false);
        add("Misc Device", none, P::Device, G::None, false);
        add("Accessory", none, P::Device, G::None, false);
        add("Lighting Accessory", C::FixtureAccessory, P::None, G::None, false);
        add("Focus Point", none, P::FocusPoint, G::None, true);
        add("Lighting Position (Pipe)", rig, P::RigMember, G::Pipe, true);
        add("Straight Truss", rig, P::RigMember, G::StraightTruss, true);
        add("Truss Corner", rig, P::RigMember, G::TrussJunction, true);
        add("Truss Hinge", rig, P::RigMember, G::TrussJunction, true);
        add("Circular Truss", rig, P::RigMember, G::CircularTruss, true);
        add("Truss Accessory", rig, P::RigMember, G::TrussAccessory, true);
        add("Hoist", C::GeneratedGeometry | C::RigConnectable | C::RigStructure, P::Hoist,
            G::Hoist, true);
        add("Speaker", generated, P::None, G::Speaker, true);
        add("Speaker Array", C::GeneratedGeometry | C::FixtureOrArray, P::None, G::SpeakerArray,
            true);
        add("LED Screen", none, P::Screen, G::LedWall, true);
        add("Video Screen", none, P::Screen, G::None, true);
        add("Projector", none, P::Projector, G::None, true);
        add("Stage Deck", generated, P::None, G::StageDeck, true);
        add("Custom Stage Piece", generated, P::None, G::None, true);
        add("Soft Goods", generated, P::None, G::None, true);
        return rows;
    }();
    return table;
}

CapabilityInfo seedCapabilities(const QString &seedTypeName)
{
    const SchemaCatalog &catalog = equipmentSeedCatalog();
    const SchemaTypeEntry *entry = catalog.entry(seedTypeName);
    if (!entry) {
        return {};
    }
    const QHash<QString, SeedDecl> &declarations = seedDeclarations();
    CapabilityInfo result;
    if (const auto own = declarations.constFind(seedTypeName); own != declarations.cend()) {
        result = CapabilityInfo{own->flags, own->placement, own->generator};
    }
    QString parentName = entry->parent;
    for (int visited = 0; !parentName.isEmpty() && visited < kMaxSeedAncestors; ++visited) {
        const SchemaTypeEntry *parent = catalog.entry(parentName);
        if (!parent) {
            break;
        }
        if (const auto row = declarations.constFind(parentName); row != declarations.cend()) {
            result.flags |= row->flags;
        }
        parentName = parent->parent;
    }
    return result;
}

CapabilityInfo resolveTypeCapabilities(const ObjectType *type)
{
    if (!type) {
        return {};
    }
    const QString seedName = seedTypeNameOf(type);
    CapabilityInfo result = seedCapabilities(seedName);
    if (result.generator != G::None && type->name().value() != seedName) {
        const QHash<QString, SeedDecl> &declarations = seedDeclarations();
        const auto row = declarations.constFind(seedName);
        if (row != declarations.cend() && !row->generatorInherited) {
            result.generator = G::None;
        }
    }
    return result;
}

CapabilityInfo typeCapabilitiesOf(ObjectType *type)
{
    if (!type) {
        return {};
    }
    if (!type->document()) {
        return resolveTypeCapabilities(type);
    }
    const quint64 generation = structuralGeneration();
    if (type->capsGeneration == generation
        && (!type->capsAnchor || !type->capsAnchor->parentType())) {
        return type->capsCache;
    }
    const CapabilityInfo value = resolveTypeCapabilities(type);
    type->capsCache = value;
    type->capsGeneration = generation;
    type->capsAnchor = anchorOf(type);
    return value;
}

CapabilityFlags classCapabilitiesOf(const DocumentObject *object)
{
    if (!object) {
        return {};
    }
    static QMutex mutex;
    static QHash<const QMetaObject *, CapabilityFlags> cache;

    PerfStages::count(PerfStages::ClassCapCache);
    const QMetaObject *metaObject = object->metaObject();
    {
        QMutexLocker locker(&mutex);
        if (const auto it = cache.constFind(metaObject); it != cache.cend()) {
            return *it;
        }
    }
    PerfStages::count(PerfStages::HasClassCap, 4);
    const CapabilityFlags flags = computeClassFlags(object);
    QMutexLocker locker(&mutex);
    cache.insert(metaObject, flags);
    return flags;
}

CapabilityInfo capabilitiesOf(const DocumentObject *object)
{
    if (!object) {
        return {};
    }
    const CapabilityFlags classFlags = classCapabilitiesOf(object);
    if (!isSceneObject(object)) {
        return CapabilityInfo{classFlags, P::None, G::None};
    }
    CapabilityInfo typeValue;
    if (auto *type = qobject_cast<ObjectType *>(linkedObject(object, "ObjectType"))) {
        typeValue = typeCapabilitiesOf(type);
    }
    CapabilityFlags typeFlags = typeValue.flags;
    if (typeFlags && insideComposite(object)) {
        typeFlags = {};
    }
    return CapabilityInfo{classFlags | typeFlags, typeValue.placement, typeValue.generator};
}

} // namespace Tavrin
