#pragma once

#include "tools/drawing/DrawingTool.h"

namespace Tavrin {

// Draws a straight line from two points through Ops::drawLine, one undo step per line; lines
// are not chained. A refused line (the two points one) leaves the gesture running from the
// second point.
class LineTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit LineTool(QObject *parent = nullptr);

    int surface() const override;
    void onPointPlaced(const QPointF &point, Document *document) override;
    void onDrawingCancelled() override;

private:
    bool m_startPlaced = false;
};

} // namespace Tavrin
