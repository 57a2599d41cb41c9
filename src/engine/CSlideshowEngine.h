#pragma once

#include "BackgroundCache.h"
#include "ChangeJob.h"
#include "EngineSetup.h"
#include "MainThreadInbox.h"
#include "PhotoQueueBuilder.h"
#include "PhotoRefresh.h"
#include "SlideshowQueue.h"
#include "SlideshowSnapshot.h"
#include "SlideshowStatus.h"
#include "WorkerJob.h"

#include <QObject>
#include <QSize>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace skyloom {

// The slideshow's scheduler, without a window: it decides when the wallpaper changes and runs
// the worker jobs that build the photo queue, change the wallpaper and recount the shortcuts'
// photos. Commands are its methods, called on the main thread, and return at once whatever a
// worker does; what it has to say it says through signals. Each kind of job runs one at a time,
// with its own run flag and generation: a cancelled job ends without effect, and a job asked
// for while one of its kind ends follows it.
class CSlideshowEngine final : public QObject {
    Q_OBJECT
public:
    // How long Shutdown waits for the workers; the clearing of the wallpaper has what is left of
    // the second after, and at least kExitClearWait.
    static constexpr std::chrono::milliseconds kExitWait{600};
    static constexpr std::chrono::milliseconds kExitClearWait{400};

    explicit CSlideshowEngine(EngineSetup setup, QObject* parent = nullptr);
    // Stops everything and waits for the workers, however long they take.
    ~CSlideshowEngine() override;

    // Takes the snapshot; the backgrounds are rendered anew for it.
    void ApplySnapshot(const SlideshowSnapshot& snapshot);
    // Acts on the settings applied: pending holds PendingChange bits, filterChanges
    // FilterChange bits, ids the queued shortcuts. A new queue is built, or the photo shown is
    // composed again with the new look (even while paused), or the interval starts anew.
    void Apply(const SlideshowSnapshot& snapshot, unsigned pending, unsigned filterChanges,
               std::vector<int> ids);
    // Builds the queue of these shortcut ids afresh; the slideshow pauses while it is built and
    // starts when it is done (paused, the first time, when the snapshot says so).
    void BuildQueue(std::vector<int> ids);
    // Cancels the build under way; the slideshow stays paused.
    void StopQueueBuild();
    // Queues count shortcuts drawn at random from the category (-1: from all) and builds their
    // queue. Returns the ids queued, for the caller to keep in the settings.
    std::vector<int> AutoQueue(int categoryId, int count);
    // Recounts the photos of the category's shortcuts (-1: of all) on a worker and writes the
    // counts to the library; the queue is built again when a count changed or a build had to
    // make way. A refresh asked for during another replaces it.
    void Refresh(int categoryId);
    // Options that take effect without Apply, as soon as they are saved.
    void SetLiveOptions(bool idleOnly, int idleSeconds, bool pauseOnStartup);
    void Pause();
    void Resume();
    // A change now, whatever the idle rule says; pressed during a change, it follows that one.
    void Next();
    void TogglePause();
    // Clears the desktop's wallpaper on a worker, after the change under way if there is one.
    void ClearWallpaper();
    void PauseAndClear();
    // The monitors changed (added, removed, moved, turned): shortly after, the wallpaper shown is
    // composed again for them, with the same photos where they still fit.
    void MonitorsChanged();
    // Stops every timer, cancels every job and waits for the workers, kExitWait at most, then
    // clears the wallpaper when asked (or when a clear still waited for a change to end),
    // within a second of the start. Nothing starts after it, and nothing reaches the desktop
    // but that clear. False when a worker was still running: it has been abandoned, and the
    // engine must then not be destroyed (its owner ends the process instead, which the worker
    // does not outlive).
    bool Shutdown(bool clearWallpaper = false);

    // Queries of the photo queue. A photo drawn at random, measured if need be; nothing when
    // the queue is empty.
    std::optional<QueuedPhoto> DrawPhoto();
    // Clears the shown flags (when asked) and the filter marks of the filters that changed.
    void ResetPhotoFlags(bool resetShown, unsigned filterChanges);
    // Every queued shortcut unvisited, none shown last.
    void ResetVisited();
    // Marks a photo by its index; indexes outside the queue are ignored.
    void MarkShown(int index);
    enum class Rejection { TooSmall, WrongOrientation };
    void MarkRejected(int index, Rejection why);
    SlideshowState State();
    // Restores the state; the shortcut of the change under way stays.
    void SetState(const SlideshowState& state);

