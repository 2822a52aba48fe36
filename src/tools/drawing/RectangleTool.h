#pragma once

#include "tools/drawing/DrawingTool.h"

namespace Tavrin {

// Draws an axis-aligned rectangle from two opposite corners through Ops::drawRectangle, one
// undo step per rectangle. After the first corner it previews the rectangle, reads out width
// × height and takes typed W and H. A refused second corner (same x or same y) keeps the
// first corner; only the gesture's anchor moves.
class RectangleTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit RectangleTool(QObject *parent = nullptr);

    int surface() const override;
    void onPointPlaced(const QPointF &point, Document *document) override;
    void onDrawingCancelled() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    using DrawingTool::previewPath;
    QString creationReadoutText() const override;
    QList<TypedField> typedFields() const override;
    QPointF typedEnd(const QPointF &base) const override;
    QPointF previewTextPos() const override;

    bool cornerPlaced() const { return m_cornerPlaced; }
    QPointF firstCorner() const { return m_firstCorner; }

private:
    bool m_cornerPlaced = false;
    QPointF m_firstCorner;
};

} // namespace Tavrin
