#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Tavrin {

class Document;
class SceneObject3D;

// Assets built as solids from boolean operations between their members. Evaluation arrives
// with the asset solid tools; until then no asset of a document is a boolean solid.
namespace AssetCsg {

// The world-space triangle soup to use for a mesh object; an empty result means "use the
// object's own mesh".
using MeshProvider = std::function<std::vector<glm::dvec3>(const SceneObject3D &)>;

// Brings every boolean asset whose stored input hash no longer matches its inputs up to date
// after a load. Returns whether any result was rewritten; false for a null document.
bool reconcileAfterLoad(Document *document, const MeshProvider &provider = {});

} // namespace AssetCsg

} // namespace Tavrin
