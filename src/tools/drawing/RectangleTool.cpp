#include "tools/drawing/RectangleTool.h"

#include "scene/objects/2d/RectangleObject.h"
#include "tools/ops/DrawOps.h"

#include <QIcon>
#include <QRectF>

#include <cmath>

namespace Tavrin {

RectangleTool::RectangleTool(QObject *parent) : DrawingTool(parent)
{
    setToolName("Rectangle");
    setIconPath(QStringLiteral(":/icons/tools/design/Rectangle.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

int RectangleTool::surface() const
{
    return 2;
}

void RectangleTool::onPointPlaced(const QPointF &point, Document *document)
{
    if (!m_cornerPlaced) {
        m_firstCorner = point;
        m_cornerPlaced = true;
        return;
    }
    RectangleObject *rectangle = Ops::drawRectangle(document, m_firstCorner, point);
    if (!rectangle) {
        return;
    }
    emit objectInserted(rectangle);
    m_cornerPlaced = false;
    finishDrawing();
}

void RectangleTool::onDrawingCancelled()
{
    m_cornerPlaced = false;
}

QLineF RectangleTool::previewLine() const
{
    if (m_cornerPlaced) {
        return QLineF();
    }
    return DrawingTool::previewLine();
}

QPainterPath RectangleTool::previewPath() const
{
    QPainterPath path;
    if (m_cornerPlaced) {
        path.addRect(QRectF(m_firstCorner, current()).normalized());
    }
    return path;
}

QString RectangleTool::creationReadoutText() const
{
    if (!m_cornerPlaced) {
        return QString();
    }
    const double width = std::abs(current().x() - m_firstCorner.x());
    const double height = std::abs(current().y() - m_firstCorner.y());
    if (width < 1e-9 && height < 1e-9) {
        return QString();
    }
    return formatLength(width) + QStringLiteral(" × ") + formatLength(height);
}

QList<DrawingTool::TypedField> RectangleTool::typedFields() const
{
    if (!m_cornerPlaced) {
        return DrawingTool::typedFields();
    }
    return {TypedField{QStringLiteral("W"), true, QString()},
            TypedField{QStringLiteral("H"), true, QString()}};
}

QPointF RectangleTool::typedEnd(const QPointF &base) const
{
    if (!m_cornerPlaced) {
        return DrawingTool::typedEnd(base);
    }
    const QPointF delta = base - m_firstCorner;
    double width = std::abs(delta.x());
    double height = std::abs(delta.y());
    typedFieldValue(0, width, true);
    typedFieldValue(1, height, true);
    // The typed size opens towards the side the cursor is on; no difference counts as +.
    const double signX = delta.x() < 0.0 ? -1.0 : 1.0;
    const double signY = delta.y() < 0.0 ? -1.0 : 1.0;
    return m_firstCorner + QPointF(signX * width, signY * height);
}

QPointF RectangleTool::previewTextPos() const
{
    return readoutPos(current());
}

} // namespace Tavrin

#include "moc_RectangleTool.cpp"
