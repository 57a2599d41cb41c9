/*
 * Turns the slideshow's activity flags into the status line and the tray's tooltip.
 */
#include "SlideshowStatus.h"

#include "library/TextHelpers.h"

namespace skyloom {
namespace {

const QString kTooltipTitle = QStringLiteral("Skyloom\nDesktop Wallpaper Changer");

} // namespace

// The first matching state wins: AutoQueue, then building, then refreshing, then paused. A pause
// with autoPaused set falls through to the count or Ready.
QString StatusText(const SlideshowActivity& a) {
    if (a.autoQueueRunning)
        return QStringLiteral("AutoQueue in Progress...");
    if (a.building)
        return QStringLiteral("Queueing Wallpaper Photos...");
    if (a.refreshing)
        return QStringLiteral("Refreshing Photo Information...");
    if (a.paused && !a.autoPaused)
        return QStringLiteral("Paused");
    // Singular only at exactly 1, e.g. "1 Photo Queued" but "9 Photos Queued".
    if (a.photosQueued > 0)
        return QStringLiteral("%1 %2 Queued")
            .arg(FormatNumber(a.photosQueued),
                 a.photosQueued == 1 ? QStringLiteral("Photo") : QStringLiteral("Photos"));
    return QStringLiteral("Ready");
}

QString TooltipText(const SlideshowActivity& a) {
    if (a.photosQueued > 0 && !a.autoQueueRunning)
        return kTooltipTitle +
               QStringLiteral("\n%1 Queued").arg(FormatCount("Photo", a.photosQueued));
    return kTooltipTitle;
}

} // namespace skyloom
