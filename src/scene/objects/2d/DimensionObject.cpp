#include "scene/objects/2d/DimensionObject.h"

#include "core/Document.h"
#include "core/EditableAttribute.h"
#include "core/UniqueId.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TextScale.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/2d/Viewport.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {

const QString DimensionObject::kLabelLinkName = QStringLiteral("LabelText");

namespace {

const QString kLabel = QStringLiteral("Label");

// Scene units of one point of paper text, and of one point of text sized in the model.
constexpr double kPaperPointUnits = 3.5277777777777777;
constexpr double kDesignPointUnits = 254.0;

double millimetresPerUnit(int unit)
{
    switch (unit) {
    case SceneUnits::Centimetres:
        return 10.0;
    case SceneUnits::Metres:
        return 1000.0;
    case SceneUnits::Inches:
        return 25.4;
    case SceneUnits::Yards:
        return 914.4;
    case SceneUnits::Kilometres:
        return 1000000.0;
    default:
        return 1.0;
    }
}

void registerEndpoint(AttributeContainer &container, DimensionObject::Endpoint &e, int n)
{
    const QString prefix = QStringLiteral("Endpoint%1").arg(n);
    container.addAttribute(&e.viewport, prefix + QStringLiteral("Viewport"));
    container.addAttribute(&e.sourceObjectId, prefix + QStringLiteral("SourceObjectId"));
    container.addAttribute(&e.sourceInstanceId, prefix + QStringLiteral("SourceInstanceId"));
    container.addAttribute(&e.featureId, prefix + QStringLiteral("FeatureId"));
    container.addAttribute(&e.sourceCoordinate, prefix + QStringLiteral("SourceCoordinate"));
    container.addAttribute(&e.valid, prefix + QStringLiteral("Valid"));
}

} // namespace

DimensionObject::DimensionObject()
{
    addAttribute(&m_overrideText, QStringLiteral("OverrideText"));
    addAttribute(&m_fontSize, QStringLiteral("FontSize"));
    addAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    addAttribute(&m_fontBold, QStringLiteral("FontBold"));
    addAttribute(&m_fontItalic, QStringLiteral("FontItalic"));
    addAttribute(&m_fontUnderline, QStringLiteral("FontUnderline"));
    addAttribute(&m_fontStrikethrough, QStringLiteral("FontStrikethrough"));
    addAttribute(&m_textColor, QStringLiteral("TextColor"));
    addAttribute(&m_alignment, QStringLiteral("Alignment"));
    addAttribute(&m_arrowSize, QStringLiteral("ArrowSize"));
    addAttribute(&m_strokeColor, QStringLiteral("StrokeColor"));
    addAttribute(&m_unit, QStringLiteral("Unit"));
    addAttribute(&m_precision, QStringLiteral("Precision"));
    addAttribute(&m_measurementScale, QStringLiteral("MeasurementScale"));
    addAttribute(&m_rounding, QStringLiteral("Rounding"));
    addAttribute(&m_textPrefix, QStringLiteral("TextPrefix"));
    addAttribute(&m_textSuffix, QStringLiteral("TextSuffix"));
    addAttribute(&m_suppressTrailingZeros, QStringLiteral("SuppressTrailingZeros"));
    addAttribute(&m_textOffset, QStringLiteral("TextOffset"));
    registerEndpoint(*this, m_endpoint1, 1);
    registerEndpoint(*this, m_endpoint2, 2);

    connect(this, &DocumentObject::objectChanged, this, [this] {
        syncViewportMeasureConnections();
        regenerateChildren();
    });
}

DimensionObject::~DimensionObject()
{
    disconnect(m_followConnection1);
    disconnect(m_followConnection2);
}

// --- measurement --------------------------------------------------------------------------

Viewport *DimensionObject::measuringViewport() const
{
    if (auto *v = qobject_cast<Viewport *>(m_endpoint1.viewport.target())) {
        return v;
    }
    return qobject_cast<Viewport *>(m_endpoint2.viewport.target());
}

