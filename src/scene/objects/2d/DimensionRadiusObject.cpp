#include "scene/objects/2d/DimensionRadiusObject.h"

#include "core/Document.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PlanGeometry.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/TextObject.h"

#include <QScopedValueRollback>

#include <cmath>

namespace Tavrin {

DimensionRadiusObject::DimensionRadiusObject()
{
    label().setValue(QStringLiteral("Radius Dimension"));
    textPrefix().setValue(QStringLiteral("R"));
    addAttribute(&m_arcPoint, QStringLiteral("ArcPoint"));
    addAttribute(&m_leaderLength, QStringLiteral("LeaderLength"));
    addAttribute(&m_radialLine, QStringLiteral("RadialLine"));
    addAttribute(&m_leaderLine, QStringLiteral("LeaderLine"));
    addAttribute(&m_arrow, QStringLiteral("Arrow"));
    addAttribute(&m_labelLink, kLabelLinkName);
}

DimensionRadiusObject::~DimensionRadiusObject() = default;

QString DimensionRadiusObject::typeName() const
{
    return QStringLiteral("DimensionRadiusObject");
}

double DimensionRadiusObject::measuredValue() const
{
    const glm::dvec3 p = m_arcPoint.value();
    return std::sqrt(p.x * p.x + p.y * p.y);
}

void DimensionRadiusObject::buildChildren(Document *document)
{
    if (!document || m_radialLine.target()) {
        return;
    }
    LineObject *radial = createPart<LineObject>(document);
    LineObject *leader = createPart<LineObject>(document);
    PolylineObject *head = createPart<PolylineObject>(document);
    TextObject *text = createPart<TextObject>(document);
    text->appearance().strokeWidth().setValue(0.0);
    text->appearance().fillOpacity().setValue(0.0);

    m_radialLine.setLink(radial);
    m_leaderLine.setLink(leader);
    m_arrow.setLink(head);
    m_labelLink.setLink(text);
    for (SceneObject *member :
         {static_cast<SceneObject *>(radial), static_cast<SceneObject *>(leader),
          static_cast<SceneObject *>(head), static_cast<SceneObject *>(text)}) {
        addChild(member);
    }
    regenerateChildren();
}

void DimensionRadiusObject::regenerateChildren()
{
    LineObject *radial = part<LineObject>(m_radialLine);
    if (m_regenerating || !radial) {
        return;
    }
    const QScopedValueRollback<bool> guard(m_regenerating, true);

    const QPointF p = PlanGeometry::plan(m_arcPoint.value());
    const double phi = std::atan2(p.y(), p.x());
    const QPointF d(std::cos(phi), std::sin(phi));
    const double a = m_leaderLength.value();
    const double u = arrowSize().value();
    const bool hasLeader = a > 1e-6;
    const QPointF e = p + a * d;

    writeLine(radial, QPointF(0.0, 0.0), p);
    writeLine(part<LineObject>(m_leaderLine), p, hasLeader ? e : p);
    writeArrowAt(part<PolylineObject>(m_arrow), p, phi);
    writeLabel(part<TextObject>(m_labelLink), hasLeader ? e : p + u * d, 0.0);
}

SceneObject *DimensionRadiusObject::duplicate(Document *document)
{
    SceneGroup *copy = duplicateGroup(document);
    if (auto *dimension = qobject_cast<DimensionRadiusObject *>(copy)) {
        repointParts(dimension, {&dimension->m_radialLine, &dimension->m_leaderLine,
                                 &dimension->m_arrow, &dimension->m_labelLink});
        dimension->regenerateChildren();
    }
    return copy;
}

} // namespace Tavrin
