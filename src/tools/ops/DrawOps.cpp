#include "tools/ops/DrawOps.h"

#include "core/Document.h"
#include "scene/objects/2d/CircleObject.h"
#include "scene/objects/2d/EllipseObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/TextObject.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/PointCompare.h"
#include "tools/ops/ToolDefaults.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavrin::Ops {

namespace {

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

glm::dvec3 plan(const QPointF &p)
{
    return {p.x(), p.y(), 0.0};
}

} // namespace

LineObject *drawLine(Document *document, const QPointF &start, const QPointF &end)
{
    if (!document || !finite(start) || !finite(end) || samePoint(start, end)) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Line"));
    auto *line = document->addObject<LineObject>();
    transaction.created(line);
    applyToolDefaults(line, false);
    const QPointF middle = (start + end) / 2.0;
    line->location().setValue(plan(middle));
    line->startPoint().setValue(plan(start - middle));
    line->endPoint().setValue(plan(end - middle));
    transaction.commit();
    return line;
}

RectangleObject *drawRectangle(Document *document, const QPointF &cornerA, const QPointF &cornerB)
{
    if (!document || !finite(cornerA) || !finite(cornerB) || cornerA.x() == cornerB.x() ||
        cornerA.y() == cornerB.y()) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Rectangle"));
    auto *rectangle = document->addObject<RectangleObject>();
    transaction.created(rectangle);
    applyToolDefaults(rectangle, false);
    const double halfWidth = std::abs(cornerB.x() - cornerA.x()) / 2.0;
    const double halfHeight = std::abs(cornerB.y() - cornerA.y()) / 2.0;
    rectangle->location().setValue(plan((cornerA + cornerB) / 2.0));
    rectangle->corner1().setValue({-halfWidth, -halfHeight, 0.0});
    rectangle->corner2().setValue({halfWidth, halfHeight, 0.0});
    transaction.commit();
    return rectangle;
}

CircleObject *drawCircle(Document *document, const QPointF &centre, double radius)
{
    if (!document || !finite(centre) || !std::isfinite(radius) || radius <= 0.0) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Circle"));
    auto *circle = document->addObject<CircleObject>();
    transaction.created(circle);
    applyToolDefaults(circle, false);
    circle->location().setValue(plan(centre));
    circle->radius().setValue(radius);
    transaction.commit();
    return circle;
}

PolylineObject *drawPolyline(Document *document, const QList<QPointF> &points, bool closed)
{
    if (!document || points.size() < (closed ? 3 : 2)) {
        return nullptr;
    }
    double minX = points.first().x();
    double maxX = minX;
    double minY = points.first().y();
    double maxY = minY;
    for (const QPointF &point : points) {
        if (!finite(point)) {
            return nullptr;
        }
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    if (minX == maxX && minY == maxY) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Polyline"));
    auto *polyline = document->addObject<PolylineObject>();
    transaction.created(polyline);
    applyToolDefaults(polyline, false);
    polyline->appearance().isClosed().setValue(closed);
    const QPointF centre((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    polyline->location().setValue(plan(centre));
    std::vector<glm::dvec3> relative;
    relative.reserve(size_t(points.size()));
    for (const QPointF &point : points) {
        relative.push_back(plan(point - centre));
    }
    polyline->points().setValue(relative);
    transaction.commit();
    return polyline;
}

EllipseObject *drawEllipse(Document *document, const QPointF &centre, double semiMajor,
                           double semiMinor, double rotation)
{
    if (!document || !finite(centre) || !std::isfinite(semiMajor) || !std::isfinite(semiMinor) ||
        !std::isfinite(rotation) || semiMajor <= 0.0 || semiMinor <= 0.0) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Ellipse"));
    auto *ellipse = document->addObject<EllipseObject>();
    transaction.created(ellipse);
    applyToolDefaults(ellipse, false);
    ellipse->location().setValue(plan(centre));
    ellipse->rotation().setValue({0.0, 0.0, rotation});
    ellipse->semiMajor().setValue(semiMajor);
    ellipse->semiMinor().setValue(semiMinor);
    transaction.commit();
    return ellipse;
}

TextObject *drawText(Document *document, const QRectF &box, const QString &text)
{
    const QRectF normal = box.normalized();
    if (!document || !std::isfinite(normal.x()) || !std::isfinite(normal.y()) ||
        !std::isfinite(normal.width()) || !std::isfinite(normal.height()) ||
        (normal.width() == 0.0 && normal.height() == 0.0)) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Draw Text"));
    auto *label = document->addObject<TextObject>();
    transaction.created(label);
    label->location().setValue({normal.x(), normal.y(), 0.0});
    label->width().setValue(normal.width());
    label->height().setValue(normal.height());
    label->richText().setValue(text);
    label->textColor().setValue(qint32(ToolDefaults::instance()->strokeColor()));
    transaction.commit();
    return label;
}

} // namespace Tavrin::Ops