    bool IsPaused() const { return m_paused; }
    // Whether the settings applied ask for a photo on each monitor.
    bool PhotoPerMonitor() const { return m_snapshot.photoPerMonitor; }
    bool IsAutoPaused() const { return m_autoPaused; }
    bool IsBuilding() const { return m_building; }
    bool IsChanging() const { return m_change.Active(); }
    bool IsRefreshing() const { return m_refreshing; }
    bool IsAutoQueueRunning() const { return m_autoQueueRunning; }
    int PhotosQueued() const { return m_photosQueued; }
    // The photo on the desktop (the primary monitor's): the last one a change put there, else
    // the one the settings remember. Read without the queue's lock.
    QString PhotoShown() const { return m_shownPhoto; }
    // Whole seconds until the interval brings the next change; -1 when none is due.
    int SecondsToNextChange() const;
    // The primary screen's size, as the last change was handed it.
    QSize ScreenSize() const { return m_screen; }
    QString StatusText() const;
    QString Tooltip() const;
    SlideshowCounters Counters();

signals:
    void statusChanged(const QString& status, const QString& tooltip);
    void progressChanged(int value, int maximum);
    void pausedChanged(bool paused);
    void queueBuilt(int photos);
    void wallpaperApplied(const QString& photo);
    void unableToDisplay();
    // A refresh of the category (-1: all) has ended, its counts written.
    void refreshFinished(int categoryId);

private:
    void StartBuild(std::vector<int> ids);
    void OnBuildDone(quint64 generation, std::shared_ptr<PhotoQueueBuild> build);
    void OnQueueBuilt();
    void TakeSnapshot(const SlideshowSnapshot& snapshot, bool newBackground);
    void StartRefresh(int categoryId);
    void OnRefreshDone(quint64 generation, int categoryId, PhotoRefreshResult result);
    void StartChange();
    void StartClear();
    // The change that follows the one under way: asked for by Next, or by anything else.
    void ChangeAfterThis(bool next);
    void OnChangeDone(quint64 generation, ChangeOutcome outcome);
    // A worker could not be started: the slideshow stays paused until the next command.
    void WorkerNotStarted();
    void PauseSlideshow();
    void ArmInterval();
    void RearmAfter(int ms);
    void ShowUnable();
    void UpdateStatus();
    SlideshowActivity Activity() const;
    ChangeContext Context() { return {m_queue, m_backgrounds, m_desktop, m_setup}; }

    EngineSetup m_setup;
    MainThreadInbox m_inbox; // the workers' results
    SlideshowSnapshot m_snapshot;
    SlideshowQueue m_queue;
    BackgroundCache m_backgrounds;
    DesktopLine m_desktop;
    CMersenneTwister m_autoQueueRandom; // AutoQueue's draws, on the main thread
    QSize m_screen;
    QString m_shownPhoto;
    bool m_shownThisRun = false; // a change has put a photo on the desktop

    WorkerJob m_build;
    WorkerJob m_change; // a change, or the clearing of the wallpaper
    WorkerJob m_refresh;
    WorkerJob m_exitClear;                        // the clearing of the wallpaper at exit
    std::vector<int> m_queuedIds;                 // the shortcuts of the last build
    std::optional<std::vector<int>> m_pendingIds; // a build asked for while one was ending
    std::optional<int> m_pendingRefresh;          // a refresh asked for while one was ending
    bool m_changeAgain = false;                   // a change asked for while one was running
    bool m_nextAgain = false;                     // Next pressed while a change was running
    bool m_clearAfterChange = false;              // cleared while a change was running

    int m_photosQueued = 0;
    bool m_building = false;
    bool m_firstBuild = true;
    bool m_paused = false;
    bool m_autoPaused = false;
    bool m_pausedUnable = false;
    bool m_bypassIdle = true;
    bool m_nextRequested = false;
    bool m_pauseAfterBuild = false; // paused by the user while a build was under way
    bool m_queueAsked = false;      // a build was asked for: there is a queue to rebuild
    bool m_recompose = false;       // the next change composes the photo shown last again
    bool m_autoQueueRunning = false;
    bool m_refreshing = false;
    bool m_rebuildAfterRefresh = false;
    bool m_shuttingDown = false;
    bool m_workersEnded = true; // what Shutdown found

    QTimer m_intervalTimer; // the change interval
    QTimer m_rearmTimer;    // re-arms the interval after a change
    QTimer m_builtTimer;    // completes a build
    QTimer m_unableTimer;   // "unable to display"
    QTimer m_monitorsTimer; // gathers the signals of one monitor change
};

} // namespace skyloom
