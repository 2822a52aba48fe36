#pragma once

#include <QtGlobal>

// Frame costs of the shown views, turned into the frame rate the slowest of them can reach.
// Costs arrive from the GUI thread and the Qt Quick render thread while the performance
// readout takes its windows on the GUI thread: recording takes no lock and allocates nothing,
// and every recorded frame is counted in exactly one window. Sources and the enabled flag are
// written on the GUI thread only.
namespace Tavrin::framerate {

// The drawing path a frame cost belongs to.
enum class Surface {
    Canvas2D = 0,
    View3D = 1,
};

struct FrameWindow
{
    qint64 frames = 0;
    qint64 totalNs = 0;
    qint64 maxNs = 0;
};

struct FrameReading
{
    qint64 frames = 0;
    double fps = 200.0;
    bool idle = true;
    bool capped = true;
};

constexpr int k_maxSources = 8;
constexpr double k_maxFps = 200.0;

void setEnabled(bool enabled);

// Adds one frame's cost for a view chosen by setFeedSources; costs over one second are
// dropped and negative ones count as zero.
void recordFrameCost(Surface surface, const void *source, qint64 ns);

void resetCounters();

// Chooses up to eight distinct views whose frames count (nulls and repeats skipped). A
// different list, or the same views in another order, starts a fresh window.
void setFeedSources(const void *const *sources, int count);

// Takes and resets one surface's counters over all views.
FrameWindow takeWindow(Surface surface);

// Takes and resets all counters and reports the slowest view from its worst single frame,
// capped at 200 fps; idle when no view drew.
FrameReading takeSlowestReading();

} // namespace Tavrin::framerate
