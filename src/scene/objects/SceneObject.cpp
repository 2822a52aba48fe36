#include "scene/objects/SceneObject.h"

#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "core/DocumentObjectFactory.h"
#include "scene/data/DesignLayer.h"
#include "scene/objects/GeneralSceneDescription.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <numbers>

namespace Tavrin {

namespace {

// A relay chain longer than this is not followed further; it keeps a pathological chain read
// from a file from exhausting the stack.
constexpr int kMaxRelayDepth = 1024;
int g_relayDepth = 0;

AttributeDefinition describe(const QString &key, AttributeType type, QuantityKind quantity)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.label = key;
    definition.type = type;
    definition.quantity = quantity;
    definition.editorVisible = true;
    return definition;
}

} // namespace

int SceneObject::s_dropAssetLinkDepth = 0;

SceneObject::SceneObject()
{
    addAttribute(&m_location, QStringLiteral("Location"));
    addAttribute(&m_rotation, QStringLiteral("Rotation"));
    addAttribute(&m_scale, QStringLiteral("Scale"));
    addAttribute(&m_visible, QStringLiteral("Visible"));
    addAttribute(&m_locked, QStringLiteral("Locked"));
    addAttribute(&m_designLayer, QStringLiteral("DesignLayer"));
    addAttribute(&m_objectType, QStringLiteral("ObjectType"));
    addAttribute(&m_department, QStringLiteral("Department"));
    addAttribute(&m_parentGroup, QStringLiteral("ParentGroup"));
    addAttribute(&m_attachParent, QStringLiteral("AttachParent"));
    addAttribute(&m_parentAsset, QStringLiteral("ParentAsset"));
    addAttribute(&m_sourceFile, QStringLiteral("SourceFile"));
    // Every change of AttachParent passes through objectChanged, so the relay follows it
    // without further wiring.
    connect(this, &DocumentObject::objectChanged, this, &SceneObject::syncAttachParentConnection);
}

SceneObject::~SceneObject()
{
    QObject::disconnect(m_followConnection);
}

QString SceneObject::typeName() const
{
    return QStringLiteral("SceneObject");
}

void SceneObject::recompute()
{
    compute2DGeometry();
    compute3DGeometry();
}

std::vector<AttributeDefinition> SceneObject::attributeDescriptions() const
{
    const std::vector<AttributeDefinition> own = {
        describe(QStringLiteral("Location"), AttributeType::Vector, QuantityKind::Length),
        describe(QStringLiteral("Rotation"), AttributeType::Vector, QuantityKind::Angle),
        describe(QStringLiteral("Scale"), AttributeType::Vector, QuantityKind::Ratio),
        describe(QStringLiteral("DesignLayer"), AttributeType::Reference, QuantityKind::None),
        describe(QStringLiteral("ObjectType"), AttributeType::Reference, QuantityKind::None),
        describe(QStringLiteral("Department"), AttributeType::Reference, QuantityKind::None),
    };
    std::vector<AttributeDefinition> base = DocumentObject::attributeDescriptions();
    QSet<QString> baseKeys;
    for (const AttributeDefinition &definition : base) {
        baseKeys.insert(definition.key);
    }
    std::vector<AttributeDefinition> result;
    result.reserve(own.size() + base.size());
    for (const AttributeDefinition &definition : own) {
        if (!baseKeys.contains(definition.key)) {
            result.push_back(definition);
        }
    }
    for (AttributeDefinition &definition : base) {
        result.push_back(std::move(definition));
    }
    return result;
}

QRectF SceneObject::worldBounds() const
{
    return QRectF(0.0, 0.0, 0.0, 0.0);
}

QList<QPointF> SceneObject::keyVertices() const
{
    return {};
}

void SceneObject::compute2DGeometry() {}
void SceneObject::compute3DGeometry() {}

// --- placement -------------------------------------------------------------------------------

Transform3D SceneObject::localTransform() const
{
    return Transform3D{m_location.value(), m_rotation.value(), m_scale.value()};
}

void SceneObject::setLocalTransform(const Transform3D &transform)
{
    m_location.setValue(transform.location);
    m_rotation.setValue(transform.rotation);
    m_scale.setValue(transform.scale);
}

SceneObject *SceneObject::effectiveParent() const
{
    if (auto *attached = qobject_cast<SceneObject *>(m_attachParent.target())) {
        return attached;
    }
    return qobject_cast<SceneObject *>(m_parentGroup.target());
}

