#pragma once

#include "core/AttributeLinkList.h"
#include "scene/objects/SceneObject.h"

#include <QList>

namespace Tavrin {

// Holds other scene objects as members: the user's groups and, through CompositeObject, every
// object built from parts. Members are separate document objects listed in Children, each
// pointing back through ParentGroup, so their placement is relative to the group. Member order
// matters: composites find their parts by position.
//
// A damaged file can make Children cyclic. The walks over the members never enter a group
// that is already being walked and stop at a fixed nesting depth, so such a file can neither
// hang them nor exhaust the stack.
class SceneGroup : public SceneObject
{
    Q_OBJECT

public:
    SceneGroup();
    ~SceneGroup() override;

    QString typeName() const override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;
    // The union of the members' non-empty world bounds.
    QRectF worldBounds() const override;
    // The four corners of worldBounds.
    QList<QPointF> keyVertices() const override;
    // A copy of the group with copies of its members, each at its original world placement.
    SceneObject *duplicate(Document *document) override;

    // Every scene object below the group, depth first, a member group before its members.
    QList<SceneObject *> descendantSceneObjects() const;

    AttributeLinkList &children() { return m_children; }
    const AttributeLinkList &children() const { return m_children; }

protected:
    // The group copy shared by subclasses that fix up their part links afterwards.
    SceneGroup *duplicateGroup(Document *document);

private:
    AttributeLinkList m_children;
    mutable bool m_measuring = false;
    bool m_duplicating = false;
};

} // namespace Tavrin
