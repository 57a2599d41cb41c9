/*
 * Turns the URLs of a drop into local paths, then turns those paths into shortcut records that are
 * not yet saved or counted. The library is read twice here: once to check that the category still
 * exists, and once for each folder name, to find names that already belong to a shortcut. Names
 * that clash with a shortcut or with an earlier folder of the same drop go into the caller's
 * skipped list. New records take their file types and the recursive flag from the settings'
 * defaults.
 */
#include "DroppedFolders.h"

#include "library/CCategoriesTable.h"
#include "library/LibraryQueries.h"
#include "library/TextHelpers.h"
#include "settings/CAppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace skyloom {

QStringList LocalPaths(const QMimeData* mime) {
    QStringList paths;
    // No mime data, or mime data without URLs, gives an empty list.
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

std::vector<ShortcutRecord> ShortcutsForDroppedFolders(const QStringList& paths,
                                                       const CAppSettings& settings, int categoryId,
                                                       QStringList& skipped) {
    const QString database = settings.GetDatabasePath();
    // Never into a category that is gone (or none): Miscellaneous takes them then.
    if (!CategoryExists(database, categoryId))
        categoryId = FindCategoryId(database, QLatin1String(CCategoriesTable::kFallbackName));
    std::vector<ShortcutRecord> shortcuts;
    QStringList names; // of this drop, so that two folders of one name make one shortcut
    for (const QString& path : paths) {
        // Only existing folders, taken exactly as dropped: a name may hold "$" or spaces.
        if (!QFileInfo(path).isDir())
            continue;
        // The name is the last part of the path after AutoCorrectName. A root folder such as "/"
        // has an empty dirName, so it is skipped.
        const QString name = AutoCorrectName(QDir(path).dirName()).trimmed();
        if (name.isEmpty())
            continue;
        // Every clashing folder adds its name, so the same name can appear more than once. The
        // binary search keeps the list sorted without regard to case: with "alps" and "Beach"
        // already in the list, "beach" is inserted after "Beach".
        if (names.contains(name) || ShortcutIdByName(database, name) >= 0) {
            const auto at = std::upper_bound(
                skipped.begin(), skipped.end(), name, [](const QString& a, const QString& b) {
                    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                });
            skipped.insert(at, name);
            continue;
        }
        names << name;
        ShortcutRecord record;
        record.catId = categoryId;
        record.name = name;
        // The folder always ends in '/': "/home/p/Alps" becomes "/home/p/Alps/", and
        // "/home/p/Alps/" stays as it is.
        record.folder = path.endsWith(u'/') ? path : path + u'/';
        record.jpg = settings.m_bDefaultJpeg;
        record.bmp = settings.m_bDefaultBmp;
        record.png = settings.m_bDefaultPng;
        record.tiff = settings.m_bDefaultTiff;
        record.recursive = settings.m_bDefaultRecursive;
        shortcuts.push_back(record);
    }
    return shortcuts;
}

} // namespace skyloom
