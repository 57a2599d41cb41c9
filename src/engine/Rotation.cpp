#include "Rotation.h"

#include "CMersenneTwister.h"

#include <algorithm>

namespace skyloom {
namespace {

// Whether a photo of the shortcut (of any shortcut with -1) has been shown.
bool AnyShown(const std::vector<PhotoEntry>& photos, int shortcutId) {
    return std::any_of(photos.begin(), photos.end(), [shortcutId](const PhotoEntry& e) {
        return e.shown && (shortcutId == -1 || e.tag == shortcutId);
    });
}

} // namespace

TurnChoice ChooseInTurn(PhotoQueue& queue, const SlideshowCounters& counters,
                        CMersenneTwister& random, int shortcutId, const ShortcutAttempt& attempt) {
    const bool single = queue.shortcuts.entries.size() <= 1;
    std::vector<int> passOver; // nothing to show, even with every photo unshown
    for (;;) {
        switch (attempt(shortcutId)) {
        case PhotoChoice::Chosen:
            return {TurnChoice::Chosen, shortcutId};
        case PhotoChoice::Cancelled:
            return {};
        case PhotoChoice::NoneForShortcut:
            break;
        }
        if (AnyShown(queue.photos, single ? -1 : shortcutId)) {
            // It has shown all it may: a new round of photos, and its turn goes on.
            for (PhotoEntry& e : queue.photos)
                e.shown = 0;
            continue;
        }
        if (single)
            break;
        passOver.push_back(shortcutId);
        queue.shortcuts.MarkVisited(shortcutId);
        const int next = queue.shortcuts.Choose(random, FileTimeSeedNow(), passOver);
        if (next == -1)
            break;
        shortcutId = next;
    }
    return {counters.shown == 0 ? TurnChoice::NothingAtAll : TurnChoice::NothingNow, shortcutId};
}

} // namespace skyloom
