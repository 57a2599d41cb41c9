#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace skyloom {

// The way to the desktop: a thread of the engine's own, at the program's priority rather than
// the workers', makes every call into the desktop, one at a time in the order asked for. A slow
// desktop tool then holds up no worker, and a call asked for later (the clearing at exit) never
// waits behind a worker that a busy machine keeps from the processor. Once shut, the line takes
// no call but the clearing at exit, so that a change left running cannot put a photo back.
class DesktopLine {
public:
    // On the thread whose priority the line is to have (the main thread).
    DesktopLine();
    // Waits for the call under way.
    ~DesktopLine();
    DesktopLine(const DesktopLine&) = delete;
    DesktopLine& operator=(const DesktopLine&) = delete;

    // Makes the call on the line and waits for it; false when it was not made (the line shut)
    // or failed.
    bool Call(std::function<bool()> call, bool last = false);
    // From the main thread, without waiting for a call under way.
    void Shut() { m_shut = true; }

private:
    struct Request;
    void Run();

    std::mutex m_lock;
    std::condition_variable m_asked;
    std::deque<std::shared_ptr<Request>> m_requests;
    bool m_stop = false;
    std::atomic<bool> m_shut{false};
    std::mutex m_inline; // the calls, one at a time, when the line has no thread of its own
    std::thread m_thread;
};

} // namespace skyloom
