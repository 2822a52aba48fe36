#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/DocumentObject.h"
#include "scene/objects/Transform3D.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <glm/mat3x3.hpp>

#include <memory>

namespace Tavrin {

class Document;

// Base of every object placed in space: 2D drawing objects, groups, composites, meshes,
// computed geometry, dimensions, actors and equipment. Adds the local placement, visibility
// and lock, the organisation links and the three parent links, and computes world placement
// by walking the parent chain. Location, Rotation and Scale are relative to the effective
// parent: the scene object AttachParent resolves to, else the one ParentGroup resolves to.
//
// A damaged file can hold cyclic parent chains, so every walk up the chain is bounded and the
// attach relay never re-enters an object it is already relaying for. Nothing here caches
// world placement: a change anywhere up the chain is seen at once.
class SceneObject : public DocumentObject
{
    Q_OBJECT

public:
    // Walk limits of the parent chain.
    static constexpr int kMaxParentWalk = 4096;
    static constexpr int kMaxCycleCheckWalk = 4095;

    // While above zero every duplicate drops its ParentAsset link. Code that copies template
    // objects into other objects raises it around its duplicate calls (DropAssetLinkScope).
    static int s_dropAssetLinkDepth;

    class DropAssetLinkScope
    {
    public:
        DropAssetLinkScope() { ++s_dropAssetLinkDepth; }
        ~DropAssetLinkScope() { --s_dropAssetLinkDepth; }
        DropAssetLinkScope(const DropAssetLinkScope &) = delete;
        DropAssetLinkScope &operator=(const DropAssetLinkScope &) = delete;
    };

    SceneObject();
    ~SceneObject() override;

    QString typeName() const override;
    void recompute() override;
    std::vector<AttributeDefinition> attributeDescriptions() const override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;
    void onAssignedToContainer() override;
    void onRecreatedFromHistory() override;

    // Extent in world plan coordinates; empty (0, 0, 0, 0) by default.
    virtual QRectF worldBounds() const;
    // Characteristic points in world plan coordinates; none by default.
    virtual QList<QPointF> keyVertices() const;
    virtual void applyScaleAround(const Transform3D &captured, double factor, double cx, double cy);
    // A top-level copy in the target document at this object's world placement, or null.
    virtual SceneObject *duplicate(Document *document);
    virtual void compute2DGeometry();
    virtual void compute3DGeometry();

    // --- placement ------------------------------------------------------------------------
    Transform3D localTransform() const;
    // Writes Location, Rotation and Scale through their setters, in that order.
    void setLocalTransform(const Transform3D &transform);
    // The AttachParent scene object, else the ParentGroup scene object, else null.
    SceneObject *effectiveParent() const;
    glm::dmat4 worldMatrix() const;
    Transform3D worldTransform() const;
    // Uses only the world Z rotation and the world X and Y scale.
    QPointF localToWorld(const QPointF &local) const;
    // The local point (x, y, 0) through the full world placement, X and Y rotations included.
    QPointF localToWorldPlan(const QPointF &local) const;
    QPointF worldToLocal(const QPointF &world) const;
    glm::dvec3 worldDeltaToParentLocal(const glm::dvec3 &delta) const;
    glm::dvec3 worldPointToParentLocal(const glm::dvec3 &point) const;
    glm::dvec3 baselineWorldLocation(const Transform3D &captured) const;
    bool wouldCreateParentCycle(const DocumentObject *candidate) const;
    // Whether an ancestor (not the object itself) is in the set.
    bool ridesAnyOf(const QSet<const SceneObject *> &set) const;
    bool isOnLockedDesignLayer() const;
    void syncAttachParentConnection();

    // --- edits of a captured placement ------------------------------------------------------
    void applyTranslation(const Transform3D &captured, double dx, double dy);
    void applyTranslation3D(const Transform3D &captured, const glm::dvec3 &delta);
    // Counter-clockwise about the vertical axis through the world plan point (cx, cy).
    void applyRotationAround(const Transform3D &captured, double angle, double cx, double cy);
    // A zero or non-finite axis leaves the object unchanged.
    void applyRotationAround3D(const Transform3D &captured, const glm::dvec3 &axis, double angle,
                               const glm::dvec3 &pivot);
    // angle is the angle rotation represents; it decides how many whole turns are kept.
    void applyWorldRotation(const Transform3D &captured, const glm::dmat3 &rotation,
                            const glm::dvec3 &pivot, double angle);

    // --- copies ---------------------------------------------------------------------------
    // A copy of every attribute, with its own id and an empty SortKey, in no document; links
    // hold the copied ids, unresolved. Null when the factory makes no scene object of the type.
    std::unique_ptr<SceneObject> createUnaddedClone() const;
    // Adds the clone to the document, resolves its links, detaches it to top level at the
    // same world placement and fits it to its container. Returns the clone, or null (and
    // drops it) without a document.
    static SceneObject *finalizeClone(std::unique_ptr<SceneObject> clone, Document *document);

    // --- attributes -----------------------------------------------------------------------
    AttributeVector &location() { return m_location; }
    const AttributeVector &location() const { return m_location; }
    AttributeVector &rotation() { return m_rotation; }
    const AttributeVector &rotation() const { return m_rotation; }
    AttributeVector &scale() { return m_scale; }
    const AttributeVector &scale() const { return m_scale; }
    AttributeBool &visible() { return m_visible; }
    const AttributeBool &visible() const { return m_visible; }
    AttributeBool &locked() { return m_locked; }
    const AttributeBool &locked() const { return m_locked; }
    AttributeLink &designLayer() { return m_designLayer; }
    const AttributeLink &designLayer() const { return m_designLayer; }
    AttributeLink &objectType() { return m_objectType; }
    const AttributeLink &objectType() const { return m_objectType; }
    AttributeLink &department() { return m_department; }
    const AttributeLink &department() const { return m_department; }
    AttributeLink &parentGroup() { return m_parentGroup; }
    const AttributeLink &parentGroup() const { return m_parentGroup; }
    AttributeLink &attachParent() { return m_attachParent; }
    const AttributeLink &attachParent() const { return m_attachParent; }
    AttributeLink &parentAsset() { return m_parentAsset; }
    const AttributeLink &parentAsset() const { return m_parentAsset; }
    AttributeString &sourceFile() { return m_sourceFile; }
    const AttributeString &sourceFile() const { return m_sourceFile; }

private:
    void relayAttachedChange();

    AttributeVector m_location;
    AttributeVector m_rotation;
    AttributeVector m_scale{glm::dvec3(1.0, 1.0, 1.0)};
    AttributeBool m_visible{true};
    AttributeBool m_locked;
    AttributeLink m_designLayer;
    AttributeLink m_objectType;
    AttributeLink m_department;
    AttributeLink m_parentGroup;
    AttributeLink m_attachParent;
    AttributeLink m_parentAsset;
    AttributeString m_sourceFile;

    QPointer<SceneObject> m_followed;
    QMetaObject::Connection m_followConnection;
    bool m_relaying = false;
};

} // namespace Tavrin
