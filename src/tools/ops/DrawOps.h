#pragma once

#include <QPointF>

namespace Tavrin {

class Document;
class LineObject;
class RectangleObject;

// The operations that create the 2D primitives. Each checks its arguments before it touches
// the document, so a refused call returns null and leaves the document, its open transaction
// and any held transaction as they were. Otherwise it joins the open transaction or makes one
// undo step of its own, adds the object in the active container with the active organisation
// and the user's tool defaults, and writes its geometry relative to its plan point (z 0).
namespace Ops {

// "Draw Line". Refused for non-finite points and for two points that samePoint calls one.
LineObject *drawLine(Document *document, const QPointF &start, const QPointF &end);
// "Draw Rectangle" between opposite corners, in either order. Refused for non-finite corners
// and for corners with exactly equal x or exactly equal y.
RectangleObject *drawRectangle(Document *document, const QPointF &cornerA, const QPointF &cornerB);

} // namespace Ops
} // namespace Tavrin
