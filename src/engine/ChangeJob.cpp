/*
 * Runs one wallpaper change on a worker thread. RunChange first applies the idle rule. With two or
 * more monitors it draws a photo for each monitor and composes one desktop canvas; otherwise it
 * draws a single photo and composes it for the primary screen. Both paths loop, marking an
 * unreadable photo and drawing again, until a photo is applied, nothing can be chosen, saving
 * fails or the shared run flag is cleared. Every desktop call goes through the context's
 * DesktopLine, and turns are marked taken in the queue only on the way to an Applied outcome.
 */
#include "ChangeJob.h"

#include "composer/CWallpaperComposer.h"
#include "composer/DesktopCanvas.h"

namespace skyloom {
namespace {

// Whether the user has left keyboard and mouse alone longer than the settings ask: whole
// seconds idle above the setting's.
bool UserIsIdle(const ChangeRequest& request, const EngineSetup& setup) {
    // With the check off, with the snapshot not asking for idle-only changes, or with no way to
    // read idle time, the change goes ahead as if the user were idle.
    if (!request.checkIdle || !request.snapshot.idleOnly || !setup.idleMs)
        return true;
    // Milliseconds are truncated to whole seconds: 59999 ms counts as 59, so with idleSeconds 59
    // the user still counts as busy and the change is deferred.
    return setup.idleMs() / 1000 > request.snapshot.idleSeconds;
}

// Maps a queue outcome that chose nothing to the change's outcome. Callers never pass Chosen, and
// both Chosen and Cancelled give Cancelled.
ChangeOutcome::Kind Unshown(TurnChoice::Outcome outcome) {
    switch (outcome) {
    case TurnChoice::NothingNow:
        return ChangeOutcome::NothingNow;
    case TurnChoice::NothingAtAll:
        return ChangeOutcome::NothingAtAll;
    case TurnChoice::Chosen:
    case TurnChoice::Cancelled:
        break;
    }
    return ChangeOutcome::Cancelled;
}

// Single-monitor change: a photo composed again comes first, then fresh draws from the queue. The
// loop repeats only when the composed photo proves unreadable.
ChangeOutcome RunPrimaryChange(const ChangeRequest& request, const ChangeContext& context,
                               const std::atomic<int>& running) {
    const SlideshowSnapshot& snapshot = request.snapshot;
    std::optional<ShownPhoto> again = request.again;
    for (;;) {
        // An empty outcome is Cancelled, which is ChangeOutcome's default kind.
        if (!running)
            return {};
        ShownPhoto photo;
        int tag = -1; // the shortcut of a photo chosen now; none for the one composed again
        quint64 version = 0;
        // The repeated photo is used once; resetting it makes a retry after an unreadable file
        // draw from the queue instead. Its tag stays -1 and its version 0.
        if (again) {
            photo = *again;
            again.reset();
        } else {
            const SlideshowQueue::Choice choice = context.queue.ChoosePhoto(
                request.shortcutId, snapshot.filters, running, context.setup.measure);
            if (choice.outcome != TurnChoice::Chosen)
                return {Unshown(choice.outcome), {}};
            photo = choice.photo;
            tag = choice.tag;
            version = choice.version;
        }
        const QImage background = context.backgrounds.For(request.screen);
        // Only the primary screen's background stays cached; backgrounds of any other size are
        // dropped.
        context.backgrounds.KeepOnly({request.screen});
        // Routes setup.apply through the desktop line, so the call runs on that thread rather than
        // the worker's, and a shut line refuses it.
        const auto apply = [&context](const QString& path) {
            context.desktop.Call([&] { return context.setup.apply(path); });
        };
        const ComposeResult result =
            ComposeWallpaper(photo.path, photo.orientation, snapshot.render, background,
                             context.setup.wallpaperPath, &running, apply);
        switch (result) {
        case ComposeResult::Applied:
            // A photo composed again took no turn, so nothing is marked for it.
            if (tag != -1)
                context.queue.MarkTurnsTaken(version, {tag}, tag);
            return {ChangeOutcome::Applied, photo.path};
        case ComposeResult::PhotoUnreadable:
            // Never drawn again in this queue; another photo is drawn at once.
            context.queue.MarkUnreadable(version, photo.path, tag != -1);
            continue;
        case ComposeResult::NotSaved:
        case ComposeResult::NoCanvas:
            // Either failure gives NotSaved with the photo's path, without drawing again.
            return {ChangeOutcome::NotSaved, photo.path};
        case ComposeResult::Cancelled:
            return {};
        }
    }
}

// Chooses a photo for every monitor and composes the desktop, drawing again for a monitor whose
// photo turns out unreadable.
ChangeOutcome RunDesktopChange(const ChangeRequest& request, const ChangeContext& context,
                               const std::atomic<int>& running) {
    const SlideshowSnapshot& snapshot = request.snapshot;
    const EngineSetup& setup = context.setup;
    const std::vector<platform::MonitorInfo>& monitors = request.monitors;
    std::vector<QRect> rects;
    std::vector<int> wanted;
    // The primary screen's size comes first so that its cached background survives KeepOnly
    // alongside each monitor's.
    std::vector<QSize> sizes{request.screen};
    std::size_t primary = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        rects.push_back(monitors[i].geometry);
        wanted.push_back(OrientationOf(monitors[i].geometry.size()));
        sizes.push_back(monitors[i].geometry.size());
        // Keeps the first monitor flagged primary, or 0 when none is. With flags false, true,
        // true, index 1 is chosen, and index 2 leaves it because monitors[1] is already primary.
        if (monitors[i].primary && !monitors[primary].primary)
            primary = i;
    }
    std::vector<QImage> backgrounds;
    for (const platform::MonitorInfo& monitor : monitors)
        backgrounds.push_back(context.backgrounds.For(monitor.geometry.size()));
    context.backgrounds.KeepOnly(sizes);
    // Kept photos are composed again. Resizing to the monitor count drops extra picks and adds
    // empty ones, which ChooseMonitorPhotos fills.
    std::vector<MonitorPick> picks = request.kept;
    picks.resize(monitors.size());
    for (;;) {
        if (!running)
            return {};
        const SlideshowQueue::Choice turn = context.queue.ChooseMonitorPhotos(
            request.shortcutId, wanted, primary, picks, snapshot.filters, running, setup.measure);
        if (turn.outcome != TurnChoice::Chosen)
            return {Unshown(turn.outcome), {}};
        std::vector<MonitorPhoto> photos;
        for (const MonitorPick& pick : picks)
            photos.push_back({pick.path, pick.orientation});
        // Rects, photos and backgrounds share the monitors' order, and canvas.drawn reports per
        // pick whether its photo was drawn.
        const DesktopCanvas canvas =
            ComposeDesktop(rects, photos, snapshot.render, &running, backgrounds);
        // A cancelled composition returns before any photo is judged unreadable.
        if (!running)
            return {};
        const QString primaryPhoto = picks[primary].path;
        if (canvas.image.isNull())
            return {ChangeOutcome::NotSaved, primaryPhoto};
        // An unreadable photo is never drawn again in this queue; its monitors draw anew.
        bool redraw = false;
        for (std::size_t i = 0; i < picks.size(); ++i) {
            // Empty picks are skipped, so a path already cleared for an earlier monitor is marked
            // unreadable only once.
            if (canvas.drawn[i] || picks[i].path.isEmpty())
                continue;
            redraw = true;
            const QString path = picks[i].path;
            context.queue.MarkUnreadable(turn.version, path, picks[i].tag != -1);
            // Clearing every pick with this path also clears monitors that were lent the photo, so
            // all of them draw again on the next pass.
            for (MonitorPick& pick : picks)
                if (pick.path == path)
                    pick = {};
        }
        if (redraw)
            continue;
        if (!SaveDesktopCanvas(canvas, rects, setup.wallpaperPath, setup.wantsMonitorFiles))
            return {ChangeOutcome::NotSaved, primaryPhoto};
        // Saving, then this second run check, both come before the desktop is touched, so a cancel
        // after saving leaves the wallpaper as it was.
        if (!running)
            return {};
        if (setup.applyMonitors) {
            // Each monitor gets a file path by its index only when the desktop call wants monitor
            // files; otherwise it gets an empty path.
            platform::MonitorWallpapers wallpapers{setup.wallpaperPath, canvas.box, {}};
            for (std::size_t i = 0; i < monitors.size(); ++i)
                wallpapers.monitors.push_back(
                    {monitors[i], setup.wantsMonitorFiles ? MonitorFilePath(setup.wallpaperPath, i)
                                                          : QString()});
            // The result of the desktop call is not checked; once saved, the change counts as
            // applied.
            context.desktop.Call([&] { return setup.applyMonitors(wallpapers); });
        }
        // The shortcut whose turn it was has had it, even when the first monitor's photo came
        // from another for its orientation.
        std::vector<int> turns{turn.tag};
        // shownLast ends as the tag of the last freshly drawn pick, or -1 when every photo was
        // composed again; turns may hold a tag twice.
        int shownLast = -1;
        for (const MonitorPick& pick : picks)
            if (pick.tag != -1) {
                turns.push_back(pick.tag);
                shownLast = pick.tag;
            }
        context.queue.MarkTurnsTaken(turn.version, turns, shownLast);
        return {ChangeOutcome::Applied, primaryPhoto};
    }
}

} // namespace

ChangeOutcome RunChange(const ChangeRequest& request, const ChangeContext& context,
                        const std::atomic<int>& running) {
    // The idle rule is checked before anything is drawn, so a busy user costs no queue turn.
    if (!UserIsIdle(request, context.setup))
        return {ChangeOutcome::IdleDeferred, {}};
    // With one monitor, or an empty list, the change goes the primary-screen way.
    if (request.monitors.size() >= 2)
        return RunDesktopChange(request, context, running);
    return RunPrimaryChange(request, context, running);
}

ChangeOutcome RunClear(const ChangeContext& context, bool atExit) {
    // Without an apply call nothing is done, yet the outcome is still Cleared. atExit lets the
    // clearing through a line that is already shut.
    if (context.setup.apply)
        context.desktop.Call([&] { return context.setup.apply(QString()); }, atExit);
    return {ChangeOutcome::Cleared, {}};
}

} // namespace skyloom
