#pragma once

#include "library/WorkerThreads.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace skyloom {

// One worker of the slideshow: its run flag, its thread and its generation. The work is handed
// the run flag, which the scheduler clears to cancel it, and the generation it was started
// with, by which the scheduler tells its result from a later job's. A job's work posts its
// result as its last act.
class WorkerJob {
public:
    WorkerJob() = default;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;
    // Waits for the thread: a job never outlives its owner unless it was abandoned.
    ~WorkerJob();

    using Work = std::function<void(const std::atomic<int>& running, quint64 generation)>;
    // Starts the work on a worker thread at the lowest priority; what names it on stderr when
    // no thread can be made, and then false. Call it only when no thread of the job is active.
    bool Start(const char* what, WorkerIo io, Work work,
               ThreadPriority priority = ThreadPriority::Lowest);

    // A thread of the job has not been waited for yet.
    bool Active() const { return m_thread.joinable(); }
    void Cancel();
    // The job under way, or the one before, was cancelled.
    bool Cancelled() const { return m_running && !m_running->load(); }
    quint64 Generation() const { return m_generation; }
    // Whatever the job under way hands back is stale from now on.
    void Invalidate() { ++m_generation; }

    // Waits for the thread, which has posted its result and is about to end.
    void Finish();
    // Waits for the thread until the deadline. A thread still running then is abandoned: it
    // goes on alone and its result is never read, though the job's destructor would still wait
    // for it. False when it was abandoned.
    bool FinishBy(std::chrono::steady_clock::time_point deadline);

private:
    struct Ending;

    std::shared_ptr<std::atomic<int>> m_running;
    std::shared_ptr<Ending> m_ending;
    std::thread m_thread;
    quint64 m_generation = 0;
};

} // namespace skyloom
