#pragma once

#include <QList>
#include <QPointF>

#include <array>
#include <memory>

namespace Tavrin {

// Outline of a textured face, packed once by the 3D bake and cached on the canvas record.
// In-place moves of the record map the corners; the shared list is the bake's own.
struct TexFaceOutline
{
    std::array<QPointF, 4> corners;
    std::shared_ptr<const QList<QPointF>> outline;
};

} // namespace Tavrin
