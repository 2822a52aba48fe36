#pragma once

#include "core/UniqueId.h"

#include <QSet>

#include <functional>

namespace Tavrin {

class Renderable2D;

// Keeps evictable per-record payloads (zoom rasters of text) within a memory budget. Every
// period frames, when the payloads of records not drawn this frame exceed the budget, the least
// recently drawn ones are released until the total falls to half the budget; the gap between
// the two keeps eviction from running again at the next period.
class LodResidency
{
public:
    QSet<UniqueId> resident;
    qint64 budgetBytes = 201326592; // 192 MiB
    qint32 periodFrames = 30;

    int collect(quint64 frame, const std::function<Renderable2D *(const UniqueId &)> &lookup,
                const std::function<void(Renderable2D &)> &evict);
};

} // namespace Tavrin
