#pragma once

#include "PhotoChoice.h"
#include "PhotoQueueBuilder.h"

#include <functional>

namespace skyloom {

// How the choice of a change's photo ended.
struct TurnChoice {
    enum Outcome {
        Chosen,       // a photo of the shortcut whose turn it was
        Cancelled,    // the run flag was cleared, or the queue replaced
        NothingNow,   // nothing can be shown now; something was shown since the snapshot
        NothingAtAll, // nothing has been shown since the snapshot and nothing can be
    } outcome = Cancelled;
    int shortcutId = -1; // the shortcut whose turn it was
};

// Draws from one shortcut (with one queued shortcut, from the whole queue).
using ShortcutAttempt = std::function<PhotoChoice::Outcome(int shortcutId)>;

// Chooses a change's photo with the shortcuts taking turns, starting with the one chosen for
// the change. When a shortcut has shown everything it may show, the shown flags of every photo
// are cleared and it is tried again: it keeps its turn, so that with two or more shortcuts none
// comes twice in a row and each comes once before any comes again. A shortcut that has nothing
// to show even so is given up on for this round (marked visited) and the next one is chosen;
// the change tries shortcuts until one shows a photo, so that no change is skipped while any
// photo can be shown. Runs under the queue's lock.
TurnChoice ChooseInTurn(PhotoQueue& queue, const SlideshowCounters& counters,
                        CMersenneTwister& random, int shortcutId, const ShortcutAttempt& attempt);

} // namespace skyloom