glm::dmat4 SceneObject::worldMatrix() const
{
    glm::dmat4 m = localTransform().toMatrix();
    const SceneObject *p = this;
    for (int step = 0; step < kMaxParentWalk; ++step) {
        const SceneObject *q = p->effectiveParent();
        if (!q || q == this) {
            break;
        }
        m = q->localTransform().toMatrix() * m;
        p = q;
    }
    return m;
}

Transform3D SceneObject::worldTransform() const
{
    const SceneObject *parent = effectiveParent();
    if (!parent || parent == this) {
        // A top-level object reports exactly the values the user entered.
        return localTransform();
    }
    return decomposeTransform(worldMatrix());
}

QPointF SceneObject::localToWorld(const QPointF &local) const
{
    const Transform3D t = worldTransform();
    const double a = t.rotation.z;
    const double x = local.x() * t.scale.x;
    const double y = local.y() * t.scale.y;
    return QPointF(t.location.x + std::cos(a) * x - std::sin(a) * y,
                   t.location.y + std::sin(a) * x + std::cos(a) * y);
}

QPointF SceneObject::localToWorldPlan(const QPointF &local) const
{
    const glm::dvec4 p = worldTransform().toMatrix() * glm::dvec4(local.x(), local.y(), 0.0, 1.0);
    return QPointF(p.x, p.y);
}

QPointF SceneObject::worldToLocal(const QPointF &world) const
{
    const Transform3D t = worldTransform();
    const double a = t.rotation.z;
    const double dx = world.x() - t.location.x;
    const double dy = world.y() - t.location.y;
    const double sx = std::abs(t.scale.x) > 1e-12 ? t.scale.x : 1.0;
    const double sy = std::abs(t.scale.y) > 1e-12 ? t.scale.y : 1.0;
    return QPointF((std::cos(a) * dx + std::sin(a) * dy) / sx,
                   (std::cos(a) * dy - std::sin(a) * dx) / sy);
}

glm::dvec3 SceneObject::worldDeltaToParentLocal(const glm::dvec3 &delta) const
{
    const SceneObject *parent = effectiveParent();
    if (!parent || parent == this) {
        return delta;
    }
    return glm::dvec3(glm::inverse(parent->worldMatrix()) * glm::dvec4(delta, 0.0));
}

glm::dvec3 SceneObject::worldPointToParentLocal(const glm::dvec3 &point) const
{
    const SceneObject *parent = effectiveParent();
    if (!parent || parent == this) {
        return point;
    }
    return glm::dvec3(glm::inverse(parent->worldMatrix()) * glm::dvec4(point, 1.0));
}

glm::dvec3 SceneObject::baselineWorldLocation(const Transform3D &captured) const
{
    const SceneObject *parent = effectiveParent();
    if (!parent || parent == this) {
        return captured.location;
    }
    return glm::dvec3(parent->worldMatrix() * glm::dvec4(captured.location, 1.0));
}

bool SceneObject::wouldCreateParentCycle(const DocumentObject *candidate) const
{
    const auto *start = qobject_cast<const SceneObject *>(candidate);
    if (!start) {
        return false;
    }
    if (start == this) {
        return true;
    }
    const SceneObject *p = start;
    for (int step = 0; step < kMaxCycleCheckWalk; ++step) {
        p = p->effectiveParent();
        if (!p) {
            return false;
        }
        if (p == this) {
            return true;
        }
    }
    return false;
}

bool SceneObject::ridesAnyOf(const QSet<const SceneObject *> &set) const
{
    if (set.isEmpty()) {
        return false;
    }
    const SceneObject *p = effectiveParent();
    if (!p || p == this) {
        return false;
    }
    for (int step = 0; step < kMaxParentWalk; ++step) {
        if (set.contains(p)) {
            return true;
        }
        const SceneObject *q = p->effectiveParent();
        if (!q || q == p || q == this) {
            return false;
        }
        p = q;
    }
    return false;
}

bool SceneObject::isOnLockedDesignLayer() const
{
    const auto *layer = qobject_cast<const DesignLayer *>(m_designLayer.target());
    return layer && layer->locked().value();
}

void SceneObject::syncAttachParentConnection()
{
    auto *next = qobject_cast<SceneObject *>(m_attachParent.target());
    if (next == this) {
        next = nullptr; // attached to itself means no parent
    }
    SceneObject *followed = m_followed.data();
    if (next == followed) {
        return;
    }
    QObject::disconnect(m_followConnection);
    m_followConnection = {};
    m_followed = next;
    if (next) {
        m_followConnection =
            connect(next, &DocumentObject::objectChanged, this, &SceneObject::relayAttachedChange);
    }
}

