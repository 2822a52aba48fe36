#include "gui/canvas/PathTessellator.h"

#include <QtGui/private/qtriangulator_p.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Tavrin {

namespace {

double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double length(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

void appendStrokeVertex(QList<StrokeVertex> &out, const QPointF &a, const QPointF &b, float endSel,
                        float side, float arc)
{
    StrokeVertex v;
    v.segA[0] = float(a.x());
    v.segA[1] = float(a.y());
    v.segB[0] = float(b.x());
    v.segB[1] = float(b.y());
    v.endSel = endSel;
    v.side = side;
    v.arc = arc;
    out.append(v);
}

} // namespace

FillMesh PathTessellator::tessellateFill(const QPainterPath &path)
{
    FillMesh mesh;
    if (path.isEmpty()) {
        return mesh;
    }
    const QList<QPolygonF> polygons = path.toSubpathPolygons(QTransform());
    for (const QPolygonF &polygon : polygons) {
        qsizetype n = polygon.size();
        if (n > 1 && polygon.first() == polygon.last()) {
            --n;
        }
        if (n < 3) {
            continue;
        }
        const quint32 base = quint32(mesh.vertices.size() / 2);
        for (qsizetype i = 0; i < n; ++i) {
            mesh.vertices.append(float(polygon[i].x()));
            mesh.vertices.append(float(polygon[i].y()));
        }
        for (quint32 k = 1; k + 1 < quint32(n); ++k) {
            mesh.indices.append(base);
            mesh.indices.append(base + k);
            mesh.indices.append(base + k + 1);
        }
    }
    mesh.bounds = path.boundingRect();
    return mesh;
}

SolidFillMesh PathTessellator::tessellateFillSolid(const QPainterPath &path)
{
    SolidFillMesh mesh;
    if (path.isEmpty()) {
        return mesh;
    }
    const QRectF box = path.boundingRect();
    const QPointF c = box.center();
    const double m = std::max(box.width(), box.height());
    // The triangulator works in fixed point; huge coordinates would overflow it.
    const double s = m > 8192.0 ? 8192.0 / m : 1.0;
    QTransform toLocal;
    toLocal.scale(s, s);
    toLocal.translate(-c.x(), -c.y());
    // The triangulator caches a converted copy of the path (about 3 KB) on the path's shared
    // data, which would then live as long as the canvas record that owns the path. Mapping
    // first gives it a private path that dies here.
    QPainterPath local = toLocal.map(path);
    if (toLocal.isIdentity()) {
        // map() hands back the shared path itself; any change detaches it.
        const Qt::FillRule rule = local.fillRule();
        local.setFillRule(rule == Qt::OddEvenFill ? Qt::WindingFill : Qt::OddEvenFill);
        local.setFillRule(rule);
    }
    const QTriangleSet set = qTriangulate(local, QTransform(), 1, true);

    const qsizetype count = set.vertices.size() / 2;
    mesh.vertices.resize(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        mesh.vertices[2 * i] = float(c.x() + set.vertices[2 * i] / s);
        mesh.vertices[2 * i + 1] = float(c.y() + set.vertices[2 * i + 1] / s);
    }
    const int indexCount = set.indices.size();
    mesh.indices.resize(indexCount);
    if (set.indices.type() == QVertexIndexVector::UnsignedInt) {
        const auto *src = static_cast<const quint32 *>(set.indices.data());
        std::copy(src, src + indexCount, mesh.indices.begin());
    } else {
        const auto *src = static_cast<const quint16 *>(set.indices.data());
        std::copy(src, src + indexCount, mesh.indices.begin());
    }
    return mesh;
}

QPolygonF PathTessellator::simplifyForStroke(const QPolygonF &polygon)
{
    const qsizetype n = polygon.size();
    if (n <= 2) {
        return polygon;
    }
    const QRectF box = polygon.boundingRect();
    const double tolerance = std::min(0.003 * std::hypot(box.width(), box.height()), 2.0);

    std::vector<char> keep(size_t(n), 0);
    keep[0] = 1;
    keep[size_t(n - 1)] = 1;
    std::vector<std::pair<qsizetype, qsizetype>> stack;
    stack.emplace_back(0, n - 1);
    while (!stack.empty()) {
        const auto [s, e] = stack.back();
        stack.pop_back();
        if (e - s < 2) {
            continue;
        }
        const QPointF a = polygon[s];
        const QPointF ab = polygon[e] - a;
        const double l = length(ab);
        double best = -1.0;
        qsizetype winner = -1;
        for (qsizetype i = s + 1; i < e; ++i) {
            const QPointF ap = polygon[i] - a;
            const double d = l > 0 ? std::abs(cross(ab, ap)) / l : length(ap);
            if (d > best) {
                best = d;
                winner = i;
            }
        }
        if (best > tolerance) {
            keep[size_t(winner)] = 1;
            stack.emplace_back(s, winner);
            stack.emplace_back(winner, e);
        }
    }
    QPolygonF out;
    for (qsizetype i = 0; i < n; ++i) {
        if (keep[size_t(i)]) {
            out.append(polygon[i]);
        }
    }
    return out;
}

StrokeMesh PathTessellator::tessellateStroke(const QPainterPath &path)
{
    StrokeMesh mesh;
    const QList<QPolygonF> polygons = path.toSubpathPolygons(QTransform());
    for (const QPolygonF &raw : polygons) {
        const QPolygonF p = simplifyForStroke(raw);
        const qsizetype n = p.size();
        if (n < 2) {
            continue;
        }
        const bool closed = p.first() == p.last();
        // At most a quad and a join per segment; grow geometrically across subpaths.
        const qsizetype vertexBound = mesh.vertices.size() + 12 * (n - 1);
        if (vertexBound > mesh.vertices.capacity()) {
            mesh.vertices.reserve(std::max(vertexBound, 2 * mesh.vertices.capacity()));
            mesh.indices.reserve(std::max(mesh.indices.size() + 24 * (n - 1),
                                          2 * mesh.indices.capacity()));
        }
        double arc = 0.0;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const QPointF a = p[i];
            const QPointF b = p[i + 1];
            const double l = length(b - a);
            if (l == 0.0) {
                continue;
            }
            const quint32 base = quint32(mesh.vertices.size());
            appendStrokeVertex(mesh.vertices, a, b, 0, -1, float(arc));
            appendStrokeVertex(mesh.vertices, a, b, 0, +1, float(arc));
            appendStrokeVertex(mesh.vertices, a, b, 1, -1, float(arc + l));
            appendStrokeVertex(mesh.vertices, a, b, 1, +1, float(arc + l));
            mesh.indices.append({base, base + 1, base + 2, base + 1, base + 3, base + 2});

            const bool hasNext = i + 1 < n - 1;
            if (hasNext || closed) {
                const QPointF q = hasNext ? p[i + 2] : p[1];
                const QPointF next = q - b;
                const double nextLength = length(next);
                const QPointF dir = b - a;
                const bool straight = nextLength > 0
                    && (dir.x() * next.x() + dir.y() * next.y()) / (l * nextLength) >= 0.99;
                if (!straight) {
                    const quint32 c = quint32(mesh.vertices.size());
                    const float joinArc = float(arc + l);
                    appendStrokeVertex(mesh.vertices, b, b, 0, 0, joinArc);
                    for (int k = 0; k <= 6; ++k) {
                        const double theta = (-90.0 + 60.0 * k) * M_PI / 180.0;
                        appendStrokeVertex(mesh.vertices, b,
                                           b + QPointF(std::cos(theta), std::sin(theta)), 0, +1,
                                           joinArc);
                    }
                    for (quint32 k = 0; k < 6; ++k) {
                        mesh.indices.append({c, c + 1 + k, c + 2 + k});
                    }
                }
            }
            arc += l;
        }
    }
    return mesh;
}

} // namespace Tavrin
