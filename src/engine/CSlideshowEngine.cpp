#include "CSlideshowEngine.h"

#include "AutoQueue.h"
#include "composer/CWallpaperComposer.h"

#include <algorithm>

namespace skyloom {
namespace {

constexpr int kBuiltDelayMs = 750;
constexpr int kAfterChangeMs = 500;
constexpr int kAfterIdleMs = 750;
constexpr int kUnableDelayMs = 500;
constexpr int kMonitorsSettleMs = 1000;

} // namespace

CSlideshowEngine::CSlideshowEngine(EngineSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)) {
    m_intervalTimer.setSingleShot(true);
    connect(&m_intervalTimer, &QTimer::timeout, this, [this] { StartChange(); });
    m_rearmTimer.setSingleShot(true);
    connect(&m_rearmTimer, &QTimer::timeout, this, [this] { ArmInterval(); });
    m_builtTimer.setSingleShot(true);
    connect(&m_builtTimer, &QTimer::timeout, this, [this] { OnQueueBuilt(); });
    m_unableTimer.setSingleShot(true);
    connect(&m_unableTimer, &QTimer::timeout, this, [this] { ShowUnable(); });
    m_monitorsTimer.setSingleShot(true);
    connect(&m_monitorsTimer, &QTimer::timeout, this, [this] {
        if (m_shuttingDown || m_building || !m_shownThisRun)
            return; // nothing shown yet: the next change composes for the new monitors
        if (m_paused)
            m_nextRequested = true; // composed again even while paused, as for a new look
        m_recompose = true;
        StartChange();
    });
}

CSlideshowEngine::~CSlideshowEngine() {
    Shutdown();
    // The jobs' destructors wait for any worker still running.
}

void CSlideshowEngine::ApplySnapshot(const SlideshowSnapshot& snapshot) {
    TakeSnapshot(snapshot, true);
}

void CSlideshowEngine::TakeSnapshot(const SlideshowSnapshot& snapshot, bool newBackground) {
    m_snapshot = snapshot;
    if (newBackground) {
        // Rendered by the next change, for the screen it finds.
        m_backgrounds.Reset(snapshot.render.background);
        if (m_setup.screenSize)
            m_screen = m_setup.screenSize();
    }
    m_queue.Restart(snapshot.lastPhoto);
    if (!m_shownThisRun)
        m_shownPhoto = snapshot.lastPhoto;
}

void CSlideshowEngine::Apply(const SlideshowSnapshot& snapshot, unsigned pending,
                             unsigned filterChanges, std::vector<int> ids) {
    using namespace PendingChange;
    if (m_shuttingDown)
        return;
    m_intervalTimer.stop();
    m_bypassIdle = true;
    if (m_paused && m_pausedUnable) {
        m_paused = false;
        m_pausedUnable = false;
        emit pausedChanged(false);
    }
    if (pending & (QueuedSet | Interval | PhotoOptions | Background)) {
        // The change under way is cancelled; a change asked for below follows it once it has
        // ended, so nothing waits here.
        m_change.Cancel();
        m_changeAgain = false;
        m_nextAgain = false;
        m_rearmTimer.stop();
        m_unableTimer.stop();
    }
    if (pending & (Interval | PhotoOptions | Background))
        TakeSnapshot(snapshot, pending & Background);
    if (pending & PhotoOptions) {
        ResetPhotoFlags(false, filterChanges);
        ResetVisited();
    }
    if (pending & QueuedSet) {
        BuildQueue(std::move(ids)); // a build under way makes way for it
    } else if (m_building) {
        // The build under way goes on; the slideshow it starts takes the new settings.
    } else if (pending & (PhotoOptions | Background)) {
        m_nextRequested = true;
        m_recompose = true;
        StartChange();
    } else {
        ArmInterval();
    }
    UpdateStatus();
}

// ---- the queue build ----

void CSlideshowEngine::BuildQueue(std::vector<int> ids) {
    if (m_shuttingDown)
        return;
    m_queuedIds = ids;
    m_queueAsked = true;
    m_building = true; // before the pause, so that the status reads as a build's
    PauseSlideshow();
    if (m_build.Active()) {
        // The build under way is told to stop; this one follows when it has ended.
        m_build.Cancel();
        m_pendingIds = std::move(ids);
        return;
    }
    StartBuild(std::move(ids));
}

