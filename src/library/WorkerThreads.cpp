#include "WorkerThreads.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::thread StartWorkerThread(const char* what, std::function<void()> work, WorkerIo io,
                              ThreadPriority priority) {
    try {
        if (g_failingStarts.load() > 0 && g_failingStarts.fetch_sub(1) > 0)
            throw std::system_error(EAGAIN, std::generic_category());
        return std::thread([work = std::move(work), io, priority] {
            if (priority == ThreadPriority::Lowest)
                LowerThreadPriority(io);
            work();
        });
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "skyloom: cannot start a thread for %s: %s\n", what, error.what());
        return {};
    }
}

void FailWorkerThreadStarts(int count) {
    g_failingStarts = count;
}

} // namespace skyloom
