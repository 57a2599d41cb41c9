// The threads of the program's own work: the priority each starts with, what a thread that
// cannot be made leaves behind, waiting for workers with a deadline, and the channel that
// carries their results to an object that may be gone.

#include "TestMain.h"
#include "library/WorkerThreads.h"

#include <QFile>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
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
        Scheduling seen;
        const auto look = [&seen] { seen = Mine(); };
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
        std::atomic<bool> release{false};
        const WorkerThread worker = WorkerThread::Start("a slow worker", [&release] {
            while (!release)
                QThread::msleep(5);
        });
        const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        QVERIFY(!WaitForWorkers(soon));
        QVERIFY(!worker.WaitUntil(soon));
        QVERIFY(!worker.Ended());
        release = true;
        QVERIFY(WaitForWorkers(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        QVERIFY(worker.Ended());
    }

    void resultsReachOnlyAReceiverThatWantsThem() {
        auto receiver = std::make_unique<QObject>();
        const auto channel = ResultChannel::To(receiver.get());
        int delivered = 0;
        const auto post = [&] {
            WorkerThread::Start("a reporting worker", [channel, &delivered] {
                channel->Post([&delivered] { ++delivered; });
            }).Wait();
        };
        post();
        QTRY_COMPARE(delivered, 1);
        // Posted, then the receiver went before the result could run: dropped.
        post();
        receiver.reset();
        QCoreApplication::processEvents();
        QCOMPARE(delivered, 1);
        // Closed by a receiver on its way out: nothing is posted at all.
        auto second = std::make_unique<QObject>();
        const auto closed = ResultChannel::To(second.get());
        closed->Close();
        second.reset();
        closed->Post([&delivered] { ++delivered; });
        QCoreApplication::processEvents();
        QCOMPARE(delivered, 1);
    }
};

SKYLOOM_TEST_MAIN(TestWorkerThreads, QCoreApplication)
#include "tst_worker_threads.moc"
