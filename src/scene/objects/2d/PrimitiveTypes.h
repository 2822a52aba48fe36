#pragma once

namespace Tavrin {

// Registers the 2D primitives and the dimensions with the document object factory, in a fixed
// order. Called once at start-up before any document exists; tests call it themselves.
void registerPrimitiveTypes();

} // namespace Tavrin
