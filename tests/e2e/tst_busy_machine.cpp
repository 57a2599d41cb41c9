// Skyloom on a machine that is busy: with every core kept busy by other programs at normal
// priority the slideshow still changes and the QuickStart search still finishes (late, never
// stopped); and with a worker stuck in a desktop tool that never answers, the program still
// ends within a second of being told to.

#include "PhotoFolderTree.h"
#include "SlideshowHome.h"
#include "TestMain.h"
#include "TestProcess.h"
#include "ui/tools/FolderSearchJob.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace skyloom;

namespace {

// One process per core spinning at normal priority, for as long as this lives.
class BusyCores {
public:
    BusyCores() {
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            auto spinner = std::make_unique<QProcess>();
            spinner->start("/bin/sh", {"-c", "while :; do :; done"});
            spinner->waitForStarted();
            m_spinners.push_back(std::move(spinner));
        }
    }
    ~BusyCores() {
        for (auto& spinner : m_spinners) {
            spinner->kill();
            spinner->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_spinners;
};

int LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

// Waits until the file has at least count lines; false when the time runs out.
bool WaitForLines(const QString& path, int count, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (LinesOf(path) < count && timer.elapsed() < timeoutMs)
        QTest::qWait(50);
    return LinesOf(path) >= count;
}

// Asks the running copy of the user whose runtime folder this is for its status, as a later
// start would; how long the answer took in milliseconds, -1 when none came.
qint64 AskStatus(const QString& runtime) {
    QElapsedTimer timer;
    timer.start();
    QLocalSocket socket;
    socket.connectToServer(QString("%1/skyloom-3D54AC15-A344-415c-AF99-E41265461C35-%2.socket")
                               .arg(runtime)
                               .arg(getuid()));
    if (!socket.waitForConnected(2000))
        return -1;
    const QByteArray message = QByteArray("status") + char(0x1F);
    socket.write(char(message.size()) + message);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    return answer.startsWith("running") || answer.startsWith("paused") ? timer.elapsed() : -1;
}

// Sends SIGTERM and returns how long the program took to end, -1 when it did not in 10 s.
qint64 TerminateAndTime(QProcess& program) {
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(10000))
        return -1;
    return timer.elapsed();
}

} // namespace

class TestBusyMachine : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    // A user whose one queued shortcut holds three photos, changing every second and a half,
    // whose desktop is a command: each wallpaper it is handed adds a line to a log.
    QProcessEnvironment SlideshowUser(const QString& command, bool display,
                                      bool clearOnExit = false) {
        const QString home =
            m_home.path() + (display ? "/window" : "/headless") + (clearOnExit ? "-clear" : "");
        [&] {
            QVERIFY(test::MakeSlideshowHome(home, [clearOnExit](CAppSettings& s) {
                s.m_nIntervalMinutes = 0;
                s.m_nIntervalSeconds = 3; // less 2 s for the change: one second
                s.m_bGlassReflection = 0;
                s.m_bConfirmExit = 0;
                s.m_bClearOnExit = clearOnExit;
            }));
        }();
        QProcessEnvironment env = test::UserEnvironment(home, display);
        env.insert("SKYLOOM_SET_WALLPAPER_COMMAND", command);
        return env;
    }

