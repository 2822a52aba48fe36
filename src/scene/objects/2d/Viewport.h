#pragma once

#include "core/AttributeFloat.h"
#include "core/UniqueId.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A view of the model placed on a sheet. So far only what the canvases and dimensions ask of
// it: its type name (the design canvas refuses viewports), the source scale and the scope
// question; framing, camera and the scope snapshot come with the paperwork objects.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    Viewport();
    ~Viewport() override;

    QString typeName() const override;

    // Whether the stored scope snapshot lists the id as shown. No snapshot is kept yet, so
    // nothing is listed.
    bool scopeContains(const UniqueId &id) const;

    // Source units shown per paper unit; readers treat 0 or less as 1.
    AttributeFloat &sourceScale() { return m_sourceScale; }
    const AttributeFloat &sourceScale() const { return m_sourceScale; }

private:
    AttributeFloat m_sourceScale{50.0};
};

} // namespace Tavrin