QString DimensionObject::measurementText() const
{
    return formatMeasurement(measuredValue());
}

QString DimensionObject::formatMeasurement(double length) const
{
    const Viewport *viewport = measuringViewport();
    const double scale = viewport ? viewport->sourceScale().value() : m_measurementScale.value();
    double v = scale == 0.0 ? std::abs(length) : std::abs(length) * scale;
    const double r = m_rounding.value();
    if (r > 0.0) {
        v = r * std::round(v / r);
    }
    const int precision = m_precision.value() < 0 ? 1 : m_precision.value();
    const int storedUnit = m_unit.value();
    const int unit = storedUnit >= 0 && storedUnit <= 7 ? storedUnit
                                                         : int(SceneUnits::instance()->unit());
    const bool trim = m_suppressTrailingZeros.value();

    QString number;
    if (unit == SceneUnits::Feet || unit == SceneUnits::FeetInches) {
        number = SceneUnits::format(v, SceneUnits::Unit(unit), precision, trim);
    } else {
        number = QString::number(v * 0.1 / millimetresPerUnit(unit), 'f', precision);
        if (trim && number.contains(QLatin1Char('.'))) {
            while (number.endsWith(QLatin1Char('0'))) {
                number.chop(1);
            }
            if (number.endsWith(QLatin1Char('.'))) {
                number.chop(1);
            }
        }
    }
    return m_textPrefix.value() + number + m_textSuffix.value();
}

TextObject *DimensionObject::labelObject() const
{
    auto *self = const_cast<DimensionObject *>(this);
    const AttributeLink *link = self->labelLinkAttribute();
    return link ? qobject_cast<TextObject *>(link->target()) : nullptr;
}

QPointF DimensionObject::textHandleWorld() const
{
    const Transform3D t = labelObject() ? labelObject()->worldTransform() : worldTransform();
    return QPointF(t.location.x, t.location.y);
}

// --- viewports ----------------------------------------------------------------------------

void DimensionObject::syncViewportMeasureConnections()
{
    Viewport *first = qobject_cast<Viewport *>(m_endpoint1.viewport.target());
    Viewport *second = qobject_cast<Viewport *>(m_endpoint2.viewport.target());
    if (!m_hasFollowed || first != m_followed1.data() || second != m_followed2.data()) {
        disconnect(m_followConnection1);
        disconnect(m_followConnection2);
        m_followed1 = first;
        m_followed2 = second;
        m_hasFollowed = true;
        if (first) {
            m_followConnection1 = connect(first, &DocumentObject::objectChanged, this,
                                          &DimensionObject::onViewportChanged);
        }
        if (second && second != first) {
            m_followConnection2 = connect(second, &DocumentObject::objectChanged, this,
                                          &DimensionObject::onViewportChanged);
        }
    }
    mirrorViewportScale();
}

void DimensionObject::mirrorViewportScale()
{
    // The scale mirrors the viewport's and is no edit of its own: written raw, so it is
    // neither recorded for undo nor signalled nor stamped.
    if (const Viewport *viewport = measuringViewport()) {
        const double scale = viewport->sourceScale().value();
        if (scale != m_measurementScale.value()) {
            m_measurementScale.fromVariant(scale);
        }
    }
}

void DimensionObject::onViewportChanged()
{
    mirrorViewportScale();
    regenerateChildren();
}

void DimensionObject::refreshEndpointValidity(Endpoint &endpoint)
{
    auto *viewport = qobject_cast<Viewport *>(endpoint.viewport.target());
    if (!viewport) {
        return;
    }
    const UniqueId source = UniqueId::fromString(endpoint.sourceObjectId.value());
    endpoint.valid.setValue(!source.isNull() && viewport->scopeContains(source));
}

