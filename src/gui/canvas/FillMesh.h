#pragma once

#include <QList>
#include <QRectF>

namespace Tavrin {

// Triangle fans of a path for stencil-then-cover filling: every subpath fans around its first
// point, so overlapping fans are resolved by parity in the stencil (even-odd). World units.
struct FillMesh
{
    QList<float> vertices; // x, y per vertex
    QList<quint32> indices;
    QRectF bounds;
};

} // namespace Tavrin
