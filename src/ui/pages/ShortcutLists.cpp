/*
 * Keeps two list views over their own models, one for the shortcuts of the shown category and one
 * for the queue, and moves records between them. The fill methods load records through the library
 * queries and filter them by the queued ids. FillShortcuts reads the queued model, so the queue
 * has to be filled first when both lists are refilled. Queue, Unqueue and QueueAll change both
 * models and then set the selection again through SelectRow, SelectId and SelectNeighbour, which
 * all act on the view's selection model. KeepingSelections wraps any refill so that each list
 * keeps its shortcut selected, or a row near it.
 */
#include "ShortcutLists.h"

#include "ShortcutItemDelegate.h"
#include "ShortcutListModel.h"
#include "library/LibraryQueries.h"

#include <QListView>

#include <algorithm>

namespace skyloom {
namespace {

// Builds one list view as a child of the page with the shared settings: the delegate draws the
// rows, only one row can be selected, rows cannot be edited in place, and a right click emits
// customContextMenuRequested for the page to answer instead of opening a default menu. Uniform
// item sizes spare the view from measuring every row.
QListView* MakeView(QWidget* page, const char* name, const QString& accessible,
                    ShortcutListModel* model) {
    auto* view = new QListView(page);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessible);
    view->setModel(model);
    view->setItemDelegate(new ShortcutItemDelegate(view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setUniformItemSizes(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setMinimumWidth(150);
    return view;
}

} // namespace

ShortcutLists::ShortcutLists(QWidget* page)
    : shortcutModel(new ShortcutListModel(page)), queuedModel(new ShortcutListModel(page)),
      shortcutList(
          MakeView(page, "shortcutList", QStringLiteral("Photo Folder Shortcuts"), shortcutModel)),
      queuedList(MakeView(page, "queuedList", QStringLiteral("Queued Shortcuts"), queuedModel)) {}

int ShortcutLists::SelectedRow(List list) const {
    // Only the first selected row counts; with SingleSelection there is at most one.
    const QModelIndexList rows = View(list)->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int ShortcutLists::SelectedId(List list) const {
    const int row = SelectedRow(list);
    // The row comes from the selection, so At is only reached with a row inside the model.
    return row < 0 ? -1 : Model(list)->At(row).id;
}

void ShortcutLists::SelectRow(List list, int row, bool toTop) {
    QListView* view = View(list);
    // A row outside the model, such as -1 from an emptied list, clears the selection.
    if (row < 0 || row >= Model(list)->Count()) {
        view->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = Model(list)->index(row);
    // ClearAndSelect moves the current index and the selection together, so keyboard moves go on
    // from this row.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index,
                   toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

bool ShortcutLists::SelectId(List list, int id, bool toTop) {
    const int row = Model(list)->RowOfId(id);
    if (row < 0)
        return false;
    SelectRow(list, row, toTop);
    return true;
}

void ShortcutLists::SelectNeighbour(List list, int removedRow) {
    const int count = Model(list)->Count();
    // Example: with rows 0 to 4, removing row 2 leaves 4 rows and selects the new row 2; removing
    // row 4 leaves 4 rows and selects row 3; emptying the list gives -1, which clears the
    // selection.
    SelectRow(list, removedRow < count ? removedRow : count - 1);
}

void ShortcutLists::FillShortcuts(const QString& databasePath, int categoryId) {
    // A queued shortcut is never listed on the left, whatever its name says now.
    const std::vector<int> queued = QueuedIds();
    std::vector<ShortcutRecord> records = LoadShortcuts(databasePath, categoryId);
    // binary_search relies on QueuedIds returning the ids sorted.
    std::erase_if(records, [&queued](const ShortcutRecord& r) {
        return std::binary_search(queued.begin(), queued.end(), r.id);
    });
    shortcutModel->SetRecords(std::move(records));
}

void ShortcutLists::FillQueued(const QString& databasePath, std::vector<int> queue) {
    std::vector<ShortcutRecord> all = LoadShortcuts(databasePath, -1);
    std::sort(queue.begin(), queue.end()); // a stored file may not be
    // Keeps only records whose id is in the queue; they stay in the order LoadShortcuts returned
    // them, not in the queue's order.
    std::erase_if(all, [&queue](const ShortcutRecord& r) {
        return !std::binary_search(queue.begin(), queue.end(), r.id);
    });
    queuedModel->SetRecords(std::move(all));
}

void ShortcutLists::KeepingSelections(const std::function<void()>& refill) {
    // Ids and rows are read before the refill, which replaces the records the selection points at.
    const int leftId = SelectedId(List::Shortcuts), leftRow = SelectedRow(List::Shortcuts);
    const int rightId = SelectedId(List::Queued), rightRow = SelectedRow(List::Queued);
    refill();
    // Example: row 3 was selected and its shortcut is gone after the refill; with 10 rows left,
    // min(3, 10) - 1 = 2 is selected; with 2 rows left, row 1, the last. With no rows left, row 0
    // is out of range and the selection is cleared. A list with nothing selected before stays
    // unselected.
    if (!SelectId(List::Shortcuts, leftId) && leftRow >= 0)
        SelectRow(List::Shortcuts, std::max(0, std::min(leftRow, shortcutModel->Count()) - 1));
    if (!SelectId(List::Queued, rightId) && rightRow >= 0)
        SelectRow(List::Queued, std::max(0, std::min(rightRow, queuedModel->Count()) - 1));
}

std::vector<int> ShortcutLists::QueuedIds() const {
    std::vector<int> ids;
    // Sorted and made unique so that callers can use binary_search on it.
    ids.reserve(std::size_t(queuedModel->Count()));
    for (const ShortcutRecord& r : queuedModel->Records())
        ids.push_back(r.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void ShortcutLists::Queue(int row) {
    // A copy, since the row is removed from the model below.
    const ShortcutRecord record = shortcutModel->At(row);
    queuedModel->Add(record);
    // The queued row is selected first; SelectNeighbour then applies the removed row's index to
    // the shortened left list.
    SelectId(List::Queued, record.id, true);
    shortcutModel->RemoveRow(row);
    SelectNeighbour(List::Shortcuts, row);
}

void ShortcutLists::Unqueue(int row, const std::optional<ShortcutRecord>& stored,
                            int shownCategory) {
    queuedModel->RemoveRow(row);
    // A shortcut that is no longer stored, or that belongs to a category other than the shown one,
    // only leaves the queue.
    if (stored && (shownCategory == -1 || shownCategory == stored->catId)) {
        shortcutModel->Add(*stored);
        SelectId(List::Shortcuts, stored->id, true);
    }
    SelectNeighbour(List::Queued, row);
}

void ShortcutLists::QueueAll() {
    const int queuedRow = SelectedRow(List::Queued);
    std::vector<ShortcutRecord> queued = queuedModel->Records();
    // The listed shortcuts are appended after those already queued, keeping the queue's order, and
    // both are set on the queued model in one step.
    queued.insert(queued.end(), shortcutModel->Records().begin(), shortcutModel->Records().end());
    queuedModel->SetRecords(std::move(queued));
    shortcutModel->Clear();
    // The queued rows keep their places because the new ones go at the end; with nothing selected
    // before, row 0 is selected.
    SelectRow(List::Queued, std::max(queuedRow, 0), true);
}

} // namespace skyloom
