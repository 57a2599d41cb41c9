#pragma once

#include "library/WorkerThreads.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace skyloom {

// One worker of the slideshow: its run flag, its thread and its generation. The work is handed
// the run flag, which the scheduler clears to cancel it, and the generation it was started
// with, by which the scheduler tells its result from a later job's. A job's work posts its
// result as its last act; the scheduler takes the result without waiting for the thread.
class WorkerJob {
public:
    WorkerJob() = default;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;
    // Waits for its workers: a job never outlives its owner unless it was abandoned.
    ~WorkerJob();

    using Work = std::function<void(const std::atomic<int>& running, quint64 generation)>;
    // Starts the work on a worker; what names it on stderr when no thread can be made, and then
    // false. Call it only when the job is not active.
    bool Start(const char* what, WorkerIo io, Work work,
               ThreadPriority priority = ThreadPriority::Lowest);

    // Started, and its result not yet taken.
    bool Active() const { return m_active; }
    void Cancel();
    // The job under way, or the one before, was cancelled.
    bool Cancelled() const { return m_running && !m_running->load(); }
    quint64 Generation() const { return m_generation; }
    // Whatever the job under way hands back is stale from now on.
    void Invalidate() { ++m_generation; }

    // Its result has been taken: the job may start again. The thread, about to end, is not
    // waited for.
    void Finish() { m_active = false; }
    // Waits for its workers until the deadline. A worker still running then is abandoned: it
    // goes on alone and its result is never read, though the job's destructor would still wait
    // for it. False when one was abandoned.
    bool FinishBy(std::chrono::steady_clock::time_point deadline);

private:
    std::shared_ptr<std::atomic<int>> m_running;
    // Every worker that may not have ended yet: one whose result was taken may still be on its
    // way out of the inbox.
    std::vector<WorkerThread> m_threads;
    bool m_active = false;
    quint64 m_generation = 0;
};

} // namespace skyloom
