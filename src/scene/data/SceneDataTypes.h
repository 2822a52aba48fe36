#pragma once

namespace Tavrin {

// Registers the persistent organisation and data types of this library with the document
// object factory. Called once at start-up, in the program's fixed registration order, before
// any document exists; tests call it themselves.
void registerSceneDataTypes();

} // namespace Tavrin
