#include "scene/objects/2d/TextObject.h"

#include "core/EditableAttribute.h"
#include "scene/objects/2d/PlanGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {

using namespace PlanGeometry;

TextObject::TextObject()
{
    label().setValue(QStringLiteral("Text"));
    addAttribute(&m_topLeft, QStringLiteral("TopLeft"));
    addAttribute(&m_width, QStringLiteral("Width"));
    addAttribute(&m_height, QStringLiteral("Height"));
    addAttribute(&m_richText, QStringLiteral("RichText"));
    addAttribute(&m_fontSize, QStringLiteral("FontSize"));
    addAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    addAttribute(&m_fontBold, QStringLiteral("FontBold"));
    addAttribute(&m_fontItalic, QStringLiteral("FontItalic"));
    addAttribute(&m_fontUnderline, QStringLiteral("FontUnderline"));
    addAttribute(&m_fontStrikethrough, QStringLiteral("FontStrikethrough"));
    addAttribute(&m_textColor, QStringLiteral("TextColor"));
    addAttribute(&m_alignment, QStringLiteral("Alignment"));
    addAttribute(&m_listType, QStringLiteral("ListType"));
    addAttribute(&m_verticalAnchor, QStringLiteral("VerticalAnchor"));
    addAttribute(&m_runsMetadata, QStringLiteral("RunsMetadata"));
    addAttribute(&m_blocksMetadata, QStringLiteral("BlocksMetadata"));
    addAttribute(&m_isDynamic, QStringLiteral("IsDynamic"));
    addAttribute(&m_dynamicTag, QStringLiteral("DynamicTag"));
    addAttribute(&m_dynamicPrompt, QStringLiteral("DynamicPrompt"));
    addAttribute(&m_dynamicDefault, QStringLiteral("DynamicDefault"));
    addAttribute(&m_dynamicFlags, QStringLiteral("DynamicFlags"));
    m_fontSize.setValue(12.0);
    m_textColor.setValue(kDefaultTextColor);
    // A new text box shows neither a background nor a frame.
    appearance().fillOpacity().setValue(0.0);
    appearance().strokeColor().setValue(0);
}

TextObject::~TextObject() = default;

QString TextObject::typeName() const
{
    return QStringLiteral("TextObject");
}

void TextObject::compute2DGeometry() {}

QList<EditableAttribute> TextObject::editableAttributes() const
{
    auto *self = const_cast<TextObject *>(this);
    return {
        EditableAttribute{.label = QStringLiteral("Alignment"),
                          .attribute = &self->m_alignment,
                          .kind = EditableAttribute::HorizontalAlignment},
        EditableAttribute{.label = QStringLiteral("List"),
                          .attribute = &self->m_listType,
                          .kind = EditableAttribute::ListStyle},
        EditableAttribute{.label = QStringLiteral("Vertical Align"),
                          .attribute = &self->m_verticalAnchor,
                          .kind = EditableAttribute::VerticalAlignment},
    };
}

std::pair<double, double> TextObject::verticalPlacement(double contentHeight) const
{
    const int anchor = std::clamp(m_verticalAnchor.value(), 0, 2);
    const double k = anchor == AnchorTop ? 0.0 : (anchor == AnchorMiddle ? -0.5 : -1.0);
    const double height = m_height.value();
    if (height > 0.0) {
        return {0.0, -k * (height - contentHeight)};
    }
    return {k * contentHeight, 0.0};
}

TextObject::Box TextObject::box() const
{
    const glm::dvec3 tl = m_topLeft.value();
    return {tl.x, tl.y, tl.x + m_width.value(), tl.y + m_height.value()};
}

void TextObject::writeBox(const Box &b)
{
    m_topLeft.setValue(glm::dvec3(b.left, b.top, m_topLeft.value().z));
    m_width.setValue(b.right - b.left);
    m_height.setValue(b.bottom - b.top);
}

QRectF TextObject::worldBounds() const
{
    const glm::dvec3 tl = m_topLeft.value();
    const double w = m_width.value();
    const double h = m_height.value();
    const double right = w > 0.0 ? tl.x + w : tl.x + 1e-9;
    const double bottom = h > 0.0 ? tl.y + h : tl.y + 1e-9;
    return boundsOf({localToWorld(QPointF(tl.x, tl.y)), localToWorld(QPointF(right, tl.y)),
                     localToWorld(QPointF(right, bottom)), localToWorld(QPointF(tl.x, bottom))});
}

QList<QPointF> TextObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0))};
}

bool TextObject::extrusionFootprintClosed() const
{
    return m_width.value() > 0.0 && m_height.value() > 0.0;
}

QList<QPointF> TextObject::extrusionFootprintLocal(int) const
{
    if (!extrusionFootprintClosed()) {
        return {};
    }
    const Box b = box();
    return {QPointF(b.left, b.top), QPointF(b.right, b.top), QPointF(b.right, b.bottom),
            QPointF(b.left, b.bottom)};
}

QList<EditHandle> TextObject::editHandles() const
{
    const QList<QPointF> corners = TextObject::extrusionFootprintLocal(0);
    QList<EditHandle> handles;
    for (int k = 0; k < corners.size(); ++k) {
        handles.append({k, corners[k], false});
    }
    return handles;
}

QList<QLineF> TextObject::editEdgesLocal() const
{
    const QList<QPointF> c = TextObject::extrusionFootprintLocal(0);
    if (c.isEmpty()) {
        return {};
    }
    return {QLineF(c[0], c[1]), QLineF(c[1], c[2]), QLineF(c[2], c[3]), QLineF(c[3], c[0])};
}

bool TextObject::moveEditVertex(int index, const QPointF &local)
{
    Box b = box();
    switch (index) {
    case 0:
        b.left = local.x();
        b.top = local.y();
        break;
    case 1:
        b.right = local.x();
        b.top = local.y();
        break;
    case 2:
        b.right = local.x();
        b.bottom = local.y();
        break;
    case 3:
        b.left = local.x();
        b.bottom = local.y();
        break;
    default:
        return false;
    }
    writeBox(b);
    return true;
}

bool TextObject::moveEditEdge(int index, const QPointF &start, const QPointF &)
{
    Box b = box();
    switch (index) {
    case 0:
        b.top = start.y();
        break;
    case 1:
        b.right = start.x();
        break;
    case 2:
        b.bottom = start.y();
        break;
    case 3:
        b.left = start.x();
        break;
    default:
        return false;
    }
    writeBox(b);
    return true;
}

void TextObject::normalizeAfterEdit()
{
    const Box b = box();
    shiftOriginLocal(QPointF(std::min(b.left, b.right), std::min(b.top, b.bottom)));
    m_topLeft.setValue(glm::dvec3(0.0, 0.0, m_topLeft.value().z));
    m_width.setValue(std::abs(b.right - b.left));
    m_height.setValue(std::abs(b.bottom - b.top));
}

} // namespace Tavrin
