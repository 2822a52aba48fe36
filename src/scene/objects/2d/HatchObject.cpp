#include "scene/objects/2d/HatchObject.h"

#include "scene/objects/2d/PlanGeometry.h"

#include <cmath>

namespace Tavrin {

HatchObject::HatchObject()
{
    label().setValue(QStringLiteral("Hatch"));
    addAttribute(&m_points, QStringLiteral("Points"));
    addAttribute(&m_loopSizes, QStringLiteral("LoopSizes"));
    appearance().isClosed().setValue(true);
}

HatchObject::~HatchObject() = default;

QString HatchObject::typeName() const
{
    return QStringLiteral("HatchObject");
}

void HatchObject::compute2DGeometry() {}

std::vector<std::vector<QPointF>> HatchObject::regionLoops() const
{
    const std::vector<glm::dvec3> &pts = m_points.value();
    std::vector<std::vector<QPointF>> loops;
    size_t next = 0;
    for (double size : m_loopSizes.value()) {
        // Sizes come from files as numbers: whole points only, never negative.
        const double whole = std::isfinite(size) ? std::trunc(size) : 0.0;
        const size_t count = whole > 0.0 ? size_t(std::min(whole, double(pts.size() + 1))) : 0;
        const size_t begin = next;
        next += count;
        if (count < 3 || next > pts.size()) {
            continue;
        }
        std::vector<QPointF> loop;
        loop.reserve(count);
        for (size_t i = begin; i < next; ++i) {
            loop.push_back(PlanGeometry::plan(pts[i]));
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

QRectF HatchObject::worldBounds() const
{
    const std::vector<glm::dvec3> &pts = m_points.value();
    if (pts.empty()) {
        const Transform3D t = worldTransform();
        return QRectF(t.location.x, t.location.y, 0.0, 0.0);
    }
    QList<QPointF> world;
    world.reserve(qsizetype(pts.size()));
    for (const glm::dvec3 &p : pts) {
        world.append(localToWorld(PlanGeometry::plan(p)));
    }
    return PlanGeometry::boundsOf(world);
}

QList<QPointF> HatchObject::keyVertices() const
{
    return {};
}

} // namespace Tavrin
