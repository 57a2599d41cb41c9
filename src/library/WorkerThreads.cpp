#include "WorkerThreads.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace skyloom {
namespace {

// ioprio_set(2) has no glibc wrapper; its values, from the kernel's uapi header.
constexpr int kIoprioWhoProcess = 1; // a thread id counts as a process here
constexpr int kIoprioClassShift = 13;
constexpr int kIoprioClassBestEffort = 2;
constexpr int kIoprioLowestLevel = 7;

std::atomic<int> g_failingStarts{0};

// The workers running now, for WaitForWorkers.
std::mutex g_workersLock;
std::condition_variable g_workersEnded;
int g_workers = 0;

// Makes a thread for work at the priority given; not joinable when none can be made.
std::thread MakeThread(const char* what, std::function<void()> work, WorkerIo io,
                       ThreadPriority priority) {
    try {
        if (g_failingStarts.load() > 0 && g_failingStarts.fetch_sub(1) > 0)
            throw std::system_error(EAGAIN, std::generic_category());
        return std::thread([work = std::move(work), io, priority]() mutable {
            if (priority == ThreadPriority::Lowest)
                LowerThreadPriority(io);
            work();
        });
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "skyloom: cannot start a thread for %s: %s\n", what, error.what());
        return {};
    }
}

} // namespace

void LowerThreadPriority(WorkerIo io) {
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    // On Linux the nice value belongs to each thread: this one alone is lowered.
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    if (io == WorkerIo::WalksFolders)
        syscall(SYS_ioprio_set, kIoprioWhoProcess, gettid(),
                (kIoprioClassBestEffort << kIoprioClassShift) | kIoprioLowestLevel);
}

std::thread StartHelperThread(const char* what, std::function<void()> work,
                              ThreadPriority priority) {
    return MakeThread(what, std::move(work), WorkerIo::Ordinary, priority);
}

struct WorkerThread::State {
    mutable std::mutex lock;
    mutable std::condition_variable ended;
    bool done = false;
};

WorkerThread WorkerThread::Start(const char* what, std::function<void()> work, WorkerIo io,
                                 ThreadPriority priority) {
    auto state = std::make_shared<State>();
    {
        std::lock_guard lock(g_workersLock);
        ++g_workers;
    }
    std::thread thread = MakeThread(
        what,
        [work = std::move(work), state]() mutable {
            work();
            work = nullptr; // what it captured goes before the worker counts as ended
            {
                std::lock_guard lock(state->lock);
                state->done = true;
            }
            state->ended.notify_all();
            std::lock_guard lock(g_workersLock);
            if (--g_workers == 0)
                g_workersEnded.notify_all();
        },
        io, priority);
    if (!thread.joinable()) {
        std::lock_guard lock(g_workersLock);
        if (--g_workers == 0)
            g_workersEnded.notify_all();
        return {};
    }
    thread.detach();
    WorkerThread worker;
    worker.m_state = std::move(state);
    return worker;
}

bool WorkerThread::Ended() const {
    if (!m_state)
        return true;
    std::lock_guard lock(m_state->lock);
    return m_state->done;
}

bool WorkerThread::WaitUntil(std::chrono::steady_clock::time_point deadline) const {
    if (!m_state)
        return true;
    std::unique_lock lock(m_state->lock);
    return m_state->ended.wait_until(lock, deadline, [this] { return m_state->done; });
}

void WorkerThread::Wait() const {
    if (!m_state)
        return;
    std::unique_lock lock(m_state->lock);
    m_state->ended.wait(lock, [this] { return m_state->done; });
}

bool WaitForWorkers(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(g_workersLock);
    return g_workersEnded.wait_until(lock, deadline, [] { return g_workers == 0; });
}

void FailWorkerThreadStarts(int count) {
    g_failingStarts = count;
}

std::shared_ptr<ResultChannel> ResultChannel::To(QObject* receiver) {
    auto channel = std::make_shared<ResultChannel>();
    channel->m_receiver = receiver;
    return channel;
}

void ResultChannel::Post(std::function<void()> task) {
    // Under the lock, so that the receiver cannot go between the test and the call; a call
    // queued to a receiver that goes before it runs is dropped by Qt.
    std::lock_guard lock(m_lock);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(task), Qt::QueuedConnection);
}

void ResultChannel::Close() {
    std::lock_guard lock(m_lock);
    m_receiver = nullptr;
}

} // namespace skyloom
