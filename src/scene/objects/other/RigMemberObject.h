#pragma once

#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/ConnectionFace.h"
#include "scene/objects/other/TrussConnectionPoint.h"

#include <QList>

#include <QStringList>

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace Tavrin {

class Document;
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
    // Which chords take a hang: the bottom or top chords of the section, all of them, or the
    // lower ones (all but those well above the lowest).
    enum ChordSide { BottomChords = 0, TopChords = 1, AllChords = 2, LowerChords = 3 };

    // One chord a hang can sit on, in world coordinates, with its place in the section.
    struct AttachmentChord
    {
        glm::dvec3 start{0.0};
        glm::dvec3 end{0.0};
        double radius = 0.0;
        double lateral = 0.0;
        double vertical = 0.0;
    };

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

    // Puts a plan equipment object under a new member at the location, turned by the plan
    // rotation about Z (the type "Straight Truss" given to equipment without a type). Null for
    // a null document or equipment. Recorded in the open transaction.
    static RigMemberObject *wrapGeneric(Document *document, EquipmentObject *equipment,
                                        const glm::dvec3 &location, double planRotation);

    // Dimensions read from the plan equipment. Length along the local X axis ("length",
    // 20000); width across it (a pipe's "diameter", 483, else "width", 3000); section height
    // ("height", the width when absent).
    double memberLength() const;
    double memberWidth() const;
    double memberHeight() const;
    // The centre line's two ends in world coordinates (straight members; none for other forms
    // or a length not above 1e-9).
    std::vector<glm::dvec3> centreLineWorld() const;
    // The chords of a straight member on that side in world coordinates; a pipe has one chord on
    // its axis. None for other forms or a length not above 1e-9.
    std::vector<AttachmentChord> attachmentChordsWorld(int side) const;

    // The stored connection points of the plan equipment ("connectionPoints"), in face order.
    QList<TrussConnectionPoint> storedConnectionPoints() const;
    // The faces of a straight member (0 at its start, 1 at its end, placed by the stored
    // points that carry a position) in world coordinates; none for other forms yet.
    std::vector<ConnectionFace> connectionFaces() const;
    // The stored point behind a face; an empty point for an unknown member or index.
    static TrussConnectionPoint connectionPointOf(Document *document, const ConnectionFace &face);
    // The joining rule between two faces' stored points; refused for a face the member lacks.
    static TrussJoin joinResolution(const RigMemberObject *a, int faceA, const RigMemberObject *b,
                                    int faceB);
    // Links the two faces to each other and records the coupler text on both.
    static void connect(RigMemberObject *a, int faceA, RigMemberObject *b, int faceB,
                        const TrussCoupler &coupler);

    // The Euler rotation (radians) that lays a member's axis (local +X) along the direction,
    // rolled about that axis; a vertical direction (|z| > 0.999999) pitches by -/+ pi/2.
    static glm::dvec3 alongRotation(const glm::dvec3 &direction, double roll);

    // Whether the plan equipment is a truss accessory, and whether that accessory sits in line
    // between two trusses (here: both of its end faces are joined).
    bool isAccessory() const;
    bool isInlineAccessory() const;
    // Whether the plan equipment is a corner or hinge junction.
    bool isJunction() const;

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

// The free faces of every member of the document, in document order.
std::vector<ConnectionFace> collectFreeConnectionFaces(Document *document);
// The free faces of the members joined (face to face, any depth) with the member.
std::vector<ConnectionFace> freeConnectionFacesInSpan(Document *document, const UniqueId &memberId);

} // namespace Tavrin
