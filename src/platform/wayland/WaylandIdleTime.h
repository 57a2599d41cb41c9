#pragma once

#include "../IdleTime.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace skyloom::platform {

// A Wayland session whose compositor tells when input stops: ext-idle-notify-v1 (sway 1.8 and
// later, KDE Plasma 6, other wlroots compositors) or else KDE's org_kde_kwin_idle (KDE Plasma 5,
// sway 1.7). Both only say when the seat has had no input for a set time and when input comes
// back, so the time of the notice, less that set time, is when the user left. A connection of
// its own, read by a thread that sleeps in poll() until the compositor writes, keeps those
// times exact whichever thread asks.
class WaylandIdleTime final : public IIdleTime {
public:
    // Nothing when the compositor cannot be reached or offers neither protocol. `notice` is the
    // time without input after which the compositor tells; shorter idle times read as zero.
    static std::unique_ptr<WaylandIdleTime>
    Create(const QByteArray& socket = {},
           std::chrono::milliseconds notice = std::chrono::milliseconds(1000));
    ~WaylandIdleTime() override;
    std::optional<qint64> IdleMilliseconds() override;
    // Which protocol answers: "ext-idle-notify-v1" or "org_kde_kwin_idle".
    const char* Protocol() const;

private:
    using Clock = std::chrono::steady_clock;
    explicit WaylandIdleTime(std::chrono::milliseconds notice) : m_notice(notice) {}
    bool Connect(const QByteArray& socket);
    void Bind(uint32_t name, const char* interface);
    void Read();
    void Idled();
    void Resumed();

    const std::chrono::milliseconds m_notice;
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    org_kde_kwin_idle* m_kdeIdle = nullptr;
    org_kde_kwin_idle_timeout* m_kdeTimeout = nullptr;
    int m_wake = -1; // an eventfd that ends the reading thread
    std::thread m_reader;

    std::mutex m_lock;
    std::optional<Clock::time_point> m_idleSince; // guarded by m_lock
    bool m_lost = false;                          // guarded by m_lock: the compositor went away
};

} // namespace skyloom::platform
