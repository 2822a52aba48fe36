#include "scene/data/TextScale.h"

#include "core/Document.h"
#include "core/DocumentObject.h"

namespace Tavrin {

bool TextScale::isPaperText(const DocumentObject *object)
{
    if (!object || !object->document()) {
        return false;
    }
    // A canvas that keeps out of the design organisation is a sheet.
    const DocumentObject *container = object->document()->containerOf(object);
    return container && !container->usesDesignOrganization();
}

} // namespace Tavrin
