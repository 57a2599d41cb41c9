// The shortcuts' turns over many changes, as the change job takes them from the shared queue:
// shortcuts of very different sizes, shortcuts with nothing to show, and when nothing can be.

#include "SizeInName.h"
#include "TestMain.h"
#include "composer/RenderOptions.h"
#include "engine/SlideshowQueue.h"

#include <future>
#include <set>

using namespace skyloom;

namespace {

// A queue of shortcuts 1, 2, ..., with the given numbers of photos, each named by its size.
PhotoQueue QueueOf(const std::vector<std::pair<int, QString>>& shortcuts) {
    PhotoQueue queue;
    for (std::size_t s = 0; s < shortcuts.size(); ++s) {
        const int id = int(s) + 1;
        queue.shortcuts.entries.push_back({id, 0});
        for (int i = 0; i < shortcuts[s].first; ++i) {
            PhotoEntry e;
            e.path = QString("/photos/%1/%2-%3").arg(id).arg(i).arg(shortcuts[s].second);
            e.tag = id;
            queue.photos.push_back(e);
        }
    }
    return queue;
}

} // namespace

class TestRotation : public QObject {
    Q_OBJECT

    const std::atomic<int> m_running{1};

    // One change as the engine makes it: the shortcut chosen, then a photo of it (or of the
    // next one in turn), and the shortcut's turn taken once the photo is shown.
    SlideshowQueue::Choice Change(SlideshowQueue& queue, const PhotoFilters& filters = {}) {
        const int shortcut = queue.ChooseShortcut();
        const SlideshowQueue::Choice choice =
            queue.ChoosePhoto(shortcut, filters, m_running, test::MeasureSizeInName);
        if (choice.outcome == TurnChoice::Chosen)
            queue.MarkTurnsTaken(choice.version, {choice.tag}, choice.tag);
        return choice;
    }

private slots:
    void everyShortcutOncePerRoundHoweverManyPhotos() {
        // 3, 10 and 100 photos: the small shortcut runs out every third round and comes back
        // in its turn, never skipped, never making another come twice.
        SlideshowQueue queue;
        queue.Replace(QueueOf({{3, "800x600"}, {10, "800x600"}, {100, "800x600"}}));
        std::vector<int> shown;
        std::map<int, std::set<QString>> photosSinceReset;
        for (int change = 0; change < 300; ++change) {
            const SlideshowQueue::Choice choice = Change(queue);
            QVERIFY2(choice.outcome == TurnChoice::Chosen, qPrintable(QString::number(change)));
            QCOMPARE(choice.photo.path.section('/', 2, 2).toInt(), choice.tag);
            shown.push_back(choice.tag);
        }
        for (std::size_t i = 1; i < shown.size(); ++i)
            QVERIFY2(shown[i] != shown[i - 1], qPrintable(QString("change %1").arg(i)));
        for (std::size_t round = 0; round + 3 <= shown.size(); round += 3)
            QCOMPARE(std::set<int>(shown.begin() + long(round), shown.begin() + long(round) + 3),
                     (std::set<int>{1, 2, 3}));
        QCOMPARE(queue.Counters().shown, 300);
    }

    void aShortcutWithNothingToShowIsPassedOverInTheSameChange_data() {
        QTest::addColumn<QString>("second"); // the photos of shortcut 2
        QTest::newRow("no photos") << "";
        QTest::newRow("unreadable photos") << "broken";
        QTest::newRow("photos the filter rejects") << "600x800";
        // Only one shortcut has photos: it comes every time, rather than no change coming.
        QTest::newRow("the one other shortcut with nothing") << "only";
    }

