#pragma once

#include "library/ShortcutRecord.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QListView;
class QWidget;

namespace skyloom {

class ShortcutListModel;

// The two lists of the Photo Folder Shortcuts page: the shortcuts of the shown category on the
// left, the queued shortcuts on the right, each a view over a model of its own, with the
// selection of each and the moves between them. A queued shortcut is never listed on the
// left. What a move means for the settings and the window is the page's business.
class ShortcutLists final {
public:
    enum class List { Shortcuts, Queued };

    // The views are made as children of the page, which lays them out.
    explicit ShortcutLists(QWidget* page);

    ShortcutListModel* const shortcutModel;
    ShortcutListModel* const queuedModel;
    QListView* const shortcutList;
    QListView* const queuedList;

    QListView* View(List list) const { return list == List::Shortcuts ? shortcutList : queuedList; }
    ShortcutListModel* Model(List list) const {
        return list == List::Shortcuts ? shortcutModel : queuedModel;
    }
    // The list's selected row, or -1; the id of its shortcut, or -1.
    int SelectedRow(List list) const;
    int SelectedId(List list) const;
    void SelectRow(List list, int row, bool toTop = false);
    bool SelectId(List list, int id, bool toTop = false);
    // After a row is taken out: the same index, or the one before it at the end.
    void SelectNeighbour(List list, int removedRow);

    // The library's shortcuts of a category (-1: all) that are not queued.
    void FillShortcuts(const QString& databasePath, int categoryId);
    // The library's shortcuts whose ids the queue holds.
    void FillQueued(const QString& databasePath, std::vector<int> queue);
    // Runs a refill and keeps what each list had selected (the row before, when the shortcut
    // left the list).
    void KeepingSelections(const std::function<void()>& refill);
    // The queued shortcuts' ids, ascending, without duplicates.
    std::vector<int> QueuedIds() const;

    // The left list's shortcut at the row goes into the queue, selected there at the top.
    void Queue(int row);
    // The queued shortcut at the row leaves the queue; it is listed on the left, selected, when
    // it is still stored and the shown category (-1: all) is its own.
    void Unqueue(int row, const std::optional<ShortcutRecord>& stored, int shownCategory);
    // Every listed shortcut goes into the queue; the queued row stays selected.
    void QueueAll();
};

} // namespace skyloom
