/*
 * Keeps the slideshow's photo queue and the state shared with it behind one mutex. Each method
 * takes the lock for its own span, and the two choosing methods hold it through a Lock that lets
 * go while a photo is measured. Replace swaps in a new queue and bumps m_version. A Lock remembers
 * the version it started under, so a choice whose queue was replaced meanwhile is cancelled, and
 * MarkTurnsTaken and MarkUnreadable compare the version the change job hands back. A chosen photo
 * goes through RememberShown, whose fields LastShown, LastShownOnMonitors and ReadState report.
 */
#include "SlideshowQueue.h"

namespace skyloom {

// The queue's lock as a choice holds it: let go while a photo is measured, and taken again
// knowing whether the queue was replaced meanwhile.
class SlideshowQueue::Lock final : public ChoiceLock {
public:
    // Locks the mutex on construction. m_guard is declared before m_version, so the version is
    // read with the lock already held.
    explicit Lock(SlideshowQueue& queue)
        : m_queue(queue), m_guard(queue.m_lock), m_version(queue.m_version) {}
    void Release() override { m_guard.unlock(); }
    // Leaves the lock held even when it returns false, so the unique_lock's destructor still
    // unlocks it.
    bool Reacquire() override {
        m_guard.lock();
        return m_queue.m_version == m_version;
    }
    // The queue the choice began with.
    quint64 Version() const { return m_version; }

private:
    SlideshowQueue& m_queue;
    std::unique_lock<std::mutex> m_guard;
    const quint64 m_version;
};

// Bumping the version makes every Lock still out fail its Reacquire, and every version handed out
// before becomes stale. The previous queue is moved into old and destroyed at return, after the
// guard's scope has closed, so freeing it keeps nobody waiting on the lock.
int SlideshowQueue::Replace(PhotoQueue queue) {
    PhotoQueue old;
    int photos = 0;
    {
        std::lock_guard lock(m_lock);
        old = std::exchange(m_queue, std::move(queue));
        ++m_version;
        m_counters = {};
        photos = int(m_queue.photos.size());
    }
    return photos; // the old queue goes after the lock
}

// Clearing lastShortcutId lets any queued shortcut open the next round; the queue, its version and
// m_last stay as they are.
void SlideshowQueue::Restart(const QString& currentPhoto) {
    std::lock_guard lock(m_lock);
    m_counters = {};
    m_queue.shortcuts.lastShortcutId = -1;
    m_currentPhoto = currentPhoto;
}

bool SlideshowQueue::HasPhotos() {
    std::lock_guard lock(m_lock);
    return !m_queue.photos.empty();
}

// Choose reseeds m_random with this time seed only when two or more shortcuts are queued. The id,
// -1 included, is kept for ReadState.
int SlideshowQueue::ChooseShortcut() {
    std::lock_guard lock(m_lock);
    m_chosenShortcutId = m_queue.shortcuts.Choose(m_random, FileTimeSeedNow());
    return m_chosenShortcutId;
}

// An empty path means nothing is remembered, as after MarkUnreadable cleared it. Any filter but
// kAnyOrientation must equal the photo's orientation exactly.
std::optional<ShownPhoto> SlideshowQueue::LastShown(int orientationFilter) {
    std::lock_guard lock(m_lock);
    if (m_last.path.isEmpty() ||
        (orientationFilter != kAnyOrientation && orientationFilter != m_last.orientation))
        return std::nullopt;
    return m_last;
}

std::vector<MonitorPick>
SlideshowQueue::LastShownOnMonitors(const std::vector<int>& monitorOrientations,
                                    int orientationFilter) {
    std::lock_guard lock(m_lock);
    // One pick per monitor given. A monitor beyond those remembered, e.g. the third of three when
    // two were kept, keeps the default pick.
    std::vector<MonitorPick> picks(monitorOrientations.size());
    for (std::size_t i = 0; i < picks.size() && i < m_lastPicks.size(); ++i) {
        const MonitorPick& shown = m_lastPicks[i];
        // A monitor turned since keeps its photo only if it still suits it.
        const bool fits = orientationFilter == kAnyOrientation
                              ? shown.orientation == monitorOrientations[i]
                              : shown.orientation == orientationFilter;
        if (fits)
            picks[i] = {shown.path, shown.orientation, shown.width, shown.height, -1};
    }
    return picks;
}

// Draws one index uniformly over the whole queue, without reseeding and regardless of shown or
// filter flags. The local run flag is never cleared, so besides an empty queue only a replacement,
// seen when the lock is taken back after measuring, gives nullopt.
std::optional<QueuedPhoto> SlideshowQueue::DrawPhoto(const MeasurePhoto& measure) {
    Lock lock(*this);
    if (m_queue.photos.empty())
        return std::nullopt;
    const quint32 index = m_random.Below(quint32(m_queue.photos.size()));
    const std::atomic<int> running{1};
    if (!MeasureEntry(m_queue.photos, index, measure, &lock, running))
        return std::nullopt; // the queue was built anew meanwhile
    return QueuedPhoto{int(index), m_queue.photos[index]};
}

// filterChanges is a mask of FilterChange bits. Only the flags of the filters that changed are
// cleared, so those photos are judged again, while rejections by an unchanged filter stand.
void SlideshowQueue::ResetPhotoFlags(bool resetShown, unsigned filterChanges) {
    std::lock_guard lock(m_lock);
    if (resetShown)
        m_queue.shortcuts.lastShortcutId = -1;
    for (PhotoEntry& e : m_queue.photos) {
        if (resetShown)
            e.shown = 0;
        if (filterChanges & FilterChange::MinSize)
            e.tooSmall = 0;
        if (filterChanges & FilterChange::Orientation)
            e.wrongOrientation = 0;
    }
}

void SlideshowQueue::ResetVisited() {
    std::lock_guard lock(m_lock);
    m_queue.shortcuts.ResetVisited();
}

void SlideshowQueue::MarkShown(int index) {
    std::lock_guard lock(m_lock);
    if (index >= 0 && std::size_t(index) < m_queue.photos.size())
        m_queue.photos[std::size_t(index)].shown = 1;
}

void SlideshowQueue::MarkRejected(int index, bool tooSmall) {
    std::lock_guard lock(m_lock);
    if (index < 0 || std::size_t(index) >= m_queue.photos.size())
        return;
    PhotoEntry& e = m_queue.photos[std::size_t(index)];
    (tooSmall ? e.tooSmall : e.wrongOrientation) = 1;
}

SlideshowCounters SlideshowQueue::Counters() {
    std::lock_guard lock(m_lock);
    return m_counters;
}

void SlideshowQueue::ReadState(SlideshowState& state) {
    std::lock_guard lock(m_lock);
    state.counters = m_counters;
    state.currentOrientation = m_currentOrientation;
    state.currentPhoto = m_currentPhoto;
    state.lastShortcutId = m_queue.shortcuts.lastShortcutId;
    state.chosenShortcutId = m_chosenShortcutId;
}

// chosenShortcutId, which ReadState reports, is not restored here.
void SlideshowQueue::WriteState(const SlideshowState& state) {
    std::lock_guard lock(m_lock);
    m_counters = state.counters;
    m_currentOrientation = state.currentOrientation;
    m_currentPhoto = state.currentPhoto;
    m_queue.shortcuts.lastShortcutId = state.lastShortcutId;
}

// Each attempt overwrites index, and ChooseInTurn returns Chosen only straight after an attempt
// that returned Chosen, so index then names the chosen photo. With one queued shortcut,
// shortcutCount lets the choice take a photo of any shortcut.
SlideshowQueue::Choice SlideshowQueue::ChoosePhoto(int shortcutId, const PhotoFilters& filters,
                                                   const std::atomic<int>& running,
                                                   const MeasurePhoto& measure) {
    Lock lock(*this);
    m_random.Seed(FileTimeSeedNow());
    const int shortcutCount = int(m_queue.shortcuts.entries.size());
    int index = -1;
    const TurnChoice turn =
        ChooseInTurn(m_queue, m_counters, m_random, shortcutId, [&](int shortcut) {
            const PhotoChoice choice =
                skyloom::ChoosePhoto(m_queue.photos, shortcut, shortcutCount, filters, m_counters,
                                     m_random, running, measure, kAnyOrientation, &lock);
            index = choice.index;
            return choice.outcome;
        });
    // A failed choice carries no photo and tag -1; its version still tells which queue it was
    // tried on.
    if (turn.outcome != TurnChoice::Chosen)
        return {turn.outcome, {}, -1, lock.Version()};
    const PhotoEntry& entry = m_queue.photos[std::size_t(index)];
    RememberShown({entry.path, entry.orientation, entry.width, entry.height},
                  {{entry.path, entry.orientation, entry.width, entry.height, -1}});
    // tag is the photo's own shortcut, which with one queued shortcut may differ from the one
    // whose turn it was.
    return {TurnChoice::Chosen, m_last, entry.tag, lock.Version()};
}

SlideshowQueue::Choice
SlideshowQueue::ChooseMonitorPhotos(int shortcutId, const std::vector<int>& wanted,
                                    std::size_t primary, std::vector<MonitorPick>& picks,
                                    const PhotoFilters& filters, const std::atomic<int>& running,
                                    const MeasurePhoto& measure) {
    Lock lock(*this);
    m_random.Seed(FileTimeSeedNow());
    const TurnChoice turn =
        ChooseInTurn(m_queue, m_counters, m_random, shortcutId, [&](int shortcut) {
            return skyloom::ChooseMonitorPhotos(m_queue, shortcut, wanted, picks, filters,
                                                m_counters, m_random, running, measure, &lock)
                .outcome;
        });
    if (turn.outcome != TurnChoice::Chosen)
        return {turn.outcome, {}, turn.shortcutId, lock.Version()};
    // primary must index picks. Its photo becomes m_last, and the whole picks vector becomes
    // m_lastPicks.
    const MonitorPick& shown = picks[primary];
    RememberShown({shown.path, shown.orientation, shown.width, shown.height}, picks);
    return {TurnChoice::Chosen, m_last, turn.shortcutId, lock.Version()};
}

void SlideshowQueue::MarkTurnsTaken(quint64 version, const std::vector<int>& shortcutIds,
                                    int shownLast) {
    std::lock_guard lock(m_lock);
    if (version != m_version)
        return; // the queue was built anew meanwhile: the turns of the old one are gone
    for (int id : shortcutIds)
        m_queue.shortcuts.MarkVisited(id);
    if (shownLast != -1)
        m_queue.shortcuts.lastShortcutId = shownLast;
}

// m_last is cleared whatever the version. Every entry with the path is marked, in case it is
// queued more than once. The shown count drops by at most one, never below zero.
void SlideshowQueue::MarkUnreadable(quint64 version, const QString& path, bool counted) {
    std::lock_guard lock(m_lock);
    if (m_last.path == path)
        m_last = {};
    for (PhotoEntry& e : m_queue.photos)
        if (e.path == path)
            e.unreadable = 1;
    // The count of a queue built anew since started from zero without this photo.
    if (counted && version == m_version && m_counters.shown > 0)
        --m_counters.shown;
}

// Called only from the choosing methods while their Lock holds the mutex; it takes no lock of its
// own.
void SlideshowQueue::RememberShown(const ShownPhoto& primary, std::vector<MonitorPick> picks) {
    m_last = primary;
    m_lastPicks = std::move(picks);
    m_currentPhoto = primary.path;
    m_currentOrientation = primary.orientation;
}

} // namespace skyloom