void CSlideshowEngine::StopQueueBuild() {
    m_pendingIds.reset();
    m_build.Cancel();
    m_builtTimer.stop();
    m_build.Invalidate(); // whatever the build under way hands back is stale now
    m_building = false;
    emit progressChanged(0, 0);
    UpdateStatus();
}

void CSlideshowEngine::StartBuild(std::vector<int> ids) {
    m_building = true;
    m_builtTimer.stop();
    const int total = int(ids.size());
    emit progressChanged(0, total);
    UpdateStatus();
    const bool started = m_build.Start(
        "building the photo queue", WorkerIo::WalksFolders,
        [this, ids = std::move(ids), database = m_setup.databasePath,
         total](const std::atomic<int>& running, quint64 generation) {
            auto build = std::make_shared<PhotoQueueBuild>(
                BuildPhotoQueue(ids, database, running, [this, total](int done) {
                    m_inbox.Post([this, done, total] { emit progressChanged(done, total); });
                }));
            m_inbox.Post([this, generation, build] { OnBuildDone(generation, build); });
        });
    if (!started) {
        // The slideshow stays paused, as the build left it.
        m_building = false;
        emit progressChanged(0, 0);
        WorkerNotStarted();
    }
}

void CSlideshowEngine::OnBuildDone(quint64 generation, std::shared_ptr<PhotoQueueBuild> build) {
    m_build.Finish();
    if (m_shuttingDown)
        return;
    if (m_pendingIds) {
        std::vector<int> ids = std::move(*m_pendingIds);
        m_pendingIds.reset();
        StartBuild(std::move(ids));
        return;
    }
    if (generation != m_build.Generation() || !build->complete) {
        m_building = false;
        UpdateStatus();
        return;
    }
    m_photosQueued = m_queue.Replace(std::move(build->queue));
    emit progressChanged(0, 0);
    // An empty queue keeps the slideshow paused until a build finds photos.
    m_autoPaused = m_photosQueued == 0;
    m_paused = true;
    UpdateStatus();
    m_builtTimer.start(kBuiltDelayMs);
}

void CSlideshowEngine::OnQueueBuilt() {
    m_building = false;
    // The option pauses the first build of the run that completes while it is set, once.
    const bool pauseFirst = m_snapshot.pauseOnStartup && m_firstBuild;
    if (pauseFirst)
        m_firstBuild = false;
    const bool pauseAsked = std::exchange(m_pauseAfterBuild, false);
    emit queueBuilt(m_photosQueued);
    if (pauseFirst || pauseAsked || m_photosQueued == 0) {
        m_paused = true;
        emit pausedChanged(true);
        UpdateStatus();
        return;
    }
    m_paused = false;
    m_autoPaused = false;
    m_bypassIdle = true;
    emit pausedChanged(false);
    UpdateStatus();
    StartChange();
}

// ---- AutoQueue and the refresh ----

std::vector<int> CSlideshowEngine::AutoQueue(int categoryId, int count) {
    if (m_shuttingDown)
        return {};
    m_autoQueueRunning = true;
    PauseSlideshow();
    const AutoQueueCandidates candidates =
        LoadAutoQueueCandidates(m_setup.databasePath, categoryId);
    const std::vector<int> ids =
        DrawAutoQueue(candidates, count, m_autoQueueRandom, FileTimeSeedNow());
    BuildQueue(ids);
    m_autoQueueRunning = false;
    UpdateStatus();
    return ids;
}

void CSlideshowEngine::Refresh(int categoryId) {
    if (m_shuttingDown)
        return;
    if (m_building) {
        m_rebuildAfterRefresh = true;
        StopQueueBuild();
    }
    if (m_refresh.Active()) {
        // The refresh under way is told to stop; this one follows when it has ended.
        m_refresh.Cancel();
        m_pendingRefresh = categoryId;
        return;
    }
    StartRefresh(categoryId);
}

