/*
 * Builds the page's context menus, its tools menu and the Category pop-up, with each entry wired
 * to one command of the page. Entries of the left list's menu act on the Shortcuts list and those
 * of the queued menu act on the Queued list; the tools menu's edit and delete entries also act on
 * the Shortcuts list. The constructor sets every fixed entry once. FillCategoryMenu rebuilds the
 * Category pop-up from the database on each call, so the pop-up shows the categories as of the
 * last call. Object names on menus and actions let them be looked up by name.
 */
#include "ShortcutMenus.h"

#include "CPPDLGShortcuts.h"
#include "library/LibraryQueries.h"

#include <QMenu>

namespace skyloom {
namespace {

// Adds one named action and connects it with the menu as the context object, so the connection
// ends when the menu is destroyed.
template <class Handler>
QAction* AddEntry(QMenu* menu, const char* text, const char* name, Handler handler) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, menu, handler);
    return action;
}

QMenu* NamedMenu(QWidget* parent, const char* name) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

// categoryMenu is a child of shortcutMenu and the other menus are children of the page, so all of
// them go with the page whose pointer each handler captures.
ShortcutMenus::ShortcutMenus(CPPDLGShortcuts* page)
    : shortcutMenu(NamedMenu(page, "shortcutMenu")),
      categoryMenu(NamedMenu(shortcutMenu, "categoryMenu")),
      queuedMenu(NamedMenu(page, "queuedMenu")), toolsMenu(NamedMenu(page, "toolsMenu")),
      m_page(page) {
    using List = CPPDLGShortcuts::List;
    categoryMenu->setTitle(QStringLiteral("Category"));
    AddEntry(shortcutMenu, "Edit Shortcut", "editShortcutAction",
             [page] { page->EditShortcut(List::Shortcuts); });
    AddEntry(shortcutMenu, "Delete Shortcut", "deleteShortcutAction",
             [page] { page->DeleteShortcut(List::Shortcuts); });
    shortcutMenu->addSeparator();
    shortcutMenu->addMenu(categoryMenu);
    shortcutMenu->addSeparator();
    AddEntry(shortcutMenu, "Refresh Photo Count", "recountShortcutAction",
             [page] { page->RecountShortcut(List::Shortcuts); });
    shortcutMenu->addSeparator();
    AddEntry(shortcutMenu, "Open Container Folder", "openFolderAction",
             [page] { page->OpenContainerFolder(List::Shortcuts); });

    AddEntry(queuedMenu, "Edit Shortcut", "editQueuedAction",
             [page] { page->EditShortcut(List::Queued); });
    AddEntry(queuedMenu, "Delete Shortcut", "deleteQueuedAction",
             [page] { page->DeleteShortcut(List::Queued); });
    queuedMenu->addSeparator();
    AddEntry(queuedMenu, "Refresh Photo Count", "recountQueuedAction",
             [page] { page->RecountShortcut(List::Queued); });
    queuedMenu->addSeparator();
    AddEntry(queuedMenu, "Open Container Folder", "openQueuedFolderAction",
             [page] { page->OpenContainerFolder(List::Queued); });

    AddEntry(toolsMenu, "New Shortcut", "newToolAction", [page] { page->NewShortcut(); });
    AddEntry(toolsMenu, "Edit Shortcut", "editToolAction",
             [page] { page->EditShortcut(List::Shortcuts); });
    AddEntry(toolsMenu, "Delete Shortcut", "deleteToolAction",
             [page] { page->DeleteShortcut(List::Shortcuts); });
    toolsMenu->addSeparator();
    AddEntry(toolsMenu, "Refresh Photo Information", "refreshToolAction",
             [page] { page->RefreshPhotoInformation(); });
    toolsMenu->addSeparator();
    AddEntry(toolsMenu, "Shortcut Builder", "builderToolAction",
             [page] { page->ShortcutBuilder(); });
    AddEntry(toolsMenu, "QuickStart Wizard", "wizardToolAction", [page] { page->QuickStart(); });
    toolsMenu->addSeparator();
    // The AutoQueue action is the only entry whose pointer is kept, so the page can reach it
    // later.
    autoQueueAction =
        AddEntry(toolsMenu, "AutoQueue", "autoQueueToolAction", [page] { page->AutoQueue(); });
    toolsMenu->addSeparator();
    AddEntry(toolsMenu, "Category Statistics", "statisticsToolAction",
             [page] { page->CategoryStatistics(); });
}

void ShortcutMenus::FillCategoryMenu(const QString& databasePath, int shownCategory,
                                     int shortcutCategory) {
    // Clearing first drops the previous call's actions, so entries do not pile up across calls.
    categoryMenu->clear();
    for (const CategoryRecord& category : LoadCategories(databasePath)) {
        QString text = category.name;
        text.replace(u'&', QStringLiteral("&&")); // not a mnemonic
        QAction* action = categoryMenu->addAction(text);
        action->setData(category.id);
        action->setCheckable(true);
        // Example: showing category 5 checks only id 5; under All (-1), with the shortcut in
        // category 3, only id 3 is checked.
        action->setChecked(shownCategory != -1 ? category.id == shownCategory
                                               : category.id == shortcutCategory);
        // The page is the context object, and the id is captured by value, so each action moves
        // the shortcut to its own category.
        QObject::connect(action, &QAction::triggered, m_page,
                         [page = m_page, id = category.id] { page->MoveToCategory(id); });
    }
}

} // namespace skyloom
