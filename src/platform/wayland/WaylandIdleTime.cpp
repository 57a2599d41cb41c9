#include "WaylandIdleTime.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <wayland-client.h>

namespace skyloom::platform {

std::unique_ptr<WaylandIdleTime> WaylandIdleTime::Create(const QByteArray& socket,
                                                         std::chrono::milliseconds notice) {
    std::unique_ptr<WaylandIdleTime> idle(new WaylandIdleTime(notice));
    if (!idle->Connect(socket))
        return nullptr;
    return idle;
}

void WaylandIdleTime::Bind(uint32_t name, const char* interface) {
    // The first seat stands for the user: a desktop with several seats is a rare thing, and
    // input on any of them resets the idle time of the others on every compositor here.
    if (!m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        m_seat = static_cast<wl_seat*>(wl_registry_bind(m_registry, name, &wl_seat_interface, 1));
    else if (!m_notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        m_notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(m_registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (!m_kdeIdle && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        m_kdeIdle = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(m_registry, name, &org_kde_kwin_idle_interface, 1));
}

bool WaylandIdleTime::Connect(const QByteArray& socket) {
    m_display = wl_display_connect(socket.isEmpty() ? nullptr : socket.constData());
    if (!m_display)
        return false;
    static const wl_registry_listener registryListener = {
        [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
            static_cast<WaylandIdleTime*>(data)->Bind(name, interface);
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    if (wl_display_roundtrip(m_display) < 0 || !m_seat || (!m_notifier && !m_kdeIdle))
        return false;

    const auto notice = uint32_t(m_notice.count());
    if (m_notifier) {
        static const ext_idle_notification_v1_listener listener = {
            [](void* data, ext_idle_notification_v1*) {
                static_cast<WaylandIdleTime*>(data)->Idled();
            },
            [](void* data, ext_idle_notification_v1*) {
                static_cast<WaylandIdleTime*>(data)->Resumed();
            },
        };
        m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, notice, m_seat);
        ext_idle_notification_v1_add_listener(m_notification, &listener, this);
    } else {
        static const org_kde_kwin_idle_timeout_listener listener = {
            [](void* data, org_kde_kwin_idle_timeout*) {
                static_cast<WaylandIdleTime*>(data)->Idled();
            },
            [](void* data, org_kde_kwin_idle_timeout*) {
                static_cast<WaylandIdleTime*>(data)->Resumed();
            },
        };
        m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(m_kdeIdle, m_seat, notice);
        org_kde_kwin_idle_timeout_add_listener(m_kdeTimeout, &listener, this);
    }
    if (wl_display_roundtrip(m_display) < 0)
        return false;
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0)
        return false;
    try {
        m_reader = std::thread([this] { Read(); });
    } catch (const std::system_error& error) {
        // No thread to read with: the session bus is asked instead.
        std::fprintf(stderr, "skyloom: cannot start a thread for the idle time: %s\n",
                     error.what());
        return false;
    }
    return true;
}

void WaylandIdleTime::Read() {
    for (;;) {
        // A connection in error keeps the events queued behind the error, so prepare_read would
        // fail for ever: that ends the thread.
        bool failed = false;
        while (!failed && wl_display_prepare_read(m_display) != 0)
            failed = wl_display_dispatch_pending(m_display) < 0;
        if (failed)
            break;
        wl_display_flush(m_display);
        pollfd fds[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {m_wake, POLLIN, 0}};
        int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            wl_display_cancel_read(m_display);
            continue;
        }
        // Woken to end, or the connection hung up with nothing left to read.
        if (ready < 0 || (fds[1].revents & POLLIN) || !(fds[0].revents & POLLIN)) {
            wl_display_cancel_read(m_display);
            break;
        }
        if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
            break;
    }
    // Ended by the destructor, or the compositor is gone: the idle time is no longer known.
    std::lock_guard lock(m_lock);
    m_lost = true;
}

void WaylandIdleTime::Idled() {
    std::lock_guard lock(m_lock);
    m_idleSince = Clock::now() - m_notice;
}

void WaylandIdleTime::Resumed() {
    std::lock_guard lock(m_lock);
    m_idleSince.reset();
}

std::optional<qint64> WaylandIdleTime::IdleMilliseconds() {
    std::lock_guard lock(m_lock);
    if (m_lost)
        return std::nullopt;
    if (!m_idleSince)
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *m_idleSince)
        .count();
}

const char* WaylandIdleTime::Protocol() const {
    return m_notification ? "ext-idle-notify-v1" : "org_kde_kwin_idle";
}

WaylandIdleTime::~WaylandIdleTime() {
    if (m_reader.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
        m_reader.join();
    }
    if (m_wake >= 0)
        close(m_wake);
    if (!m_display)
        return;
    if (m_notification)
        ext_idle_notification_v1_destroy(m_notification);
    if (m_notifier)
        ext_idle_notifier_v1_destroy(m_notifier);
    if (m_kdeTimeout)
        org_kde_kwin_idle_timeout_release(m_kdeTimeout);
    if (m_kdeIdle)
        org_kde_kwin_idle_destroy(m_kdeIdle);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

} // namespace skyloom::platform
