#pragma once

#include "BackgroundCache.h"
#include "DesktopLine.h"
#include "EngineSetup.h"
#include "SlideshowQueue.h"
#include "SlideshowSnapshot.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

namespace skyloom {

// What the scheduler hands a change job, read on the main thread when the change starts.
struct ChangeRequest {
    SlideshowSnapshot snapshot;
    QSize screen;                                // the primary screen
    std::vector<platform::MonitorInfo> monitors; // two or more: a photo on each
    int shortcutId = -1;                         // the shortcut whose turn it is
    std::optional<ShownPhoto> again;             // the photo shown last, composed again
    std::vector<MonitorPick> kept;               // with monitors: the photos composed again
    bool checkIdle = false;                      // the change waits for an idle user
};

// How a change job ended.
struct ChangeOutcome {
    enum Kind {
        Applied,      // photo is the desktop's wallpaper now
        IdleDeferred, // the user was busy: the change waits for the next interval
        NothingNow,   // no photo can be shown now; some were, since the snapshot
        NothingAtAll, // no queued photo passes the filters
        NotSaved,     // the wallpaper could not be written or composed
        Cancelled,    // the run flag was cleared
        Cleared,      // the desktop's wallpaper was cleared
    };
    Kind kind = Cancelled;
    QString photo; // the photo shown (on the primary monitor)
};

// What a change job works with besides its request: the queue and the backgrounds it shares
// with the scheduler, the way to the desktop, and the world around the engine.
struct ChangeContext {
    SlideshowQueue& queue;
    BackgroundCache& backgrounds;
    DesktopLine& desktop;
    const EngineSetup& setup;
};

// On the change job's thread: the idle rule, the choice of the photo (of a photo for each
// monitor) and its composition, drawing again when a photo turns out unreadable, so that the
// wallpaper only ever changes to a photo.
ChangeOutcome RunChange(const ChangeRequest& request, const ChangeContext& context,
                        const std::atomic<int>& running);
// On the change job's thread (or the exit's): clears the desktop's wallpaper.
ChangeOutcome RunClear(const ChangeContext& context, bool atExit = false);

} // namespace skyloom
