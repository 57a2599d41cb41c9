#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace skyloom::test {

// A real sway compositor with no hardware: wlroots' headless backend drawn by its software
// renderer, with the outputs the test asks for, no input devices and no XWayland. sway refuses
// to run as root, so a root test starts it as the user "nobody", with a runtime folder of
// nobody's; files it must show (swaybg reads them as that user) go in Public(). The sockets are
// handed to clients by absolute path, so they keep runtime folders of their own.
class HeadlessSway {
public:
    // What of the tools a test needs is not installed, with the Debian packages that bring
    // them, for the message of a test that cannot run; empty when all are there.
    static QString Missing(const QStringList& tools = {"sway", "swaybg", "swaymsg", "grim"}) {
        QStringList missing;
        for (const QString& tool : tools)
            if (QStandardPaths::findExecutable(tool).isEmpty())
                missing << tool;
        if (missing.isEmpty())
            return {};
        return QStringLiteral("%1 not installed (Debian packages sway, swaybg, grim and wtype; "
                              "scripts/deps.sh installs them)")
            .arg(missing.join(", "));
    }

    // `outputs` holds sway's output commands, such as "HEADLESS-1 resolution 1280x720
    // position 0 0"; the headless backend makes one output for each.
    explicit HeadlessSway(const QStringList& outputs) {
        m_base.setAutoRemove(true);
        QFile::setPermissions(m_base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::ReadGroup |
                                                 QFile::ExeGroup);
        m_runtime = m_base.filePath("runtime");
        QDir().mkpath(m_runtime);
        QDir().mkpath(Public());
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString config = QStringLiteral("xwayland disable\n");
        for (const QString& output : outputs)
            config += QStringLiteral("output ") + output + u'\n';
        QFile file(m_base.filePath("config"));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return;
        file.close();

        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", m_base.path());
        env.insert("XDG_RUNTIME_DIR", m_runtime);
        env.insert("WLR_BACKENDS", "headless");
        env.insert("WLR_RENDERER", "pixman");
        env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        env.insert("WLR_HEADLESS_OUTPUTS", QString::number(std::max<qsizetype>(1, outputs.size())));
        m_sway.setProcessEnvironment(env);
        m_sway.setProcessChannelMode(QProcess::MergedChannels);
        m_sway.setStandardOutputFile(m_base.filePath("sway.log"));
        const QStringList arguments{"-c", m_base.filePath("config")};
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(QFile::encodeName(m_runtime).constData(), nobody->pw_uid,
                                 nobody->pw_gid) != 0)
                return;
            // sway ends with the test, also when the test dies.
            m_sway.start("setpriv", QStringList{"--reuid=nobody", "--regid=nogroup",
                                                "--clear-groups", "--pdeathsig=TERM", "sway"} +
                                        arguments);
        } else {
            m_sway.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            m_sway.start("sway", arguments);
        }
        if (!m_sway.waitForStarted(10000))
            return;
        // Ready once both sockets are there and sway answers on its IPC socket.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && m_sway.state() == QProcess::Running) {
            const QDir runtime(m_runtime);
            const QStringList wayland = runtime.entryList({"wayland-*"}, QDir::System);
            const QStringList ipc = runtime.entryList({"sway-ipc.*.sock"}, QDir::System);
            for (const QString& name : wayland)
                if (!name.endsWith(".lock"))
                    m_wayland = runtime.filePath(name);
            if (!ipc.isEmpty())
                m_ipc = runtime.filePath(ipc.first());
            if (!m_wayland.isEmpty() && !m_ipc.isEmpty() && Msg({"-t", "get_version"}))
                return;
            QTest::qWait(50);
        }
        m_wayland.clear();
        m_ipc.clear();
    }

    ~HeadlessSway() {
        m_sway.terminate();
        if (!m_sway.waitForFinished(5000)) {
            m_sway.kill();
            m_sway.waitForFinished();
        }
    }

    bool Running() const { return !m_wayland.isEmpty() && m_sway.state() == QProcess::Running; }
    // What sway said, for a failure message.
    QString Log() const {
        QFile log(m_base.filePath("sway.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000))
                                             : QString();
    }
    QString WaylandSocket() const { return m_wayland; }
    QString IpcSocket() const { return m_ipc; }
    // A folder the compositor's user can read.
    QString Public() const { return m_base.filePath("public"); }
    // Ends the compositor as a crash would.
    void Kill() {
        m_sway.kill();
        m_sway.waitForFinished();
    }

    // A client of this compositor in a sway session.
    void AddTo(QProcessEnvironment& env) const {
        env.insert("WAYLAND_DISPLAY", m_wayland);
        env.insert("SWAYSOCK", m_ipc);
        env.insert("XDG_SESSION_TYPE", "wayland");
        env.remove("DISPLAY");
    }

    bool Msg(const QStringList& arguments, QByteArray* output = nullptr) const {
        QProcess swaymsg;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SWAYSOCK", m_ipc);
        swaymsg.setProcessEnvironment(env);
        swaymsg.start("swaymsg", arguments);
        if (!swaymsg.waitForFinished(10000))
            return false;
        if (output)
            *output = swaymsg.readAllStandardOutput();
        return swaymsg.exitStatus() == QProcess::NormalExit && swaymsg.exitCode() == 0;
    }

    // What the output shows (all of them side by side when none is named), as grim reads it.
    QImage Screenshot(const QString& output = {}) const {
        const QString file = m_base.filePath("shot.png");
        QFile::remove(file);
        QProcess grim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WAYLAND_DISPLAY", m_wayland);
        grim.setProcessEnvironment(env);
        QStringList arguments;
        if (!output.isEmpty())
            arguments << "-o" << output;
        grim.start("grim", arguments << file);
        if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

private:
    QTemporaryDir m_base;
    QString m_runtime;
    QProcess m_sway;
    QString m_wayland;
    QString m_ipc;
};

} // namespace skyloom::test
