#pragma once

namespace Tavrin {

class Document;

namespace EquipmentAsset {

// Brings a freshly loaded document up to the current equipment model and reconciles placed
// equipment with its definition assets. Returns whether it changed the document; false for a
// null document. The loader calls it once, with the document silent.
bool reconcileAfterLoad(Document *document);

} // namespace EquipmentAsset

} // namespace Tavrin
