#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"

namespace Tavrin {

class AttributeContainer;
class ObjectType;

// How a 2D shape is stroked and filled: fifteen attributes that a plan object, and an object
// type, register in their own container. It is a plain member, not a document object, so it
// never records, signals or saves anything by itself; its owner's container does all of that.
class Appearance2D
{
public:
    enum StrokeStyle : qint32 { Solid = 0, Dashed = 1, Dotted = 2, DashDot = 3, DashDotDot = 4 };
    enum FillKind : qint32 { FillSolid = 0, FillTexture = 1, FillGradient = 2 };
    enum TextureFit : qint32 { FitStretch = 0, FitFill = 1, FitFit = 2, FitTile = 3 };

    static constexpr qint32 kDefaultStrokeColor = qint32(0xFF000000u);
    static constexpr qint32 kDefaultFillColor = qint32(0xFFFFFFFFu);

    explicit Appearance2D(AttributeContainer &container);
    Appearance2D(const Appearance2D &) = delete;
    Appearance2D &operator=(const Appearance2D &) = delete;

    AttributeInt &strokeColor() { return m_strokeColor; }
    const AttributeInt &strokeColor() const { return m_strokeColor; }
    AttributeFloat &strokeWidth() { return m_strokeWidth; }
    const AttributeFloat &strokeWidth() const { return m_strokeWidth; }
    AttributeInt &strokeStyle() { return m_strokeStyle; }
    const AttributeInt &strokeStyle() const { return m_strokeStyle; }
    AttributeBool &strokeInherited() { return m_strokeInherited; }
    const AttributeBool &strokeInherited() const { return m_strokeInherited; }
    AttributeBool &useClassStrokeColor() { return m_useClassStrokeColor; }
    const AttributeBool &useClassStrokeColor() const { return m_useClassStrokeColor; }
    AttributeInt &fillColor() { return m_fillColor; }
    const AttributeInt &fillColor() const { return m_fillColor; }
    AttributeFloat &fillOpacity() { return m_fillOpacity; }
    const AttributeFloat &fillOpacity() const { return m_fillOpacity; }
    AttributeBool &useClassFillColor() { return m_useClassFillColor; }
    const AttributeBool &useClassFillColor() const { return m_useClassFillColor; }
    AttributeInt &fillType() { return m_fillType; }
    const AttributeInt &fillType() const { return m_fillType; }
    AttributeString &fillTextureId() { return m_fillTextureId; }
    const AttributeString &fillTextureId() const { return m_fillTextureId; }
    AttributeInt &fillTextureFit() { return m_fillTextureFit; }
    const AttributeInt &fillTextureFit() const { return m_fillTextureFit; }
    AttributeString &fillGradient() { return m_fillGradient; }
    const AttributeString &fillGradient() const { return m_fillGradient; }
    AttributeString &fillFilter() { return m_fillFilter; }
    const AttributeString &fillFilter() const { return m_fillFilter; }
    AttributeString &fillClip() { return m_fillClip; }
    const AttributeString &fillClip() const { return m_fillClip; }
    AttributeBool &isClosed() { return m_isClosed; }
    const AttributeBool &isClosed() const { return m_isClosed; }

private:
    AttributeInt m_strokeColor{kDefaultStrokeColor};
    AttributeFloat m_strokeWidth{1.0};
    AttributeInt m_strokeStyle{Solid};
    AttributeBool m_strokeInherited{false};
    AttributeBool m_useClassStrokeColor{false};
    AttributeInt m_fillColor{kDefaultFillColor};
    AttributeFloat m_fillOpacity{1.0};
    AttributeBool m_useClassFillColor{false};
    AttributeInt m_fillType{FillSolid};
    AttributeString m_fillTextureId;
    AttributeInt m_fillTextureFit{FitStretch};
    AttributeString m_fillGradient;
    AttributeString m_fillFilter;
    AttributeString m_fillClip;
    AttributeBool m_isClosed{false};
};

// Whether the shape's own fill shows at all: the fill editors, asset previews and the
// inspection API count a shape as filled only when this is true. type is the object's
// resolved object type, or null.
bool appearanceOwnFillVisible(const Appearance2D &appearance, const ObjectType *type);

} // namespace Tavrin
