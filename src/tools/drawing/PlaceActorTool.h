#pragma once

#include "tools/drawing/DrawingTool.h"

#include <QPointer>

namespace Tavrin {

class Asset;

// Places an actor (a placed instance of an asset) with one click, one undo step "Place
// Actor" each. Not in any tool set: the main window arms one with the asset the user chose and
// makes it the canvas's active tool. A deleted asset, or one of another document, places
// nothing.
class PlaceActorTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit PlaceActorTool(QObject *parent = nullptr);

    Asset *asset() const;
    void setAsset(Asset *asset);

    void onPointPlaced(const QPointF &point, Document *document) override;
    // A cross of ±500 scene units on the cursor, in every state.
    QPainterPath previewPath() const override;
    using DrawingTool::previewPath;

private:
    QPointer<Asset> m_asset;
};

} // namespace Tavrin
