#include "WorkerJob.h"

#include <condition_variable>
#include <mutex>

namespace skyloom {

struct WorkerJob::Ending {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
};

WorkerJob::~WorkerJob() {
    Finish();
}

bool WorkerJob::Start(const char* what, WorkerIo io, Work work, ThreadPriority priority) {
    auto running = std::make_shared<std::atomic<int>>(1);
    auto ending = std::make_shared<Ending>();
    const quint64 generation = ++m_generation;
    std::thread thread = StartWorkerThread(
        what,
        [work = std::move(work), running, ending, generation] {
            work(*running, generation);
            {
                std::lock_guard lock(ending->lock);
                ending->done = true;
            }
            ending->ended.notify_all();
        },
        io, priority);
    if (!thread.joinable())
        return false;
    m_running = std::move(running);
    m_ending = std::move(ending);
    m_thread = std::move(thread);
    return true;
}

void WorkerJob::Cancel() {
    if (m_running)
        m_running->store(0);
}

void WorkerJob::Finish() {
    if (m_thread.joinable())
        m_thread.join();
}

bool WorkerJob::FinishBy(std::chrono::steady_clock::time_point deadline) {
    if (!m_thread.joinable())
        return true;
    bool done = false;
    {
        std::unique_lock lock(m_ending->lock);
        done = m_ending->ended.wait_until(lock, deadline, [this] { return m_ending->done; });
    }
    if (!done)
        return false; // left running: the destructor still waits for it
    m_thread.join();
    return true;
}

} // namespace skyloom