void CSlideshowEngine::StartRefresh(int categoryId) {
    m_refreshing = true;
    emit progressChanged(0, int(m_queuedIds.size()));
    UpdateStatus();
    const bool started = m_refresh.Start(
        "refreshing the photo counts", WorkerIo::WalksFolders,
        [this, categoryId, database = m_setup.databasePath,
         count = m_setup.countPhotos](const std::atomic<int>& running, quint64 generation) {
            const PhotoRefreshResult result = RefreshPhotoCounts(
                database, categoryId, running,
                [this](int done, int total) {
                    m_inbox.Post([this, done, total] { emit progressChanged(done, total); });
                },
                count);
            m_inbox.Post([this, generation, categoryId, result] {
                OnRefreshDone(generation, categoryId, result);
            });
        });
    if (!started) {
        m_refreshing = false;
        m_rebuildAfterRefresh = false;
        emit progressChanged(0, 0);
        UpdateStatus();
        emit refreshFinished(categoryId);
    }
}

void CSlideshowEngine::OnRefreshDone(quint64 generation, int categoryId,
                                     PhotoRefreshResult result) {
    m_refresh.Finish();
    if (m_shuttingDown)
        return;
    // A refresh cut short keeps the counts it wrote: the queue must follow them too.
    if (result.changed)
        m_rebuildAfterRefresh = true;
    if (m_pendingRefresh) {
        const int next = *m_pendingRefresh;
        m_pendingRefresh.reset();
        StartRefresh(next);
        return;
    }
    if (generation != m_refresh.Generation())
        return;
    m_refreshing = false;
    emit progressChanged(0, 0);
    if (std::exchange(m_rebuildAfterRefresh, false) && m_queueAsked)
        BuildQueue(m_queuedIds);
    UpdateStatus();
    emit refreshFinished(categoryId);
}

// ---- the change ----

void CSlideshowEngine::StartChange() {
    if (m_shuttingDown || m_building || (m_paused && !m_nextRequested))
        return;
    if (m_change.Active()) {
        ChangeAfterThis(false); // one change at a time: this one follows
        return;
    }
    if (!m_queue.HasPhotos())
        return;
    ChangeRequest request;
    request.snapshot = m_snapshot;
    // A photo per monitor when the settings ask for it and there are several monitors.
    if (m_snapshot.photoPerMonitor && m_setup.monitors) {
        request.monitors = m_setup.monitors();
        if (request.monitors.size() < 2)
            request.monitors.clear();
    }
    // The screen is read here, on the main thread; the job renders a background for it.
    if (m_setup.screenSize)
        m_screen = m_setup.screenSize();
    request.screen = m_screen;
    request.shortcutId = m_queue.ChooseShortcut();
    // The photo shown last is composed again, if it still passes the orientation filter.
    // Either way the request is used up: the change after this one chooses anew.
    if (std::exchange(m_recompose, false)) {
        const int filter = m_snapshot.filters.orientation;
        if (!request.monitors.empty()) {
            std::vector<int> orientations;
            for (const platform::MonitorInfo& monitor : request.monitors)
                orientations.push_back(OrientationOf(monitor.geometry.size()));
            request.kept = m_queue.LastShownOnMonitors(orientations, filter);
        } else {
            request.again = m_queue.LastShown(filter);
        }
    }
    request.checkIdle = !(m_bypassIdle || m_nextRequested);
    const bool started = m_change.Start(
        "changing the wallpaper", WorkerIo::Ordinary,
        [this, request = std::move(request)](const std::atomic<int>& running, quint64 generation) {
            const ChangeOutcome outcome = RunChange(request, Context(), running);
            m_inbox.Post([this, generation, outcome] { OnChangeDone(generation, outcome); });
        });
    if (!started)
        WorkerNotStarted();
}

void CSlideshowEngine::StartClear() {
    const bool started = m_change.Start(
        "clearing the wallpaper", WorkerIo::Ordinary,
        [this](const std::atomic<int>&, quint64 generation) {
            const ChangeOutcome outcome = RunClear(Context());
            m_inbox.Post([this, generation, outcome] { OnChangeDone(generation, outcome); });
        });
    if (!started)
        WorkerNotStarted();
}

void CSlideshowEngine::ChangeAfterThis(bool next) {
    m_changeAgain = true;
    m_nextAgain = m_nextAgain || next;
}

