#include "scene/objects/other/ComputedGeometryObject.h"

#include "core/Document.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/ExtrusionMesh.h"
#include "scene/objects/other/SceneObject3D.h"

namespace Tavrin {

ComputedGeometryObject::ComputedGeometryObject()
{
    addAttribute(&m_object2D, QStringLiteral("Object2D"));
    addAttribute(&m_object3D, QStringLiteral("Object3D"));
}

ComputedGeometryObject::~ComputedGeometryObject() = default;

QString ComputedGeometryObject::typeName() const
{
    return QStringLiteral("ComputedGeometryObject");
}

ComputedGeometryObject *ComputedGeometryObject::wrap(SceneObject2D *plan, Document *document)
{
    if (!plan || !document || plan->parentGroup().target()) {
        return nullptr;
    }
    DocumentObject *layer = plan->designLayer().target();
    DocumentObject *type = plan->objectType().target();
    auto *wrapper = document->addObject<ComputedGeometryObject>(layer, type);
    auto *mesh = document->addObject<SceneObject3D>(layer, type);
    if (!wrapper) {
        return nullptr;
    }
    const glm::dvec3 at = plan->location().value();
    wrapper->location().setValue(glm::dvec3(at.x, at.y, 0.0));
    plan->location().setValue(glm::dvec3(0.0, 0.0, at.z));
    wrapper->children().addLink(plan);
    plan->parentGroup().setLink(wrapper);
    wrapper->m_object2D.setLink(plan);
    if (mesh) {
        wrapper->children().addLink(mesh);
        mesh->parentGroup().setLink(wrapper);
        wrapper->m_object3D.setLink(mesh);
    }
    wrapper->regenerateMesh();
    return wrapper;
}

void ComputedGeometryObject::regenerateMesh()
{
    auto *plan = qobject_cast<SceneObject2D *>(m_object2D.target());
    auto *mesh = qobject_cast<SceneObject3D *>(m_object3D.target());
    if (!plan || !mesh) {
        return;
    }
    const double height = plan->extrudeHeight().value();
    const QList<QPointF> outline = plan->extrusionFootprintLocal(48);
    std::vector<glm::dvec3> triangles;
    std::vector<glm::dvec3> edges;
    if (outline.size() >= 2 && height != 0.0) {
        const bool closed = plan->extrusionFootprintClosed();
        triangles = ExtrusionMesh::build(outline, 0.0, height, closed);
        edges = ExtrusionMesh::buildEdges(outline, 0.0, height, closed);
        // The solid lies where the plan object lies, in this object's coordinates.
        const glm::dmat4 placement = plan->localTransform().toMatrix();
        for (glm::dvec3 &p : triangles) {
            p = glm::dvec3(placement * glm::dvec4(p, 1.0));
        }
        for (glm::dvec3 &p : edges) {
            p = glm::dvec3(placement * glm::dvec4(p, 1.0));
        }
    }
    mesh->invalidateContentHash();
    mesh->meshVertices().setValue(triangles);
    mesh->meshEdges().setValue(edges);
}

void ComputedGeometryObject::regenerateDerivedGeometry()
{
    auto *mesh = qobject_cast<SceneObject3D *>(m_object3D.target());
    if (mesh && mesh->meshAssetId().value().isEmpty()) {
        regenerateMesh();
    }
}

SceneObject *ComputedGeometryObject::duplicate(Document *document)
{
    SceneGroup *copy = duplicateGroup(document);
    auto *computed = qobject_cast<ComputedGeometryObject *>(copy);
    if (!computed) {
        return copy;
    }
    // The copied mesh object already carries the geometry; only the part links are re-aimed.
    SceneObject2D *plan = nullptr;
    SceneObject3D *mesh = nullptr;
    for (DocumentObject *member : computed->children().targets()) {
        if (auto *p = qobject_cast<SceneObject2D *>(member)) {
            plan = p;
        }
        if (auto *m = qobject_cast<SceneObject3D *>(member)) {
            mesh = m;
        }
    }
    computed->m_object2D.setLink(plan);
    computed->m_object3D.setLink(mesh);
    return computed;
}

} // namespace Tavrin
