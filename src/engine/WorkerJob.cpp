/*
 * Runs each job's work on a new worker thread with its own run flag, keeping every thread that may
 * not have ended so that the destructor and FinishBy can wait on them.
 */
#include "WorkerJob.h"

namespace skyloom {

WorkerJob::~WorkerJob() {
    for (const WorkerThread& thread : m_threads)
        thread.Wait();
}

bool WorkerJob::Start(const char* what, WorkerIo io, Work work, ThreadPriority priority) {
    auto running = std::make_shared<std::atomic<int>>(1);
    // The generation rises even when no thread is made, so results of the job before are stale
    // either way; m_running then stays the previous flag.
    const quint64 generation = ++m_generation;
    WorkerThread thread = WorkerThread::Start(
        what, [work = std::move(work), running, generation] { work(*running, generation); }, io,
        priority);
    if (!thread.Started())
        return false;
    std::erase_if(m_threads, [](const WorkerThread& t) { return t.Ended(); });
    m_running = std::move(running);
    m_threads.push_back(std::move(thread));
    m_active = true;
    return true;
}

void WorkerJob::Cancel() {
    if (m_running)
        m_running->store(0);
}

bool WorkerJob::FinishBy(std::chrono::steady_clock::time_point deadline) {
    for (const WorkerThread& thread : m_threads)
        if (!thread.WaitUntil(deadline))
            return false;
    m_active = false;
    return true;
}

} // namespace skyloom
