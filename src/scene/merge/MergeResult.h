#pragma once

#include "scene/merge/ObjectDiff.h"

#include <QList>

namespace Tavrin {

// Every difference found between two documents: Kept and Conflict entries in the current
// document's order, then Added entries in the incoming document's order. A plain value:
// copies share their lists until one of them is changed, so a preview can flip a copy's
// decisions without touching the user's own.
struct MergeResult
{
    QList<ObjectDiff> objects;

    bool isEmpty() const { return objects.isEmpty(); }
    // Sets takeIncoming on every delta of every Conflict entry; decided is left alone.
    void setAllTakeIncoming(bool takeIncoming);
};

} // namespace Tavrin
