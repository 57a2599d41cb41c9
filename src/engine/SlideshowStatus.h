#pragma once

#include <QString>

namespace skyloom {

// What the slideshow is doing, as far as its status line and the tray's tooltip tell it.
struct SlideshowActivity {
    bool autoQueueRunning = false;
    bool building = false;
    bool refreshing = false;
    bool paused = false;
    bool autoPaused = false; // paused because the queue is empty
    int photosQueued = 0;
};

// "AutoQueue in Progress...", "Queueing Wallpaper Photos...", "Refreshing Photo Information...",
// "Paused", "9 Photos Queued" or "Ready".
QString StatusText(const SlideshowActivity& activity);
// The tray's tooltip: the program's name, and the photos queued when there are any.
QString TooltipText(const SlideshowActivity& activity);

} // namespace skyloom
