#pragma once

#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/AttributeVectorList.h"
#include "scene/objects/SceneObject.h"

namespace Tavrin {

// A placed mesh: inline triangle and edge lists in local mesh coordinates, or a reference to
// a mesh among the document's assets with its local box standing in for the vertices. A mesh
// point p lands at worldMatrix * (p - PivotOffset).
//
// Other code caches a hash of the mesh content on the object. Every path that can change the
// mesh lists (setters, undo and redo, merging, the clipboard, scripts, loading) goes through
// the lists' own attribute, which drops the cached hash, so no view can show a mesh that was
// undone.
class SceneObject3D : public SceneObject
{
    Q_OBJECT

public:
    // The mesh lists: an ordinary vector list that forgets its owner's content hash whenever
    // its value is replaced, however that happens.
    class MeshList : public AttributeVectorList
    {
    public:
        explicit MeshList(SceneObject3D *owner) : m_owner(owner) {}
        void setValue(const std::vector<glm::dvec3> &value);
        void fromVariant(const QVariant &value) override;

    private:
        SceneObject3D *m_owner;
    };

    SceneObject3D();
    ~SceneObject3D() override;

    QString typeName() const override;
    void recompute() override;
    QVariantMap attributesToPersistentMap() const override;
    // The mesh's extent on the plan; empty without vertices and with an empty local box.
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;

    // Whether the mesh is derived from its owner and rebuilt after loading, so the file does
    // not carry its lists.
    bool isDerivedMesh() const;

    // The cached 64-bit hash of the mesh content, computed and stored by its users.
    bool isContentHashValid() const { return m_contentHashValid; }
    quint64 contentHash() const { return m_contentHash; }
    void setContentHash(quint64 hash);
    void invalidateContentHash() { m_contentHashValid = false; }

    // Little-endian binary64 triples, 24 bytes a point: the stored form of a non-empty list.
    static QByteArray packPoints(const std::vector<glm::dvec3> &points);

    MeshList &meshVertices() { return m_meshVertices; }
    const MeshList &meshVertices() const { return m_meshVertices; }
    MeshList &meshEdges() { return m_meshEdges; }
    const MeshList &meshEdges() const { return m_meshEdges; }
    AttributeString &meshAssetId() { return m_meshAssetId; }
    const AttributeString &meshAssetId() const { return m_meshAssetId; }
    AttributeString &meshFormat() { return m_meshFormat; }
    const AttributeString &meshFormat() const { return m_meshFormat; }
    AttributeString &meshPartKey() { return m_meshPartKey; }
    const AttributeString &meshPartKey() const { return m_meshPartKey; }
    AttributeVector &pivotOffset() { return m_pivotOffset; }
    const AttributeVector &pivotOffset() const { return m_pivotOffset; }
    AttributeInt &materialColor() { return m_materialColor; }
    const AttributeInt &materialColor() const { return m_materialColor; }
    AttributeVector &meshLocalMin() { return m_meshLocalMin; }
    const AttributeVector &meshLocalMin() const { return m_meshLocalMin; }
    AttributeVector &meshLocalMax() { return m_meshLocalMax; }
    const AttributeVector &meshLocalMax() const { return m_meshLocalMax; }
    AttributeInt &meshRole() { return m_meshRole; }
    const AttributeInt &meshRole() const { return m_meshRole; }
    AttributeString &csgInputHash() { return m_csgInputHash; }
    const AttributeString &csgInputHash() const { return m_csgInputHash; }

private:
    MeshList m_meshVertices{this};
    MeshList m_meshEdges{this};
    AttributeString m_meshAssetId;
    AttributeString m_meshFormat;
    AttributeString m_meshPartKey;
    AttributeVector m_pivotOffset;
    AttributeInt m_materialColor;
    AttributeVector m_meshLocalMin;
    AttributeVector m_meshLocalMax;
    AttributeInt m_meshRole;
    AttributeString m_csgInputHash;

    quint64 m_contentHash = 0;
    bool m_contentHashValid = false;
};

} // namespace Tavrin
