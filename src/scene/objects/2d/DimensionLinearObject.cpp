#include "scene/objects/2d/DimensionLinearObject.h"

#include "core/Document.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PlanGeometry.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/TextObject.h"

#include <QScopedValueRollback>

#include <cmath>

namespace Tavrin {

using PlanGeometry::plan;

namespace {

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

} // namespace

DimensionLinearObject::DimensionLinearObject()
{
    label().setValue(QStringLiteral("Linear Dimension"));
    addAttribute(&m_point1, QStringLiteral("Point1"));
    addAttribute(&m_point2, QStringLiteral("Point2"));
    addAttribute(&m_linePoint, QStringLiteral("LinePoint"));
    addAttribute(&m_dimLineAngle, QStringLiteral("DimLineAngle"));
    addAttribute(&m_extLine1, QStringLiteral("ExtLine1"));
    addAttribute(&m_extLine2, QStringLiteral("ExtLine2"));
    addAttribute(&m_dimLine, QStringLiteral("DimLine"));
    addAttribute(&m_arrow1, QStringLiteral("Arrow1"));
    addAttribute(&m_arrow2, QStringLiteral("Arrow2"));
    addAttribute(&m_labelLink, kLabelLinkName);
}

DimensionLinearObject::~DimensionLinearObject() = default;

QString DimensionLinearObject::typeName() const
{
    return QStringLiteral("DimensionLinearObject");
}

double DimensionLinearObject::measureDirectionLocal() const
{
    return m_dimLineAngle.value();
}

double DimensionLinearObject::measuredValue() const
{
    const double theta = measureDirectionLocal();
    const QPointF d = plan(m_point2.value()) - plan(m_point1.value());
    return std::abs(dot(d, QPointF(std::cos(theta), std::sin(theta))));
}

void DimensionLinearObject::buildChildren(Document *document)
{
    if (!document || m_extLine1.target()) {
        return;
    }
    LineObject *ext1 = createPart<LineObject>(document);
    LineObject *ext2 = createPart<LineObject>(document);
    LineObject *line = createPart<LineObject>(document);
    PolylineObject *arrowA = createPart<PolylineObject>(document);
    PolylineObject *arrowB = createPart<PolylineObject>(document);
    TextObject *text = createPart<TextObject>(document);
    text->appearance().strokeWidth().setValue(0.0);
    text->appearance().fillOpacity().setValue(0.0);

    m_extLine1.setLink(ext1);
    m_extLine2.setLink(ext2);
    m_dimLine.setLink(line);
    m_arrow1.setLink(arrowA);
    m_arrow2.setLink(arrowB);
    m_labelLink.setLink(text);
    for (SceneObject *member : {static_cast<SceneObject *>(ext1), static_cast<SceneObject *>(ext2),
                                static_cast<SceneObject *>(line),
                                static_cast<SceneObject *>(arrowA),
                                static_cast<SceneObject *>(arrowB),
                                static_cast<SceneObject *>(text)}) {
        addChild(member);
    }
    regenerateChildren();
}

void DimensionLinearObject::regenerateChildren()
{
    LineObject *line = part<LineObject>(m_dimLine);
    if (m_regenerating || !line) {
        return;
    }
    const QScopedValueRollback<bool> guard(m_regenerating, true);

    const QPointF p1 = plan(m_point1.value());
    const QPointF p2 = plan(m_point2.value());
    const QPointF l = plan(m_linePoint.value());
    const double theta = measureDirectionLocal();
    const double u = arrowSize().value();
    const QPointF n(-std::sin(theta), std::cos(theta));

    const QPointF d1 = p1 + n * dot(l - p1, n);
    const QPointF d2 = p2 + n * dot(l - p2, n);

    const auto extension = [u](const QPointF &from, const QPointF &to, QPointF &a, QPointF &b) {
        const QPointF v = to - from;
        const double len = std::hypot(v.x(), v.y());
        const QPointF e = len > 1e-9 ? v / len : QPointF(0.0, 0.0);
        a = from + 0.3 * u * e;
        b = to + 0.5 * u * e;
    };
    QPointF a, b;
    extension(p1, d1, a, b);
    writeLine(part<LineObject>(m_extLine1), a, b);
    extension(p2, d2, a, b);
    writeLine(part<LineObject>(m_extLine2), a, b);
    writeLine(line, d1, d2);

    const double alpha = std::atan2(d1.y() - d2.y(), d1.x() - d2.x());
    writeArrowAt(part<PolylineObject>(m_arrow1), d1, alpha);
    writeArrowAt(part<PolylineObject>(m_arrow2), d2, alpha + M_PI);

    writeLabel(part<TextObject>(m_labelLink), (d1 + d2) / 2.0,
               std::atan2(d2.y() - d1.y(), d2.x() - d1.x()));
}

SceneObject *DimensionLinearObject::duplicate(Document *document)
{
    SceneGroup *copy = duplicateGroup(document);
    if (auto *dimension = qobject_cast<DimensionLinearObject *>(copy)) {
        repointParts(dimension, {&dimension->m_extLine1, &dimension->m_extLine2,
                                 &dimension->m_dimLine, &dimension->m_arrow1,
                                 &dimension->m_arrow2, &dimension->m_labelLink});
        dimension->regenerateChildren();
    }
    return copy;
}

} // namespace Tavrin
