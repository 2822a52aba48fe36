#include "tools/drawing/PointTool.h"

#include "core/Document.h"
#include "scene/objects/2d/PointObject.h"

#include <QIcon>

namespace Tavrin {

PointTool::PointTool(QObject *parent) : DrawingTool(parent)
{
    setToolName("Point");
    setIconPath(QStringLiteral(":/icons/tools/design/Point.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

int PointTool::surface() const
{
    return 2;
}

void PointTool::onPointPlaced(const QPointF &point, Document *document)
{
    if (!document) {
        return;
    }
    document->openTransaction(QStringLiteral("Draw Point"));
    auto *marker = document->addObject<PointObject>();
    marker->location().setValue({point.x(), point.y(), 0.0});
    document->commitTransaction();
    emit objectInserted(marker);
    finishDrawing();
}

} // namespace Tavrin

#include "moc_PointTool.cpp"
