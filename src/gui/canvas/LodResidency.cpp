#include "gui/canvas/LodResidency.h"

#include "gui/canvas/Renderable2D.h"

#include <algorithm>
#include <vector>

namespace Tavrin {

int LodResidency::collect(quint64 frame,
                          const std::function<Renderable2D *(const UniqueId &)> &lookup,
                          const std::function<void(Renderable2D &)> &evict)
{
    if (resident.isEmpty() || periodFrames <= 0 || frame % quint64(periodFrames) != 0) {
        return 0;
    }
    struct Candidate
    {
        quint64 lastUsed;
        qint64 bytes;
        Renderable2D *record;
    };
    std::vector<Candidate> candidates;
    qint64 total = 0;
    for (auto it = resident.begin(); it != resident.end();) {
        Renderable2D *record = lookup(*it);
        if (!record || !record->textureEvictHook || record->textureBytes <= 0) {
            it = resident.erase(it);
            continue;
        }
        if (record->lastUsedFrame != frame) {
            candidates.push_back({record->lastUsedFrame, record->textureBytes, record});
            total += record->textureBytes;
        }
        ++it;
    }
    if (total <= budgetBytes) {
        return 0;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.lastUsed < b.lastUsed; });
    int released = 0;
    for (const Candidate &candidate : candidates) {
        if (total <= budgetBytes / 2) {
            break;
        }
        Renderable2D &record = *candidate.record;
        record.textureEvictHook();
        record.textureBytes = 0;
        evict(record);
        resident.remove(record.id);
        ++released;
        total -= candidate.bytes;
    }
    return released;
}

} // namespace Tavrin
