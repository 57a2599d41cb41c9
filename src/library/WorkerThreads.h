#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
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
    Caller, // work the user waits for (saving the wizard's shortcuts, clearing the wallpaper at
            // exit, the helpers of a caller that waits for them): the caller's
};

// Puts the calling thread at the lowest normal priority: SCHED_BATCH with a nice value of 19,
// and for a folder walk the lowest best-effort I/O priority. Such a thread yields to everything
// the user runs, yet always gets its share of the cores (unlike SCHED_IDLE, which gets nothing
// at all while other programs keep the cores busy). Programs it starts inherit it.
void LowerThreadPriority(WorkerIo io = WorkerIo::Ordinary);

// A thread that its starter joins before it goes on (the composer's helpers), at the priority
// given. When the system cannot make a thread, says so on stderr (naming what the thread was
// for) and returns a thread that is not joinable.
std::thread StartHelperThread(const char* what, std::function<void()> work,
                              ThreadPriority priority = ThreadPriority::Caller);

// A worker: a thread that runs on its own, its starter never joining it, so that no one waits for
// it to give up the processor after its work is done (the thread is joined later, when it is
// gone already or by WaitForWorkers). Its starter may ask whether it has ended, and wait for that
// with a deadline. It has ended once its work has returned and what the work captured is
// destroyed; after that it touches nothing of the program's.
class WorkerThread {
public:
    WorkerThread() = default;
    // Starts work at the priority given. When the system cannot make a thread, says so on
    // stderr (naming what the thread was for) and returns a worker that was not started.
    static WorkerThread Start(const char* what, std::function<void()> work,
                              WorkerIo io = WorkerIo::Ordinary,
                              ThreadPriority priority = ThreadPriority::Lowest);

    bool Started() const { return m_state != nullptr; }
    // True too for a worker that was never started.
    bool Ended() const;
    // Waits until the worker has ended or the deadline has come; false when it still runs.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;
    void Wait() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Waits until every worker the process started has ended, or the deadline has come; false
// when some still run. A program ends through this: its workers must not outlive what they use.
bool WaitForWorkers(std::chrono::steady_clock::time_point deadline);

// For tests: the next count thread starts (workers or helpers) fail as if the system had no
// thread to give.
void FailWorkerThreadStarts(int count);
// For tests: while release is given, workers started wait at their start until it turns true;
// nullptr lets them run at once again.
void HoldWorkers(std::atomic<bool>* release);

// Hands a worker's results to the main thread for as long as their receiver wants them: once
// the channel is closed (by the receiver, as it goes), whatever the worker still hands over is
// dropped, also what waits to be run. A worker that reports through a channel may outlive the
// object it reports to.
class ResultChannel : public std::enable_shared_from_this<ResultChannel> {
public:
    static std::shared_ptr<ResultChannel> Open();
    // From any thread: runs task on the main thread, unless the channel is closed by then.
    void Post(std::function<void()> task);
    // On the main thread.
    void Close();

private:
    ResultChannel() = default;
    bool m_open = true; // read and written on the main thread only
};

} // namespace skyloom
