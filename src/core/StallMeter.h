#pragma once

#include <QString>
#include <QtGlobal>

// Measures how late the GUI thread's event loop runs, from start() until the application
// quits, and logs one summary line at quit. Runs entirely on the GUI thread; its counters are
// never reset. Setting TAVRIN_STALL_METER=0 keeps it off.
namespace Tavrin::stall {

// Starts the meter once per process; does nothing before the application object exists.
void start();

// "[stall] main-thread stalls: >100ms N, >250ms N, >1s N, max N ms, total N ms", plus
// " (meter not running)" when it is not running.
QString summaryLine();

// ">100ms,>250ms,>1s,max" counts for benchmark tables.
QString csvValues();

namespace detail {
// One timer tick at the meter clock's time nowMs; the running meter's timer calls this.
void tick(qint64 nowMs);
} // namespace detail

} // namespace Tavrin::stall
