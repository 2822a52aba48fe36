#include "gui/canvas/Renderable2D.h"

#include "gui/canvas/ReleaseLater.h"

#include <QtGui/private/qrhi_p.h>

#include <cmath>

namespace Tavrin {

quint64 Renderable2D::s_zoomBuildEpoch = 0;

namespace {

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = 0.0;
    if (len2 > 0.0) {
        t = std::clamp(((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / len2, 0.0, 1.0);
    }
    const QPointF q = a + ab * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

Renderable2D::Renderable2D(const UniqueId &recordId)
    : id(recordId)
{
}

Renderable2D::~Renderable2D()
{
    releaseBuffers();
}

void Renderable2D::setWorldPath(const QPainterPath &path)
{
    worldPath = path;
    bounds = path.boundingRect();
    hasClosePoint = false;
    closePoint = QPointF();
    meshDirty = true;
    gpuDirty = true;
    texFaceOutline.reset();
}

void Renderable2D::setTextureImage(const QImage &image)
{
    textureImage = image.format() == QImage::Format_RGBA8888
        ? image
        : image.convertToFormat(QImage::Format_RGBA8888);
    textureDirty = true;
}

void Renderable2D::releaseBuffers()
{
    releaseLater(stencilVertexBuffer);
    releaseLater(stencilIndexBuffer);
    releaseLater(coverBuffer);
    releaseLater(strokeVertexBuffer);
    releaseLater(strokeIndexBuffer);
    releaseLater(textureBuffer);
    releaseLater(textureBindings);
    releaseLater(texture);
    textureDirty = true;
    gpuDirty = true;
}

bool Renderable2D::hasProjectedContent() const
{
    return projected && projected->hasContent();
}

QPainterPath Renderable2D::hitPath() const
{
    if (worldPath.isEmpty() && projected && projected->hitByFaces) {
        return projected->facePath();
    }
    return worldPath;
}

bool Renderable2D::ProjectedGeometry::hasContent() const
{
    if (!faceIndices.isEmpty() || !segments.isEmpty()) {
        return true;
    }
    for (const Placement &placement : placements) {
        if (!placement.art) {
            continue;
        }
        int count = 0;
        placement.art->planFaceXyz(&count);
        if (count > 0 || placement.art->planEdgeCount() > 0) {
            return true;
        }
    }
    return false;
}

bool Renderable2D::ProjectedGeometry::anyFaceTriangle(
    const std::function<bool(const QPointF &, const QPointF &, const QPointF &)> &visit) const
{
    for (const Placement &placement : placements) {
        if (!placement.art) {
            continue;
        }
        int count = 0;
        const double *xyz = placement.art->planFaceXyz(&count);
        auto map = [&](int i) {
            const double x = xyz[3 * i];
            const double y = xyz[3 * i + 1];
            return QPointF(placement.tx + placement.a * x - placement.b * y,
                           placement.ty + placement.b * x + placement.a * y);
        };
        for (int i = 0; xyz && i + 2 < count; i += 3) {
            if (visit(map(i), map(i + 1), map(i + 2))) {
                return true;
            }
        }
    }
    const quint32 vertexCount = quint32(faces.size());
    for (qsizetype i = 0; i + 2 < faceIndices.size(); i += 3) {
        const quint32 a = faceIndices[i], b = faceIndices[i + 1], c = faceIndices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            continue;
        }
        if (visit(QPointF(faces[a].x, faces[a].y), QPointF(faces[b].x, faces[b].y),
                  QPointF(faces[c].x, faces[c].y))) {
            return true;
        }
    }
    return false;
}

void Renderable2D::ProjectedGeometry::forEachFaceTriangle(
    const std::function<void(const QPointF &, const QPointF &, const QPointF &)> &visit) const
{
    anyFaceTriangle([&](const QPointF &a, const QPointF &b, const QPointF &c) {
        visit(a, b, c);
        return false;
    });
}

bool Renderable2D::ProjectedGeometry::anyFaceTriangleF(
    const std::function<bool(const QVector2D &, const QVector2D &, const QVector2D &)> &visit)
    const
{
    return anyFaceTriangle([&](const QPointF &a, const QPointF &b, const QPointF &c) {
        return visit(QVector2D(a), QVector2D(b), QVector2D(c));
    });
}

void Renderable2D::ProjectedGeometry::forEachFaceTriangleF(
    const std::function<void(const QVector2D &, const QVector2D &, const QVector2D &)> &visit)
    const
{
    anyFaceTriangle([&](const QPointF &a, const QPointF &b, const QPointF &c) {
        visit(QVector2D(a), QVector2D(b), QVector2D(c));
        return false;
    });
}

QPainterPath Renderable2D::ProjectedGeometry::facePath() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    forEachFaceTriangle([&](const QPointF &a, const QPointF &b, const QPointF &c) {
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
    });
    return path;
}

bool Renderable2D::ProjectedGeometry::placedHullContains(double x, double y,
                                                          double tolerance) const
{
    for (const Placement &placement : placements) {
        if (!placement.art) {
            continue;
        }
        const QList<QPointF> &hull = placement.art->planHull();
        if (hull.isEmpty()) {
            continue;
        }
        const double dx = x - placement.tx;
        const double dy = y - placement.ty;
        const QPointF local(placement.a * dx + placement.b * dy,
                            -placement.b * dx + placement.a * dy);
        if (hull.size() >= 3) {
            bool inside = true;
            for (qsizetype i = 0; i < hull.size(); ++i) {
                const QPointF &h0 = hull[i];
                const QPointF &h1 = hull[(i + 1) % hull.size()];
                const double c = (h1.x() - h0.x()) * (local.y() - h0.y())
                    - (h1.y() - h0.y()) * (local.x() - h0.x());
                if (c < 0) {
                    inside = false;
                    break;
                }
            }
            if (inside) {
                return true;
            }
            for (qsizetype i = 0; i < hull.size(); ++i) {
                if (distanceToSegment(local, hull[i], hull[(i + 1) % hull.size()]) <= tolerance) {
                    return true;
                }
            }
        } else if (distanceToSegment(local, hull.first(), hull.last()) <= tolerance) {
            return true;
        }
    }
    return false;
}

} // namespace Tavrin