void SceneObject::relayAttachedChange()
{
    // An object that is already relaying stops the relay: a cyclic AttachParent chain read from
    // a file would otherwise signal round the cycle for ever.
    if (m_relaying || g_relayDepth >= kMaxRelayDepth) {
        return;
    }
    QPointer<SceneObject> self(this);
    m_relaying = true;
    ++g_relayDepth;
    emit objectChanged();
    --g_relayDepth;
    if (self) {
        m_relaying = false;
    }
}

void SceneObject::onRecreatedFromHistory()
{
    syncAttachParentConnection();
}

void SceneObject::onAssignedToContainer()
{
    syncAttachParentConnection();
    if (!sortKey().value().isEmpty()) {
        return;
    }
    Document *doc = document();
    if (auto *layer = qobject_cast<DesignLayer *>(m_designLayer.target())) {
        sortKey().setValue(layer->mintSortKey(doc));
        return;
    }
    if (!doc) {
        return;
    }
    auto *canvas = qobject_cast<GeneralSceneDescription *>(doc->containerOf(this));
    if (canvas && !canvas->usesDesignOrganization()) {
        sortKey().setValue(canvas->mintSortKey());
    }
}

void SceneObject::onReferencedObjectRemoved(DocumentObject *removed)
{
    DocumentObject::onReferencedObjectRemoved(removed);
    if (!removed) {
        return;
    }
    const UniqueId removedId = removed->id();
    if (m_designLayer.targetId() == removedId) {
        Document *doc = document();
        m_designLayer.setLink(doc ? doc->layerReplacement() : nullptr);
    }
    if (m_objectType.targetId() == removedId) {
        m_objectType.setLink(nullptr);
    }
    if (m_department.targetId() == removedId) {
        m_department.setLink(nullptr);
    }
    if (m_parentAsset.targetId() == removedId) {
        m_parentAsset.setLink(nullptr);
    }
    if (m_attachParent.targetId() == removedId) {
        // Computed while the link still resolves, so the object stays where it was.
        const glm::dmat4 world = worldMatrix();
        m_attachParent.setLink(nullptr);
        setLocalTransform(decomposeTransform(world));
    }
}

// --- edits of a captured placement ----------------------------------------------------------

void SceneObject::applyTranslation(const Transform3D &captured, double dx, double dy)
{
    m_location.setValue(captured.location + worldDeltaToParentLocal(glm::dvec3(dx, dy, 0.0)));
}

void SceneObject::applyTranslation3D(const Transform3D &captured, const glm::dvec3 &delta)
{
    m_location.setValue(captured.location + worldDeltaToParentLocal(delta));
}

