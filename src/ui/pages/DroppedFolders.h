#pragma once

#include "library/ShortcutRecord.h"

#include <QStringList>

#include <vector>

class QMimeData;

namespace skyloom {

class CAppSettings;

// Local folders among dropped URLs, exactly as dropped (no trimming, no expansion).
QStringList LocalPaths(const QMimeData* mime);

// The shortcuts a drop of these paths makes, in drop order and not yet counted: one for each
// existing folder, named after it, with the new-shortcut defaults, in the category given
// (Miscellaneous when that is gone). A folder whose name a shortcut or an earlier folder of
// the drop has is added to skipped instead, which stays sorted without regard to case.
std::vector<ShortcutRecord> ShortcutsForDroppedFolders(const QStringList& paths,
                                                       const CAppSettings& settings, int categoryId,
                                                       QStringList& skipped);

} // namespace skyloom
