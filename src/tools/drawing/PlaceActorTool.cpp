#include "tools/drawing/PlaceActorTool.h"

#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"

#include <QIcon>

namespace Tavrin {

namespace {

constexpr double kCrossHalf = 500.0;

} // namespace

PlaceActorTool::PlaceActorTool(QObject *parent) : DrawingTool(parent)
{
    setToolName("Place Actor");
    setIconPath(QStringLiteral(":/icons/tools/design/Actor.svg"));
    setIcon(QIcon(iconPath()));
    buildTooltip();
}

Asset *PlaceActorTool::asset() const
{
    return m_asset.data();
}

void PlaceActorTool::setAsset(Asset *asset)
{
    m_asset = asset;
}

void PlaceActorTool::onPointPlaced(const QPointF &point, Document *document)
{
    Asset *asset = m_asset.data();
    if (!asset || !document || document->findObject(asset->id()) != asset) {
        return;
    }
    document->openTransaction(QStringLiteral("Place Actor"));
    auto *actor = document->addObject<Actor>();
    actor->location().setValue({point.x(), point.y(), 0.0});
    actor->assetDef().setLink(asset);
    document->commitTransaction();
    emit objectInserted(actor);
    finishDrawing();
}

QPainterPath PlaceActorTool::previewPath() const
{
    const QPointF at = current();
    QPainterPath cross;
    cross.moveTo(at.x() - kCrossHalf, at.y());
    cross.lineTo(at.x() + kCrossHalf, at.y());
    cross.moveTo(at.x(), at.y() - kCrossHalf);
    cross.lineTo(at.x(), at.y() + kCrossHalf);
    return cross;
}

} // namespace Tavrin

#include "moc_PlaceActorTool.cpp"
