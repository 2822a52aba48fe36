#include "gui/canvas/ProjectedArtSource.h"

#include <algorithm>

namespace Tavrin {

ProjectedArtSource::~ProjectedArtSource() = default;

const QList<QPointF> &ProjectedArtSource::planHull() const
{
    if (m_hullBuilt) {
        return m_hull;
    }
    m_hullBuilt = true;
    QList<QPointF> points;
    int faceCount = 0;
    const double *faces = planFaceXyz(&faceCount);
    for (int i = 0; faces && i < faceCount; ++i) {
        points.append(QPointF(faces[3 * i], faces[3 * i + 1]));
    }
    const int edges = planEdgeCount();
    for (int i = 0; i < edges; ++i) {
        const double *a = nullptr;
        const double *b = nullptr;
        bool silhouette = false;
        planEdge(i, &a, &b, &silhouette);
        if (a && b) {
            points.append(QPointF(a[0], a[1]));
            points.append(QPointF(b[0], b[1]));
        }
    }
    std::sort(points.begin(), points.end(), [](const QPointF &l, const QPointF &r) {
        return l.x() < r.x() || (l.x() == r.x() && l.y() < r.y());
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        m_hull = points;
        return m_hull;
    }
    auto turn = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QList<QPointF> hull;
    hull.reserve(points.size() * 2);
    for (const QPointF &p : points) {
        while (hull.size() >= 2 && turn(hull[hull.size() - 2], hull.last(), p) <= 0) {
            hull.removeLast();
        }
        hull.append(p);
    }
    const qsizetype lowerSize = hull.size() + 1;
    for (qsizetype i = points.size() - 2; i >= 0; --i) {
        const QPointF &p = points[i];
        while (hull.size() >= lowerSize && turn(hull[hull.size() - 2], hull.last(), p) <= 0) {
            hull.removeLast();
        }
        hull.append(p);
    }
    hull.removeLast(); // the chain ends where it began
    m_hull = hull;
    return m_hull;
}

} // namespace Tavrin