    void aShortcutWithNothingToShowIsPassedOverInTheSameChange() {
        QFETCH(QString, second);
        SlideshowQueue queue;
        queue.Replace(
            QueueOf({{2, "800x600"}, {second.isEmpty() ? 0 : 4, second}, {3, "900x600"}}));
        const PhotoFilters landscape{kLandscape, false, 0};
        std::vector<int> shown;
        for (int change = 0; change < 30; ++change) {
            const SlideshowQueue::Choice choice = Change(queue, landscape);
            QCOMPARE(int(choice.outcome), int(TurnChoice::Chosen));
            shown.push_back(choice.tag);
        }
        // The other two take turns, each change showing a photo.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QVERIFY(shown[i] != 2);
            if (i > 0)
                QVERIFY(shown[i] != shown[i - 1]);
        }
    }

    void nothingToShow_data() {
        QTest::addColumn<int>("shortcuts");
        QTest::addColumn<bool>("shownBefore"); // a photo was shown since the snapshot
        QTest::addColumn<int>("outcome");
        QTest::newRow("one shortcut") << 1 << false << int(TurnChoice::NothingAtAll);
        QTest::newRow("three shortcuts") << 3 << false << int(TurnChoice::NothingAtAll);
        QTest::newRow("three, after a photo was shown") << 3 << true << int(TurnChoice::NothingNow);
    }

    void nothingToShow() {
        QFETCH(int, shortcuts);
        QFETCH(bool, shownBefore);
        const std::vector<std::pair<int, QString>> folders(std::size_t(shortcuts), {2, "800x600"});
        SlideshowQueue queue;
        queue.Replace(QueueOf(folders));
        if (shownBefore)
            QCOMPARE(int(Change(queue).outcome), int(TurnChoice::Chosen));
        // Only portrait photos may be shown now, and there are none.
        const SlideshowQueue::Choice choice = Change(queue, {kPortrait, false, 0});
        QTEST(int(choice.outcome), "outcome");
        // Every photo was read once, the one shown too once its round was over.
        QCOMPARE(queue.Counters().wrongOrientation, 2 * shortcuts);
    }

    void aQueueBuiltAnewWhileAPhotoIsRead() {
        // Photos are read without the queue's lock: a new queue can take the old one's place
        // meanwhile. A choice under way is then given up, and what a change of the old queue
        // reports afterwards leaves the new queue alone.
        SlideshowQueue queue;
        queue.Replace(QueueOf({{3, "800x600"}, {3, "900x600"}}));
        const SlideshowQueue::Choice shown =
            queue.ChoosePhoto(1, {}, m_running, test::MeasureSizeInName);
        QCOMPARE(int(shown.outcome), int(TurnChoice::Chosen));
        bool lockHeld = false;
        std::future<void> replaced;
        const MeasurePhoto measure = [&](PhotoEntry& e) {
            // Another thread builds the new queue; it would wait on a lock held here.
            replaced = std::async(std::launch::async, [&] {
                queue.Replace(QueueOf({{5, "700x500"}, {5, "600x500"}}));
            });
            lockHeld = replaced.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
            return test::MeasureSizeInName(e);
        };
        const SlideshowQueue::Choice cut = queue.ChoosePhoto(2, {}, m_running, measure);
        replaced.wait();
        QVERIFY2(!lockHeld, "a photo was read under the queue's lock");
        QCOMPARE(int(cut.outcome), int(TurnChoice::Cancelled));
        QCOMPARE(cut.version, shown.version);
        // The first change's reports come too late for the new queue.
        queue.MarkUnreadable(shown.version, "/photos/1/0-800x600", true);
        queue.MarkTurnsTaken(shown.version, {1}, 1);
        SlideshowState state;
        queue.ReadState(state);
        QCOMPARE(state.lastShortcutId, -1);
        QCOMPARE(queue.Counters().shown, 0);
        // The new queue's photos are all there to be shown, none of them marked.
        std::set<QString> photos;
        for (int change = 0; change < 10; ++change) {
            const SlideshowQueue::Choice choice = Change(queue);
            QCOMPARE(int(choice.outcome), int(TurnChoice::Chosen));
            photos.insert(choice.photo.path);
        }
        QCOMPARE(photos.size(), std::size_t(10));
    }
};

SKYLOOM_TEST_MAIN(TestRotation, QCoreApplication)
#include "tst_rotation.moc"
