#include "scene/objects/2d/PdfObject.h"

#include "scene/objects/2d/PlanGeometry.h"

namespace Tavrin {

PdfObject::PdfObject()
{
    label().setValue(QStringLiteral("PDF Page"));
    addAttribute(&m_width, QStringLiteral("Width"));
    addAttribute(&m_height, QStringLiteral("Height"));
    addAttribute(&m_pageNumber, QStringLiteral("PageNumber"));
    addAttribute(&m_sourceAssetId, QStringLiteral("SourceAssetId"));
}

PdfObject::~PdfObject() = default;

QString PdfObject::typeName() const
{
    return QStringLiteral("PdfObject");
}

void PdfObject::compute2DGeometry() {}

QRectF PdfObject::worldBounds() const
{
    return PlanGeometry::boundsOf(keyVertices());
}

QList<QPointF> PdfObject::keyVertices() const
{
    const double hw = m_width.value() / 2.0;
    const double hh = m_height.value() / 2.0;
    return {localToWorld(QPointF(-hw, -hh)), localToWorld(QPointF(hw, -hh)),
            localToWorld(QPointF(hw, hh)), localToWorld(QPointF(-hw, hh))};
}

} // namespace Tavrin
