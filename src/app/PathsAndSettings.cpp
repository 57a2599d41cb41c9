/*
 * Lays out the data folder under Documents, points the settings at the files in it, clears scratch
 * files from its Temp folder and loads the settings. Damaged or unreadable settings are reported,
 * a retired gradient value and an unset default category are fixed, and the result is saved before
 * the autostart entry is made to match. The returned paths tell the window whether the library is
 * new.
 */
#include "PathsAndSettings.h"

#include "AutoStart.h"
#include "library/CCategoriesTable.h"
#include "library/CFolderScanner.h"
#include "library/PhotoPatterns.h"
#include "platform/Platform.h"
#include "settings/CAppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skyloom {
namespace {

// A gradient transformation that is no longer offered; it reads as the one beside it.
constexpr int kRetiredGradientTransform = 3;
// A stored 3 is rewritten as 2 once the settings are loaded.
constexpr int kReplacementGradientTransform = 2;

// A failure is only reported; the start goes on regardless.
void EnsureFolder(const QString& path) {
    if (!QDir().mkpath(path))
        qWarning("Skyloom: cannot create the folder %s", qUtf8Printable(path));
}

} // namespace

QString DataFolderPath() {
    return platform::Services().folders->DocumentsFolder() + QStringLiteral("/My Skyloom");
}

StartupPaths RunPathsAndSettings(CAppSettings& settings) {
    const platform::Platform& services = platform::Services();
    StartupPaths startup;

    // A new account may have no documents folder yet, so the whole path is created.
    const QString dataFolder = DataFolderPath();
    EnsureFolder(dataFolder);
    startup.wallpaperPath = dataFolder + QStringLiteral("/Wallpaper.jpg");
    const QString tempFolder = dataFolder + QStringLiteral("/Temp");
    EnsureFolder(tempFolder);
    const QString databasePath = dataFolder + QStringLiteral("/Skyloomv1.0.skdb");
    // Tested before FindCategoryId below, which creates a missing library, so a first run is still
    // seen as new.
    startup.newDatabase = !QFileInfo::exists(databasePath);

    settings.SetDataFolder(dataFolder);
    settings.SetDatabasePath(databasePath);
    settings.SetSettingsPath(dataFolder + QStringLiteral("/Settings.skdat"));
    settings.SetBackgroundImagePath(dataFolder + QStringLiteral("/SKBackground.png"));
    settings.SetTempFolder(tempFolder);

    // Scratch files from an earlier run are removed at each start, before the settings are read.
    DeleteMatchingFiles(tempFolder, QString::fromLatin1(kScratchPatterns));

    const CAppSettings::LoadOutcome loaded = settings.Load();
    if (loaded == CAppSettings::LoadOutcome::Malformed ||
        loaded == CAppSettings::LoadOutcome::Unreadable) {
        const char* what =
            loaded == CAppSettings::LoadOutcome::Malformed ? "was damaged" : "cannot be read";
        // CanSave tells whether the damaged file could be moved aside, which decides which message
        // is given.
        if (settings.CanSave())
            qWarning("Skyloom: the settings file %s %s; it was kept as %s.bad and the defaults "
                     "were restored",
                     qUtf8Printable(settings.GetSettingsPath()), what,
                     qUtf8Printable(QFileInfo(settings.GetSettingsPath()).fileName()));
        else
            qWarning("Skyloom: the settings file %s %s and cannot be moved aside; the defaults "
                     "are used and no change of settings is saved in this run",
                     qUtf8Printable(settings.GetSettingsPath()), what);
    }
    if (settings.m_nGradientTransform == kRetiredGradientTransform)
        settings.m_nGradientTransform = kReplacementGradientTransform;
    // The first access to the library of a run; it creates the library when it is missing.
    if (settings.m_nDefaultCategoryId == -1)
        settings.m_nDefaultCategoryId =
            FindCategoryId(databasePath, QString::fromLatin1(CCategoriesTable::kFallbackName));
    // Saved on every start, so the fixes above reach the file.
    settings.Save();
    // The entry follows the setting at every start, even when it was changed elsewhere.
    SetAutoStart(settings.m_bAutoStart != 0);

    startup.screenSize = services.desktop->PrimaryScreenSize();
    return startup;
}

void DeleteMatchingFiles(const QString& folder, const QString& patterns) {
    CFolderScanner scanner;
    scanner.SetPatterns(patterns);
    // Never cleared, so the scan runs to the end.
    const std::atomic<int> proceed{1};
    scanner.m_pContinue = &proceed;
    scanner.Scan(folder, true);
    // A file that cannot be removed is left without a message.
    for (const PhotoEntry& entry : scanner.m_entries)
        QFile::remove(entry.path);
}

} // namespace skyloom
