#pragma once

#include "scene/objects/2d/DimensionObject.h"

namespace Tavrin {

// The radius of an arc: the distance from the dimension's origin (the arc's centre) to
// ArcPoint, drawn as a radial line, an optional leader beyond the arc, an arrowhead at the
// arc point and a label prefixed "R". Members 0 to 3: RadialLine, LeaderLine, Arrow, label.
class DimensionRadiusObject : public DimensionObject
{
    Q_OBJECT

public:
    DimensionRadiusObject();
    ~DimensionRadiusObject() override;

    QString typeName() const override;
    double measuredValue() const override;
    void regenerateChildren() override;
    void buildChildren(Document *document) override;
    SceneObject *duplicate(Document *document) override;

    AttributeVector &arcPoint() { return m_arcPoint; }
    const AttributeVector &arcPoint() const { return m_arcPoint; }
    AttributeFloat &leaderLength() { return m_leaderLength; }
    const AttributeFloat &leaderLength() const { return m_leaderLength; }
    AttributeLink &radialLine() { return m_radialLine; }
    const AttributeLink &radialLine() const { return m_radialLine; }
    AttributeLink &leaderLine() { return m_leaderLine; }
    const AttributeLink &leaderLine() const { return m_leaderLine; }
    AttributeLink &arrow() { return m_arrow; }
    const AttributeLink &arrow() const { return m_arrow; }
    // Saved under DimensionObject::kLabelLinkName.
    AttributeLink &labelLink() { return m_labelLink; }
    const AttributeLink &labelLink() const { return m_labelLink; }

protected:
    AttributeLink *labelLinkAttribute() override { return &m_labelLink; }

private:
    AttributeVector m_arcPoint;
    AttributeFloat m_leaderLength;
    AttributeLink m_radialLine;
    AttributeLink m_leaderLine;
    AttributeLink m_arrow;
    AttributeLink m_labelLink;
};

} // namespace Tavrin
