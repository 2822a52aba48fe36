#pragma once

#include "scene/objects/2d/DimensionObject.h"

namespace Tavrin {

// The distance between Point1 and Point2 projected on the direction DimLineAngle, drawn with
// two extension lines, a dimension line through LinePoint, two arrowheads and a label. The
// parts are members 0 to 5 in the order ExtLine1, ExtLine2, DimLine, Arrow1, Arrow2, label.
class DimensionLinearObject : public DimensionObject
{
    Q_OBJECT

public:
    DimensionLinearObject();
    ~DimensionLinearObject() override;

    QString typeName() const override;
    double measuredValue() const override;
    void regenerateChildren() override;
    void buildChildren(Document *document) override;
    SceneObject *duplicate(Document *document) override;

    // The direction of measurement in radians.
    virtual double measureDirectionLocal() const;

    AttributeVector &point1() { return m_point1; }
    const AttributeVector &point1() const { return m_point1; }
    AttributeVector &point2() { return m_point2; }
    const AttributeVector &point2() const { return m_point2; }
    AttributeVector &linePoint() { return m_linePoint; }
    const AttributeVector &linePoint() const { return m_linePoint; }
    AttributeFloat &dimLineAngle() { return m_dimLineAngle; }
    const AttributeFloat &dimLineAngle() const { return m_dimLineAngle; }
    AttributeLink &extLine1() { return m_extLine1; }
    const AttributeLink &extLine1() const { return m_extLine1; }
    AttributeLink &extLine2() { return m_extLine2; }
    const AttributeLink &extLine2() const { return m_extLine2; }
    AttributeLink &dimLine() { return m_dimLine; }
    const AttributeLink &dimLine() const { return m_dimLine; }
    AttributeLink &arrow1() { return m_arrow1; }
    const AttributeLink &arrow1() const { return m_arrow1; }
    AttributeLink &arrow2() { return m_arrow2; }
    const AttributeLink &arrow2() const { return m_arrow2; }
    // Saved under DimensionObject::kLabelLinkName.
    AttributeLink &labelLink() { return m_labelLink; }
    const AttributeLink &labelLink() const { return m_labelLink; }

protected:
    AttributeLink *labelLinkAttribute() override { return &m_labelLink; }

private:
    AttributeVector m_point1;
    AttributeVector m_point2;
    AttributeVector m_linePoint;
    AttributeFloat m_dimLineAngle;
    AttributeLink m_extLine1;
    AttributeLink m_extLine2;
    AttributeLink m_dimLine;
    AttributeLink m_arrow1;
    AttributeLink m_arrow2;
    AttributeLink m_labelLink;
};

} // namespace Tavrin
