#include "scene/objects/2d/Viewport.h"

#include "core/EditableAttribute.h"
#include "scene/objects/2d/PlanGeometry.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Tavrin {

double g_capture3DDpr = 1.0;

namespace {

constexpr double kOrthoHeightFactor = 0.828;

bool equalsIgnoringCase(const QString &value, QLatin1String word)
{
    return value.compare(word, Qt::CaseInsensitive) == 0;
}

double sanePixelRatio(double ratio)
{
    return std::isfinite(ratio) && ratio >= 1.0 ? ratio : 1.0;
}

} // namespace

Viewport::Viewport()
{
    label().setValue(QStringLiteral("Viewport"));
    addAttribute(&m_width, QStringLiteral("Width"));
    addAttribute(&m_height, QStringLiteral("Height"));
    addAttribute(&m_sourceScale, QStringLiteral("SourceScale"));
    addAttribute(&m_dpi, QStringLiteral("DPI"));
    addAttribute(&m_sourceCenter, QStringLiteral("SourceCenter"));
    addAttribute(&m_showLabel, QStringLiteral("ShowLabel"));
    addAttribute(&m_sourceKind, QStringLiteral("SourceKind"));
    addAttribute(&m_projection, QStringLiteral("Projection"));
    addAttribute(&m_renderAs, QStringLiteral("RenderAs"));
    addAttribute(&m_cameraTarget, QStringLiteral("CameraTarget"));
    addAttribute(&m_cameraYaw, QStringLiteral("CameraYaw"));
    addAttribute(&m_cameraPitch, QStringLiteral("CameraPitch"));
    addAttribute(&m_cameraDistance, QStringLiteral("CameraDistance"));
    addAttribute(&m_cameraRevision, QStringLiteral("CameraRevision"));
    addAttribute(&m_cropRevision, QStringLiteral("CropRevision"));
    addAttribute(&m_backgroundColor, QStringLiteral("BackgroundColor"));
    addAttribute(&m_designLayerVisibility, QStringLiteral("DesignLayerVisibility"));
    addAttribute(&m_objectTypeVisibility, QStringLiteral("ObjectTypeVisibility"));
    addAttribute(&m_departmentVisibility, QStringLiteral("DepartmentVisibility"));
    addAttribute(&m_designLayerStackOrder, QStringLiteral("DesignLayerStackOrder"));
    addAttribute(&m_departmentStackOrder, QStringLiteral("DepartmentStackOrder"));
    addAttribute(&m_objectTypeStackOrder, QStringLiteral("ObjectTypeStackOrder"));
    addAttribute(&m_visibleObjectIds, QStringLiteral("VisibleObjectIds"));
    addAttribute(&m_cropShape, QStringLiteral("CropShape"));
    addAttribute(&m_completedScopeSnapshot, QStringLiteral("CompletedScopeSnapshot"));
    m_sourceKind.setValue(QStringLiteral("2d"));
    m_projection.setValue(QStringLiteral("orthographic"));
    m_renderAs.setValue(QStringLiteral("image"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

bool Viewport::is3D() const
{
    return equalsIgnoringCase(m_sourceKind.value(), QLatin1String("3d"));
}

bool Viewport::isPerspective() const
{
    return equalsIgnoringCase(m_projection.value(), QLatin1String("perspective"));
}

bool Viewport::renderAsLines() const
{
    return equalsIgnoringCase(m_renderAs.value(), QLatin1String("lines"));
}

double Viewport::effectiveScale() const
{
    const double s = m_sourceScale.value();
    return s > 0.0 ? s : 1.0;
}

void Viewport::applyNewViewportDefaults()
{
    appearance().strokeWidth().setValue(0.0);
    m_backgroundColor.setValue(qint32(0x00FFFFFF));
}

void Viewport::recompute()
{
    const QString shape = m_cropShape.value();
    const QJsonDocument json = QJsonDocument::fromJson(shape.toUtf8());
    if (json.isObject() && json.object().contains(QLatin1String("pts"))) {
        const CropPath path = decodeCropPath(shape);
        if (validateCropPath(path)) {
            m_cropShape.setValue(encodeCropPath(path));
        }
    }
    compute2DGeometry();
    compute3DGeometry();
}

QVariantMap Viewport::attributesToPersistentMap() const
{
    QVariantMap map = attributesToVariantMap();
    const QString &text = m_completedScopeSnapshot.value();
    if (text.isEmpty()) {
        return map;
    }
    const size_t hash = qHash(text);
    if (hash != m_persistHash || text.size() != m_persistLength) {
        m_persistText = persistentSnapshotText(text);
        m_persistHash = hash;
        m_persistLength = text.size();
    }
    map.insert(QStringLiteral("CompletedScopeSnapshot"), m_persistText);
    return map;
}

QList<EditableAttribute> Viewport::editableAttributes() const
{
    auto *self = const_cast<Viewport *>(this);
    const QString group = QStringLiteral("Appearance");
    return {
        EditableAttribute{
            .label = QStringLiteral("View"),
            .attribute = &self->m_sourceKind,
            .kind = EditableAttribute::Choice,
            .optionValues = {QStringLiteral("2d"), QStringLiteral("3d")},
            .optionLabels = {QStringLiteral("Plan"), QStringLiteral("3D")},
            .group = group,
            .afterChange =
                [self](const QVariant &previous) {
                    self->applySourceKindSwitch(previous.toString());
                },
            .emptyShowsFirstOption = true,
        },
        EditableAttribute{
            .label = QStringLiteral("Projection"),
            .attribute = &self->m_projection,
            .kind = EditableAttribute::Choice,
            .optionValues = {QStringLiteral("orthographic"), QStringLiteral("perspective")},
            .optionLabels = {QStringLiteral("Orthographic"), QStringLiteral("Perspective")},
            .isVisible = [self] { return self->is3D(); },
            .group = group,
            .afterChange =
                [self](const QVariant &previous) {
                    self->applyProjectionSwitch(previous.toString());
                },
            .emptyShowsFirstOption = true,
        },
        EditableAttribute{
            .label = QStringLiteral("Scale"),
            .attribute = &self->m_sourceScale,
            .kind = EditableAttribute::Scale,
            .setDouble = [self](double scale) { self->applyScaleRow(scale); },
            .isVisible = [self] { return !self->is3D(); },
            .group = group,
        },
        EditableAttribute{
            .label = QStringLiteral("DPI"),
            .attribute = &self->m_dpi,
            .kind = EditableAttribute::Dpi,
            .action = [self] { Q_EMIT self->manualRenderRequested(); },
            .group = group,
            .testDouble = [self](double dpi) { return self->isDpiRenderable(dpi); },
            .noteDouble = [self](double dpi) { return self->dpiNote(dpi); },
        },
        EditableAttribute{
            .label = QStringLiteral("Background Colour"),
            .attribute = &self->m_backgroundColor,
            .kind = EditableAttribute::Colour,
            .group = group,
        },
    };
}

QRectF Viewport::worldBounds() const
{
    const QRectF r = cropLocalBoundingRect();
    if (!(r.width() > 0.0) || !(r.height() > 0.0)) {
        return QRectF(0.0, 0.0, 0.0, 0.0);
    }
    return PlanGeometry::boundsOf(keyVertices());
}

QList<QPointF> Viewport::keyVertices() const
{
    const QRectF r = cropLocalBoundingRect();
    return {localToWorld(QPointF(r.x(), r.y())), localToWorld(QPointF(r.x() + r.width(), r.y())),
            localToWorld(QPointF(r.x() + r.width(), r.y() + r.height())),
            localToWorld(QPointF(r.x(), r.y() + r.height()))};
}

void Viewport::applyScaleAround(const Transform3D &, double factor, double pivotX, double pivotY)
{
    const CropResizeBase base = captureCropResizeBase();
    const glm::dvec4 local = base.inverseWorldMatrix * glm::dvec4(pivotX, pivotY, 0.0, 1.0);
    QPointF pivot(local.x, local.y);
    if (!std::isfinite(pivot.x()) || !std::isfinite(pivot.y())) {
        pivot = QPointF(0.0, 0.0);
    }
    resizeCropFrom(base, factor, factor, pivot);
}

void Viewport::applySourceKindSwitch(const QString &previous)
{
    const bool was3D = equalsIgnoringCase(previous, QLatin1String("3d"));
    const bool now3D = is3D();
    if (was3D == now3D) {
        return;
    }
    if (now3D) {
        if (m_projection.value().isEmpty()) {
            m_projection.setValue(QStringLiteral("orthographic"));
        }
        if (m_cameraRevision.value() <= 0) {
            // Frame the region the plan view showed, looking straight down.
            const QRectF r = cropLocalBoundingRect();
            const double s = effectiveScale();
            const glm::dvec3 centre = m_sourceCenter.value();
            m_cameraYaw.setValue(0.0);
            m_cameraPitch.setValue(-89.99);
            m_cameraTarget.setValue(glm::dvec3(centre.x + (r.x() + r.width() / 2.0) * s,
                                               centre.y + (r.y() + r.height() / 2.0) * s, 0.0));
            if (r.height() > 1e-9) {
                m_cameraDistance.setValue(r.height() * s / kOrthoHeightFactor);
            }
        }
    }
    m_cameraRevision.setValue(m_cameraRevision.value() + 1);
}

void Viewport::applyProjectionSwitch(const QString &previous)
{
    const bool wasPerspective = equalsIgnoringCase(previous, QLatin1String("perspective"));
    const bool nowPerspective = isPerspective();
    if (wasPerspective == nowPerspective || !is3D()) {
        return;
    }
    if (nowPerspective) {
        // The angle test of the exact-scale view, ignoring the projection just chosen.
        const double pitch = m_cameraPitch.value();
        const double yaw = m_cameraYaw.value();
        const double e = std::fmod(std::fmod(yaw, 90.0) + 90.0, 90.0);
        const bool exactAngles = std::abs(std::abs(pitch) - 90.0) <= 0.1 ||
                                 (std::abs(pitch) <= 0.1 && std::min(e, 90.0 - e) <= 0.1);
        const double h = cropLocalBoundingRect().height();
        if (exactAngles && h > 1e-9) {
            m_cameraDistance.setValue(h * effectiveScale() / kOrthoHeightFactor);
        }
    }
    m_cameraRevision.setValue(m_cameraRevision.value() + 1);
}

void Viewport::applyScaleRow(double scale)
{
    if (!(scale > 0.0)) {
        return;
    }
    const double old = m_sourceScale.value();
    m_sourceScale.setValue(scale);
    if (!(old > 0.0) || std::abs(scale - old) < 1e-9) {
        return;
    }
    const double k = old / scale;
    m_width.setValue(m_width.value() * k);
    m_height.setValue(m_height.value() * k);
    if (!m_cropShape.value().isEmpty()) {
        CropPath path = decodeCropPath(m_cropShape.value());
        for (QPointF &p : path.points) {
            p *= k;
        }
        for (QPointF &p : path.fitPoints) {
            p *= k;
        }
        path.beginTangent *= k;
        path.endTangent *= k;
        path.width *= k;
        path.height *= k;
        setCropPath(path);
    }
    if (is3D()) {
        m_cameraRevision.setValue(m_cameraRevision.value() + 1);
    }
}

QString Viewport::dpiNote(double dpi) const
{
    const double d = dpi > 0.0 ? dpi : m_dpi.value();
    const QRectF r = cropLocalBoundingRect().normalized();
    const double ratio = is3D() ? sanePixelRatio(g_capture3DDpr) : 1.0;
    // Counted in doubles: a large resolution gives pixel counts no int holds.
    const double w = std::max(1.0, std::ceil(d / 254.0 * r.width()));
    const double h = std::max(1.0, std::ceil(d / 254.0 * r.height()));
    const double limitMp =
        is3D() ? double(kMaxDevicePixels3D) / (ratio * ratio) / 1e6 : double(kMaxPixels2D) / 1e6;
    const QString limit =
        is3D() ? QString::number(limitMp, 'f', limitMp < 10.0 ? 1 : 0) : QStringLiteral("24");
    return QStringLiteral(
               "This viewport is too large to update automatically (%1 × %2 px, %3 megapixels; "
               "the limit is %4 megapixels and %5 px per side). Click Render to update it now — "
               "large renders can be slow. To get automatic updates back, lower the DPI or make "
               "the viewport smaller.")
        .arg(QString::number(w, 'f', 0), QString::number(h, 'f', 0),
             QString::number(w * h / 1e6, 'f', 1), limit,
             QString::number(qint64(double(kMaxRenderSide) / ratio)));
}

qint32 Viewport::backdropOnPaper(qint32 argb)
{
    const quint32 c = quint32(argb);
    const quint32 a = c >> 24;
    const auto mix = [a](quint32 channel) {
        return (channel * a + (255u - a) * 255u + 127u) / 255u;
    };
    const quint32 r = mix((c >> 16) & 0xFFu);
    const quint32 g = mix((c >> 8) & 0xFFu);
    const quint32 b = mix(c & 0xFFu);
    return qint32(0xFF000000u | (r << 16) | (g << 8) | b);
}

} // namespace Tavrin

#include "moc_Viewport.cpp"
