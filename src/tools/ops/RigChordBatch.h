#pragma once

#include "tools/ops/RigMemberCache.h"

#include <QPointer>

namespace Tavrin {

// Brackets a run of hung-fixture re-plans so that the cache reads member chords once for the
// whole run. Guards its cache: one destroyed meanwhile is left alone.
class RigChordBatch
{
public:
    explicit RigChordBatch(RigMemberCache *cache) : m_cache(cache)
    {
        if (m_cache) {
            m_cache->beginChordBatch();
        }
    }
    ~RigChordBatch()
    {
        if (m_cache) {
            m_cache->endChordBatch();
        }
    }
    RigChordBatch(const RigChordBatch &) = delete;
    RigChordBatch &operator=(const RigChordBatch &) = delete;

private:
    QPointer<RigMemberCache> m_cache;
};

} // namespace Tavrin