void CSlideshowEngine::OnChangeDone(quint64 generation, ChangeOutcome outcome) {
    m_change.Finish();
    if (m_shuttingDown)
        return;
    // A job cancelled after it had found its answer (a pause, an Apply) reports nothing but a
    // wallpaper it did apply: its answer was found under settings that no longer hold.
    if (generation != m_change.Generation() ||
        (m_change.Cancelled() && outcome.kind != ChangeOutcome::Applied))
        outcome.kind = ChangeOutcome::Cancelled;
    const bool followed = m_changeAgain; // another change comes at once: no interval to arm
    switch (outcome.kind) {
    case ChangeOutcome::Applied:
        // A change cancelled by an Apply leaves the bypass that Apply asked for.
        if (!m_change.Cancelled())
            m_bypassIdle = false;
        m_shownPhoto = outcome.photo;
        m_shownThisRun = true;
        emit wallpaperApplied(outcome.photo);
        if (!(m_nextRequested && m_paused) && !followed)
            RearmAfter(kAfterChangeMs);
        // A Next is used up by its change: the changes after it wait for an idle user again.
        if (!m_paused)
            m_nextRequested = false;
        break;
    case ChangeOutcome::IdleDeferred:
        if (!followed)
            RearmAfter(kAfterIdleMs);
        break;
    case ChangeOutcome::NothingNow:
    case ChangeOutcome::NotSaved:
        if (!followed)
            RearmAfter(kAfterChangeMs);
        break;
    case ChangeOutcome::NothingAtAll:
        m_changeAgain = false;
        m_nextAgain = false;
        m_unableTimer.start(kUnableDelayMs);
        break;
    case ChangeOutcome::Cancelled:
    case ChangeOutcome::Cleared:
        break;
    }
    // A clear asked for during the change comes first; what was to follow waits for it.
    if (std::exchange(m_clearAfterChange, false)) {
        StartClear();
        return;
    }
    if (std::exchange(m_nextAgain, false)) {
        // The Next pressed during that change is honoured now, idle user or not.
        m_bypassIdle = true;
        m_nextRequested = true;
    }
    if (std::exchange(m_changeAgain, false))
        StartChange();
}

void CSlideshowEngine::WorkerNotStarted() {
    // Nothing is left to bring the next change: the slideshow stays paused until a command.
    if (!m_paused) {
        m_paused = true;
        emit pausedChanged(true);
    }
    m_nextRequested = false;
    m_changeAgain = false;
    m_nextAgain = false;
    UpdateStatus();
}

void CSlideshowEngine::RearmAfter(int ms) {
    if (!m_shuttingDown)
        m_rearmTimer.start(ms);
}

void CSlideshowEngine::ArmInterval() {
    if (m_shuttingDown || m_building)
        return;
    if (!m_paused)
        m_intervalTimer.start(int(m_snapshot.intervalMs));
    UpdateStatus();
}

void CSlideshowEngine::ShowUnable() {
    m_paused = true;
    m_pausedUnable = true;
    m_rearmTimer.stop();
    m_intervalTimer.stop();
    // A change asked for meanwhile would only find nothing again.
    m_change.Cancel();
    m_changeAgain = false;
    m_nextAgain = false;
    emit pausedChanged(true);
    UpdateStatus();
    emit unableToDisplay();
}

// ---- commands ----

void CSlideshowEngine::Pause() {
    // Asked for during a build: the slideshow stays paused when the build is done.
    m_pauseAfterBuild = m_building;
    PauseSlideshow();
}

void CSlideshowEngine::PauseSlideshow() {
    m_paused = true;
    m_autoPaused = false;
    m_nextRequested = false;
    m_intervalTimer.stop();
    m_rearmTimer.stop();
    m_unableTimer.stop();
    m_change.Cancel();
    m_changeAgain = false;
    m_nextAgain = false;
    emit pausedChanged(true);
    UpdateStatus();
}

void CSlideshowEngine::Resume() {
    m_pauseAfterBuild = false;
    m_paused = false;
    m_pausedUnable = false;
    m_bypassIdle = true;
    m_nextRequested = false;
    emit pausedChanged(false);
    StartChange();
    UpdateStatus();
}

void CSlideshowEngine::Next() {
    if (m_shuttingDown)
        return;
    // The interval starts anew after this change rather than bringing another right after it.
    m_intervalTimer.stop();
    m_rearmTimer.stop();
    m_bypassIdle = true;
    m_nextRequested = true;
    if (m_change.Active())
        ChangeAfterThis(true);
    else
        StartChange();
}

void CSlideshowEngine::TogglePause() {
    if (m_paused)
        Resume();
    else
        Pause();
}

