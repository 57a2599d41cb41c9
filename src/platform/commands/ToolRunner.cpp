#include "ToolRunner.h"

#include <QProcess>

#include <csignal>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <unistd.h>

namespace skyloom::platform {
namespace {

constexpr int kTimeoutMs = 10000;

std::mutex g_lock;
std::set<qint64> g_running; // the process groups of the tools running now

// Keeps a started tool's process group in the list while it runs.
class RunningTool {
public:
    explicit RunningTool(qint64 group) : m_group(group) {
        std::lock_guard lock(g_lock);
        g_running.insert(m_group);
    }
    ~RunningTool() {
        std::lock_guard lock(g_lock);
        g_running.erase(m_group);
    }

private:
    qint64 m_group;
};

} // namespace

bool RunTool(const QString& program, const QStringList& arguments, QString* error,
             QByteArray* output, const QString& name) {
    const QString tool = name.isEmpty() ? program : name;
    QProcess process;
    process.setChildProcessModifier([] {
        // Between fork and exec: only async-signal-safe calls here.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs)) {
        *error = QStringLiteral("cannot run %1: %2").arg(tool, process.errorString());
        return false;
    }
    const RunningTool running(process.processId());
    if (!process.waitForFinished(kTimeoutMs)) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("%1 did not finish").arg(tool);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        *error =
            QStringLiteral("%1 failed (exit %2)%3")
                .arg(tool)
                .arg(process.exitCode())
                .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said.section(u'\n', 0, 0));
        return false;
    }
    return true;
}

void EndRunningTools() {
    std::lock_guard lock(g_lock);
    for (qint64 group : g_running)
        ::kill(-pid_t(group), SIGTERM);
}

} // namespace skyloom::platform
