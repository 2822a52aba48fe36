#include <Python.h>

#include "scripting/RunWatcher.h"

namespace Tavrin::Scripting {

using Clock = std::chrono::steady_clock;

RunWatcher::RunWatcher(qint32 budgetMs)
    : m_budgetMs(budgetMs), m_threadId(PyThread_get_thread_ident())
{
    m_thread = std::thread([this] { watch(); });
}

RunWatcher::~RunWatcher()
{
    stop();
}

void RunWatcher::finishActive()
{
    m_active.store(false, std::memory_order_release);
    PyThreadState_SetAsyncExc(m_threadId, nullptr);
}

void RunWatcher::stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    // The watchdog may be waiting for the interpreter lock.
    PyThreadState *state = PyEval_SaveThread();
    m_thread.join();
    PyEval_RestoreThread(state);
}

void RunWatcher::beginPause()
{
    std::lock_guard lock(m_mutex);
    if (m_pauseDepth++ == 0) {
        m_pauseStart = Clock::now();
    }
}

void RunWatcher::endPause()
{
    std::lock_guard lock(m_mutex);
    if (m_pauseDepth > 0 && --m_pauseDepth == 0) {
        m_pausedTotal += Clock::now() - m_pauseStart;
    }
}

void RunWatcher::watch()
{
    const Clock::time_point start = Clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stopRequested) {
        m_wake.wait_for(lock, std::chrono::milliseconds(50));
        if (m_stopRequested) {
            return;
        }
        if (m_budgetMs < 1 || m_pauseDepth != 0) {
            continue;
        }
        const auto elapsed = Clock::now() - start - m_pausedTotal;
        if (std::chrono::nanoseconds(qint64(m_budgetMs) * 1000000) < elapsed) {
            lock.unlock();
            const PyGILState_STATE gil = PyGILState_Ensure();
            if (m_active.load(std::memory_order_acquire)) {
                m_reason.store(BudgetExceeded, std::memory_order_release);
                PyThreadState_SetAsyncExc(m_threadId, PyExc_KeyboardInterrupt);
            }
            PyGILState_Release(gil);
            return;
        }
    }
}

} // namespace Tavrin::Scripting
