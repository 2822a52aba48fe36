#include "core/PerfStages.h"

#include <QElapsedTimer>

#include <array>
#include <atomic>

namespace Tavrin {

namespace {

constexpr const char *kNames[PerfStages::StageCount] = {
    "capture",       "plan",         "cacheScan",    "chordBatch",    "chordSnap",
    "apply",         "restore",      "chainOn",      "chainMount",    "chainTwist",
    "chainDetach",   "chainRehost",  "chainSeat",    "txnCommit",     "#cacheObjects",
    "#memberForm",   "#memberShape", "#hasClassCap", "#classCapCache", "#rigConnsOf",
    "#rigConnDeps",
};

std::array<std::atomic<quint64>, PerfStages::StageCount> s_calls{};
std::array<std::atomic<quint64>, PerfStages::StageCount> s_nanoseconds{};

bool validStage(PerfStages::Stage stage)
{
    return stage >= 0 && stage < PerfStages::StageCount;
}

qint64 monotonicNanoseconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed();
}

} // namespace

bool PerfStages::enabled()
{
    static const bool on = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("TAVRIN_PERF_STAGES", &ok);
        return ok && value != 0;
    }();
    return on;
}

void PerfStages::count(Stage stage, quint64 calls)
{
    if (enabled() && validStage(stage)) {
        s_calls[stage].fetch_add(calls, std::memory_order_relaxed);
    }
}

void PerfStages::addNanoseconds(Stage stage, quint64 nanoseconds)
{
    if (enabled() && validStage(stage)) {
        s_nanoseconds[stage].fetch_add(nanoseconds, std::memory_order_relaxed);
    }
}

quint64 PerfStages::calls(Stage stage)
{
    return validStage(stage) ? s_calls[stage].load(std::memory_order_relaxed) : 0;
}

quint64 PerfStages::nanoseconds(Stage stage)
{
    return validStage(stage) ? s_nanoseconds[stage].load(std::memory_order_relaxed) : 0;
}

const char *PerfStages::name(Stage stage)
{
    return validStage(stage) ? kNames[stage] : "";
}

QString PerfStages::report()
{
    QString text;
    for (int i = 0; i < StageCount; ++i) {
        const auto stage = Stage(i);
        const quint64 n = calls(stage);
        if (n == 0) {
            continue;
        }
        if (stage < CacheObjects) {
            text += QString::asprintf(" %s=%.3fms/%llu", kNames[i], double(nanoseconds(stage)) / 1e6,
                                      static_cast<unsigned long long>(n));
        } else {
            text += QString::asprintf(" %s=%llu", kNames[i], static_cast<unsigned long long>(n));
        }
    }
    return text;
}

void PerfStages::reset()
{
    for (int i = 0; i < StageCount; ++i) {
        s_calls[i].store(0, std::memory_order_relaxed);
        s_nanoseconds[i].store(0, std::memory_order_relaxed);
    }
}

PerfStages::Scope::Scope(Stage stage)
    : m_stage(stage)
{
    if (enabled()) {
        m_start = monotonicNanoseconds();
    }
}

PerfStages::Scope::~Scope()
{
    if (m_start >= 0) {
        addNanoseconds(m_stage, quint64(monotonicNanoseconds() - m_start));
        count(m_stage);
    }
}

} // namespace Tavrin
