#pragma once

namespace Tavrin {

// Registers the persistent scene object types of this library (and the sheet paper settings
// they refer to) with the document object factory. Called once at start-up, in the program's
// fixed registration order, after the organisation types; tests call it themselves.
void registerSceneObjectTypes();

// Registers the document systems of this library as default systems of every new document.
// Called once at start-up before the equipment capability system is registered.
void registerSceneObjectSystems();

} // namespace Tavrin
