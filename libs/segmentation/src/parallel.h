// Fork and join inside one call, on plain threads: no thread outlives the call, and waiting
// threads sleep rather than spin, so a busy machine only slows the work down.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrel {

// Threads a raster pass may use: the setting, else the machine's cores (at most 8).
int WorkerThreads();
// 0 goes back to the machine's cores.
void SetWorkerThreads(int threads);

// A team of threads kept for the passes of one call. Run hands out task(i) for every i in
// [0, count) to the team and the calling thread, and returns when all are done. Which thread runs
// a task varies; tasks must give results that do not depend on it, and must not throw.
class WorkerTeam {
public:
    explicit WorkerTeam(int threads);
    ~WorkerTeam();
    WorkerTeam(const WorkerTeam&) = delete;
    WorkerTeam& operator=(const WorkerTeam&) = delete;

    int Size() const { return (int)m_helpers.size() + 1; }
    void Run(int count, const std::function<void(int)>& task);

private:
    void Helper();
    void Work();

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_busy = 0;        // helpers still inside the current job
    unsigned m_job = 0;    // bumped for every job
    bool m_stop = false;
};

// A one-off team for a single job.
void ParallelFor(int count, int threads, const std::function<void(int)>& task);

}  // namespace ostrel
