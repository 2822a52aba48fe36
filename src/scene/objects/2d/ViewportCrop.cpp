// The crop outline of a viewport: its JSON form, validation, bounds, the interactive crop
// edit and the resize of the frame from a captured base.
#include "scene/objects/2d/BulgeArc.h"
#include "scene/objects/2d/SplineObject.h"
#include "scene/objects/2d/Viewport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

namespace Tavrin {

namespace {

constexpr double kEps = 1e-7;
constexpr int kArcSamples = 32;

QPointF pointOf(const QJsonValue &value)
{
    if (!value.isArray()) {
        return QPointF(0.0, 0.0);
    }
    const QJsonArray pair = value.toArray();
    if (pair.size() < 2) {
        return QPointF(0.0, 0.0);
    }
    return QPointF(pair.at(0).toDouble(0.0), pair.at(1).toDouble(0.0));
}

QList<QPointF> pointsOf(const QJsonValue &value)
{
    QList<QPointF> points;
    for (const QJsonValue &entry : value.toArray()) {
        points.append(pointOf(entry));
    }
    return points;
}

QJsonArray pairOf(const QPointF &p)
{
    return QJsonArray{p.x(), p.y()};
}

QJsonArray pairsOf(const QList<QPointF> &points)
{
    QJsonArray array;
    for (const QPointF &p : points) {
        array.append(pairOf(p));
    }
    return array;
}

// A closing vertex written again at the end is not a vertex of its own.
void dropRepeatedClosingVertices(QList<QPointF> &points)
{
    while (points.size() > 1) {
        const QPointF first = points.first();
        const QPointF last = points.last();
        if (std::abs(last.x() - first.x()) < kEps && std::abs(last.y() - first.y()) < kEps) {
            points.removeLast();
        } else {
            break;
        }
    }
}

QList<QPointF> rectangleCorners(double w, double h)
{
    return {QPointF(-w / 2.0, -h / 2.0), QPointF(w / 2.0, -h / 2.0), QPointF(w / 2.0, h / 2.0),
            QPointF(-w / 2.0, h / 2.0)};
}

const QList<QPointF> &verticesOf(const Viewport::CropPath &path)
{
    return path.kind == Viewport::CropPath::Spline ? path.fitPoints : path.points;
}

double cross(const QPointF &a, const QPointF &b, const QPointF &c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

bool insideGrownBox(const QPointF &p, const QPointF &a, const QPointF &b)
{
    return p.x() >= std::min(a.x(), b.x()) - kEps && p.x() <= std::max(a.x(), b.x()) + kEps &&
           p.y() >= std::min(a.y(), b.y()) - kEps && p.y() <= std::max(a.y(), b.y()) + kEps;
}

bool oppositeSigns(double u, double v)
{
    return (u > kEps && v < -kEps) || (u < -kEps && v > kEps);
}

bool segmentsIntersect(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    const double o1 = cross(a, b, c);
    const double o2 = cross(a, b, d);
    const double o3 = cross(c, d, a);
    const double o4 = cross(c, d, b);
    if (oppositeSigns(o1, o2) && oppositeSigns(o3, o4)) {
        return true;
    }
    return (std::abs(o1) < kEps && insideGrownBox(c, a, b)) ||
           (std::abs(o2) < kEps && insideGrownBox(d, a, b)) ||
           (std::abs(o3) < kEps && insideGrownBox(a, c, d)) ||
           (std::abs(o4) < kEps && insideGrownBox(b, c, d));
}

QList<QPointF> outlineSamples(const Viewport::CropPath &path)
{
    QList<QPointF> samples;
    switch (path.kind) {
    case Viewport::CropPath::Rectangle:
        return rectangleCorners(path.width, path.height);
    case Viewport::CropPath::Spline: {
        const std::vector<QPointF> fit(path.fitPoints.cbegin(), path.fitPoints.cend());
        for (const QPointF &p :
             splineFitPolyline(fit, true, path.beginTangent, path.endTangent, kArcSamples)) {
            samples.append(p);
        }
        return samples;
    }
    case Viewport::CropPath::Polyline:
        break;
    }
    const qsizetype n = path.points.size();
    if (n == 1) {
        return path.points;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = path.points.at(i);
        samples.append(a);
        const double bulge = i < path.bulges.size() ? path.bulges.at(i) : 0.0;
        if (std::abs(bulge) < 1e-12) {
            continue;
        }
        const QPointF b = path.points.at((i + 1) % n);
        double cx = 0.0, cy = 0.0, radius = 0.0, a0 = 0.0, a1 = 0.0;
        arcFromBulge(a.x(), a.y(), b.x(), b.y(), bulge, cx, cy, radius, a0, a1);
        for (int k = 1; k < kArcSamples; ++k) {
            const double t = a0 + (a1 - a0) * k / kArcSamples;
            samples.append(QPointF(cx + radius * std::cos(t), cy - radius * std::sin(t)));
        }
    }
    return samples;
}

QRectF boxOf(const QList<QPointF> &points)
{
    if (points.isEmpty()) {
        return QRectF(0.0, 0.0, 0.0, 0.0);
    }
    double minX = points.first().x(), maxX = minX;
    double minY = points.first().y(), maxY = minY;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

Viewport::CropPath scaled(Viewport::CropPath path, double sx, double sy)
{
    const auto scale = [sx, sy](QPointF &p) { p = QPointF(p.x() * sx, p.y() * sy); };
    for (QPointF &p : path.points) {
        scale(p);
    }
    for (QPointF &p : path.fitPoints) {
        scale(p);
    }
    scale(path.beginTangent);
    scale(path.endTangent);
    path.width *= sx;
    path.height *= sy;
    return path;
}

bool finitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

Viewport::CropPath Viewport::decodeCropPath(const QString &json)
{
    CropPath path;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject()) {
        return path;
    }
    const QJsonObject root = document.object();
    const QJsonArray legacy = root.value(QLatin1String("pts")).toArray();
    if (!legacy.isEmpty()) {
        path.kind = CropPath::Polyline;
        path.points = pointsOf(legacy);
        dropRepeatedClosingVertices(path.points);
        return path;
    }
    const QString kind = root.value(QLatin1String("kind")).toString();
    if (kind.compare(QLatin1String("polyline"), Qt::CaseInsensitive) == 0) {
        path.kind = CropPath::Polyline;
        path.points = pointsOf(root.value(QLatin1String("points")));
    } else if (kind.compare(QLatin1String("spline"), Qt::CaseInsensitive) == 0) {
        path.kind = CropPath::Spline;
        path.fitPoints = pointsOf(root.value(QLatin1String("fitPoints")));
    } else {
        path.width = root.value(QLatin1String("width")).toDouble(0.0);
        path.height = root.value(QLatin1String("height")).toDouble(0.0);
    }
    if (path.kind != CropPath::Rectangle) {
        for (const QJsonValue &bulge : root.value(QLatin1String("bulges")).toArray()) {
            path.bulges.append(bulge.toDouble(0.0));
        }
        path.beginTangent = pointOf(root.value(QLatin1String("beginTangent")));
        path.endTangent = pointOf(root.value(QLatin1String("endTangent")));
    }
    dropRepeatedClosingVertices(path.kind == CropPath::Spline ? path.fitPoints : path.points);
    return path;
}

QString Viewport::encodeCropPath(const CropPath &path)
{
    QJsonObject root;
    root.insert(QStringLiteral("version"), 2);
    root.insert(QStringLiteral("closed"), true);
    switch (path.kind) {
    case CropPath::Rectangle:
        root.insert(QStringLiteral("kind"), QStringLiteral("rectangle"));
        root.insert(QStringLiteral("width"), path.width);
        root.insert(QStringLiteral("height"), path.height);
        break;
    case CropPath::Polyline: {
        root.insert(QStringLiteral("kind"), QStringLiteral("polyline"));
        root.insert(QStringLiteral("points"), pairsOf(path.points));
        QJsonArray bulges;
        for (double bulge : path.bulges) {
            bulges.append(bulge);
        }
        root.insert(QStringLiteral("bulges"), bulges);
        break;
    }
    case CropPath::Spline:
        root.insert(QStringLiteral("kind"), QStringLiteral("spline"));
        root.insert(QStringLiteral("fitPoints"), pairsOf(path.fitPoints));
        root.insert(QStringLiteral("beginTangent"), pairOf(path.beginTangent));
        root.insert(QStringLiteral("endTangent"), pairOf(path.endTangent));
        break;
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool Viewport::validateCropPath(const CropPath &path, QString *errorText)
{
    const auto fail = [errorText](const char *message) {
        if (errorText) {
            *errorText = QString::fromUtf8(message);
        }
        return false;
    };
    if (path.kind == CropPath::Rectangle) {
        if (!(path.width > 0.0) || !(path.height > 0.0)) {
            return fail("Crop rectangle must have positive size.");
        }
        return true;
    }
    const QList<QPointF> &v = verticesOf(path);
    const qsizetype n = v.size();
    if (n < 3) {
        return fail("Crop must be one closed path with at least three points.");
    }
    double area = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = v.at(i);
        const QPointF &b = v.at((i + 1) % n);
        if (!finitePoint(a) || !finitePoint(b) ||
            (std::abs(a.x() - b.x()) < kEps && std::abs(a.y() - b.y()) < kEps)) {
            return fail("Crop contains a degenerate segment.");
        }
        area += a.x() * b.y() - a.y() * b.x();
    }
    if (std::abs(area) < kEps) {
        return fail("Crop has no non-zero winding area.");
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                continue;
            }
            if (segmentsIntersect(v.at(i), v.at(i + 1), v.at(j), v.at((j + 1) % n))) {
                return fail("Crop path self-intersects.");
            }
        }
    }
    return true;
}

Viewport::CropPath Viewport::cropPath() const
{
    if (m_cropShape.value().isEmpty()) {
        CropPath path;
        path.width = m_width.value();
        path.height = m_height.value();
        return path;
    }
    return decodeCropPath(m_cropShape.value());
}

bool Viewport::setCropPath(const CropPath &path, QString *errorText)
{
    if (!validateCropPath(path, errorText)) {
        return false;
    }
    m_cropShape.setValue(encodeCropPath(path));
    m_cropRevision.setValue(m_cropRevision.value() + 1);
    return true;
}

QList<QPointF> Viewport::cropPolygonLocal() const
{
    if (m_cropShape.value().isEmpty()) {
        return {};
    }
    const CropPath path = cropPath();
    if (path.kind == CropPath::Rectangle) {
        return rectangleCorners(path.width, path.height);
    }
    return verticesOf(path);
}

QRectF Viewport::cropLocalBoundingRect() const
{
    if (!m_cropEditing && m_cropShape.value().isEmpty()) {
        const double w = m_width.value();
        const double h = m_height.value();
        return QRectF(-w / 2.0, -h / 2.0, w, h);
    }
    return boxOf(outlineSamples(m_cropEditing ? m_editPath : cropPath()));
}

void Viewport::beginCropEdit()
{
    if (m_cropEditing) {
        return;
    }
    m_editPath = cropPath();
    m_editStartBounds = cropLocalBoundingRect();
    m_editStartDistance = m_cameraDistance.value();
    m_cropEditing = true;
}

bool Viewport::updateCropEdit(const CropPath &path, QString *errorText)
{
    if (!m_cropEditing) {
        return false;
    }
    if (validateCropPath(path, errorText)) {
        m_editPath = path;
        Q_EMIT cropEditChanged();
        return true;
    }
    if (errorText && !errorText->isEmpty()) {
        Q_EMIT cropEditRejected(*errorText);
    }
    return false;
}

Viewport::CropPath Viewport::cropEditPath() const
{
    return m_cropEditing ? m_editPath : cropPath();
}

bool Viewport::finishCropEdit(bool commit, QString *errorText)
{
    if (!m_cropEditing) {
        return false;
    }
    const bool threeD = is3D();
    const glm::dvec3 target = effectiveCameraTarget();
    const double distance = effectiveCameraDistance();
    m_cropEditing = false;
    Q_EMIT cropEditChanged();
    if (!commit) {
        return true;
    }
    if (!setCropPath(m_editPath, errorText)) {
        return false;
    }
    if (threeD) {
        bool moved = false;
        if (m_cameraTarget.value() != target) {
            m_cameraTarget.setValue(target);
            moved = true;
        }
        if (m_cameraDistance.value() != distance && !isExactScaleOrtho()) {
            m_cameraDistance.setValue(distance);
            moved = true;
        }
        if (moved) {
            m_cameraRevision.setValue(m_cameraRevision.value() + 1);
        }
    }
    return true;
}

QList<QPointF> Viewport::editVertices() const
{
    if (m_editPath.kind == CropPath::Rectangle) {
        return rectangleCorners(m_editPath.width, m_editPath.height);
    }
    return verticesOf(m_editPath);
}

QList<EditHandle> Viewport::editHandles() const
{
    QList<EditHandle> handles;
    if (!m_cropEditing) {
        return handles;
    }
    const QList<QPointF> vertices = editVertices();
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        handles.append(EditHandle{qint32(i), vertices.at(i), vertices.size() > 3});
    }
    return handles;
}

QList<QLineF> Viewport::editEdgesLocal() const
{
    QList<QLineF> edges;
    const QList<EditHandle> handles = editHandles();
    for (qsizetype i = 0; i < handles.size(); ++i) {
        edges.append(QLineF(handles.at(i).position, handles.at((i + 1) % handles.size()).position));
    }
    return edges;
}

bool Viewport::applyEditVertices(const QList<QPointF> &vertices)
{
    CropPath candidate = m_editPath;
    if (candidate.kind == CropPath::Spline) {
        candidate.fitPoints = vertices;
    } else {
        // Any vertex edit makes the outline a plain polygon: arcs are dropped.
        candidate.kind = CropPath::Polyline;
        candidate.points = vertices;
        candidate.bulges.clear();
        candidate.width = 0.0;
        candidate.height = 0.0;
    }
    QString message;
    if (!validateCropPath(candidate, &message)) {
        Q_EMIT cropEditRejected(message);
        return false;
    }
    m_editPath = candidate;
    Q_EMIT cropEditChanged();
    return true;
}

bool Viewport::moveEditVertex(int index, const QPointF &local)
{
    QList<QPointF> vertices = editVertices();
    if (!m_cropEditing || index < 0 || index >= vertices.size()) {
        return false;
    }
    vertices[index] = local;
    return applyEditVertices(vertices);
}

bool Viewport::moveEditEdge(int index, const QPointF &start, const QPointF &end)
{
    QList<QPointF> vertices = editVertices();
    if (!m_cropEditing || index < 0 || index >= vertices.size()) {
        return false;
    }
    vertices[index] = start;
    vertices[(index + 1) % vertices.size()] = end;
    return applyEditVertices(vertices);
}

bool Viewport::insertEditVertex(int index, const QPointF &local)
{
    QList<QPointF> vertices = editVertices();
    if (!m_cropEditing || index < 0 || index >= vertices.size()) {
        return false;
    }
    vertices.insert(index + 1, local);
    return applyEditVertices(vertices);
}

bool Viewport::removeEditVertex(int index)
{
    QList<QPointF> vertices = editVertices();
    if (!m_cropEditing || index < 0 || index >= vertices.size() || vertices.size() <= 3) {
        return false;
    }
    vertices.removeAt(index);
    return applyEditVertices(vertices);
}

Viewport::CropResizeBase Viewport::captureCropResizeBase() const
{
    CropResizeBase base;
    base.cropShape = m_cropShape.value();
    base.width = m_width.value();
    base.height = m_height.value();
    base.cropBounds = cropLocalBoundingRect();
    base.valid = base.cropBounds.width() > 1e-9 && base.cropBounds.height() > 1e-9;
    base.location = location().value();
    base.rotation = rotation().value();
    base.scale = scale().value();
    base.sourceCenter = m_sourceCenter.value();
    base.cameraTarget = m_cameraTarget.value();
    base.cameraDistance = m_cameraDistance.value();
    base.effectiveDistance = effectiveCameraDistance();
    base.inverseWorldMatrix = glm::inverse(worldMatrix());
    base.localMatrix = localTransform().toMatrix();
    return base;
}

bool Viewport::resizeCropFrom(const CropResizeBase &base, double sx, double sy,
                              const QPointF &anchor)
{
    if (!base.valid || m_cropEditing || !std::isfinite(sx) || !std::isfinite(sy) ||
        !finitePoint(anchor)) {
        return false;
    }
    sx = std::abs(sx);
    sy = std::abs(sy);
    if (sx < 1e-6 || sy < 1e-6) {
        return false;
    }
    QString shape;
    if (!base.cropShape.isEmpty()) {
        const CropPath path = scaled(decodeCropPath(base.cropShape), sx, sy);
        if (!validateCropPath(path)) {
            return false;
        }
        shape = encodeCropPath(path);
    }
    m_width.setValue(sx * base.width);
    m_height.setValue(sy * base.height);
    if (!base.cropShape.isEmpty()) {
        m_cropShape.setValue(shape);
    }
    const double c = (1.0 - sx) * anchor.x();
    const double d = (1.0 - sy) * anchor.y();
    const glm::dvec4 shift = base.localMatrix * glm::dvec4(c, d, 0.0, 0.0);
    location().setValue(base.location + glm::dvec3(shift));
    m_cropRevision.setValue(m_cropRevision.value() + 1);
    if (!is3D()) {
        const double s = effectiveScale();
        m_sourceCenter.setValue(glm::dvec3(base.sourceCenter.x + c * s, base.sourceCenter.y + d * s,
                                           base.sourceCenter.z));
        return true;
    }
    const QRectF &bounds = base.cropBounds;
    const double k = base.effectiveDistance * 0.828 / bounds.height();
    const double nShift = c + (sx - 1.0) * (bounds.x() + bounds.width() / 2.0);
    const double gShift = d + (sy - 1.0) * (bounds.y() + bounds.height() / 2.0);
    const double yaw = glm::radians(m_cameraYaw.value());
    const double pitch = glm::radians(m_cameraPitch.value());
    m_cameraTarget.setValue(
        base.cameraTarget +
        k * glm::dvec3(std::cos(yaw) * nShift - std::sin(yaw) * std::sin(pitch) * gShift,
                       -std::sin(yaw) * nShift - std::cos(yaw) * std::sin(pitch) * gShift,
                       -std::cos(pitch) * gShift));
    if (!isExactScaleOrtho()) {
        m_cameraDistance.setValue(sy * base.cameraDistance);
    }
    m_cameraRevision.setValue(m_cameraRevision.value() + 1);
    return true;
}

bool Viewport::resizeCropAboutCentre(double sx, double sy)
{
    const CropResizeBase base = captureCropResizeBase();
    return resizeCropFrom(base, sx, sy, base.cropBounds.center());
}

} // namespace Tavrin