void DimensionObject::recompute()
{
    compute2DGeometry();
    compute3DGeometry();
    syncViewportMeasureConnections();
    refreshEndpointValidity(m_endpoint1);
    refreshEndpointValidity(m_endpoint2);
    regenerateChildren();
}

void DimensionObject::onAssignedToContainer()
{
    restoreLegacyLabel();
    CompositeObject::onAssignedToContainer();
    syncViewportMeasureConnections();
}

void DimensionObject::onRecreatedFromHistory()
{
    restoreLegacyLabel();
    CompositeObject::onRecreatedFromHistory();
}

// --- the label link under its older name ------------------------------------------------

void DimensionObject::materializeDynamicAttributes(const QVariantMap &state)
{
    CompositeObject::materializeDynamicAttributes(state);
    AttributeLink *link = labelLinkAttribute();
    if (!link || state.contains(kLabelLinkName)) {
        return;
    }
    // Older files kept the label link under "Label", where the base label text lives too: a
    // "Label" holding an object id there is the link, and the default label stays.
    const QString value = state.value(kLabel).toString();
    if (UniqueId::fromString(value).isNull()) {
        return;
    }
    link->fromVariant(value);
    m_legacyLabelText = label().value();
    m_legacyLabelValue = value;
    m_restoreLegacyLabel = true;
}

void DimensionObject::restoreLegacyLabel()
{
    if (!m_restoreLegacyLabel) {
        return;
    }
    m_restoreLegacyLabel = false;
    if (label().value() == m_legacyLabelValue) {
        label().fromVariant(m_legacyLabelText);
    }
}

// --- editor rows --------------------------------------------------------------------------

QList<EditableAttribute> DimensionObject::editableAttributes() const
{
    auto *self = const_cast<DimensionObject *>(this);
    const auto row = [](const char *label, Attribute *attribute, qint32 kind) {
        return EditableAttribute{
            .label = QString::fromLatin1(label), .attribute = attribute, .kind = kind};
    };
    using K = EditableAttribute::Kind;
    QList<EditableAttribute> rows{
        row("Text Override", &self->m_overrideText, K::Auto),
        row("Font", &self->m_fontFamily, K::FontFamily),
        row("Size", &self->m_fontSize, K::Auto),
        row("Bold", &self->m_fontBold, K::Boolean),
        row("Italic", &self->m_fontItalic, K::Boolean),
        row("Underline", &self->m_fontUnderline, K::Boolean),
        row("Strikethrough", &self->m_fontStrikethrough, K::Boolean),
        row("Colour", &self->m_textColor, K::Colour),
        row("Alignment", &self->m_alignment, K::HorizontalAlignment),
        row("Arrow Size", &self->m_arrowSize, K::Length),
        row("Line Colour", &self->m_strokeColor, K::Colour),
        row("Units", &self->m_unit, K::UnitChoice),
        row("Precision", &self->m_precision, K::Auto),
        row("Measure Scale", &self->m_measurementScale, K::Auto),
        row("Rounding", &self->m_rounding, K::Length),
        row("Prefix", &self->m_textPrefix, K::Auto),
        row("Suffix", &self->m_textSuffix, K::Auto),
        row("Trim Zeros", &self->m_suppressTrailingZeros, K::Auto),
    };
    // Through a viewport the scale is the viewport's.
    rows[13].readOnly = measuringViewport() != nullptr;
    return rows;
}

// --- parts ------------------------------------------------------------------------------

void DimensionObject::writeLine(LineObject *line, const QPointF &a, const QPointF &b) const
{
    if (!line) {
        return;
    }
    const QPointF mid = (a + b) / 2.0;
    line->location().setValue(glm::dvec3(mid.x(), mid.y(), 0.0));
    line->startPoint().setValue(glm::dvec3(a.x() - mid.x(), a.y() - mid.y(), 0.0));
    line->endPoint().setValue(glm::dvec3(b.x() - mid.x(), b.y() - mid.y(), 0.0));
    line->appearance().strokeColor().setValue(m_strokeColor.value());
}

