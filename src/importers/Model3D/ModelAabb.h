#pragma once

#include <QVector3D>

namespace Tavrin {

// The bounding box of a model file in its own units and axes. When `valid` is false the
// corners are zero.
struct ModelAabb
{
    bool valid = false;
    QVector3D min;
    QVector3D max;
};

} // namespace Tavrin