void CSlideshowEngine::ClearWallpaper() {
    if (m_shuttingDown)
        return;
    // A change already composing may still hand its photo to the desktop: the wallpaper is
    // cleared once it has ended.
    if (m_change.Active())
        m_clearAfterChange = true;
    else
        StartClear();
}

void CSlideshowEngine::PauseAndClear() {
    Pause();
    ClearWallpaper();
}

void CSlideshowEngine::MonitorsChanged() {
    if (!m_shuttingDown)
        m_monitorsTimer.start(kMonitorsSettleMs);
}

bool CSlideshowEngine::Shutdown(bool clearWallpaper) {
    if (m_shuttingDown)
        return m_workersEnded;
    m_shuttingDown = true;
    const auto start = std::chrono::steady_clock::now();
    // A change left running hands nothing to the desktop from now on.
    m_desktop.Shut();
    for (QTimer* timer :
         {&m_intervalTimer, &m_rearmTimer, &m_builtTimer, &m_unableTimer, &m_monitorsTimer})
        timer->stop();
    for (WorkerJob* job : {&m_build, &m_change, &m_refresh})
        job->Cancel();
    bool ended = true;
    for (WorkerJob* job : {&m_build, &m_change, &m_refresh})
        ended = job->FinishBy(start + kExitWait) && ended;
    // The clearing has a worker of its own, at the priority of the exit the user waits for; a
    // clear that waited for a change to end comes now too.
    const auto clear = [this](const std::atomic<int>&, quint64) { RunClear(Context(), true); };
    if ((clearWallpaper || m_clearAfterChange) &&
        m_exitClear.Start("clearing the wallpaper", WorkerIo::Ordinary, clear,
                          ThreadPriority::Caller)) {
        const auto now = std::chrono::steady_clock::now();
        ended =
            m_exitClear.FinishBy(std::max(start + std::chrono::seconds(1), now + kExitClearWait)) &&
            ended;
    }
    m_workersEnded = ended;
    return ended;
}

void CSlideshowEngine::SetLiveOptions(bool idleOnly, int idleSeconds, bool pauseOnStartup) {
    m_snapshot.idleOnly = idleOnly;
    m_snapshot.idleSeconds = idleSeconds;
    m_snapshot.pauseOnStartup = pauseOnStartup;
}

// ---- queries of the photo queue ----

std::optional<QueuedPhoto> CSlideshowEngine::DrawPhoto() {
    return m_queue.DrawPhoto(m_setup.measure);
}

void CSlideshowEngine::ResetPhotoFlags(bool resetShown, unsigned filterChanges) {
    m_queue.ResetPhotoFlags(resetShown, filterChanges);
}

void CSlideshowEngine::ResetVisited() {
    m_queue.ResetVisited();
}

void CSlideshowEngine::MarkShown(int index) {
    m_queue.MarkShown(index);
}

void CSlideshowEngine::MarkRejected(int index, Rejection why) {
    m_queue.MarkRejected(index, why == Rejection::TooSmall);
}

SlideshowState CSlideshowEngine::State() {
    SlideshowState state;
    state.filters = m_snapshot.filters;
    state.queuedIdCount = int(m_queuedIds.size());
    state.tempFolder = m_snapshot.tempFolder;
    state.render = m_snapshot.render;
    m_queue.ReadState(state);
    return state;
}

void CSlideshowEngine::SetState(const SlideshowState& state) {
    m_snapshot.filters = state.filters;
    m_snapshot.tempFolder = state.tempFolder;
    m_snapshot.render = state.render;
    m_queue.WriteState(state);
}

SlideshowCounters CSlideshowEngine::Counters() {
    return m_queue.Counters();
}

// ---- what it reports ----

SlideshowActivity CSlideshowEngine::Activity() const {
    return {m_autoQueueRunning, m_building, m_refreshing, m_paused, m_autoPaused, m_photosQueued};
}

QString CSlideshowEngine::StatusText() const {
    return skyloom::StatusText(Activity());
}

QString CSlideshowEngine::Tooltip() const {
    return TooltipText(Activity());
}

int CSlideshowEngine::SecondsToNextChange() const {
    if (!m_intervalTimer.isActive())
        return -1;
    return (std::max(0, m_intervalTimer.remainingTime()) + 999) / 1000;
}

void CSlideshowEngine::UpdateStatus() {
    emit statusChanged(StatusText(), Tooltip());
}

} // namespace skyloom
