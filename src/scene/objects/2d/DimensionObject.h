#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/Document.h"
#include "scene/objects/other/CompositeObject.h"

#include <QMetaObject>
#include <QPointer>

namespace Tavrin {

class LineObject;
class PolylineObject;
class TextObject;
class Viewport;

// A measured distance shown as drawing objects: extension lines, a dimension line, arrowheads
// and a text label, created once as the composite's members and rewritten from the
// dimension's attributes whenever it changes. Through a sheet viewport a dimension takes the
// viewport's scale as its measurement scale and tracks whether the model objects its end
// points were snapped to are still shown there.
//
// The parts are found through link attributes and must also be members of this composite;
// a part that is not (a copy whose links still point at the original's parts) is never
// written. The link to the label text is saved under its own name, apart from the base
// "Label" text; older files held that link under "Label" and are read accordingly.
class DimensionObject : public CompositeObject
{
    Q_OBJECT

public:
    static constexpr qint32 kDefaultColor = qint32(0xFF000000u);
    // Internal attribute name of the link to the label text.
    static const QString kLabelLinkName;

    DimensionObject();
    ~DimensionObject() override;

    void recompute() override;
    QList<EditableAttribute> editableAttributes() const override;
    void onAssignedToContainer() override;
    void onRecreatedFromHistory() override;
    void materializeDynamicAttributes(const QVariantMap &state) override;

    // The measured length in scene units, before scale and rounding.
    virtual double measuredValue() const = 0;
    virtual QString measurementText() const;
    virtual TextObject *labelObject() const;
    virtual void regenerateChildren() = 0;
    // Creates the parts once, in the document the dimension already belongs to.
    virtual void buildChildren(Document *document) = 0;

    // The length with the dimension's unit, precision, scale, rounding, prefix and suffix.
    QString formatMeasurement(double length) const;
    // World plan position of the label's origin, or of the dimension's when it has none.
    QPointF textHandleWorld() const;
    // Follows the end-point viewports and mirrors the measuring one's scale.
    void syncViewportMeasureConnections();
    // The viewport the dimension measures through, or null.
    Viewport *measuringViewport() const;

    AttributeString &overrideText() { return m_overrideText; }
    const AttributeString &overrideText() const { return m_overrideText; }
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
    AttributeFloat &arrowSize() { return m_arrowSize; }
    const AttributeFloat &arrowSize() const { return m_arrowSize; }
    AttributeInt &strokeColor() { return m_strokeColor; }
    const AttributeInt &strokeColor() const { return m_strokeColor; }
    AttributeInt &unit() { return m_unit; }
    const AttributeInt &unit() const { return m_unit; }
    AttributeInt &precision() { return m_precision; }
    const AttributeInt &precision() const { return m_precision; }
    AttributeFloat &measurementScale() { return m_measurementScale; }
    const AttributeFloat &measurementScale() const { return m_measurementScale; }
    AttributeFloat &rounding() { return m_rounding; }
    const AttributeFloat &rounding() const { return m_rounding; }
    AttributeString &textPrefix() { return m_textPrefix; }
    const AttributeString &textPrefix() const { return m_textPrefix; }
    AttributeString &textSuffix() { return m_textSuffix; }
    const AttributeString &textSuffix() const { return m_textSuffix; }
    AttributeBool &suppressTrailingZeros() { return m_suppressTrailingZeros; }
    const AttributeBool &suppressTrailingZeros() const { return m_suppressTrailingZeros; }
    AttributeVector &textOffset() { return m_textOffset; }
    const AttributeVector &textOffset() const { return m_textOffset; }

    // The six attributes recorded for each end point snapped through a viewport.
    struct Endpoint
    {
        AttributeLink viewport;
        AttributeString sourceObjectId;
        AttributeString sourceInstanceId;
        AttributeString featureId;
        AttributeVector sourceCoordinate;
        AttributeBool valid{true};
    };
    Endpoint &endpoint1() { return m_endpoint1; }
    const Endpoint &endpoint1() const { return m_endpoint1; }
    Endpoint &endpoint2() { return m_endpoint2; }
    const Endpoint &endpoint2() const { return m_endpoint2; }

protected:
    // The link to the label text, registered by the subclass under kLabelLinkName.
    virtual AttributeLink *labelLinkAttribute() { return nullptr; }

    // Whether a part link resolves to a member of this dimension of the given class.
    template <typename T>
    T *part(const AttributeLink &link) const
    {
        auto *object = qobject_cast<T *>(link.target());
        return object && children().containsId(object->id()) ? object : nullptr;
    }

    // Creates a part in the document with the dimension's design layer and object type.
    template <typename T>
    T *createPart(Document *document);

    // The routines that write a part; a null part is skipped.
    void writeLine(LineObject *line, const QPointF &a, const QPointF &b) const;
    void writeArrow(PolylineObject *arrow, const QPointF &tip, const QPointF &base1,
                    const QPointF &base2) const;
    void writeLabel(TextObject *text, const QPointF &anchor, double angle) const;
    void writeArrowAt(PolylineObject *arrow, const QPointF &tip, double angle) const;

    // Re-points part links of a copy to its own members, by position.
    static void repointParts(SceneGroup *copy, const QList<AttributeLink *> &links);

    bool m_regenerating = false;

private:
    void onViewportChanged();
    void mirrorViewportScale();
    void refreshEndpointValidity(Endpoint &endpoint);
    void restoreLegacyLabel();

    AttributeString m_overrideText;
    AttributeFloat m_fontSize{12.0};
    AttributeString m_fontFamily;
    AttributeBool m_fontBold;
    AttributeBool m_fontItalic;
    AttributeBool m_fontUnderline;
    AttributeBool m_fontStrikethrough;
    AttributeInt m_textColor{kDefaultColor};
    AttributeInt m_alignment;
    AttributeFloat m_arrowSize{1500.0};
    AttributeInt m_strokeColor{kDefaultColor};
    AttributeInt m_unit{-1};
    AttributeInt m_precision{1};
    AttributeFloat m_measurementScale{1.0};
    AttributeFloat m_rounding;
    AttributeString m_textPrefix;
    AttributeString m_textSuffix;
    AttributeBool m_suppressTrailingZeros;
    AttributeVector m_textOffset;
    Endpoint m_endpoint1;
    Endpoint m_endpoint2;

    QPointer<Viewport> m_followed1;
    QPointer<Viewport> m_followed2;
    QMetaObject::Connection m_followConnection1;
    QMetaObject::Connection m_followConnection2;
    bool m_hasFollowed = false;

    // A file whose "Label" held the label link: the text that "Label" overwrote.
    QString m_legacyLabelText;
    QString m_legacyLabelValue;
    bool m_restoreLegacyLabel = false;
};

template <typename T>
T *DimensionObject::createPart(Document *document)
{
    return document->addObject<T>(designLayer().target(), objectType().target());
}

} // namespace Tavrin
