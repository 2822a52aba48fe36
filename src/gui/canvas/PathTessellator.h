#pragma once

#include "gui/canvas/FillMesh.h"
#include "gui/canvas/SolidFillMesh.h"
#include "gui/canvas/StrokeMesh.h"

#include <QPainterPath>

namespace Tavrin {

// Turns a world-space path into the CPU meshes the canvas draws. Curves are flattened once at
// the identity transform, never per zoom, and stroke widths are left to the shaders, so one
// mesh serves every zoom and line weight. Stateless and re-entrant: the parallel tile build
// calls it from pool threads.
class PathTessellator
{
public:
    static FillMesh tessellateFill(const QPainterPath &path);
    static SolidFillMesh tessellateFillSolid(const QPainterPath &path);
    static StrokeMesh tessellateStroke(const QPainterPath &path);

    // Ramer-Douglas-Peucker simplification with the stroke's tolerance; exposed for tests.
    static QPolygonF simplifyForStroke(const QPolygonF &polygon);
};

} // namespace Tavrin
