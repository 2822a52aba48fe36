#pragma once

#include <QStringList>

namespace Tavrin {

// The one place where the set of storable object types is fixed. Every persistent type name
// the program reads or writes is listed here, in registration order; each library registers
// the classes it holds with the DocumentObjectFactory through its own registration function,
// and registerAll calls those functions once, before any document exists, so that every
// command-line mode and the desktop session see the same complete registry.
class PersistentTypeRegistry
{
public:
    // The persistent type names in registration order. "SceneObject2D3D" is the name older
    // documents used for computed geometry; it creates a ComputedGeometryObject.
    static const QStringList &typeNames();

    // Fills the factory. A registered name missing from typeNames() is logged: it would make a
    // type storable that the program does not promise to read back.
    static void registerAll();

    // The names of typeNames() the factory cannot create in this build.
    static QStringList missingTypeNames();
};

} // namespace Tavrin
