// Skyloom as a Wayland client of a real headless sway (Qt's wayland platform): the session
// alone (SWAYSOCK, no XDG_CURRENT_DESKTOP) picks the sway backend, `skyloom --slideshow` changes
// the wallpaper at its interval and takes the remote commands, the idle-only option waits while
// keys are typed (the compositor's idle protocol), and the window, on a session bus
// with no tray, stays on screen when it is closed with "minimize on close" rather than vanishing.

#include "HeadlessSway.h"
#include "ShownPicture.h"
#include "SlideshowHome.h"
#include "TestMain.h"
#include "TestProcess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace skyloom;
using test::kSlow;
using test::Waited;

namespace {

// A window of the process in sway's tree, or an empty object.
QJsonObject FindWindow(const QJsonObject& node, qint64 pid) {
    if (node.value("pid").toInteger() == pid)
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(children).toArray())
            if (const QJsonObject found = FindWindow(child.toObject(), pid); !found.isEmpty())
                return found;
    return {};
}

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HeadlessSway> m_sway;

    QProcessEnvironment Environment(const QString& home) const {
        QProcessEnvironment env = test::UserEnvironment(home);
        m_sway->AddTo(env);
        env.remove("XDG_CURRENT_DESKTOP");
        env.remove("SKYLOOM_SET_WALLPAPER_COMMAND");
        env.insert("QT_QPA_PLATFORM", "wayland");
        return env;
    }

    // A remote command's answer, or "exit N" when it failed.
    QString Command(const QString& home, const QString& command) {
        QProcess skyloom;
        skyloom.setProcessEnvironment(Environment(home));
        skyloom.start(SKYLOOM_BINARY, {"--" + command});
        if (!skyloom.waitForFinished(15000 * kSlow) || skyloom.exitCode() != 0)
            return QString("exit %1").arg(skyloom.exitCode());
        return QString::fromUtf8(skyloom.readAllStandardOutput()).trimmed();
    }

    // A home whose wallpaper swaybg, running as another user, can read.
    static bool OpenHome(const QTemporaryDir& home,
                         const std::function<void(CAppSettings&)>& adjust) {
        return QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther) &&
               test::MakeSlideshowHome(home.path(), adjust);
    }

    // The colour in the middle of the output; nothing when grim could not read it.
    std::optional<QRgb> Middle() const {
        const QImage shot = m_sway->Screenshot("HEADLESS-1");
        return shot.isNull() ? std::nullopt : std::optional<QRgb>(shot.pixel(640, 330));
    }

