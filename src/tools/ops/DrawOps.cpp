#include "tools/ops/DrawOps.h"

#include "core/Document.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/PointCompare.h"
#include "tools/ops/ToolDefaults.h"

#include <cmath>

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

} // namespace Tavrin::Ops
