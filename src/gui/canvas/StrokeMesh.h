#pragma once

#include <QList>

namespace Tavrin {

// One vertex of a screen-widened stroke. The layout is the vertex input of the stroke shader
// (stride 28), so it must stay exactly seven tightly packed floats.
struct StrokeVertex
{
    float segA[2];
    float segB[2];
    float endSel; // 0 at segA, 1 at segB
    float side;   // -1 / +1 in half widths, 0 = not pushed
    float arc;    // arc length from the subpath start to the end the vertex sits at
};
static_assert(sizeof(StrokeVertex) == 28, "stroke vertex layout is shared with the shaders");

// Zoom-independent stroke geometry: widths are applied by the vertex shader.
struct StrokeMesh
{
    QList<StrokeVertex> vertices;
    QList<quint32> indices;
};

} // namespace Tavrin
