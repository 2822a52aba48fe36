#include "core/FrameRateMeter.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace Tavrin::framerate {

namespace {

constexpr qint64 k_maxCountedNs = 1000000000;
constexpr int k_surfaceCount = 2;

struct Counters
{
    std::atomic<qint64> frames{0};
    std::atomic<qint64> totalNs{0};
    std::atomic<qint64> maxNs{0};
};

struct Slot
{
    // Atomic only so the render thread's reads are well defined; written on the GUI thread.
    std::atomic<const void *> source{nullptr};
    std::array<Counters, k_surfaceCount> surfaces;
};

struct State
{
    std::atomic<bool> enabled{false};
    std::array<Slot, k_maxSources> slots;
};

State &state()
{
    static State s;
    return s;
}

FrameWindow takeCounters(Counters &c)
{
    FrameWindow w;
    w.frames = c.frames.exchange(0);
    w.totalNs = c.totalNs.exchange(0);
    w.maxNs = c.maxNs.exchange(0);
    return w;
}

} // namespace

void setEnabled(bool enabled)
{
    state().enabled.store(enabled, std::memory_order_relaxed);
}

void recordFrameCost(Surface surface, const void *source, qint64 ns)
{
    State &s = state();
    if (!s.enabled.load(std::memory_order_relaxed) || !source || ns > k_maxCountedNs) {
        return;
    }
    const int surfaceIndex = int(surface);
    if (surfaceIndex < 0 || surfaceIndex >= k_surfaceCount) {
        return;
    }
    ns = std::max<qint64>(ns, 0);
    for (Slot &slot : s.slots) {
        if (slot.source.load(std::memory_order_relaxed) != source) {
            continue;
        }
        Counters &c = slot.surfaces[surfaceIndex];
        qint64 seen = c.maxNs.load(std::memory_order_relaxed);
        while (ns > seen && !c.maxNs.compare_exchange_weak(seen, ns)) {
        }
        c.totalNs.fetch_add(ns);
        c.frames.fetch_add(1);
        return;
    }
}

void resetCounters()
{
    for (Slot &slot : state().slots) {
        for (Counters &c : slot.surfaces) {
            c.frames.store(0);
            c.totalNs.store(0);
            c.maxNs.store(0);
        }
    }
}

void setFeedSources(const void *const *sources, int count)
{
    std::array<const void *, k_maxSources> kept{};
    int keptCount = 0;
    for (int i = 0; sources && i < count && keptCount < k_maxSources; ++i) {
        const void *source = sources[i];
        if (!source ||
            std::find(kept.begin(), kept.begin() + keptCount, source) != kept.begin() + keptCount) {
            continue;
        }
        kept[keptCount++] = source;
    }

    State &s = state();
    bool same = true;
    for (int i = 0; i < k_maxSources; ++i) {
        if (s.slots[i].source.load(std::memory_order_relaxed) != kept[i]) {
            same = false;
            break;
        }
    }
    if (same) {
        return;
    }
    for (int i = 0; i < k_maxSources; ++i) {
        s.slots[i].source.store(kept[i], std::memory_order_relaxed);
    }
    resetCounters();
}

FrameWindow takeWindow(Surface surface)
{
    const int surfaceIndex = int(surface);
    FrameWindow sum;
    if (surfaceIndex < 0 || surfaceIndex >= k_surfaceCount) {
        return sum;
    }
    for (Slot &slot : state().slots) {
        const FrameWindow w = takeCounters(slot.surfaces[surfaceIndex]);
        sum.frames += w.frames;
        sum.totalNs += w.totalNs;
        sum.maxNs = std::max(sum.maxNs, w.maxNs);
    }
    // A frame recorded between two of the exchanges can leave its maximum without its count.
    if (sum.frames == 0 && sum.maxNs > 0) {
        sum.frames = 1;
    }
    return sum;
}

FrameReading takeSlowestReading()
{
    struct Entry
    {
        qint64 frames = 0;
        qint64 maxNs = 0;
    };
    std::array<Entry, k_maxSources> entries{};
    std::array<bool, k_maxSources> hasSource{};
    bool anySource = false;

    State &s = state();
    for (int i = 0; i < k_maxSources; ++i) {
        Slot &slot = s.slots[i];
        const FrameWindow canvas = takeCounters(slot.surfaces[int(Surface::Canvas2D)]);
        const FrameWindow view = takeCounters(slot.surfaces[int(Surface::View3D)]);
        hasSource[i] = slot.source.load(std::memory_order_relaxed) != nullptr;
        if (!hasSource[i]) {
            continue;
        }
        anySource = true;
        Entry &e = entries[i];
        e.frames = canvas.frames + view.frames;
        e.maxNs = std::max<qint64>({canvas.maxNs, view.maxNs, 0});
        if (e.frames == 0 && e.maxNs > 0) {
            e.frames = 1;
        }
    }

    FrameReading idle;
    if (!anySource) {
        return idle;
    }

    bool found = false;
    FrameReading slowest;
    for (int i = 0; i < k_maxSources; ++i) {
        const Entry &e = entries[i];
        if (!hasSource[i] || e.frames < 1) {
            continue;
        }
        const double uncapped = e.maxNs > 0 ? 1e9 / double(e.maxNs) : k_maxFps;
        const double fps = std::min(uncapped, k_maxFps);
        if (!found || fps < slowest.fps) {
            found = true;
            slowest.frames = e.frames;
            slowest.fps = fps;
            slowest.idle = false;
            slowest.capped = uncapped >= k_maxFps;
        }
    }
    return found ? slowest : idle;
}

} // namespace Tavrin::framerate
