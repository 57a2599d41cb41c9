#pragma once

#include <QString>

class QAction;
class QMenu;

namespace skyloom {

class CPPDLGShortcuts;

// The menus of the Photo Folder Shortcuts page: the left list's context menu with its
// Category pop-up, the queued list's context menu and the Shortcut Tools menu. Each entry runs
// the page's matching command.
class ShortcutMenus final {
public:
    explicit ShortcutMenus(CPPDLGShortcuts* page);

    QMenu* const shortcutMenu;
    QMenu* const categoryMenu;
    QMenu* const queuedMenu;
    QMenu* const toolsMenu;
    QAction* autoQueueAction = nullptr;

    // The Category pop-up: every category, the one shown checked, or under "All" (-1) the
    // shortcut's own.
    void FillCategoryMenu(const QString& databasePath, int shownCategory, int shortcutCategory);

private:
    CPPDLGShortcuts* m_page;
};

} // namespace skyloom
