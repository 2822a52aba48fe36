#include "scene/merge/MergeResult.h"

namespace Tavrin {

void MergeResult::setAllTakeIncoming(bool takeIncoming)
{
    for (ObjectDiff &entry : objects) {
        if (entry.kind != ObjectDiff::Conflict) {
            continue;
        }
        for (AttributeDelta &delta : entry.deltas) {
            delta.takeIncoming = takeIncoming;
        }
    }
}

} // namespace Tavrin
