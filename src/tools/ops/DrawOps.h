#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Tavrin {

class CircleObject;
class Document;
class EllipseObject;
class LineObject;
class PolylineObject;
class RectangleObject;
class TextObject;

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
// "Draw Circle". Refused for a non-finite centre and a radius that is not positive and finite.
CircleObject *drawCircle(Document *document, const QPointF &centre, double radius);
// "Draw Polyline", its plan point the centre of the points' bounding box. Refused for fewer
// than 2 points (3 when closed), non-finite points, and points that are all one point.
PolylineObject *drawPolyline(Document *document, const QList<QPointF> &points, bool closed);
// "Draw Ellipse" with both radii stored as given (never swapped). Refused for non-finite
// values and a radius that is zero or negative.
EllipseObject *drawEllipse(Document *document, const QPointF &centre, double semiMajor,
                           double semiMinor, double rotation);
// "Draw Text" in the normalized box, coloured with the default stroke colour; no other tool
// defaults. Refused for a non-finite box and a box without width and height.
TextObject *drawText(Document *document, const QRectF &box, const QString &text);

} // namespace Ops
} // namespace Tavrin
