/*
 * Shares out numbered tasks among helper threads and the calling thread. Run publishes a job under
 * the mutex and wakes the helpers; then all of them, the caller included, draw indices in Work
 * until none remain, and Run waits for the busy helpers. The job fields are touched only with the
 * mutex held, while a team's tasks run without it.
 */
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace ostrel {

namespace {
std::atomic<int> g_workerThreads{0};
}  // namespace

int WorkerThreads() {
    const int set = g_workerThreads.load(std::memory_order_relaxed);
    if (set > 0) return set;
    // hardware_concurrency may give 0 when the count is unknown, which becomes 1; 32 becomes 8.
    return std::clamp((int)std::thread::hardware_concurrency(), 1, 8);
}

void SetWorkerThreads(int threads) { g_workerThreads.store(std::max(0, threads), std::memory_order_relaxed); }

WorkerTeam::WorkerTeam(int threads) {
    for (int t = 1; t < threads; ++t) {
        try {
            m_helpers.emplace_back(&WorkerTeam::Helper, this);
        } catch (const std::system_error&) {
            break;  // a smaller team; the caller's thread does the rest
        }
    }
}

WorkerTeam::~WorkerTeam() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, or a helper between its test and its sleep could miss the wake-up.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& h : m_helpers) h.join();
}

// Takes tasks of the current job until none is left; called with the mutex held.
void WorkerTeam::Work() {
    std::unique_lock<std::mutex> lock(m_mutex, std::adopt_lock);
    while (m_next < m_count) {
        const int i = m_next++;
        const std::function<void(int)>* task = m_task;
        lock.unlock();
        (*task)(i);
        lock.lock();
    }
    // Gives up the guard, not the mutex: the caller still holds the lock on return.
    lock.release();
}

void WorkerTeam::Helper() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_job != seen; });
        if (m_stop) return;
        seen = m_job;
        // Raised before the mutex is let go, so Run cannot return while this helper may use the
        // task.
        ++m_busy;
        lock.release();
        Work();
        lock = std::unique_lock<std::mutex>(m_mutex, std::adopt_lock);
        if (--m_busy == 0) m_done.notify_all();
    }
}

void WorkerTeam::Run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (m_helpers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_task = &task;
    m_count = count;
    m_next = 0;
    ++m_job;
    m_wake.notify_all();
    lock.release();
    Work();
    lock = std::unique_lock<std::mutex>(m_mutex, std::adopt_lock);
    // Helpers that woke late find nothing left; wait for the ones still running a task.
    m_done.wait(lock, [&] { return m_busy == 0; });
    // A helper waking after this finds m_next not below m_count and never touches the old task.
    m_task = nullptr;
    m_count = 0;
}

void ParallelFor(int count, int threads, const std::function<void(int)>& task) {
    WorkerTeam team(std::clamp(threads, 1, std::max(1, count)));
    team.Run(count, task);
}

}  // namespace ostrel
