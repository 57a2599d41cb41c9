// The threads of the program's own work: the priority each starts with, what a thread that
// cannot be made leaves behind, waiting for workers with a deadline, and the channel that
// carries their results to an object that may be gone.

#include "TestMain.h"
#include "library/WorkerThreads.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace skyloom;

namespace {

// What a thread finds of its own scheduling.
struct Scheduling {
    int policy = -1;
    int nice = -100;
    int ioprio = -1;
};

Scheduling Mine() {
    Scheduling s;
    s.policy = sched_getscheduler(0);
    errno = 0;
    s.nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    s.ioprio = int(syscall(SYS_ioprio_get, 1 /* IOPRIO_WHO_PROCESS */, gettid()));
    return s;
}

constexpr int kLowestBestEffort = (2 << 13) | 7; // class best effort, level 7

// Runs code with stderr going to a file; what it wrote there.
QByteArray Stderr(const std::function<void()>& code) {
    QTemporaryFile file;
    if (!file.open())
        return "<no file>";
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file.handle(), 2);
    code();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

class TestWorkerThreads : public QObject {
    Q_OBJECT

private slots:
    void threadsStartAtThePriorityAsked_data() {
        QTest::addColumn<bool>("worker");     // else a helper the caller joins
        QTest::addColumn<int>("io");          // WorkerIo
        QTest::addColumn<int>("priority");    // ThreadPriority
        QTest::addColumn<bool>("lowest");     // SCHED_BATCH at nice 19
        QTest::addColumn<bool>("lowestDisk"); // the lowest best-effort I/O priority
        QTest::newRow("worker") << true << int(WorkerIo::Ordinary) << int(ThreadPriority::Lowest)
                                << true << false;
        QTest::newRow("worker walking folders")
            << true << int(WorkerIo::WalksFolders) << int(ThreadPriority::Lowest) << true << true;
        QTest::newRow("worker the user waits for")
            << true << int(WorkerIo::Ordinary) << int(ThreadPriority::Caller) << false << false;
        QTest::newRow("helper") << false << int(WorkerIo::Ordinary) << int(ThreadPriority::Caller)
                                << false << false;
    }

    void threadsStartAtThePriorityAsked() {
        QFETCH(bool, worker);
        QFETCH(int, io);
        QFETCH(int, priority);
        QFETCH(bool, lowest);
        QFETCH(bool, lowestDisk);
        const Scheduling caller = Mine();
        // Shared with the thread, which outlives the test function should a check fail.
        const auto shared = std::make_shared<Scheduling>();
        const auto look = [shared] { *shared = Mine(); };
        if (worker) {
            const WorkerThread thread =
                WorkerThread::Start("a test", look, WorkerIo(io), ThreadPriority(priority));
            QVERIFY(thread.Started());
            QVERIFY(thread.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
            QVERIFY(thread.Ended());
        } else {
            std::thread thread = StartHelperThread("a test", look, ThreadPriority(priority));
            QVERIFY(thread.joinable());
            thread.join();
        }
        const Scheduling seen = *shared;
        if (lowest) {
            // The lowest normal priority: never SCHED_IDLE, which gets nothing on a busy machine.
            QCOMPARE(seen.policy, SCHED_BATCH);
            QCOMPARE(seen.nice, 19);
        } else {
            QCOMPARE(seen.policy, caller.policy);
            QCOMPARE(seen.nice, caller.nice);
        }
        QCOMPARE(seen.ioprio == kLowestBestEffort, lowestDisk);
        // The thread that started it is as it was.
        const Scheduling after = Mine();
        QCOMPARE(after.policy, caller.policy);
        QCOMPARE(after.nice, caller.nice);
        QCOMPARE(after.ioprio, caller.ioprio);
    }

    void aThreadThatCannotBeMade() {
        bool ran = false;
        FailWorkerThreadStarts(2);
        WorkerThread worker;
        const QByteArray said = Stderr(
            [&] { worker = WorkerThread::Start("the test's work", [&ran] { ran = true; }); });
        QVERIFY(!worker.Started());
        QVERIFY(worker.Ended());
        QVERIFY2(said.startsWith("skyloom: cannot start a thread for the test's work: "), said);
        QCOMPARE(said.count('\n'), 1);
        std::thread helper;
        Stderr([&] { helper = StartHelperThread("a helper", [&ran] { ran = true; }); });
        QVERIFY(!helper.joinable());
        QVERIFY(!ran);
        // Nothing is left counted as running.
        QVERIFY(WaitForWorkers(std::chrono::steady_clock::now()));
    }

    void waitingForWorkers() {
        const auto release = std::make_shared<std::atomic<bool>>(false);
        const auto releaseAtEnd = qScopeGuard([release] { *release = true; });
        const WorkerThread worker = WorkerThread::Start("a slow worker", [release] {
            while (!*release)
                QThread::msleep(5);
        });
        const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        QVERIFY(!WaitForWorkers(soon));
        QVERIFY(!worker.WaitUntil(soon));
        QVERIFY(!worker.Ended());
        *release = true;
        QVERIFY(WaitForWorkers(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        QVERIFY(worker.Ended());
    }

    void resultsReachTheMainThreadUntilTheChannelCloses() {
        const auto channel = ResultChannel::Open();
        const auto delivered = std::make_shared<std::atomic<int>>(0);
        const auto onMainThread = std::make_shared<std::atomic<bool>>(true);
        const auto post = [&] {
            WorkerThread::Start("a reporting worker", [channel, delivered, onMainThread] {
                channel->Post([delivered, onMainThread] {
                    *onMainThread = *onMainThread && QThread::currentThread() ==
                                                         QCoreApplication::instance()->thread();
                    ++*delivered;
                });
            }).Wait();
        };
        post();
        QTRY_COMPARE(delivered->load(), 1);
        QVERIFY(*onMainThread);
        // Posted, then the channel closed before the result could run: dropped.
        post();
        channel->Close();
        QCoreApplication::processEvents();
        QCOMPARE(delivered->load(), 1);
        // Posted after the close: dropped too.
        post();
        QCoreApplication::processEvents();
        QCOMPARE(delivered->load(), 1);
    }

    void cleanup() {
        FailWorkerThreadStarts(0);
        QVERIFY(WaitForWorkers(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    }
};

SKYLOOM_TEST_MAIN(TestWorkerThreads, QCoreApplication)
#include "tst_worker_threads.moc"
