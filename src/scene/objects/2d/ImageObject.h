#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "scene/objects/SceneObject2D.h"

#include <array>

namespace Tavrin {

// A raster image placed in a box of Width x Height centred on the origin; the picture is an
// image asset of the document, named by SourceAssetId. The path it was taken from is kept in
// the base SourceFile attribute. With LockAspect on, an edit of one side alone adjusts the
// other to keep Aspect (pixel width over pixel height). Handle drags resize about the corner
// or side opposite the handle as it was when the drag began, and never below 10 x 10.
class ImageObject : public SceneObject2D
{
    Q_OBJECT

public:
    static constexpr double kMinHalfSize = 5.0;

    ImageObject();
    ~ImageObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    void normalizeAfterEdit() override;

    // Captures the box's world corners at the start of a resize gesture; once per gesture.
    void ensureResizeCaptured();
    // c0 = (-w/2, -h/2), c1 = (w/2, -h/2), c2 = (w/2, h/2), c3 = (-w/2, h/2).
    QList<QPointF> cornersLocal() const;

    // Set by the select tool while it drags the resize handles, and to whether the drag keeps
    // the ratio (Shift); cleared when the drag ends, is cancelled or the image goes away.
    bool resizeDragActive = false;
    bool resizeKeepsAspect = false;

    AttributeFloat &width() { return m_width; }
    const AttributeFloat &width() const { return m_width; }
    AttributeFloat &height() { return m_height; }
    const AttributeFloat &height() const { return m_height; }
    AttributeFloat &aspect() { return m_aspect; }
    const AttributeFloat &aspect() const { return m_aspect; }
    AttributeBool &lockAspect() { return m_lockAspect; }
    const AttributeBool &lockAspect() const { return m_lockAspect; }
    AttributeString &sourceAssetId() { return m_sourceAssetId; }
    const AttributeString &sourceAssetId() const { return m_sourceAssetId; }

private:
    void onOwnChange();
    double keptRatio() const;
    QPointF capturedLocal(int corner) const;
    void applyResize(const QPointF &centre, double halfWidth, double halfHeight);

    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeFloat m_aspect;
    AttributeBool m_lockAspect;
    AttributeString m_sourceAssetId;

    double m_lastWidth = 0.0;
    double m_lastHeight = 0.0;
    bool m_applyingAspect = false;
    bool m_resizeInHandleEdit = false;
    bool m_resizeCaptured = false;
    std::array<QPointF, 4> m_capturedCorners{};
};

} // namespace Tavrin
