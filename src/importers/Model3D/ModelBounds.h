#pragma once

#include "importers/Model3D/ModelAabb.h"

#include <QByteArray>
#include <QString>

namespace Tavrin {

// The axis-aligned box of a 3D model file, read from its bytes without importing it: glTF
// from its accessor boxes and node transforms, OBJ and STL from their vertex lines or records,
// 3DS from its vertex chunks. Points that are not finite never enter a box. Keeps no state.
class ModelBounds
{
public:
    static ModelAabb compute(const QByteArray &bytes, const QString &format);
};

} // namespace Tavrin
