#pragma once

#include "PhotoChoice.h"
#include "PhotoRefresh.h"
#include "platform/Wallpaper.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace skyloom {

// What the slideshow engine needs of the world around it. The calls marked "worker" are made
// on threads of the engine's own (its workers, and its line to the desktop), one at a time.
struct EngineSetup {
    QString databasePath;
    QString wallpaperPath;
    // Makes the written file the desktop wallpaper, or clears it for an empty path (worker).
    std::function<bool(const QString& path)> apply;
    // How long the user has left keyboard and mouse alone, in milliseconds (worker).
    std::function<qint64()> idleMs;
    // The primary screen's size in device pixels, read on the main thread before each change.
    std::function<QSize()> screenSize;
    // With a photo on each monitor: the monitors, read on the main thread before each change
    // (a photo per monitor needs two or more); the call that shows the photos (worker); and
    // whether that call wants each monitor's own file beside the canvas.
    std::function<std::vector<platform::MonitorInfo>()> monitors;
    std::function<bool(const platform::MonitorWallpapers&)> applyMonitors;
    bool wantsMonitorFiles = false;
    // Reads a photo's size and orientation; the files' headers unless a test says otherwise
    // (worker).
    MeasurePhoto measure = MeasurePhotoFile;
    // Counts a shortcut's photos for the refresh; its folder on disk unless a test says so
    // (worker).
    CountShortcutPhotos countPhotos = CountShortcutPhotosOnDisk;
};

} // namespace skyloom
