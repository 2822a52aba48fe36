#include "scene/objects/other/CompositeObject.h"

namespace Tavrin {

CompositeObject::CompositeObject() = default;
CompositeObject::~CompositeObject() = default;

QString CompositeObject::typeName() const
{
    return QStringLiteral("CompositeObject");
}

void CompositeObject::addChild(SceneObject *child)
{
    if (!child) {
        return;
    }
    children().addLink(child);
    child->parentGroup().setLink(this);
}

} // namespace Tavrin
