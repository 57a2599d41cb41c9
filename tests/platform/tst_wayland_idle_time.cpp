// The idle time of a Wayland session from the compositor's idle protocol, against a real
// headless sway: it grows while nothing is typed, drops to zero when a key is, is unknown once
// the compositor is gone, and the session picks it over the session bus.

#include "HeadlessSway.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "platform/Platform.h"
#include "platform/dbus/DBusIdleTime.h"
#include "platform/wayland/WaylandIdleTime.h"

#include <QElapsedTimer>
#include <QProcess>

#include <memory>

using namespace skyloom;
using namespace std::chrono_literals;

namespace {

// Waits up to `ms` for the idle time to meet a condition; returns the last value read.
std::optional<qint64> WaitFor(platform::IIdleTime& idle,
                              const std::function<bool(std::optional<qint64>)>& met, int ms) {
    QElapsedTimer timer;
    timer.start();
    std::optional<qint64> value = idle.IdleMilliseconds();
    while (!met(value) && timer.elapsed() < ms) {
        QTest::qWait(20);
        value = idle.IdleMilliseconds();
    }
    return value;
}

} // namespace

class TestWaylandIdleTime : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HeadlessSway> m_sway;

    // A key typed through the compositor's virtual keyboard, as an input method would.
    bool Type() {
        QProcess wtype;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WAYLAND_DISPLAY", m_sway->WaylandSocket());
        wtype.setProcessEnvironment(env);
        wtype.start("wtype", {"-k", "space"});
        return wtype.waitForFinished(10000) && wtype.exitCode() == 0;
    }

private slots:
    void init() {
        if (QTest::currentTestFunction() == QByteArray("noCompositorGivesNone"))
            return; // needs no compositor
        if (const QString missing = test::HeadlessSway::Missing({"sway", "wtype"});
            !missing.isEmpty())
            QSKIP(qPrintable(missing));
        m_sway = std::make_unique<test::HeadlessSway>(
            QStringList{"HEADLESS-1 resolution 640x480 position 0 0"});
        QVERIFY2(m_sway->Running(), qPrintable(m_sway->Log()));
    }
    void cleanup() { m_sway.reset(); }

    void idleTimeGrowsUntilAKeyIsTyped() {
        auto idle = platform::WaylandIdleTime::Create(m_sway->WaylandSocket().toUtf8(), 300ms);
        QVERIFY(idle);
        // sway 1.7 offers KDE's protocol; later ones ext-idle-notify-v1, which is preferred.
        qInfo("the compositor's idle protocol: %s", idle->Protocol());
        const auto noticed = [](std::optional<qint64> ms) { return ms && *ms >= 300; };
        const std::optional<qint64> first = WaitFor(*idle, noticed, 5000 * test::kSlow);
        QVERIFY2(noticed(first), qPrintable(QString::number(first.value_or(-1))));
        // It keeps counting on its own, with no more word from the compositor.
        QTest::qWait(500);
        const qint64 later = idle->IdleMilliseconds().value_or(-1);
        QVERIFY2(later >= *first + 450 && later <= *first + 1500 * test::kSlow,
                 qPrintable(QString("%1 then %2").arg(*first).arg(later)));

        // After the key the idle time starts again: it stays below the time since just before
        // the key (however late this thread gets to look), where it was above it until then.
        QElapsedTimer sinceKey;
        sinceKey.start();
        QVERIFY(Type());
        const auto restarted = [&sinceKey](std::optional<qint64> ms) {
            return ms && *ms < sinceKey.elapsed();
        };
        QVERIFY(restarted(WaitFor(*idle, restarted, 3000 * test::kSlow)));
        // And counts again once the keyboard is left alone.
        QVERIFY(noticed(WaitFor(*idle, noticed, 5000 * test::kSlow)));
    }

    void unknownOnceTheCompositorIsGone() {
        auto idle = platform::WaylandIdleTime::Create(m_sway->WaylandSocket().toUtf8(), 300ms);
        QVERIFY(idle);
        QVERIFY(idle->IdleMilliseconds().has_value());
        m_sway->Kill();
        const auto unknown = [](std::optional<qint64> ms) { return !ms.has_value(); };
        QVERIFY(unknown(WaitFor(*idle, unknown, 3000 * test::kSlow)));
    }

    void noCompositorGivesNone() {
        QVERIFY(!platform::WaylandIdleTime::Create("/nonexistent/wayland-0"));
    }

    void theSessionAsksTheCompositor() {
        // The compositor's protocol comes before the session bus on a Wayland desktop.
        qputenv("WAYLAND_DISPLAY", m_sway->WaylandSocket().toUtf8());
        qputenv("XDG_SESSION_TYPE", "wayland");
        qunsetenv("DISPLAY");
        const std::unique_ptr<platform::Platform> session = platform::CreateSessionPlatform();
        QVERIFY(dynamic_cast<platform::WaylandIdleTime*>(session->idle.get()));
        // Without a compositor it asks the session bus.
        qputenv("WAYLAND_DISPLAY", "/nonexistent/wayland-0");
        QVERIFY(
            dynamic_cast<platform::DBusIdleTime*>(platform::CreateSessionPlatform()->idle.get()));
    }
};

SKYLOOM_TEST_MAIN(TestWaylandIdleTime, QCoreApplication)
#include "tst_wayland_idle_time.moc"
