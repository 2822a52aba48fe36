#pragma once

#include "tools/drawing/DrawingTool.h"

namespace Tavrin {

// Places one point marker per click (or at the start of a drag), each its own undo step
// "Draw Point"; no tool defaults are applied to a marker.
class PointTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit PointTool(QObject *parent = nullptr);

    int surface() const override;
    void onPointPlaced(const QPointF &point, Document *document) override;
};

} // namespace Tavrin
