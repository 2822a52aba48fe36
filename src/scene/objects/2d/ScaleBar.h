#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "scene/objects/other/CompositeObject.h"

namespace Tavrin {

// A graphic scale placed on a sheet. So far only the kind and where its scale comes from:
// "viewport" follows a sheet viewport, "custom" uses DrawingScale (the N of 1 : N).
class ScaleBar : public CompositeObject
{
    Q_OBJECT

public:
    ScaleBar();
    ~ScaleBar() override;

    QString typeName() const override;

    AttributeString &scaleSource() { return m_scaleSource; }
    const AttributeString &scaleSource() const { return m_scaleSource; }
    AttributeFloat &drawingScale() { return m_drawingScale; }
    const AttributeFloat &drawingScale() const { return m_drawingScale; }

private:
    AttributeString m_scaleSource{QStringLiteral("viewport")};
    AttributeFloat m_drawingScale{100.0};
};

} // namespace Tavrin
