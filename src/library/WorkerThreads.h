#pragma once

#include <functional>
#include <thread>

namespace skyloom {

// What a worker spends its time on, for the I/O priority it gets.
enum class WorkerIo {
    Ordinary,     // pictures and the library: the disk's ordinary priority
    WalksFolders, // folder walks: the lowest best-effort I/O priority as well
};

// The priority a new thread starts with.
enum class ThreadPriority {
    Lowest, // work nobody waits for: LowerThreadPriority
    Caller, // work the user waits for (the clearing of the wallpaper at exit): the caller's
};

// Puts the calling thread at the lowest normal priority: SCHED_BATCH with a nice value of 19,
// and for a folder walk the lowest best-effort I/O priority. Such a thread yields to everything
// the user runs, yet always gets its share of the cores (unlike SCHED_IDLE, which gets nothing
// at all while other programs keep the cores busy). Programs it starts inherit it.
void LowerThreadPriority(WorkerIo io = WorkerIo::Ordinary);

// Starts work on a new thread, at the lowest priority unless told otherwise. When the system
// cannot make a thread, says so on stderr (naming what the thread was for) and returns a thread
// that is not joinable.
std::thread StartWorkerThread(const char* what, std::function<void()> work,
                              WorkerIo io = WorkerIo::Ordinary,
                              ThreadPriority priority = ThreadPriority::Lowest);

// For tests: the next count thread starts fail as if the system had no thread to give.
void FailWorkerThreadStarts(int count);

} // namespace skyloom
