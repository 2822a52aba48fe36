#pragma once

#include "core/AttributeLink.h"
#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/ComputedGeometryOwner.h"

namespace Tavrin {

class Document;
class SceneObject2D;

// A composite whose solid is derived: the plain kind pairs a plan object with a mesh object,
// the mesh being the plan outline extruded to its ExtrudeHeight. Rig members, hoists, soft
// goods and speakers derive from it and compute their parts from their own inputs. The mesh
// is never stored in the file; it is rebuilt from the plan object.
class ComputedGeometryObject : public CompositeObject, public ComputedGeometryOwner
{
    Q_OBJECT

public:
    ComputedGeometryObject();
    ~ComputedGeometryObject() override;

    QString typeName() const override;
    SceneObject *duplicate(Document *document) override;
    void regenerateDerivedGeometry() override;

    // Rebuilds the mesh object's lists from the plan object's outline and height.
    virtual void regenerateMesh();

    // Turns a top-level plan object into an extrudable object in the caller's transaction.
    // Null for a null plan or document, or a plan object that already has a parent group.
    static ComputedGeometryObject *wrap(SceneObject2D *plan, Document *document);

    AttributeLink &object2D() { return m_object2D; }
    const AttributeLink &object2D() const { return m_object2D; }
    AttributeLink &object3D() { return m_object3D; }
    const AttributeLink &object3D() const { return m_object3D; }

private:
    AttributeLink m_object2D;
    AttributeLink m_object3D;
};

} // namespace Tavrin