private slots:
    void theSlideshowKeepsChangingWhenEveryCoreIsBusy() {
        const QString log = m_home.filePath("applied.log");
        QProcess skyloom;
        skyloom.setProcessEnvironment(SlideshowUser("echo >>'" + log + "'", false));
        skyloom.setStandardOutputFile(QProcess::nullDevice());
        skyloom.start(SKYLOOM_BINARY, {"--slideshow"});
        QVERIFY(skyloom.waitForStarted());
        QVERIFY2(WaitForLines(log, 1, 20000 * test::kSlow), "no first wallpaper");
        constexpr int kSeconds = 30;
        int changes = 0;
        qint64 exitMs = 0;
        qint64 slowestStatus = 0;
        {
            const BusyCores busy;
            const int before = LinesOf(log);
            // Asked for its status fifty times a second meanwhile, through the changes.
            QElapsedTimer timer;
            timer.start();
            const QString runtime = skyloom.processEnvironment().value("XDG_RUNTIME_DIR");
            while (timer.elapsed() < kSeconds * 1000) {
                const qint64 answered = AskStatus(runtime);
                slowestStatus = answered < 0 ? 1000000 : std::max(slowestStatus, answered);
                QTest::qWait(20);
            }
            changes = LinesOf(log) - before;
            exitMs = TerminateAndTime(skyloom);
        }
        qInfo("%d wallpapers in %d s with %d busy cores; the slowest status answer %lld ms; "
              "SIGTERM ended it in %lld ms",
              changes, kSeconds, QThread::idealThreadCount(), slowestStatus, exitMs);
        // A change every 1.5 s on an idle machine; here late, but never stopped.
        QVERIFY2(changes >= 4, qPrintable(QString::number(changes)));
        QVERIFY2(slowestStatus < 100 * test::kSlow, qPrintable(QString::number(slowestStatus)));
        QVERIFY(exitMs >= 0 && exitMs < 1000 * test::kSlow);
        QCOMPARE(skyloom.exitStatus(), QProcess::NormalExit);
        QCOMPARE(skyloom.exitCode(), 0);
    }

    void theQuickStartSearchFinishesWhenEveryCoreIsBusy() {
        // 400 folders of photos, twelve deep.
        const QString root = m_home.filePath("Pictures");
        for (int i = 0; i < 400; ++i) {
            QString folder = root;
            for (int depth = 0; depth <= i % 12; ++depth)
                folder += QString("/level%1").arg(depth);
            folder += QString("/album%1").arg(i);
            for (const char* name : {"a.jpg", "b.png", "c.jpg", "notes.txt"})
                QVERIFY(test::WriteFile(folder + '/' + name));
        }
        const BusyCores busy;
        FolderSearchJob search;
        std::optional<FolderSearchResult> result;
        connect(&search, &FolderSearchJob::finished, this,
                [&result](const FolderSearchResult& r) { result = r; });
        QElapsedTimer timer;
        timer.start();
        search.Start(root, FolderSearchDepth::WholeTree);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 120000);
        qInfo("the search took %lld ms with %d busy cores", timer.elapsed(),
              QThread::idealThreadCount());
        QVERIFY(result->completed);
        QCOMPARE(result->photosSeen, 1200);
    }

    void theExitDoesNotWaitForAStuckDesktop_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("clearOnExit");
        QTest::addColumn<int>("boundMs");
        QTest::newRow("the slideshow without a window") << false << false << 1000;
        QTest::newRow("the window") << true << false << 1000;
        // The clear at exit has what is left of a second, here in vain: the desktop is still the
        // change's.
        QTest::newRow("the window, cleared at exit") << true << true << 1300;
    }

    void theExitDoesNotWaitForAStuckDesktop() {
        QFETCH(bool, window);
        QFETCH(bool, clearOnExit);
        QFETCH(int, boundMs);
        // The desktop's tool says it was started, then never answers.
        const QString name = QTest::currentDataTag();
        const QString pids = m_home.filePath(name + ".pids");
        const QString script = m_home.filePath(name + ".sh");
        QVERIFY(test::WriteFile(script, "echo $$ >>'" + pids.toUtf8() + "'; exec sleep 120\n"));
        QProcess skyloom;
        skyloom.setProcessEnvironment(SlideshowUser("sh '" + script + "'", window, clearOnExit));
        skyloom.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skyloom.setStandardOutputFile(QProcess::nullDevice());
        skyloom.start(SKYLOOM_BINARY, window ? QStringList{} : QStringList{"--slideshow"});
        QVERIFY(skyloom.waitForStarted());
        QVERIFY2(WaitForLines(pids, 1, 20000 * test::kSlow), "the tool never ran");
        QTest::qWait(300); // well inside the tool now
        const qint64 exitMs = TerminateAndTime(skyloom);
        qInfo("ended in %lld ms", exitMs);
        QVERIFY2(exitMs >= 0 && exitMs < boundMs * test::kSlow,
                 qPrintable(QString::number(exitMs)));
        QCOMPARE(skyloom.exitStatus(), QProcess::NormalExit);
        // The tool went with it (only the change ever reached the desktop), and so did the
        // running copy: a new one can start.
        QFile file(pids);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> tools = file.readAll().trimmed().split('\n');
        QCOMPARE(tools.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(tools.first().toInt()), 0) != 0, 2000);
        QProcess status;
        status.setProcessEnvironment(skyloom.processEnvironment());
        status.start(SKYLOOM_BINARY, {"--status"});
        QVERIFY(status.waitForFinished(5000));
        QCOMPARE(status.exitCode(), 1);
        QCOMPARE(status.readAllStandardError().trimmed(), QByteArray("Skyloom is not running"));
    }
};

SKYLOOM_TEST_MAIN(TestBusyMachine, QApplication)
#include "tst_busy_machine.moc"
