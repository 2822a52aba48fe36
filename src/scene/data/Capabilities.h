#pragma once

#include "scene/data/CapabilityInfo.h"

#include <QHash>
#include <QString>

namespace Tavrin {

class DocumentObject;
class ObjectType;

// The capability declaration of one seed type name.
struct SeedDecl
{
    CapabilityFlags flags;
    PlacementKind placement = PlacementKind::None;
    GeneratorKind generator = GeneratorKind::None;
    // Whether object types below the seed type in a document keep the generator kind.
    bool generatorInherited = false;
};

// The fixed declarations, by exact seed type name; built once (thread-safe), never changed.
const QHash<QString, SeedDecl> &seedDeclarations();

// Classes that implement the rig connection interface declare it to the meta-object system
// under this interface id (Q_DECLARE_INTERFACE and Q_INTERFACES), so that this library can
// recognise them without linking the scene object classes.
inline constexpr char RigConnectableInterfaceId[] = "Tavrin.RigConnectable";

// Capabilities of a seed type name: its own declaration, with the flags of its catalogue
// ancestors' declarations added. The zero value for any name that is no seed type.
CapabilityInfo seedCapabilities(const QString &seedTypeName);

// Capabilities of an object type from its nearest seed type (itself or an ancestor), without
// touching any cache. A type below a seed type whose generator is not inherited keeps the
// flags and placement but has no generator.
CapabilityInfo resolveTypeCapabilities(const ObjectType *type);

// The same, cached on the type against the structural generation. GUI thread only for types
// in a document.
CapabilityInfo typeCapabilitiesOf(ObjectType *type);

// What the object's class implies. Class membership is tested through the meta-object system
// by class name, so the scene object classes need not be linked here. Cached per class
// process-wide under a mutex: safe from any thread.
CapabilityFlags classCapabilitiesOf(const DocumentObject *object);

// A placed object's capabilities: its class flags, plus its object type's flags unless an
// enclosing group is a composite (a part sharing its composite's type claims nothing), with
// placement and generator always from the type.
CapabilityInfo capabilitiesOf(const DocumentObject *object);

} // namespace Tavrin
