#pragma once

#include "CMersenneTwister.h"
#include "MonitorPhotos.h"
#include "PhotoQueueBuilder.h"
#include "Rotation.h"
#include "SlideshowSnapshot.h"

#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace skyloom {

// A photo shown, kept so that it can be composed again.
struct ShownPhoto {
    QString path;
    int orientation = -1;
    int width = -1;
    int height = -1;
};

// The photo queue of the running slideshow, with what the scheduler and its change job share
// about it: the queued shortcuts and their turns, the counters, the generator and the photos
// shown last, all under one lock. Each method holds the lock for its own span only, and a
// change's choice lets it go while a photo's file is read: nobody waits for the disk.
class SlideshowQueue {
public:
    // ---- for the scheduler ----

    // Takes a build's queue: every photo unshown and unmeasured, the counters at zero. Returns
    // the number of photos.
    int Replace(PhotoQueue queue);
    // A new settings snapshot: the counters at zero, no shortcut shown last, and the photo the
    // settings remember as the current one until a change shows another.
    void Restart(const QString& currentPhoto);
    bool HasPhotos();
    // The shortcut the next change starts with (Choose of the queued shortcuts).
    int ChooseShortcut();
    // The photo shown last (on the primary monitor), when there is one and its orientation
    // passes the filter.
    std::optional<ShownPhoto> LastShown(int orientationFilter);
    // The photos shown last on each monitor, one per monitor given, each kept only where it still
    // passes the filter and, with any orientation allowed, still suits its monitor.
    std::vector<MonitorPick> LastShownOnMonitors(const std::vector<int>& monitorOrientations,
                                                 int orientationFilter);
    // Queries and edits of the photo queue.
    std::optional<QueuedPhoto> DrawPhoto(const MeasurePhoto& measure);
    void ResetPhotoFlags(bool resetShown, unsigned filterChanges);
    void ResetVisited();
    void MarkShown(int index);
    void MarkRejected(int index, bool tooSmall);
    SlideshowCounters Counters();
    // The queue's part of the slideshow state, and its restoration.
    void ReadState(SlideshowState& state);
    void WriteState(const SlideshowState& state);

    // ---- for the change job ----

    // Chooses the change's photo, the shortcuts taking turns from shortcutId. The chosen photo
    // becomes the one shown last.
    struct Choice {
        TurnChoice::Outcome outcome = TurnChoice::Cancelled;
        ShownPhoto photo;
        int tag = -1;        // the shortcut it came from; with monitors, the one whose turn it was
        quint64 version = 0; // the queue it was chosen from
    };
    Choice ChoosePhoto(int shortcutId, const PhotoFilters& filters, const std::atomic<int>& running,
                       const MeasurePhoto& measure);
    // The same for every monitor: picks holds the photos kept from the last change (an empty
    // path for a monitor that needs one) and receives the photos chosen; the choice's photo is
    // the primary monitor's.
    Choice ChooseMonitorPhotos(int shortcutId, const std::vector<int>& wanted, std::size_t primary,
                               std::vector<MonitorPick>& picks, const PhotoFilters& filters,
                               const std::atomic<int>& running, const MeasurePhoto& measure);
    // Photos of these shortcuts, chosen from the queue of that version, reached the desktop:
    // each has had its turn, and shownLast (when not -1) is the shortcut shown last. Nothing
    // changes when the queue has been built anew since.
    void MarkTurnsTaken(quint64 version, const std::vector<int>& shortcutIds, int shownLast);
    // The photo cannot be read: never drawn again in the queue that stands now, and, when it was
    // chosen from this queue (of that version) and counted, no longer counted as shown.
    void MarkUnreadable(quint64 version, const QString& path, bool counted);

private:
    class Lock;
    // The photo on the primary monitor, and what each monitor shows, as the ones shown last.
    void RememberShown(const ShownPhoto& primary, std::vector<MonitorPick> picks);

    std::mutex m_lock;
    PhotoQueue m_queue;
    quint64 m_version = 0; // changes whenever the queue is replaced
    SlideshowCounters m_counters;
    CMersenneTwister m_random;
    ShownPhoto m_last;                    // the photo shown last on the primary monitor
    std::vector<MonitorPick> m_lastPicks; // the photos shown last, one per monitor
    int m_currentOrientation = -1;        // of the photo chosen last
    QString m_currentPhoto;
    int m_chosenShortcutId = -1;
};

} // namespace skyloom
