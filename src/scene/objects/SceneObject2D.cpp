#include "scene/objects/SceneObject2D.h"

#include <cmath>

namespace Tavrin {

QList<QPair<qint32, QString>> SceneObject2D::stretchBehaviorOptions()
{
    return {
        {StretchDefault, QStringLiteral("Default")},
        {StretchStretch, QStringLiteral("Stretch")},
        {StretchPinToStart, QStringLiteral("Pin to start")},
        {StretchPinToEnd, QStringLiteral("Pin to end")},
        {StretchKeepCentred, QStringLiteral("Keep centred")},
    };
}

SceneObject2D::SceneObject2D()
{
    addAttribute(&m_stretchBehavior, QStringLiteral("StretchBehavior"));
    addAttribute(&m_extrudeHeight, QStringLiteral("ExtrudeHeight"));
}

SceneObject2D::~SceneObject2D() = default;

QString SceneObject2D::typeName() const
{
    return QStringLiteral("SceneObject2D");
}

void SceneObject2D::compute2DGeometry() {}
void SceneObject2D::compute3DGeometry() {}

QList<QPointF> SceneObject2D::extrusionFootprintLocal(int) const
{
    return {};
}

bool SceneObject2D::extrusionFootprintClosed() const
{
    return m_appearance.isClosed().value();
}

QList<EditHandle> SceneObject2D::editHandles() const
{
    return {};
}

QList<QLineF> SceneObject2D::editEdgesLocal() const
{
    return {};
}

bool SceneObject2D::moveEditVertex(int, const QPointF &)
{
    return false;
}

bool SceneObject2D::moveEditEdge(int, const QPointF &, const QPointF &)
{
    return false;
}

bool SceneObject2D::insertEditVertex(int, const QPointF &)
{
    return false;
}

bool SceneObject2D::removeEditVertex(int)
{
    return false;
}

void SceneObject2D::normalizeAfterEdit() {}

void SceneObject2D::shiftOriginLocal(const QPointF &delta)
{
    if (std::abs(delta.x()) <= 1e-12 && std::abs(delta.y()) <= 1e-12) {
        return;
    }
    const glm::dvec3 r = rotation().value();
    const glm::dvec3 s = scale().value();
    const glm::dmat4 turn = rotationZ(r.z) * rotationY(r.y) * rotationX(r.x);
    const glm::dvec4 offset = turn * glm::dvec4(delta.x() * s.x, delta.y() * s.y, 0.0, 0.0);
    location().setValue(location().value() + glm::dvec3(offset));
}

} // namespace Tavrin