void DimensionObject::writeArrow(PolylineObject *arrow, const QPointF &tip, const QPointF &base1,
                                 const QPointF &base2) const
{
    if (!arrow) {
        return;
    }
    const double minX = std::min({tip.x(), base1.x(), base2.x()});
    const double maxX = std::max({tip.x(), base1.x(), base2.x()});
    const double minY = std::min({tip.y(), base1.y(), base2.y()});
    const double maxY = std::max({tip.y(), base1.y(), base2.y()});
    const QPointF c((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    arrow->location().setValue(glm::dvec3(c.x(), c.y(), 0.0));
    std::vector<glm::dvec3> points;
    for (const QPointF &p : {tip, base1, base2}) {
        points.emplace_back(p.x() - c.x(), p.y() - c.y(), 0.0);
    }
    arrow->points().setValue(points);
    arrow->appearance().isClosed().setValue(true);
    arrow->appearance().strokeColor().setValue(m_strokeColor.value());
    arrow->appearance().fillColor().setValue(qint32(quint32(m_strokeColor.value()) | 0xFF000000u));
    arrow->appearance().fillOpacity().setValue(1.0);
}

void DimensionObject::writeArrowAt(PolylineObject *arrow, const QPointF &tip, double angle) const
{
    // The base lies one arrow size back from the tip along the angle.
    const double u = m_arrowSize.value();
    const QPointF dir(std::cos(angle), std::sin(angle));
    const QPointF normal(-std::sin(angle), std::cos(angle));
    const QPointF base = tip - u * dir;
    writeArrow(arrow, tip, base + 0.18 * u * normal, base - 0.18 * u * normal);
}

void DimensionObject::writeLabel(TextObject *text, const QPointF &anchor, double angle) const
{
    if (!text) {
        return;
    }
    // Keep the text readable: never upside down.
    double degrees = angle * 180.0 / M_PI;
    if (degrees > 89.999999) {
        degrees -= 180.0;
    } else if (degrees <= -90.000001) {
        degrees += 180.0;
    }
    const double upright = degrees * M_PI / 180.0;
    const double size = m_fontSize.value() > 0.0 ? m_fontSize.value() : 12.0;
    const double k = TextScale::isPaperText(this) ? kPaperPointUnits : kDesignPointUnits;
    const double gap = k * size * 0.7;
    const glm::dvec3 offset = m_textOffset.value();
    text->location().setValue(glm::dvec3(anchor.x() + std::sin(upright) * gap + offset.x,
                                          anchor.y() - std::cos(upright) * gap + offset.y, 0.0));
    text->rotation().setValue(glm::dvec3(0.0, 0.0, upright));
    const QString shown = m_overrideText.value().isEmpty() ? measurementText()
                                                           : m_overrideText.value();
    text->richText().setValue(QStringLiteral("<p>") + shown.toHtmlEscaped()
                              + QStringLiteral("</p>"));
    text->fontSize().setValue(size);
    text->fontFamily().setValue(m_fontFamily.value());
    text->fontBold().setValue(m_fontBold.value());
    text->fontItalic().setValue(m_fontItalic.value());
    text->fontUnderline().setValue(m_fontUnderline.value());
    text->fontStrikethrough().setValue(m_fontStrikethrough.value());
    text->textColor().setValue(m_textColor.value());
    text->alignment().setValue(std::clamp(m_alignment.value(), 0, 2));
    text->verticalAnchor().setValue(TextObject::AnchorMiddle);
    text->isDynamic().setValue(false);
}

void DimensionObject::repointParts(SceneGroup *copy, const QList<AttributeLink *> &links)
{
    const std::vector<DocumentObject *> &members = copy->children().targets();
    for (int i = 0; i < links.size(); ++i) {
        links[i]->setLink(size_t(i) < members.size() ? members[size_t(i)] : nullptr);
    }
}

} // namespace Tavrin
