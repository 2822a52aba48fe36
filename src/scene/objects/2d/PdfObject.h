#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// One page of a PDF file placed as an underlay in a box of Width x Height centred on the
// origin. The PDF's bytes are a data asset of the document (SourceAssetId); the path the page
// was imported from is kept in the base SourceFile attribute. It has no edit handles.
class PdfObject : public SceneObject2D
{
    Q_OBJECT

public:
    PdfObject();
    ~PdfObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    // The four world corners of the box.
    QList<QPointF> keyVertices() const override;

    AttributeFloat &width() { return m_width; }
    const AttributeFloat &width() const { return m_width; }
    AttributeFloat &height() { return m_height; }
    const AttributeFloat &height() const { return m_height; }
    // Counted from 1.
    AttributeInt &pageNumber() { return m_pageNumber; }
    const AttributeInt &pageNumber() const { return m_pageNumber; }
    AttributeString &sourceAssetId() { return m_sourceAssetId; }
    const AttributeString &sourceAssetId() const { return m_sourceAssetId; }

private:
    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeInt m_pageNumber;
    AttributeString m_sourceAssetId;
};

} // namespace Tavrin
