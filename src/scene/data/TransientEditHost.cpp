#include "scene/data/TransientEditHost.h"

#include "scene/data/Asset.h"

namespace Tavrin {

bool isTransientEditHost(const DocumentObject *object)
{
    return qobject_cast<const Asset *>(object) &&
           object->property(kTransientEditHostProperty).isValid();
}

} // namespace Tavrin
