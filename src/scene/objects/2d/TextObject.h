#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "scene/objects/SceneObject2D.h"

#include <utility>

namespace Tavrin {

// A block of rich text laid out in a box whose top-left corner is TopLeft and which extends
// towards larger x and y. A positive Width wraps the text; a positive Height makes a fixed box
// inside which VerticalAnchor places the content, otherwise the box follows the content. The
// object only stores the text and its formatting; the text renderer and the canvas editor lay
// it out and share verticalPlacement so that both put the text in the same place.
class TextObject : public SceneObject2D
{
    Q_OBJECT

public:
    enum Anchor : qint32 { AnchorTop = 0, AnchorMiddle = 1, AnchorBottom = 2 };

    static constexpr qint32 kDefaultTextColor = qint32(0xFFFFFFFFu);

    TextObject();
    ~TextObject() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    QList<EditableAttribute> editableAttributes() const override;
    QRectF worldBounds() const override;
    // The object's origin.
    QList<QPointF> keyVertices() const override;
    QList<QPointF> extrusionFootprintLocal(int segments) const override;
    // A footprint exists only for a box with positive width and height.
    bool extrusionFootprintClosed() const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    void normalizeAfterEdit() override;

    // (box top shift, content top shift) for content of the given laid-out height: the first
    // is added to TopLeft.y to find the drawn box's top, the second to the content's top
    // inside a fixed box.
    std::pair<double, double> verticalPlacement(double contentHeight) const;

    AttributeVector &topLeft() { return m_topLeft; }
    const AttributeVector &topLeft() const { return m_topLeft; }
    AttributeFloat &width() { return m_width; }
    const AttributeFloat &width() const { return m_width; }
    AttributeFloat &height() { return m_height; }
    const AttributeFloat &height() const { return m_height; }
    AttributeString &richText() { return m_richText; }
    const AttributeString &richText() const { return m_richText; }
    AttributeFloat &fontSize() { return m_fontSize; }
    const AttributeFloat &fontSize() const { return m_fontSize; }
    AttributeString &fontFamily() { return m_fontFamily; }
    const AttributeString &fontFamily() const { return m_fontFamily; }
    AttributeBool &fontBold() { return m_fontBold; }
    const AttributeBool &fontBold() const { return m_fontBold; }
    AttributeBool &fontItalic() { return m_fontItalic; }
    const AttributeBool &fontItalic() const { return m_fontItalic; }
    AttributeBool &fontUnderline() { return m_fontUnderline; }
    const AttributeBool &fontUnderline() const { return m_fontUnderline; }
    AttributeBool &fontStrikethrough() { return m_fontStrikethrough; }
    const AttributeBool &fontStrikethrough() const { return m_fontStrikethrough; }
    AttributeInt &textColor() { return m_textColor; }
    const AttributeInt &textColor() const { return m_textColor; }
    AttributeInt &alignment() { return m_alignment; }
    const AttributeInt &alignment() const { return m_alignment; }
    AttributeInt &listType() { return m_listType; }
    const AttributeInt &listType() const { return m_listType; }
    AttributeInt &verticalAnchor() { return m_verticalAnchor; }
    const AttributeInt &verticalAnchor() const { return m_verticalAnchor; }
    AttributeString &runsMetadata() { return m_runsMetadata; }
    const AttributeString &runsMetadata() const { return m_runsMetadata; }
    AttributeString &blocksMetadata() { return m_blocksMetadata; }
    const AttributeString &blocksMetadata() const { return m_blocksMetadata; }
    AttributeBool &isDynamic() { return m_isDynamic; }
    const AttributeBool &isDynamic() const { return m_isDynamic; }
    AttributeString &dynamicTag() { return m_dynamicTag; }
    const AttributeString &dynamicTag() const { return m_dynamicTag; }
    AttributeString &dynamicPrompt() { return m_dynamicPrompt; }
    const AttributeString &dynamicPrompt() const { return m_dynamicPrompt; }
    AttributeString &dynamicDefault() { return m_dynamicDefault; }
    const AttributeString &dynamicDefault() const { return m_dynamicDefault; }
    AttributeInt &dynamicFlags() { return m_dynamicFlags; }
    const AttributeInt &dynamicFlags() const { return m_dynamicFlags; }

private:
    struct Box
    {
        double left, top, right, bottom;
    };
    Box box() const;
    void writeBox(const Box &box);

    AttributeVector m_topLeft;
    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeString m_richText;
    AttributeFloat m_fontSize;
    AttributeString m_fontFamily;
    AttributeBool m_fontBold;
    AttributeBool m_fontItalic;
    AttributeBool m_fontUnderline;
    AttributeBool m_fontStrikethrough;
    AttributeInt m_textColor;
    AttributeInt m_alignment;
    AttributeInt m_listType;
    AttributeInt m_verticalAnchor;
    AttributeString m_runsMetadata;
    AttributeString m_blocksMetadata;
    AttributeBool m_isDynamic;
    AttributeString m_dynamicTag;
    AttributeString m_dynamicPrompt;
    AttributeString m_dynamicDefault;
    AttributeInt m_dynamicFlags;
};

} // namespace Tavrin
