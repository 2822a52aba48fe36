#pragma once

#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/other/ComputedGeometryObject.h"

#include <QStringList>

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Tavrin {

class EquipmentObject;

// One piece of rigging structure: a straight truss, a pipe, an arc, a junction or a truss
// accessory. Its dimensions live in its plan equipment (the EquipmentObject its Object2D link
// names); the member itself stores only the joint bookkeeping of its up to six connection
// faces: the member joined at each face and the coupler text fitted in that joint.
class RigMemberObject : public ComputedGeometryObject
{
    Q_OBJECT

public:
    static constexpr int MaxFaces = 6;
    // Member families as scripts and the asset graph see them.
    enum Family { Truss = 0, Pipe = 1 };

    RigMemberObject();
    ~RigMemberObject() override;

    QString typeName() const override;
    QVariantMap attributesToPersistentMap() const override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;
    SceneObject *duplicate(Document *document) override;
    void regenerateMesh() override;
    UniqueId computedGeometryInputId() const override;

    // The Object2D target when it is equipment, else null.
    EquipmentObject *planEquipment() const;
    // Truss or pipe; a truss without plan equipment. Only straight members can be pipes.
    int kind() const;
    // The family rule for a plan equipment object (null gives a truss).
    static int familyOf(const EquipmentObject *plan);

    // Brace tubes as a triangle soup in member coordinates; never null, empty without braces.
    // The list is shared and never changed once handed out.
    std::shared_ptr<const std::vector<glm::dvec3>> braceSoupLocal() const;
    // Replaces the brace soup. It is derived from the plan equipment and not saved; whoever
    // computes it sets it when the plan equipment changes, so the change itself announces it.
    void setBraceSoupLocal(std::vector<glm::dvec3> soup);

    // The link of face 0 to 5 (StartConnection, EndConnection, Face2Connection ...) and the
    // coupler text of that face; null for any other index.
    AttributeLink *faceConnection(int face);
    const AttributeLink *faceConnection(int face) const;
    AttributeString *faceCoupler(int face);
    const AttributeString *faceCoupler(int face) const;

    // The labels of the named couplers in this member's joints, in face order, for schedules
    // and equipment lists that count couplers. A joint is listed by the one of its two members
    // whose id orders first, so a rig counts each coupler once; direct joints list nothing.
    QStringList jointCouplerLabels() const;

private:
    std::array<AttributeLink, MaxFaces> m_faceConnections;
    std::array<AttributeString, MaxFaces> m_faceCouplers;
    std::shared_ptr<const std::vector<glm::dvec3>> m_braceSoup;
};

} // namespace Tavrin
