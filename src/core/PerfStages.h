#pragma once

#include <QString>
#include <QtGlobal>

namespace Tavrin {

// Process-wide diagnostic counters for the benchmark modes: timed stages (nanoseconds and
// calls) and plain event counters. Off unless TAVRIN_PERF_STAGES holds a non-zero integer,
// read once; when off every call returns at once. Counting never changes a result, and every
// update is a relaxed atomic increment, so any thread may count.
class PerfStages
{
public:
    enum Stage {
        Capture,
        Plan,
        CacheScan,
        ChordBatch,
        ChordSnap,
        Apply,
        Restore,
        ChainOn,
        ChainMount,
        ChainTwist,
        ChainDetach,
        ChainRehost,
        ChainSeat,
        TxnCommit,
        // Plain counters from here on.
        CacheObjects,
        MemberForm,
        MemberShape,
        HasClassCap,
        ClassCapCache,
        RigConnsOf,
        RigConnDeps,
        StageCount
    };

    static bool enabled();
    static void count(Stage stage, quint64 calls = 1);
    static void addNanoseconds(Stage stage, quint64 nanoseconds);
    static quint64 calls(Stage stage);
    static quint64 nanoseconds(Stage stage);
    static const char *name(Stage stage);
    // Every non-zero stage in index order: " name=1.234ms/5" for timed stages, " name=5" for
    // counters.
    static QString report();
    static void reset();

    // Times one stage from construction to destruction when counting is on.
    class Scope
    {
    public:
        explicit Scope(Stage stage);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Stage m_stage;
        qint64 m_start = -1;
    };
};

} // namespace Tavrin