private slots:
    void initTestCase() {
        if (const QString missing = test::HeadlessSway::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           "/platforms/libqwayland-generic.so"))
            QSKIP("Qt's Wayland platform is not installed (Debian package qt6-wayland; "
                  "scripts/deps.sh installs it)");
        m_sway = std::make_unique<test::HeadlessSway>(
            QStringList{"HEADLESS-1 resolution 1280x720 position 0 0"});
        QVERIFY2(m_sway->Running(), qPrintable(m_sway->Log()));
    }

    void slideshowChangesTheWallpaperAndTakesCommands() {
        QTemporaryDir home;
        QVERIFY(OpenHome(home, [](CAppSettings& s) {
            s.m_nIntervalMinutes = 0;
            s.m_nIntervalSeconds = 3; // less 2 s for the change: one second
            s.m_bGlassReflection = 0;
        }));
        QProcess slideshow;
        slideshow.setProcessEnvironment(Environment(home.path()));
        slideshow.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        slideshow.start(SKYLOOM_BINARY, {"--slideshow"});
        QVERIFY(slideshow.waitForStarted());

        // Three changes of the photo in the middle of the output, a second apart.
        int changes = 0;
        std::optional<QRgb> shown = Middle();
        QVERIFY2(Waited(
                     [&] {
                         const std::optional<QRgb> now = Middle();
                         if (now && now != shown && *now != 0xFF000000u) {
                             shown = now;
                             ++changes;
                         }
                         return changes >= 3;
                     },
                     15000 * kSlow),
                 qPrintable(QString("%1 changes; %2")
                                .arg(changes)
                                .arg(QString::fromUtf8(slideshow.readAllStandardOutput()))));
        const QString data = home.path() + "/Documents/My Skyloom";
        QCOMPARE(QImage(data + "/Wallpaper.jpg").size(), QSize(1280, 720));
        QVERIFY(test::SaveDesktopShot(m_sway->Screenshot(), "sway-slideshow"));
        QVERIFY2(Command(home.path(), "status").startsWith("running, 3 photos queued"),
                 qPrintable(Command(home.path(), "status")));

        // Paused, the picture stays; Next changes it all the same (perhaps to the same photo, so
        // the wallpaper file tells the change).
        const QString wallpaper = data + "/Wallpaper.jpg";
        const auto written = [&wallpaper] { return QFileInfo(wallpaper).lastModified(); };
        QCOMPARE(Command(home.path(), "pause"), "Paused");
        QVERIFY(Command(home.path(), "status").startsWith("paused"));
        // A change under way when the pause came may still end; then nothing more.
        QDateTime paused = written();
        QVERIFY(Waited(
            [&] {
                QTest::qWait(1000 * kSlow);
                const QDateTime now = written();
                return std::exchange(paused, now) == now;
            },
            15000 * kSlow));
        QVERIFY(test::WaitToShow([this] { return m_sway->Screenshot("HEADLESS-1"); },
                                 QImage(wallpaper), 6, 10000 * kSlow) <= 6);
        const std::optional<QRgb> pausedMiddle = Middle();
        QTest::qWait(2500 * kSlow);
        QCOMPARE(written(), paused);
        QCOMPARE(Middle(), pausedMiddle);
        QCOMPARE(Command(home.path(), "next"), "Next wallpaper");
        QVERIFY(Waited([&] { return written() != paused; }, 10000 * kSlow));
        QVERIFY(test::WaitToShow([this] { return m_sway->Screenshot("HEADLESS-1"); },
                                 QImage(wallpaper), 6, 10000 * kSlow) <= 6);

        // Clear leaves the output black; Resume brings photos back.
        QCOMPARE(Command(home.path(), "clear"), "Paused and cleared the wallpaper");
        QImage black(1280, 720, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(test::WaitToShow([this] { return m_sway->Screenshot("HEADLESS-1"); }, black, 0,
                                  10000 * kSlow),
                 0);
        QCOMPARE(Command(home.path(), "resume"), "Resumed");
        QVERIFY(Waited(
            [&] {
                const std::optional<QRgb> now = Middle();
                return now && *now != 0xFF000000u;
            },
            10000 * kSlow));

        QCOMPARE(Command(home.path(), "quit"), "Skyloom is exiting");
        QVERIFY(slideshow.waitForFinished(10000 * kSlow));
        QCOMPARE(slideshow.exitStatus(), QProcess::NormalExit);
        QCOMPARE(slideshow.exitCode(), 0);
        QCOMPARE(Command(home.path(), "status"), "exit 1");
    }

    void idleOnlyWaitsWhileKeysAreTyped() {
        if (QStandardPaths::findExecutable("wtype").isEmpty())
            QSKIP("wtype is not installed (Debian package wtype; scripts/deps.sh installs it)");
        QTemporaryDir home;
        QVERIFY(OpenHome(home, [](CAppSettings& s) {
            s.m_nIntervalMinutes = 0;
            s.m_nIntervalSeconds = 3;
            s.m_bGlassReflection = 0;
            s.m_bIdleOnly = 1;
            s.m_nIdleSeconds = 5; // changes once nothing is typed for six seconds
        }));
        QProcess slideshow;
        slideshow.setProcessEnvironment(Environment(home.path()));
        slideshow.start(SKYLOOM_BINARY, {"--slideshow"});
        QVERIFY(slideshow.waitForStarted());
        const QString wallpaper = home.path() + "/Documents/My Skyloom/Wallpaper.jpg";
        const auto written = [&wallpaper] { return QFileInfo(wallpaper).lastModified(); };
        QProcessEnvironment typing = QProcessEnvironment::systemEnvironment();
        typing.insert("WAYLAND_DISPLAY", m_sway->WaylandSocket());
        const auto type = [&typing] {
            QProcess wtype;
            wtype.setProcessEnvironment(typing);
            wtype.start("wtype", {"-k", "space"});
            return wtype.waitForFinished(5000) && wtype.exitCode() == 0;
        };
        // A key every half second from the start. The first photo comes all the same; then,
        // for eight seconds, no change.
        QDateTime first;
        QElapsedTimer typed;
        while (first.isNull() || typed.elapsed() < 8000) {
            QVERIFY(type());
            QTest::qWait(500);
            if (first.isNull() && QFile::exists(wallpaper)) {
                QTest::qWait(1000); // the first change ends
                first = written();
                typed.start();
            }
            QVERIFY2(first.isNull() || written() == first, "changed while keys were typed");
            QVERIFY(first.isNull() || slideshow.state() == QProcess::Running);
        }
        // Left alone, the next change comes once six seconds have passed.
        QElapsedTimer alone;
        alone.start();
        QVERIFY(Waited([&] { return written() != first; }, 20000 * kSlow));
        QVERIFY2(alone.elapsed() >= 5000, qPrintable(QString::number(alone.elapsed())));

        slideshow.terminate();
        QVERIFY(slideshow.waitForFinished(10000 * kSlow));
        const QString said = QString::fromUtf8(slideshow.readAllStandardError());
        QVERIFY2(!said.contains("does not tell how long the user has been idle"), qPrintable(said));
    }

    void closedWindowStaysWithoutATray() {
        QTemporaryDir home;
        QVERIFY(OpenHome(home, [](CAppSettings& s) {
            s.m_bMinimizeOnClose = 1;
            s.m_bMinimizeToTray = 1;
            s.m_bConfirmExit = 0;
        }));
        QProcess window;
        window.setProcessEnvironment(Environment(home.path()));
        window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        window.start(SKYLOOM_BINARY, QStringList{});
        QVERIFY(window.waitForStarted());
        const auto tree = [this] {
            QByteArray json;
            m_sway->Msg({"-t", "get_tree", "-r"}, &json);
            return QJsonDocument::fromJson(json).object();
        };
        QVERIFY2(Waited([&] { return !FindWindow(tree(), window.processId()).isEmpty(); },
                        20000 * kSlow),
                 "the window never came up");
        QTest::qWait(1000);
        QVERIFY(test::SaveDesktopShot(m_sway->Screenshot(), "sway-window"));

        // The close box (sway's kill asks the window to close): no tray to hide in, so the window
        // stays where the user can reach it, and Skyloom runs on.
        QVERIFY(m_sway->Msg({QString("[pid=%1]").arg(window.processId()), "kill"}));
        // An answer to a command comes after the close has been handled.
        const QString afterClose = Command(home.path(), "status");
        QVERIFY2(!afterClose.startsWith("exit"), qPrintable(afterClose));
        QTest::qWait(500 * kSlow);
        QCOMPARE(window.state(), QProcess::Running);
        QVERIFY2(!FindWindow(tree(), window.processId()).isEmpty(), "the window vanished");

        // The slideshow starts a moment after the window, and its first photo is written (to a
        // home that had none).
        QString status;
        QVERIFY2(Waited(
                     [&] {
                         status = Command(home.path(), "status");
                         return status.startsWith("running") && status.contains("showing");
                     },
                     10000 * kSlow),
                 qPrintable(status));
        QVERIFY(Waited(
            [&] { return QFile::exists(home.path() + "/Documents/My Skyloom/Wallpaper.jpg"); },
            10000 * kSlow));

        QCOMPARE(Command(home.path(), "quit"), "Skyloom is exiting");
        QVERIFY(window.waitForFinished(10000 * kSlow));
        QCOMPARE(window.exitCode(), 0);
    }
};

SKYLOOM_TEST_MAIN(TestWaylandSession, QCoreApplication)
#include "tst_wayland_session.moc"
