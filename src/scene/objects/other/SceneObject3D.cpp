#include "scene/objects/other/SceneObject3D.h"

#include "core/SplitMix.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/StageObject.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tavrin {

namespace {

const QString kMeshVertices = QStringLiteral("MeshVertices");
const QString kMeshEdges = QStringLiteral("MeshEdges");

void appendLittleEndian(char *out, double value)
{
    qToLittleEndian<quint64>(doubleBits(value), out);
}

} // namespace

void SceneObject3D::MeshList::setValue(const std::vector<glm::dvec3> &value)
{
    // Dropped before the change is signalled, so listeners never see the old hash.
    if (value != this->value()) {
        m_owner->invalidateContentHash();
    }
    AttributeVectorList::setValue(value);
}

void SceneObject3D::MeshList::fromVariant(const QVariant &value)
{
    m_owner->invalidateContentHash();
    AttributeVectorList::fromVariant(value);
}

SceneObject3D::SceneObject3D()
{
    addAttribute(&m_meshVertices, kMeshVertices);
    addAttribute(&m_meshEdges, kMeshEdges);
    addAttribute(&m_meshAssetId, QStringLiteral("MeshAssetId"));
    addAttribute(&m_meshFormat, QStringLiteral("MeshFormat"));
    addAttribute(&m_meshPartKey, QStringLiteral("MeshPartKey"));
    addAttribute(&m_pivotOffset, QStringLiteral("PivotOffset"));
    addAttribute(&m_materialColor, QStringLiteral("MaterialColor"));
    addAttribute(&m_meshLocalMin, QStringLiteral("MeshLocalMin"));
    addAttribute(&m_meshLocalMax, QStringLiteral("MeshLocalMax"));
    addAttribute(&m_meshRole, QStringLiteral("MeshRole"));
    addAttribute(&m_csgInputHash, QStringLiteral("CsgInputHash"));
}

SceneObject3D::~SceneObject3D() = default;

QString SceneObject3D::typeName() const
{
    return QStringLiteral("SceneObject3D");
}

void SceneObject3D::recompute()
{
    invalidateContentHash();
    compute2DGeometry();
    compute3DGeometry();
}

void SceneObject3D::setContentHash(quint64 hash)
{
    m_contentHash = hash;
    m_contentHashValid = true;
}

bool SceneObject3D::isDerivedMesh() const
{
    if (!m_meshAssetId.value().isEmpty()) {
        return false;
    }
    const DocumentObject *owner = parentGroup().target();
    return qobject_cast<const ComputedGeometryObject *>(owner) ||
           qobject_cast<const StageObject *>(owner);
}

QByteArray SceneObject3D::packPoints(const std::vector<glm::dvec3> &points)
{
    QByteArray bytes(qsizetype(points.size() * 24), Qt::Uninitialized);
    char *out = bytes.data();
    for (const glm::dvec3 &p : points) {
        appendLittleEndian(out, p.x);
        appendLittleEndian(out + 8, p.y);
        appendLittleEndian(out + 16, p.z);
        out += 24;
    }
    return bytes;
}

QVariantMap SceneObject3D::attributesToPersistentMap() const
{
    QVariantMap map = SceneObject::attributesToPersistentMap();
    if (isDerivedMesh()) {
        map.remove(kMeshVertices);
        map.remove(kMeshEdges);
        return map;
    }
    if (!m_meshVertices.value().empty()) {
        map.insert(kMeshVertices, packPoints(m_meshVertices.value()));
    }
    if (!m_meshEdges.value().empty()) {
        map.insert(kMeshEdges, packPoints(m_meshEdges.value()));
    }
    return map;
}

QRectF SceneObject3D::worldBounds() const
{
    const glm::dmat4 m = worldMatrix();
    const glm::dvec3 pivot = m_pivotOffset.value();
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    const auto include = [&](const glm::dvec3 &p) {
        const glm::dvec4 w = m * glm::dvec4(p - pivot, 1.0);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    };
    const std::vector<glm::dvec3> &vertices = m_meshVertices.value();
    if (!vertices.empty()) {
        for (const glm::dvec3 &v : vertices) {
            include(v);
        }
    } else {
        const glm::dvec3 lo = m_meshLocalMin.value();
        const glm::dvec3 hi = m_meshLocalMax.value();
        if (lo == hi) {
            return QRectF(0.0, 0.0, 0.0, 0.0);
        }
        for (int corner = 0; corner < 8; ++corner) {
            include(glm::dvec3((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                               (corner & 4) ? hi.z : lo.z));
        }
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QList<QPointF> SceneObject3D::keyVertices() const
{
    return {};
}

} // namespace Tavrin
