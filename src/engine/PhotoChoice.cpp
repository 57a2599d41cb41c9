#include "PhotoChoice.h"

#include "CMersenneTwister.h"
#include "composer/CWallpaperComposer.h"
#include "composer/ImageToolkit.h"

namespace skyloom {
namespace {

bool RuledOut(const PhotoEntry& e) {
    return e.tooSmall || e.wrongOrientation || e.unreadable;
}

// Applies the filters to a measured photo, marking what they reject. True when it may be shown.
bool Passes(PhotoEntry& e, const PhotoFilters& filters, SlideshowCounters& counters) {
    if (RuledOut(e))
        return false;
    if (filters.orientation == kPortrait || filters.orientation == kLandscape) {
        if (e.orientation != filters.orientation) {
            e.wrongOrientation = 1;
            ++counters.wrongOrientation;
            return false;
        }
    } else if (filters.orientation != kAnyOrientation) {
        return false; // an unknown filter passes nothing and marks nothing
    }
    if (filters.minSize && e.width < filters.minSizePixels && e.height < filters.minSizePixels) {
        e.tooSmall = 1;
        ++counters.tooSmall;
        return false;
    }
    return true;
}

} // namespace

bool MeasurePhotoFile(PhotoEntry& entry) {
    const QSize size = ReadImageSize(entry.path);
    if (size.isEmpty())
        return false;
    entry.width = size.width();
    entry.height = size.height();
    entry.orientation = OrientationOf(size);
    return true;
}

bool MeasureEntry(std::vector<PhotoEntry>& queue, std::size_t index, const MeasurePhoto& measure,
                  ChoiceLock* lock, const std::atomic<int>& running) {
    if (queue[index].measured)
        return true;
    if (!lock) {
        PhotoEntry& e = queue[index];
        e.measured = 1;
        if (!measure(e))
            e.unreadable = 1;
        return true;
    }
    // The file is read on a copy, without the lock; the entry takes the result afterwards,
    // unless the queue has been replaced in the meantime.
    PhotoEntry probe = queue[index];
    lock->Release();
    const bool readable = measure(probe);
    if (!lock->Reacquire() || !running)
        return false;
    PhotoEntry& e = queue[index];
    if (!e.measured) {
        e.measured = 1;
        e.orientation = probe.orientation;
        e.width = probe.width;
        e.height = probe.height;
        if (!readable)
            e.unreadable = 1;
    }
    return true;
}

PhotoChoice ChoosePhoto(std::vector<PhotoEntry>& queue, int shortcutId, int shortcutCount,
                        const PhotoFilters& filters, SlideshowCounters& counters,
                        CMersenneTwister& random, const std::atomic<int>& running,
                        const MeasurePhoto& measure, int prefer, ChoiceLock* lock) {
    const bool preferring = prefer == kPortrait || prefer == kLandscape;
    const quint32 n = quint32(queue.size());
    const auto ofShortcut = [&](const PhotoEntry& e) {
        return shortcutCount <= 1 || e.tag == shortcutId;
    };
    // 1 the photo may be shown, 0 it may not, -1 the choice is given up.
    const auto candidate = [&](quint32 index) {
        const PhotoEntry& e = queue[index];
        if (e.shown || !ofShortcut(e) || RuledOut(e))
            return 0;
        if (!MeasureEntry(queue, index, measure, lock, running))
            return -1;
        PhotoEntry& measured = queue[index];
        return Passes(measured, filters, counters) &&
                       (!preferring || measured.orientation == prefer)
                   ? 1
                   : 0;
    };
    const auto chosen = [&](quint32 index) {
        queue[index].shown = 1;
        ++counters.shown;
        return PhotoChoice{PhotoChoice::Chosen, int(index)};
    };
    // Every so many candidates the lock is let go for a moment, so that a long walk over a
    // large queue never keeps anyone waiting; false when the choice must be given up.
    const auto breathe = [&](quint32 step) {
        if (!lock || step % 256 != 255)
            return bool(running);
        lock->Release();
        return lock->Reacquire() && running;
    };
    // Random draws with replacement, as many as there are photos.
    for (quint32 draw = 0; draw < n; ++draw) {
        if (!breathe(draw))
            return {};
        const quint32 index = random.Below(n);
        const int verdict = candidate(index);
        if (verdict < 0)
            return {};
        if (verdict > 0)
            return chosen(index);
    }
    // The draws missed: the shortcut's photos in turn, from a random one.
    const quint32 start = random.Below(n);
    for (quint32 k = 0; k < n; ++k) {
        if (!breathe(k))
            return {};
        const quint32 index = (start + k) % n;
        const int verdict = candidate(index);
        if (verdict < 0)
            return {};
        if (verdict > 0)
            return chosen(index);
    }
    return {PhotoChoice::NoneForShortcut, -1};
}

} // namespace skyloom
