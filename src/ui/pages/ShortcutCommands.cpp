// The page's commands on single shortcuts and on the library: new, edit, delete, recount,
// open, move, the category, builder, QuickStart and find dialogs with what they show after,
// statistics, and the folders dropped on the page. Each count of photos runs in the
// background with the page locked (Count).

#include "CPPDLGShortcuts.h"
#include "DroppedFolders.h"
#include "ShortcutListModel.h"
#include "ShortcutsPageHost.h"
#include "library/CShortcutsTable.h"
#include "library/LibraryQueries.h"
#include "library/MessageReporter.h"
#include "library/SqlText.h"
#include "library/TextHelpers.h"
#include "platform/FolderOpener.h"
#include "settings/CAppSettings.h"
#include "ui/tools/CDLGCategories.h"
#include "ui/tools/CDLGFindShortcut.h"
#include "ui/tools/CDLGShortcut.h"
#include "ui/tools/CDLGShortcutBuilder.h"
#include "ui/widgets/ExtMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>

#include <algorithm>

namespace skyloom {
namespace {

// Converts the record's integer flags to bools: any nonzero value counts as true.
BackgroundCount::Request RequestOf(const ShortcutRecord& r) {
    return {r.folder, r.jpg != 0, r.bmp != 0, r.png != 0, r.tiff != 0, r.recursive != 0};
}

} // namespace

// ---- counting ----

void CPPDLGShortcuts::Count(std::vector<BackgroundCount::Request> requests,
                            std::function<void(std::vector<int>)> done) {
    if (m_counting)
        return; // one count at a time; the page is locked meanwhile anyway
    // m_counting is set before UpdateControls so that IsBusy is already true. The controls are
    // then disabled, and every editing command returns early until the count ends.
    m_counting = true;
    UpdateControls();
    Host().EnableCommandButtons(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // m_counting is cleared before done runs, because done calls code that returns nothing or does
    // nothing while IsBusy holds, such as SelectedShortcut. The window's buttons come back only
    // after done has written its results, and countFinished is emitted last.
    m_count->Start(std::move(requests), [this, done = std::move(done)](std::vector<int> counts) {
        QApplication::restoreOverrideCursor();
        m_counting = false;
        Host().ShowProgress(0, 0);
        done(std::move(counts));
        Host().EnableCommandButtons(true);
        Host().UpdateStatusText();
        UpdateControls();
        emit countFinished();
    });
}

// ---- shortcut commands ----

bool CPPDLGShortcuts::ConfirmDelete(const QString& text) {
    CAppSettings& settings = *Settings();
    // With confirmation turned off, every delete goes ahead without a question.
    if (!settings.m_bConfirmDelete)
        return true;
    const int answer =
        ExtMessageBox(QLatin1String(kApplicationTitle), this, text,
                      MessageStyle::YesNo | MessageStyle::IconQuestion |
                          MessageStyle::DontAskAgain | MessageStyle::NoResourceLookup);
    // "Don't ask again" is saved at once, whatever the answer. A No with that box ticked still
    // returns false, but later deletes are no longer asked about.
    if (answer & MessageStyle::DontAskAgain) {
        settings.m_bConfirmDelete = 0;
        settings.Save();
    }
    return (answer & MessageResult::ButtonMask) == MessageResult::Yes;
}

// Reads the record from the library instead of from the list's row, so dialogs and counts work on
// the stored values. An id below 0 means no selection.
std::optional<ShortcutRecord> CPPDLGShortcuts::SelectedShortcut(List list) const {
    const int id = m_lists.SelectedId(list);
    if (IsBusy() || id < 0)
        return std::nullopt;
    return LoadShortcut(DatabasePath(), id);
}

bool CPPDLGShortcuts::RunShortcutDialog(CDLGShortcut& dialog) {
    const int ended = dialog.exec();
    if (dialog.CategoriesChanged())
        Host().CategoriesChanged(); // the Options page lists them too
    // The window may have become busy while the dialog was open.
    const bool accepted = ended == QDialog::Accepted && !IsBusy();
    // An accepted dialog leaves the refresh to its caller's count callback. Only a dialog that was
    // not accepted shows its category changes here.
    if (!accepted && dialog.CategoriesChanged() && !IsBusy())
        ShowChangedCategories(m_lists.SelectedId(List::Shortcuts));
    return accepted;
}

void CPPDLGShortcuts::NewShortcut() {
    if (IsBusy())
        return;
    CDLGShortcut dialog(Settings(), CDLGShortcut::Mode::New, this);
    if (!RunShortcutDialog(dialog))
        return;
    ShortcutRecord record = dialog.Record();
    const bool categoriesChanged = dialog.CategoriesChanged();
    Host().SetStatus(QStringLiteral("Calculating Number of Photos in Folder..."));
    // The record is captured by copy and the lambda is mutable, so the count can be written into
    // that copy before Insert.
    Count({RequestOf(record)}, [this, record, categoriesChanged](std::vector<int> counts) mutable {
        record.numPhotos = counts.front();
        CShortcutsTable table(DatabasePath());
        if (!table.Open() || table.Insert(record) != 1)
            return;
        // Insert reports a row count rather than an id, so the new shortcut is found again by its
        // name.
        const int id = ShortcutIdByName(DatabasePath(), record.name);
        table.Close();
        const int shown = ShownCategory();
        if (categoriesChanged) {
            FillCategoryCombo();
            SelectCategory(shown);
        }
        // With "All" shown, or the new shortcut's own category shown, refilling the list is
        // enough. Otherwise the combo switches to the new shortcut's category: if category 3 is
        // shown and the shortcut went to 5, category 5 is selected and read.
        if (shown == -1 || shown == record.catId) {
            FillShortcutList(shown);
        } else {
            SelectCategory(record.catId);
            OnCategoryChanged();
        }
        m_lists.SelectId(List::Shortcuts, id);
        OnShortcutSelChange();
    });
}

void CPPDLGShortcuts::EditShortcut(List list) {
    const std::optional<ShortcutRecord> stored = SelectedShortcut(list);
    if (!stored)
        return;
    const int id = stored->id;
    CDLGShortcut dialog(Settings(), CDLGShortcut::Mode::Edit, this);
    dialog.SetRecord(*stored);
    if (!RunShortcutDialog(dialog))
        return;
    ShortcutRecord record = dialog.Record();
    // The id comes from the stored record, so Update writes to the row that was opened in the
    // dialog.
    record.id = id;
    const bool categoriesChanged = dialog.CategoriesChanged();
    Host().SetStatus(QStringLiteral("Calculating Number of Photos in Folder..."));
    Count({RequestOf(record)},
          [this, list, record, categoriesChanged](std::vector<int> counts) mutable {
              record.numPhotos = counts.front();
              CShortcutsTable table(DatabasePath());
              if (table.Open())
                  table.Update(record);
              table.Close();
              if (categoriesChanged && list == List::Shortcuts) {
                  const int shown = ShownCategory();
                  FillCategoryCombo();
                  // When the shown category is gone, the combo falls back to "All".
                  if (!SelectCategory(shown))
                      SelectCategory(-1);
              }
              // Both lists show the stored names and counts again, their selections kept.
              ReloadLists();
          });
}

void CPPDLGShortcuts::DeleteShortcut(List list) {
    const std::optional<ShortcutRecord> stored = SelectedShortcut(list);
    if (!stored)
        return;
    const int id = stored->id;
    if (!ConfirmDelete(
            QStringLiteral("Delete the Shortcut %1?\n\nNOTE: Photos are **NOT** deleted.")
                .arg(stored->name)) ||
        IsBusy())
        return;
    CShortcutsTable table(DatabasePath());
    if (!table.Open() || table.Delete(id) != 1)
        return;
    table.Close();
    // By id: the lists may have been read again while the question was open.
    const int row = m_lists.Model(list)->RowOfId(id);
    m_lists.Model(list)->RemoveRow(row);
    // The selection moves to a row next to the removed one. OnShortcutSelChange then updates the
    // page for whatever is selected now.
    m_lists.SelectNeighbour(list, row);
    OnShortcutSelChange();
    UpdateControls();
    if (list == List::Queued) {
        // The photo queue loses the shortcut's photos at once.
        SyncQueue(false);
        Settings()->Save();
        Host().StartQueueBuild();
    }
}

void CPPDLGShortcuts::RecountShortcut(List list) {
    const std::optional<ShortcutRecord> stored = SelectedShortcut(list);
    if (!stored)
        return;
    const int id = stored->id;
    // Only the photo count of that id is rewritten, so the shortcut's other stored fields stay as
    // they are.
    Count({RequestOf(*stored)}, [this, id](std::vector<int> counts) {
        CShortcutsTable table(DatabasePath());
        if (table.Open())
            table.UpdatePhotoCount(id, counts.front());
        table.Close();
        ReloadLists();
    });
}

void CPPDLGShortcuts::OpenContainerFolder(List list) {
    if (IsBusy())
        return;
    // For the left list, the record held in m_current is used. For the queued list, the selected
    // shortcut is read from the library.
    std::optional<ShortcutRecord> record = m_current;
    if (list == List::Queued)
        record = LoadShortcut(DatabasePath(), m_lists.SelectedId(List::Queued));
    if (record && !record->folder.isEmpty())
        platform::OpenFolder(record->folder);
}

void CPPDLGShortcuts::MoveToCategory(int categoryId) {
    if (IsBusy())
        return;
    // The move applies to m_current's shortcut, read again so that Update writes its stored fields
    // with only the category changed.
    std::optional<ShortcutRecord> record = LoadShortcut(DatabasePath(), m_current.id);
    if (!record)
        return;
    record->catId = categoryId;
    CShortcutsTable table(DatabasePath());
    if (!table.Open() || table.Update(*record) != 1)
        return;
    table.Close();
    m_current = *record;
    const int shown = ShownCategory();
    // With "All" shown, or when the target is the shown category, the row stays. Otherwise it
    // leaves the list and the row above it is selected: removing row 4 selects row 3, and removing
    // row 0 selects the new row 0.
    if (shown != -1 && categoryId != shown) {
        const int row = m_lists.shortcutModel->RowOfId(record->id);
        m_lists.shortcutModel->RemoveRow(row);
        m_lists.SelectRow(List::Shortcuts, std::max(0, row - 1));
        OnShortcutSelChange();
    }
}

void CPPDLGShortcuts::ShortcutBuilder() {
    if (IsBusy())
        return;
    // Both selections are taken before the dialog, so they can be restored after the lists are
    // read again.
    const int shortcut = m_lists.SelectedId(List::Shortcuts);
    const int queued = m_lists.SelectedId(List::Queued);
    CDLGShortcutBuilder dialog(Settings(), this);
    dialog.exec();
    if (dialog.CategoriesChanged()) {
        const int shown = ShownCategory();
        FillCategoryCombo();
        if (!SelectCategory(shown))
            SelectCategory(-1);
        Host().CategoriesChanged();
    }
    if (dialog.ShortcutsCreated() || dialog.CategoriesChanged())
        OnCategoryChanged();
    m_lists.SelectId(List::Shortcuts, shortcut);
    m_lists.SelectId(List::Queued, queued);
    OnShortcutSelChange();
}

void CPPDLGShortcuts::QuickStart() {
    // The wizard runs in the window; its result comes back through ShowWizardResult.
    Host().RunQuickStart();
}

void CPPDLGShortcuts::FindShortcut() {
    if (IsBusy())
        return;
    CDLGFindShortcut dialog(Settings(), this);
    // The window may have become busy while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || IsBusy())
        return;
    ShowShortcut(dialog.ChosenId());
}

void CPPDLGShortcuts::ShowShortcut(int id) {
    const std::optional<ShortcutRecord> record = LoadShortcut(DatabasePath(), id);
    if (!record)
        return;
    if (ShownCategory() != record->catId) {
        // When the shortcut's category has no combo entry, "All" is shown instead.
        if (!SelectCategory(record->catId))
            SelectCategory(-1);
        OnCategoryChanged();
    }
    if (m_lists.SelectId(List::Shortcuts, id)) {
        OnShortcutSelChange();
        m_lists.shortcutList->setFocus();
    } else if (m_lists.SelectId(List::Queued, id, true)) {
        m_lists.queuedList->setFocus(); // queued shortcuts are not in the left list
    }
}

void CPPDLGShortcuts::ShowWizardResult(int categoryId, bool categoriesChanged) {
    if (categoriesChanged)
        FillCategoryCombo();
    if (!SelectCategory(categoryId))
        SelectCategory(-1);
    OnCategoryChanged();
    // The first row of the shown category is selected; an empty list leaves nothing selected.
    m_lists.SelectRow(List::Shortcuts, 0);
    OnShortcutSelChange();
}

void CPPDLGShortcuts::ManageCategories() {
    if (IsBusy())
        return;
    const int selected = m_lists.SelectedId(List::Shortcuts);
    CDLGCategories dialog(Settings(), this);
    dialog.exec();
    if (!dialog.Changed())
        return;
    ShowChangedCategories(selected);
    Host().CategoriesChanged();
}

void CPPDLGShortcuts::ShowChangedCategories(int selectedId) {
    const int shown = ShownCategory();
    FillCategoryCombo();
    if (!SelectCategory(shown))
        SelectCategory(-1);
    // A deleted category's shortcuts moved: the lists are read again in any case.
    OnCategoryChanged();
    // When the old selection is no longer in the list, the first row is selected. ReloadLists then
    // keeps that selection.
    if (!m_lists.SelectId(List::Shortcuts, selectedId))
        m_lists.SelectRow(List::Shortcuts, 0);
    ReloadLists();
}

void CPPDLGShortcuts::RefreshPhotoInformation() {
    if (IsBusy())
        return;
    Host().RefreshPhotoInformation(ShownCategory());
}

void CPPDLGShortcuts::CategoryStatistics() {
    const int shown = ShownCategory();
    CShortcutsTable table(DatabasePath());
    if (!table.Open())
        return;
    // Builds the query for the shown category, or for all shortcuts when "All" is shown. With
    // category 4 shown, the query is "SELECT COUNT(*) FROM Shortcuts WHERE CatId=4;".
    const auto where = [shown](const char* select) {
        return shown == -1 ? SqlText("%s;", select) : SqlText("%s WHERE CatId=%d;", select, shown);
    };
    // SQLite's TOTAL gives 0 for a category without shortcuts, where SUM would give NULL.
    const int photos = table.Count(where("SELECT TOTAL(NumPhotos) FROM Shortcuts"));
    const int shortcuts = table.Count(where("SELECT COUNT(*) FROM Shortcuts"));
    const int allPhotos = table.Count("SELECT TOTAL(NumPhotos) FROM Shortcuts;");
    const int allShortcuts = table.Count("SELECT COUNT(*) FROM Shortcuts;");
    table.Close();
    QString text =
        QStringLiteral("Statistics for the Category:\t\"%1\"\n\n     Shortcuts:\t%2\n"
                       "     Photos:\t%3")
            .arg(m_category->currentText(), FormatNumber(shortcuts), FormatNumber(photos));
    // General statistics are added only when a single category is shown; with "All" shown they
    // would repeat the same numbers.
    if (shown != -1)
        text += QStringLiteral("\n\nGeneral Statistics:\n\n     Shortcuts:\t%1\n     Photos:\t%2")
                    .arg(FormatNumber(allShortcuts), FormatNumber(allPhotos));
    ExtMessageBox(QStringLiteral("Skyloom - Category Statistics"), this, text,
                  MessageStyle::Ok | MessageStyle::IconInformation);
}

// ---- dropped folders ----

void CPPDLGShortcuts::dragEnterEvent(QDragEnterEvent* event) {
    // Any local path is enough to accept the drag. Paths that are not folders are left out later,
    // when the shortcuts are planned.
    if (!IsBusy() && !LocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CPPDLGShortcuts::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPaths(event->mimeData());
    if (IsBusy() || paths.isEmpty())
        return;
    event->acceptProposedAction();
    AddDroppedFolders(paths);
}

void CPPDLGShortcuts::AddDroppedFolders(const QStringList& paths) {
    if (IsBusy())
        return;
    const int shown = ShownCategory();
    std::vector<ShortcutRecord> candidates = ShortcutsForDroppedFolders(
        paths, *Settings(), shown == -1 ? Settings()->m_nDefaultCategoryId : shown, m_skipped);
    if (candidates.empty()) {
        // Skipped names gathered by a drop that planned no shortcut are dropped here, so no
        // message is shown for them.
        m_skipped.clear(); // nothing made: nothing to say
        return;
    }
    std::vector<BackgroundCount::Request> requests;
    for (const ShortcutRecord& r : candidates)
        requests.push_back(RequestOf(r));
    Host().SetStatus(QStringLiteral("Calculating Number of Photos in Folder..."));
    // counts[i] belongs to candidates[i], because the requests were built in the same order.
    Count(std::move(requests), [this, shown, candidates](std::vector<int> counts) mutable {
        CShortcutsTable table(DatabasePath());
        int created = 0;
        QString last;
        if (table.Open())
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                candidates[i].numPhotos = counts[i];
                if (table.Insert(candidates[i]) == 1) {
                    ++created;
                    last = candidates[i].name;
                }
            }
        table.Close();
        // Every candidate was given the same category, which may be Miscellaneous instead of the
        // one asked for. The first candidate therefore tells which category to show.
        const int category = candidates.front().catId;
        if (shown == category) {
            FillShortcutList(shown);
        } else {
            SelectCategory(category);
            OnCategoryChanged();
        }
        // The last shortcut inserted is selected.
        m_lists.SelectId(List::Shortcuts, ShortcutIdByName(DatabasePath(), last));
        OnShortcutSelChange();
        // The skipped folders are reported only when at least one shortcut was made; otherwise
        // they are forgotten without a message.
        if (created > 0)
            ReportSkippedFolders();
        else
            m_skipped.clear();
    });
}

void CPPDLGShortcuts::ReportSkippedFolders() {
    if (m_skipped.isEmpty())
        return;
    ExtMessageBox(QStringLiteral("Skyloom"), this,
                  QStringLiteral("%1 folder where skipped because they already exist as a Photo "
                                 "Folder Shortcut.")
                      .arg(FormatNumber(int(m_skipped.size()))),
                  MessageStyle::Ok | MessageStyle::IconInformation);
    // Cleared after the report, so the next drop starts with an empty list.
    m_skipped.clear();
}

} // namespace skyloom
