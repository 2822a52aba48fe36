#include "scene/objects/other/AssetCsg.h"

#include <QtGlobal>

namespace Tavrin::AssetCsg {

bool reconcileAfterLoad(Document *document, const MeshProvider &provider)
{
    Q_UNUSED(provider);
    // No boolean asset can exist yet, so there is never a stale result to rewrite.
    Q_UNUSED(document);
    return false;
}

} // namespace Tavrin::AssetCsg
