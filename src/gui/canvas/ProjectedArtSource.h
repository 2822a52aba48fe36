#pragma once

#include <QList>
#include <QPointF>

namespace Tavrin {

// The projected 3D line art of one part, in the part's local plan coordinates, shared by every
// placement that draws it. The canvas uses only faces, edges and a convex hull kept on the art.
class ProjectedArtSource
{
public:
    virtual ~ProjectedArtSource();

    // Face vertices as consecutive x, y, z doubles, three vertices per triangle; null and a
    // count of 0 when the part has no faces.
    virtual const double *planFaceXyz(int *count) const = 0;
    virtual int planEdgeCount() const = 0;
    // index must be below planEdgeCount().
    virtual void planEdge(int index, const double **endA, const double **endB,
                          bool *silhouette) const = 0;

    // Counter-clockwise convex hull of all face vertices and edge ends, built on first use.
    const QList<QPointF> &planHull() const;

private:
    mutable QList<QPointF> m_hull;
    mutable bool m_hullBuilt = false;
};

} // namespace Tavrin
