#pragma once

#include <QList>

namespace Tavrin {

// Triangles that cover exactly the filled area of a path under its own fill rule, so they can
// be drawn or hit-tested without a stencil. World units.
struct SolidFillMesh
{
    QList<float> vertices; // x, y per vertex
    QList<quint32> indices;
};

} // namespace Tavrin
