#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tavrin::Scripting {

// The watchdog of one script run: a thread that wakes every 50 ms and, once the run has used
// up its time budget (paused time not counted), raises KeyboardInterrupt in the script's
// thread, at most once. It interrupts only while the script callback runs (active), so an
// interrupt can never reach code after the run. Made on the script's thread, which holds the
// interpreter lock; stop releases that lock while it waits for the thread.
class RunWatcher
{
public:
    enum Reason { NotInterrupted = 0, Cancelled = 1, BudgetExceeded = 2 };

    // A budget below 1 ms never fires. Starts the thread at once.
    explicit RunWatcher(qint32 budgetMs);
    ~RunWatcher();
    RunWatcher(const RunWatcher &) = delete;
    RunWatcher &operator=(const RunWatcher &) = delete;

    qint32 budgetMs() const { return m_budgetMs; }
    int reason() const { return m_reason.load(std::memory_order_acquire); }
    // The script callback returned or threw: no interrupt may be raised from now on, and one
    // still pending for the script thread is cleared.
    void finishActive();
    // Ends the watchdog thread; to be called with the interpreter lock held.
    void stop();

    // Time between the outermost beginPause and its endPause is not counted.
    void beginPause();
    void endPause();

private:
    void watch();

    const qint32 m_budgetMs;
    const unsigned long m_threadId;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopRequested = false;
    int m_pauseDepth = 0;
    std::chrono::steady_clock::time_point m_pauseStart;
    std::chrono::nanoseconds m_pausedTotal{0};
    std::atomic_bool m_active{true};
    std::atomic_int m_reason{NotInterrupted};
    std::thread m_thread;
};

} // namespace Tavrin::Scripting
