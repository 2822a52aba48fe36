#include "scene/objects/other/SceneGroup.h"

#include "core/Document.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <limits>

namespace Tavrin {

namespace {

// Deeper nesting than this is not walked: real groups nest a handful of levels, and a chain
// read from a damaged file must not exhaust the stack.
constexpr int kMaxNesting = 256;

int g_measureDepth = 0;
int g_duplicateDepth = 0;

// Marks a group as being walked for one kind of walk; a group already marked is not entered
// again, which is what ends a cycle.
class WalkGuard
{
public:
    WalkGuard(bool &busy, int &depth)
        : m_busy(busy), m_depth(depth), m_entered(!busy && depth < kMaxNesting)
    {
        if (m_entered) {
            m_busy = true;
            ++m_depth;
        }
    }
    ~WalkGuard()
    {
        if (m_entered) {
            m_busy = false;
            --m_depth;
        }
    }
    WalkGuard(const WalkGuard &) = delete;
    WalkGuard &operator=(const WalkGuard &) = delete;

    bool entered() const { return m_entered; }

private:
    bool &m_busy;
    int &m_depth;
    bool m_entered;
};

void collectDescendants(const SceneGroup *group, QList<SceneObject *> &out,
                        QSet<const SceneGroup *> &expanded, int depth)
{
    if (depth >= kMaxNesting || expanded.contains(group)) {
        return;
    }
    expanded.insert(group);
    const std::vector<DocumentObject *> members = group->children().targets();
    for (DocumentObject *member : members) {
        auto *scene = qobject_cast<SceneObject *>(member);
        if (!scene) {
            continue;
        }
        out.append(scene);
        if (const auto *inner = qobject_cast<const SceneGroup *>(scene)) {
            collectDescendants(inner, out, expanded, depth + 1);
        }
    }
}

} // namespace

SceneGroup::SceneGroup()
{
    addAttribute(&m_children, QStringLiteral("Children"));
}

SceneGroup::~SceneGroup() = default;

QString SceneGroup::typeName() const
{
    return QStringLiteral("SceneGroup");
}

void SceneGroup::onReferencedObjectRemoved(DocumentObject *removed)
{
    SceneObject::onReferencedObjectRemoved(removed);
    if (removed && m_children.containsId(removed->id())) {
        m_children.removeLinkWithoutNotify(removed);
    }
}

QRectF SceneGroup::worldBounds() const
{
    WalkGuard guard(m_measuring, g_measureDepth);
    if (!guard.entered()) {
        return QRectF(0.0, 0.0, 0.0, 0.0);
    }
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    bool any = false;
    const std::vector<DocumentObject *> members = m_children.targets();
    for (DocumentObject *member : members) {
        const auto *scene = qobject_cast<const SceneObject *>(member);
        if (!scene) {
            continue;
        }
        const QRectF b = scene->worldBounds();
        if (b.width() == 0.0 && b.height() == 0.0) {
            continue;
        }
        any = true;
        minX = std::min(minX, b.x());
        minY = std::min(minY, b.y());
        maxX = std::max(maxX, b.x() + b.width());
        maxY = std::max(maxY, b.y() + b.height());
    }
    if (!any) {
        return QRectF(0.0, 0.0, 0.0, 0.0);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QList<QPointF> SceneGroup::keyVertices() const
{
    const QRectF b = worldBounds();
    if (b.width() == 0.0 && b.height() == 0.0) {
        return {};
    }
    return {QPointF(b.x(), b.y()), QPointF(b.x() + b.width(), b.y()),
            QPointF(b.x() + b.width(), b.y() + b.height()), QPointF(b.x(), b.y() + b.height())};
}

QList<SceneObject *> SceneGroup::descendantSceneObjects() const
{
    QList<SceneObject *> out;
    QSet<const SceneGroup *> expanded;
    collectDescendants(this, out, expanded, 0);
    return out;
}

SceneObject *SceneGroup::duplicate(Document *document)
{
    return duplicateGroup(document);
}

SceneGroup *SceneGroup::duplicateGroup(Document *document)
{
    if (!document) {
        return nullptr;
    }
    // A group met again while it is being copied lies on a cycle: it is left out of the copy.
    WalkGuard guard(m_duplicating, g_duplicateDepth);
    if (!guard.entered()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> clone = createUnaddedClone();
    auto *copy = qobject_cast<SceneGroup *>(clone.get());
    if (!copy) {
        return nullptr;
    }
    std::vector<SceneObject *> copies;
    const std::vector<DocumentObject *> members = m_children.targets();
    for (DocumentObject *member : members) {
        if (auto *scene = qobject_cast<SceneObject *>(member)) {
            if (SceneObject *memberCopy = scene->duplicate(document)) {
                copies.push_back(memberCopy);
            }
        }
    }
    copy->m_children.clearLinks();
    for (SceneObject *memberCopy : copies) {
        copy->m_children.addLink(memberCopy);
    }
    auto *added = static_cast<SceneGroup *>(finalizeClone(std::move(clone), document));
    for (SceneObject *memberCopy : copies) {
        const glm::dmat4 world = memberCopy->worldMatrix();
        memberCopy->parentGroup().setLink(added);
        const glm::dmat4 groupWorld = added->worldMatrix();
        memberCopy->setLocalTransform(decomposeTransform(glm::inverse(groupWorld) * world));
    }
    return added;
}

} // namespace Tavrin
