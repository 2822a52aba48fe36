#pragma once

#include <QHash>
#include <QList>

#include <glm/vec3.hpp>

namespace Tavrin {

class Document;
class SceneObject;

namespace Ops {

enum class AlignAxisMode : qint32 {
    None = 0,
    MinEdge = 1,
    Centre = 2,
    MaxEdge = 3,
    Spacing = 4,
    Centres = 5
};

// What to do on each world axis.
struct AlignOp
{
    AlignAxisMode x = AlignAxisMode::None;
    AlignAxisMode y = AlignAxisMode::None;
    AlignAxisMode z = AlignAxisMode::None;
};

// The Location each object of the list should take (its current one when it does not move),
// measured against the range the selection's roots cover; distribution keeps the outermost
// two in place. Changes nothing, so a window can preview the same numbers it applies.
QHash<SceneObject *, glm::dvec3> alignedLocations(const QList<SceneObject *> &objects,
                                                  const AlignOp *op);

// "Align & Distribute": writes those locations; the number of objects that moved.
int align(Document *document, const QList<SceneObject *> &objects, const AlignOp *op);

} // namespace Ops
} // namespace Tavrin
