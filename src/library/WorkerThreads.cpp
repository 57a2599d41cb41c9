#include "WorkerThreads.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace skyloom {
namespace {

// ioprio_set(2) has no glibc wrapper; its values, from the kernel's uapi header.
constexpr int kIoprioWhoProcess = 1; // a thread id counts as a process here
constexpr int kIoprioClassShift = 13;
constexpr int kIoprioClassBestEffort = 2;
constexpr int kIoprioLowestLevel = 7;

std::atomic<int> g_failingStarts{0};
std::atomic<std::atomic<bool>*> g_holdWorkers{nullptr};

// The workers of the process: how many run, and the threads not yet joined. Made once and
// never destroyed, so that a worker ending while the program's statics go finds them still.
struct Workers {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
    std::vector<pthread_t> threads;
};
Workers& TheWorkers() {
    static Workers* workers = new Workers;
    return *workers;
}

// Joins the threads of ended workers that have left already, without waiting for any.
void ReapEndedThreads(Workers& w) {
    std::erase_if(w.threads, [](pthread_t t) { return pthread_tryjoin_np(t, nullptr) == 0; });
}

bool FailThisStart(const char* what) {
    if (g_failingStarts.load() > 0 && g_failingStarts.fetch_sub(1) > 0) {
        std::fprintf(stderr, "skyloom: cannot start a thread for %s: %s\n", what,
                     std::strerror(EAGAIN));
        return true;
    }
    return false;
}

struct Launch {
    std::function<void()> work;
    WorkerIo io;
    ThreadPriority priority;
    std::function<void()> ended; // told once the work and what it captured are gone
};

void* Run(void* argument) {
    Launch* launch = static_cast<Launch*>(argument);
    if (launch->priority == ThreadPriority::Lowest)
        LowerThreadPriority(launch->io);
    if (std::atomic<bool>* hold = g_holdWorkers.load())
        while (!hold->load())
            usleep(1000);
    launch->work();
    launch->work = nullptr; // what it captured goes before the worker counts as ended
    launch->ended();
    delete launch;
    return nullptr;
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
    if (FailThisStart(what))
        return {};
    try {
        return std::thread([work = std::move(work), priority] {
            if (priority == ThreadPriority::Lowest)
                LowerThreadPriority();
            work();
        });
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "skyloom: cannot start a thread for %s: %s\n", what, error.what());
        return {};
    }
}

struct WorkerThread::State {
    mutable std::mutex lock;
    mutable std::condition_variable ended;
    bool done = false;
};

WorkerThread WorkerThread::Start(const char* what, std::function<void()> work, WorkerIo io,
                                 ThreadPriority priority) {
    if (FailThisStart(what))
        return {};
    auto state = std::make_shared<State>();
    const auto ended = [state] {
        {
            std::lock_guard lock(state->lock);
            state->done = true;
        }
        state->ended.notify_all();
        Workers& w = TheWorkers();
        bool last = false;
        {
            std::lock_guard lock(w.lock);
            last = --w.running == 0;
        }
        // After the lock: whoever it wakes may want the lock at once.
        if (last)
            w.ended.notify_all();
    };
    auto* launch = new Launch{std::move(work), io, priority, ended};
    Workers& w = TheWorkers();
    std::lock_guard lock(w.lock);
    ReapEndedThreads(w);
    pthread_t thread;
    if (const int error = pthread_create(&thread, nullptr, Run, launch); error != 0) {
        delete launch;
        std::fprintf(stderr, "skyloom: cannot start a thread for %s: %s\n", what,
                     std::strerror(error));
        return {};
    }
    ++w.running;
    w.threads.push_back(thread);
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
    Workers& w = TheWorkers();
    std::vector<pthread_t> threads;
    {
        std::unique_lock lock(w.lock);
        if (!w.ended.wait_until(lock, deadline, [&w] { return w.running == 0; }))
            return false;
        threads.swap(w.threads);
    }
    // Every worker's work is done; the threads still on their way out (the C library's and
    // Qt's goodbyes) are joined too, with what is left of the time.
    const long long left =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   deadline - std::chrono::steady_clock::now())
                                   .count());
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    const long long nanoseconds = until.tv_nsec + left;
    until.tv_sec += time_t(nanoseconds / 1000000000);
    until.tv_nsec = long(nanoseconds % 1000000000);
    std::vector<pthread_t> stillRunning;
    for (pthread_t thread : threads)
        if (pthread_timedjoin_np(thread, nullptr, &until) != 0)
            stillRunning.push_back(thread);
    std::lock_guard lock(w.lock);
    w.threads.insert(w.threads.end(), stillRunning.begin(), stillRunning.end());
    return stillRunning.empty();
}

void FailWorkerThreadStarts(int count) {
    g_failingStarts = count;
}

void HoldWorkers(std::atomic<bool>* release) {
    g_holdWorkers = release;
}

std::shared_ptr<ResultChannel> ResultChannel::Open() {
    return std::shared_ptr<ResultChannel>(new ResultChannel);
}

void ResultChannel::Post(std::function<void()> task) {
    // Runs on the main thread, where the channel is closed: no lock is needed, and the worker
    // holds none while it wakes the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [channel = shared_from_this(), task = std::move(task)] {
            if (channel->m_open)
                task();
        },
        Qt::QueuedConnection);
}

void ResultChannel::Close() {
    m_open = false;
}

} // namespace skyloom

// What the test programs call last (tests/support/TestMain.h, which finds it only in programs
// that have workers): WaitForWorkers for the time given.
extern "C" bool skyloom_wait_for_workers(int milliseconds) {
    return skyloom::WaitForWorkers(std::chrono::steady_clock::now() +
                                   std::chrono::milliseconds(milliseconds));
}
