#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeVector.h"

#include <QString>

namespace Tavrin {

class AttributeContainer;

// The twelve persistent values of one leader (the line from a tag or callout to its object),
// stored on an owning object under a name prefix ("Leader", "TagLeader"). The group owns the
// attributes and registers them with the owner in a fixed order; constructing it records and
// signals nothing, so it can sit inside an object's constructor.
class LeaderAttributes
{
public:
    LeaderAttributes(AttributeContainer &owner, const QString &prefix);
    LeaderAttributes(const LeaderAttributes &) = delete;
    LeaderAttributes &operator=(const LeaderAttributes &) = delete;

    AttributeInt &shape() { return m_shape; }
    AttributeInt &objectEnd() { return m_objectEnd; }
    AttributeInt &tagEnd() { return m_tagEnd; }
    AttributeInt &tagAttach() { return m_tagAttach; }
    AttributeFloat &shoulder() { return m_shoulder; }
    AttributeVector &bend() { return m_bend; }
    AttributeFloat &markerSize() { return m_markerSize; }
    AttributeBool &autoHide() { return m_autoHide; }
    AttributeInt &strokeColor() { return m_strokeColor; }
    AttributeFloat &strokeWidth() { return m_strokeWidth; }
    AttributeInt &strokeStyle() { return m_strokeStyle; }
    AttributeFloat &objectGap() { return m_objectGap; }

private:
    AttributeInt m_shape{0};
    AttributeInt m_objectEnd{1};
    AttributeInt m_tagEnd{0};
    AttributeInt m_tagAttach{0};
    AttributeFloat m_shoulder{0.0};
    AttributeVector m_bend;
    AttributeFloat m_markerSize{0.0};
    AttributeBool m_autoHide{true};
    AttributeInt m_strokeColor{qint32(0xFF000000u)};
    AttributeFloat m_strokeWidth{1.0};
    AttributeInt m_strokeStyle{0};
    AttributeFloat m_objectGap{0.0};
};

} // namespace Tavrin