void SceneObject::applyRotationAround(const Transform3D &captured, double angle, double cx,
                                      double cy)
{
    const SceneObject *parent = effectiveParent();
    if (parent && parent != this) {
        applyWorldRotation(captured, glm::dmat3(rotationZ(angle)), glm::dvec3(cx, cy, 0.0), angle);
        return;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const glm::dvec3 &p = captured.location;
    m_location.setValue(glm::dvec3(cx + c * (p.x - cx) - s * (p.y - cy),
                                   cy + s * (p.x - cx) + c * (p.y - cy), p.z));
    m_rotation.setValue(captured.rotation + glm::dvec3(0.0, 0.0, angle));
}

void SceneObject::applyRotationAround3D(const Transform3D &captured, const glm::dvec3 &axis,
                                        double angle, const glm::dvec3 &pivot)
{
    const double length = glm::length(axis);
    if (!std::isfinite(length) || length <= 1e-12) {
        return; // no axis to turn about; normalising would write NaN into the placement
    }
    const glm::dvec3 k = axis / length;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    glm::dmat3 cross(0.0);
    cross[0] = glm::dvec3(0.0, k.z, -k.y);
    cross[1] = glm::dvec3(-k.z, 0.0, k.x);
    cross[2] = glm::dvec3(k.y, -k.x, 0.0);
    const glm::dmat3 rotation = glm::dmat3(c) + s * cross + (1.0 - c) * glm::outerProduct(k, k);
    applyWorldRotation(captured, rotation, pivot, angle);
}

void SceneObject::applyWorldRotation(const Transform3D &captured, const glm::dmat3 &rotation,
                                     const glm::dvec3 &pivot, double angle)
{
    const SceneObject *parent = effectiveParent();
    const bool hasParent = parent && parent != this;
    const glm::dmat4 parentWorld = hasParent ? parent->worldMatrix() : glm::dmat4(1.0);

    const glm::dvec3 origin(parentWorld * glm::dvec4(captured.location, 1.0));
    glm::dvec3 moved = pivot + rotation * (origin - pivot);
    if (hasParent) {
        moved = glm::dvec3(glm::inverse(parentWorld) * glm::dvec4(moved, 1.0));
    }
    m_location.setValue(moved);

    const glm::dmat3 parentAxes(parentWorld);
    const glm::dmat3 local = glm::inverse(parentAxes) * rotation * parentAxes;
    glm::dvec3 turned = captured.rotation;
    const bool aboutLocalZ = std::abs(local[0][2]) < 1e-9 && std::abs(local[1][2]) < 1e-9 &&
                             std::abs(local[2][0]) < 1e-9 && std::abs(local[2][1]) < 1e-9 &&
                             local[2][2] > 0.0;
    if (aboutLocalZ) {
        // The requested angle decides the whole turns: a full turn adds 2 pi, not nothing.
        const double requested = glm::determinant(parentAxes) < 0.0 ? -angle : angle;
        const double actual = std::atan2(local[0][1], local[0][0]);
        turned.z = captured.rotation.z + requested +
                   std::remainder(actual - requested, 2.0 * std::numbers::pi);
    } else {
        const Transform3D orientation{glm::dvec3(0.0), captured.rotation, glm::dvec3(1.0)};
        turned = decomposeTransform(glm::dmat4(local) * orientation.toMatrix()).rotation;
    }
    m_rotation.setValue(turned);
}

void SceneObject::applyScaleAround(const Transform3D &captured, double factor, double cx, double cy)
{
    const glm::dvec3 base = baselineWorldLocation(captured);
    const glm::dvec3 world(cx + factor * (base.x - cx), cy + factor * (base.y - cy), base.z);
    m_location.setValue(worldPointToParentLocal(world));
    m_scale.setValue(captured.scale * factor);
}

// --- copies ----------------------------------------------------------------------------------

std::unique_ptr<SceneObject> SceneObject::createUnaddedClone() const
{
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(typeName()));
    if (!qobject_cast<SceneObject *>(made.get())) {
        return {};
    }
    std::unique_ptr<SceneObject> clone(static_cast<SceneObject *>(made.release()));
    const QVariantMap state = attributesToVariantMap();
    clone->restoreState(state);
    clone->sortKey().fromVariant(QString()); // the copy gets its own stacking key
    return clone;
}

SceneObject *SceneObject::finalizeClone(std::unique_ptr<SceneObject> clone, Document *document)
{
    if (!clone || !document) {
        return nullptr;
    }
    if (s_dropAssetLinkDepth > 0) {
        clone->m_parentAsset.fromVariant(QString());
    }
    clone->setDocument(document);
    if (DocumentObject *container = document->activeContainer()) {
        if (container->acceptsMember(clone.get()) && !container->containsMember(clone.get())) {
            container->addMember(clone.get());
        }
    }
    auto *added = static_cast<SceneObject *>(document->addObject(std::move(clone)));
    for (Attribute *link : added->linkAttributes()) {
        link->resolveLinks(document);
    }
    if (added->m_attachParent.target()) {
        const glm::dmat4 world = added->worldMatrix();
        added->m_attachParent.setLink(nullptr);
        added->setLocalTransform(decomposeTransform(world));
        if (added->m_parentGroup.target()) {
            added->m_parentGroup.setLink(nullptr);
        }
    } else if (added->m_parentGroup.target()) {
        const glm::dmat4 world = added->worldMatrix();
        added->m_parentGroup.setLink(nullptr);
        added->setLocalTransform(decomposeTransform(world));
    }
    const DocumentObject *container = document->containerOf(added);
    if (container && !container->usesDesignOrganization()) {
        added->m_designLayer.setLink(nullptr);
        added->m_objectType.setLink(nullptr);
        added->m_department.setLink(nullptr);
    }
    added->onAssignedToContainer();
    return added;
}

SceneObject *SceneObject::duplicate(Document *document)
{
    if (!document) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> clone = createUnaddedClone();
    if (!clone) {
        return nullptr;
    }
    return finalizeClone(std::move(clone), document);
}

} // namespace Tavrin
