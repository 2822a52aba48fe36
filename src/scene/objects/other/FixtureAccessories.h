#pragma once

#include <QList>

namespace Tavrin {

class DocumentObject;
class LightingDevice;

// The accessories a lighting device carries (clamps, brackets, front accessories), in the
// order of its "Accessories" list; empty for a null device or one without accessories.
QList<DocumentObject *> accessoriesOf(const LightingDevice *device);

} // namespace Tavrin
