#pragma once

#include "core/UniqueId.h"

#include <QList>

namespace Tavrin {

class Asset;
class Document;
class SceneObject;

// Which asset a tree of scene objects belongs to. Found through stored ids rather than
// resolved links, so it also answers before links are resolved (while loading). At most 64
// objects up the ParentGroup chain are looked at, so a cyclic chain cannot hang it.
UniqueId owningAssetId(const Document *document, const SceneObject *object);

// Sets ParentAsset of every object below the roots (not the roots themselves), each once,
// down to 65 levels below a root.
void markDescendantsAsAssetChildren(const QList<SceneObject *> &roots, Asset *asset);

} // namespace Tavrin
