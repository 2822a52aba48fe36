#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/SceneObject.h"

namespace Tavrin {

// A placed instance of an asset definition: shows its asset's content at its own placement,
// with switches that override the content's colours and line width. Only its attributes are
// here so far; drawing, bounds and editor rows come with the equipment objects.
class Actor : public SceneObject
{
    Q_OBJECT

public:
    Actor();
    ~Actor() override;

    QString typeName() const override;

    AttributeLink &assetDef() { return m_assetDef; }
    const AttributeLink &assetDef() const { return m_assetDef; }
    AttributeString &attributeOverrides() { return m_attributeOverrides; }
    const AttributeString &attributeOverrides() const { return m_attributeOverrides; }
    AttributeInt &blockColor() { return m_blockColor; }
    const AttributeInt &blockColor() const { return m_blockColor; }
    AttributeBool &blockColorInherited() { return m_blockColorInherited; }
    const AttributeBool &blockColorInherited() const { return m_blockColorInherited; }
    AttributeInt &csgRole() { return m_csgRole; }
    const AttributeInt &csgRole() const { return m_csgRole; }
    AttributeBool &fillOverride() { return m_fillOverride; }
    const AttributeBool &fillOverride() const { return m_fillOverride; }
    AttributeInt &fillColor() { return m_fillColor; }
    const AttributeInt &fillColor() const { return m_fillColor; }
    AttributeBool &useClassFillColor() { return m_useClassFillColor; }
    const AttributeBool &useClassFillColor() const { return m_useClassFillColor; }
    AttributeBool &strokeOverride() { return m_strokeOverride; }
    const AttributeBool &strokeOverride() const { return m_strokeOverride; }
    AttributeInt &strokeColor() { return m_strokeColor; }
    const AttributeInt &strokeColor() const { return m_strokeColor; }
    AttributeBool &useClassStrokeColor() { return m_useClassStrokeColor; }
    const AttributeBool &useClassStrokeColor() const { return m_useClassStrokeColor; }
    AttributeBool &strokeWidthOverride() { return m_strokeWidthOverride; }
    const AttributeBool &strokeWidthOverride() const { return m_strokeWidthOverride; }
    AttributeFloat &strokeWidth() { return m_strokeWidth; }
    const AttributeFloat &strokeWidth() const { return m_strokeWidth; }

private:
    AttributeLink m_assetDef;
    AttributeString m_attributeOverrides{QStringLiteral("{}")};
    AttributeInt m_blockColor{qint32(0xFF000000u)};
    AttributeBool m_blockColorInherited;
    AttributeInt m_csgRole;
    AttributeBool m_fillOverride;
    AttributeInt m_fillColor{qint32(0xFFFFFFFFu)};
    AttributeBool m_useClassFillColor;
    AttributeBool m_strokeOverride;
    AttributeInt m_strokeColor{qint32(0xFF000000u)};
    AttributeBool m_useClassStrokeColor;
    AttributeBool m_strokeWidthOverride;
    AttributeFloat m_strokeWidth{1.0};
};

} // namespace Tavrin
