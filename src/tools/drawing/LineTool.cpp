#include "tools/drawing/LineTool.h"

#include "scene/objects/2d/LineObject.h"
#include "tools/ops/DrawOps.h"

#include <QIcon>

namespace Tavrin {

LineTool::LineTool(QObject *parent) : DrawingTool(parent)
{
    setToolName("Line");
    setIconPath(QStringLiteral(":/icons/tools/design/Line.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

int LineTool::surface() const
{
    return 2;
}

void LineTool::onPointPlaced(const QPointF &point, Document *document)
{
    if (!m_startPlaced) {
        m_startPlaced = true;
        return;
    }
    LineObject *line = Ops::drawLine(document, anchor(), point);
    if (!line) {
        return;
    }
    emit objectInserted(line);
    finishDrawing();
    m_startPlaced = false;
}

void LineTool::onDrawingCancelled()
{
    m_startPlaced = false;
}

} // namespace Tavrin

#include "moc_LineTool.cpp"
