/*
 * Funnels desktop calls through one helper thread, which makes the queued requests in order while
 * each caller blocks on its promise for the result. Without that thread, calls run inline under
 * their own mutex. The shut flag is checked when a call is asked for and again just before it is
 * made.
 */
#include "DesktopLine.h"

#include "library/WorkerThreads.h"

#include <future>

namespace skyloom {

struct DesktopLine::Request {
    std::function<bool()> call;
    bool last = false;
    std::promise<bool> done;
};

DesktopLine::DesktopLine()
    : m_thread(StartHelperThread("the desktop's calls", [this] { Run(); })) {}

DesktopLine::~DesktopLine() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_asked.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool DesktopLine::Call(std::function<bool()> call, bool last) {
    // A call refused here is never queued, so a worker on a shut line does not wait.
    if (m_shut && !last)
        return false;
    if (!m_thread.joinable()) {
        std::lock_guard lock(m_inline);
        return (!m_shut || last) && call();
    }
    auto request = std::make_shared<Request>();
    request->call = std::move(call);
    request->last = last;
    std::future<bool> done = request->done.get_future();
    {
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
    }
    m_asked.notify_one();
    return done.get();
}

void DesktopLine::Run() {
    std::unique_lock lock(m_lock);
    for (;;) {
        // After m_stop is set, the loop keeps making queued calls until the deque is empty, so the
        // destructor's join waits for every call already asked for.
        m_asked.wait(lock, [this] { return m_stop || !m_requests.empty(); });
        if (m_requests.empty())
            return; // stopped, with nothing left to do
        const std::shared_ptr<Request> request = m_requests.front();
        m_requests.pop_front();
        // The lock is let go during the call, so other threads can queue requests meanwhile.
        lock.unlock();
        // A call asked for before the line was shut but not yet made is not made.
        const bool made = (!m_shut || request->last) && request->call();
        request->done.set_value(made);
        lock.lock();
    }
}

} // namespace skyloom
