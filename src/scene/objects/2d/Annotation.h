#pragma once

#include "core/AttributeInt.h"
#include "scene/objects/other/CompositeObject.h"

namespace Tavrin {

// A callout note: a text in an optional box with an optional leader. So far only the kind and
// the two values older documents are migrated through: the box shape and the marker code at
// the leader's object end (0 none, 1 filled arrow, 3 dot), which older files did not store.
class Annotation : public CompositeObject
{
    Q_OBJECT

public:
    Annotation();
    ~Annotation() override;

    QString typeName() const override;

    AttributeInt &leaderObjectEnd() { return m_leaderObjectEnd; }
    const AttributeInt &leaderObjectEnd() const { return m_leaderObjectEnd; }
    // 0 text only, 1 box, 2 box with a leader, 3 box with an arrow leader.
    AttributeInt &shape() { return m_shape; }
    const AttributeInt &shape() const { return m_shape; }

private:
    AttributeInt m_leaderObjectEnd{1};
    AttributeInt m_shape{1};
};

} // namespace Tavrin
