/*
 * Runs the shortcuts page: the shortcuts of the chosen category on the left, the queued shortcuts
 * on the right, and buttons between and below them. m_lists holds the two views and their models,
 * and m_menus holds the context and tools menus. Each queue change writes the queued ids into the
 * settings through SyncQueue and marks Apply once Initialize has finished. UpdateControls
 * recomputes the enabled buttons and the photo summary after every change, and disables everything
 * while the page is busy. Category changes and photo refreshes made elsewhere set flags that
 * Activate acts on.
 */
#include "CPPDLGShortcuts.h"

#include "ShortcutListModel.h"
#include "ShortcutsPageHost.h"
#include "library/LibraryQueries.h"
#include "library/TextHelpers.h"
#include "settings/CAppSettings.h"
#include "ui/widgets/Artwork.h"
#include "ui/widgets/CImageButton.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace skyloom {
namespace {

// The host of a page that has none (tests of the page alone): asks nothing of anyone.
class NoHost final : public IShortcutsPageHost {
public:
    void SetStatus(const QString&) override {}
    void EnableCommandButtons(bool) override {}
    void ShowProgress(int, int) override {}
    void UpdateStatusText() override {}
    void MarkQueueChanged() override {}
    void StartQueueBuild() override {}
    void RunAutoQueue() override {}
    void RefreshPhotoInformation(int) override {}
    void CategoriesChanged() override {}
    void RunQuickStart() override {}
};

} // namespace

// BuildLayout uses the views and menus of m_lists and m_menus, so these are made in the
// initializer list before it runs.
CPPDLGShortcuts::CPPDLGShortcuts(CAppSettings* settings, QWidget* parent)
    : SettingsPage(QStringLiteral("Photo Folder Shortcuts"), settings, parent), m_lists(this),
      m_menus(this), m_count(new BackgroundCount(this)) {
    setObjectName(QStringLiteral("shortcutsPage"));
    setAcceptDrops(true);
    BuildLayout();
    // Progress of the background count is passed on to the host.
    connect(m_count, &BackgroundCount::progress, this,
            [this](int done, int total) { Host().ShowProgress(done, total); });
    UpdateControls();
}

// The count is cancelled first. If counting is still marked, the override cursor pushed for it is
// popped so the application cursor comes back.
CPPDLGShortcuts::~CPPDLGShortcuts() {
    m_count->Cancel();
    if (m_counting)
        QApplication::restoreOverrideCursor();
}

// The static NoHost stands in when no host is set, so callers of Host() never check for null.
IShortcutsPageHost& CPPDLGShortcuts::Host() const {
    static NoHost none;
    return m_host ? *m_host : none;
}

QString CPPDLGShortcuts::DatabasePath() const {
    return Settings()->GetDatabasePath();
}

// ---- layout ----

CImageButton* CPPDLGShortcuts::AddButton(const char* name, const QString& picture,
                                         const QString& tooltip) {
    auto* button = new CImageButton(this);
    button->setObjectName(QLatin1String(name));
    button->SetPictures(Artwork::ButtonPicture(picture));
    button->SetTooltip(tooltip);
    button->setAccessibleName(tooltip);
    // StrongFocus lets the image buttons take focus by Tab as well as by click.
    button->setFixedSize(28, 28);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void CPPDLGShortcuts::BuildLayout() {
    // The tooltip is also the accessible name, and ShowToolTips reads it back from there.
    m_tools = AddButton("toolsButton", "tools", "Shortcut Tools");
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("categoryCombo"));
    m_category->setAccessibleName(QStringLiteral("Category"));
    m_manageCategories = AddButton("manageCategoriesButton", "categories", "Manage Categories");
    m_find = AddButton("findButton", "find", "Find Shortcut");

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("queueSummary"));
    m_summary->setAccessibleName(QStringLiteral("Queue Summary"));

    m_add = AddButton("addButton", "next", "Add to Queued Shortcuts");
    m_remove = AddButton("removeButton", "previous", "Remove from Queued Shortcuts");
    m_addAll = AddButton("addAllButton", "last", "Add All to Queued Shortcuts");
    m_clear = AddButton("clearButton", "first", "Clear Queued Shortcuts");
    m_new = AddButton("newButton", "new", "Create New Shortcut");
    m_edit = AddButton("editButton", "edit", "Edit Selected Shortcut");
    m_delete = AddButton("deleteButton", "delete", "Delete Selected Shortcut");
    m_refresh = AddButton("refreshButton", "refresh", "Refresh Photo Information");
    m_builder = AddButton("builderButton", "builder", "Use Shortcut Builder");
    m_wizard = AddButton("wizardButton", "wizard", "QuickStart Wizard");

    auto* top = new QHBoxLayout;
    top->addWidget(m_tools);
    top->addWidget(m_category, 1);
    top->addWidget(m_manageCategories);
    top->addWidget(m_find);
    auto* tools = new QHBoxLayout;
    for (CImageButton* b : {m_new, m_edit, m_delete, m_refresh, m_builder, m_wizard})
        tools->addWidget(b);
    tools->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_lists.shortcutList, 1);
    left->addLayout(tools);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (CImageButton* b : {m_add, m_remove})
        middle->addWidget(b);
    middle->addSpacing(12);
    for (CImageButton* b : {m_addAll, m_clear})
        middle->addWidget(b);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_summary);
    right->addWidget(m_lists.queuedList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addLayout(right, 1);
    // Top to bottom, left to right.
    QWidget* order[] = {m_tools,
                        m_category,
                        m_manageCategories,
                        m_find,
                        m_lists.shortcutList,
                        m_new,
                        m_edit,
                        m_delete,
                        m_refresh,
                        m_builder,
                        m_wizard,
                        m_add,
                        m_remove,
                        m_addAll,
                        m_clear,
                        m_lists.queuedList};
    // Chains each widget to the next, so Tab follows the array from top to bottom.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_category, &QComboBox::activated, this, [this] { OnCategoryChanged(); });
    connect(m_lists.shortcutList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { OnShortcutSelChange(); });
    // A new current item in the queue only changes which buttons are enabled, and not while busy.
    connect(m_lists.queuedList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] {
                if (!IsBusy())
                    UpdateControls();
            });
    connect(m_lists.shortcutList, &QListView::doubleClicked, this, [this] { AddToQueue(); });
    // Enter does what a double-click does.
    m_lists.shortcutList->installEventFilter(this);
    // Both lists pass their key presses through eventFilter first.
    m_lists.queuedList->installEventFilter(this);
    connect(m_lists.queuedList, &QListView::doubleClicked, this, [this] { RemoveFromQueue(); });
    connect(m_add, &QAbstractButton::clicked, this, &CPPDLGShortcuts::AddToQueue);
    connect(m_remove, &QAbstractButton::clicked, this, &CPPDLGShortcuts::RemoveFromQueue);
    connect(m_addAll, &QAbstractButton::clicked, this, &CPPDLGShortcuts::AddAllToQueue);
    connect(m_clear, &QAbstractButton::clicked, this, &CPPDLGShortcuts::ClearQueue);
    connect(m_new, &QAbstractButton::clicked, this, &CPPDLGShortcuts::NewShortcut);
    connect(m_edit, &QAbstractButton::clicked, this, [this] { EditShortcut(List::Shortcuts); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { DeleteShortcut(List::Shortcuts); });
    connect(m_refresh, &QAbstractButton::clicked, this, &CPPDLGShortcuts::RefreshPhotoInformation);
    connect(m_manageCategories, &QAbstractButton::clicked, this,
            &CPPDLGShortcuts::ManageCategories);
    connect(m_builder, &QAbstractButton::clicked, this, &CPPDLGShortcuts::ShortcutBuilder);
    connect(m_wizard, &QAbstractButton::clicked, this, &CPPDLGShortcuts::QuickStart);
    connect(m_find, &QAbstractButton::clicked, this, &CPPDLGShortcuts::FindShortcut);
    // The AutoQueue item is enabled only while AutoQueue is on in the settings; the menu opens
    // just below the button.
    connect(m_tools, &QAbstractButton::clicked, this, [this] {
        m_menus.autoQueueAction->setEnabled(Settings()->m_bAutoQueue != 0);
        m_menus.toolsMenu->popup(m_tools->mapToGlobal(QPoint(0, m_tools->height())));
    });
    connect(m_lists.shortcutList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowMenu(m_menus.shortcutMenu, List::Shortcuts, at); });
    connect(m_lists.queuedList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowMenu(m_menus.queuedMenu, List::Queued, at); });
}

// A right-click first selects the row under the cursor, so the menu acts on that shortcut. For the
// left list, the category submenu is filled with the shown category and the current shortcut's own
// category. The menu opens at the bottom-left corner of the item.
void CPPDLGShortcuts::ShowMenu(QMenu* menu, List list, const QPoint& at) {
    QListView* view = m_lists.View(list);
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid())
        return; // a click outside every item
    m_lists.SelectRow(list, index.row());
    if (list == List::Shortcuts)
        m_menus.FillCategoryMenu(DatabasePath(), ShownCategory(), m_current.catId);
    menu->popup(view->viewport()->mapToGlobal(view->visualRect(index).bottomLeft()));
}

// Each image button gets its accessible name as its tooltip, shown or hidden as the setting says.
// Initialize and Activate both call this, so a change made on another page takes effect here.
void CPPDLGShortcuts::ShowToolTips() {
    const bool show = Settings()->m_bShowTooltips != 0;
    for (CImageButton* b : findChildren<CImageButton*>())
        b->SetTooltip(b->accessibleName(), show);
}

// ---- filling ----

void CPPDLGShortcuts::Initialize() {
    // Cleared while filling, so SyncQueue does not mark Apply for the page's own loading.
    m_initialized = false;
    FillQueuedList();
    m_lists.SelectRow(List::Queued, 0);
    FillCategoryCombo();
    // "All" is shown when the stored category is gone from the database or cannot be found in the
    // combo.
    if (!CategoryExists(DatabasePath(), Settings()->m_nShortcutsCategoryId) ||
        !SelectCategory(Settings()->m_nShortcutsCategoryId))
        SelectCategory(-1);
    // Fills the left list, selects a row and saves the category shown.
    OnCategoryChanged();
    ShowToolTips();
    UpdateControls();
    m_initialized = true;
    m_lists.shortcutList->setFocus();
}

void CPPDLGShortcuts::Activate() {
    ShowToolTips();
    if (std::exchange(m_categoriesChanged, false)) {
        // The same category again, wherever the refill put it; "All" when it is gone.
        const int shown = ShownCategory();
        FillCategoryCombo();
        // When the same category is found again, the list is left as it is; only the fallback to
        // "All" refills it.
        if (!SelectCategory(shown)) {
            SelectCategory(-1);
            OnCategoryChanged();
        }
    }
    if (std::exchange(m_refreshPending, false))
        ReloadLists(); // the new photo counts
}

// The id of the refreshed category is not used.
void CPPDLGShortcuts::PhotoRefreshFinished(int) {
    // Either list may hold shortcuts of the category refreshed: both are read again.
    m_refreshPending = true;
    // The page shown in its window, even while the window waits in the tray.
    if (window() != this && isVisibleTo(window()))
        Activate();
}

// "All" comes first with the id -1, then every category with its id as the item data.
void CPPDLGShortcuts::FillCategoryCombo() {
    m_category->clear();
    m_category->addItem(QStringLiteral("All"), -1);
    for (const CategoryRecord& category : LoadCategories(DatabasePath()))
        m_category->addItem(category.name, category.id);
}

// Returns false and leaves the selection as it was when the id is not in the combo.
bool CPPDLGShortcuts::SelectCategory(int categoryId) {
    const int index = m_category->findData(categoryId);
    if (index < 0)
        return false;
    m_category->setCurrentIndex(index);
    return true;
}

int CPPDLGShortcuts::ShownCategory() const {
    // -1 ("All") is returned when the combo is empty.
    return m_category->currentIndex() < 0 ? -1 : m_category->currentData().toInt();
}

void CPPDLGShortcuts::FillShortcutList(int categoryId) {
    m_lists.FillShortcuts(DatabasePath(), categoryId);
}

void CPPDLGShortcuts::FillQueuedList(bool sync) {
    // The queued list is built from the ids stored in the settings.
    m_lists.FillQueued(DatabasePath(), Settings()->m_arrQueue);
    if (sync)
        SyncQueue(false); // drops the ids of shortcuts that are gone
    UpdateControls();
}

void CPPDLGShortcuts::ReloadLists() {
    m_lists.KeepingSelections([this] {
        // Without a sync, so neither the stored queue nor the Apply mark changes while the lists
        // are reloaded.
        FillQueuedList(false);
        FillShortcutList(ShownCategory());
    });
    OnShortcutSelChange();
}

// The settings queue is replaced with the ids in the queued list, in their order. Apply is marked
// only when asked and only once the page is filled.
void CPPDLGShortcuts::SyncQueue(bool markApply) {
    Settings()->m_arrQueue = m_lists.QueuedIds();
    if (markApply && m_initialized)
        Host().MarkQueueChanged();
}

void CPPDLGShortcuts::OnCategoryChanged() {
    const int shown = ShownCategory();
    FillShortcutList(shown);
    // The shortcut remembered in m_current stays selected when it is in the new list; otherwise
    // the first row is selected.
    const int row = m_lists.shortcutModel->RowOfId(m_current.id);
    m_lists.SelectRow(List::Shortcuts, row >= 0 ? row : 0);
    OnShortcutSelChange();
    // The shown category is saved straight away, not through Apply.
    Settings()->m_nShortcutsCategoryId = shown;
    Settings()->Save();
    UpdateControls();
}

void CPPDLGShortcuts::OnShortcutSelChange() {
    // When no shortcut can be loaded, m_current keeps the last one. That shortcut is then still
    // used on a category switch and by the category menu.
    if (const std::optional<ShortcutRecord> record =
            LoadShortcut(DatabasePath(), m_lists.SelectedId(List::Shortcuts)))
        m_current = *record;
    UpdateControls();
}

void CPPDLGShortcuts::SetBusy(bool busy) {
    // Setting the same state again does not redo the controls.
    if (m_busy == busy)
        return;
    m_busy = busy;
    UpdateControls();
}

void CPPDLGShortcuts::UpdateControls() {
    const bool busy = IsBusy();
    m_category->setEnabled(!busy);
    m_lists.shortcutList->setEnabled(!busy);
    m_lists.queuedList->setEnabled(!busy);
    // Remove and Clear need something queued; Add, Edit, Delete, Refresh and Tools need something
    // in the left list.
    const bool anyQueued = m_lists.queuedModel->Count() > 0;
    const bool anyListed = m_lists.shortcutModel->Count() > 0;
    for (CImageButton* b : {m_new, m_manageCategories, m_builder, m_wizard})
        b->setEnabled(!busy);
    m_find->setEnabled(!busy);
    for (CImageButton* b : {m_remove, m_clear})
        b->setEnabled(!busy && anyQueued);
    for (CImageButton* b : {m_add, m_addAll, m_edit, m_delete, m_refresh, m_tools})
        b->setEnabled(!busy && anyListed);
    // While busy, the summary keeps its last text.
    if (busy)
        return;
    QString summary;
    if (anyQueued) {
        // Summed in 64 bits with negative counts taken as 0, then capped for the int count.
        // Example: two shortcuts of 2,000,000,000 photos each add up to 4,000,000,000, which is
        // shown as 2147483647. An empty queue leaves the summary blank.
        qint64 photos = 0;
        for (const ShortcutRecord& r : m_lists.queuedModel->Records())
            photos += std::max(0, r.numPhotos);
        summary =
            QStringLiteral("%1 in %2")
                .arg(FormatCount(QStringLiteral("Photo"), int(std::min<qint64>(photos, INT_MAX))),
                     FormatCount(QStringLiteral("Shortcut"), m_lists.queuedModel->Count()));
    }
    m_summary->setText(summary);
}

// ---- the queue ----

void CPPDLGShortcuts::AddToQueue() {
    const int row = m_lists.SelectedRow(List::Shortcuts);
    // row is negative when nothing is selected.
    if (IsBusy() || row < 0)
        return;
    m_lists.Queue(row);
    SyncQueue(true);
    UpdateControls();
}

void CPPDLGShortcuts::RemoveFromQueue() {
    const int row = m_lists.SelectedRow(List::Queued);
    if (IsBusy() || row < 0)
        return;
    // The id is read before Unqueue removes the row. The loaded record and the shown category are
    // passed so m_lists can decide whether the shortcut comes back into the left list.
    const int id = m_lists.queuedModel->At(row).id;
    m_lists.Unqueue(row, LoadShortcut(DatabasePath(), id), ShownCategory());
    SyncQueue(true);
    UpdateControls();
}

void CPPDLGShortcuts::AddAllToQueue() {
    if (IsBusy())
        return;
    // The wait cursor is popped at the end; nothing in between returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Host().SetStatus(QStringLiteral("Adding to Selected Shortcuts..."));
    m_lists.QueueAll();
    // QueueAll changes the left list, so the selected shortcut is read again.
    OnShortcutSelChange();
    SyncQueue(true);
    Host().UpdateStatusText();
    UpdateControls();
    QApplication::restoreOverrideCursor();
}

void CPPDLGShortcuts::ClearQueue() {
    if (IsBusy())
        return;
    // The selected row is remembered so the same position is selected after the refill; -1 becomes
    // 0.
    const int row = m_lists.SelectedRow(List::Shortcuts);
    Host().SetStatus(QStringLiteral("Removing from Selected Shortcuts..."));
    m_lists.queuedModel->Clear();
    // The shown category's shortcuts come back: now every one of them is unqueued.
    FillShortcutList(ShownCategory());
    Host().UpdateStatusText();
    m_lists.shortcutList->setFocus();
    m_lists.SelectRow(List::Shortcuts, std::max(row, 0), true);
    OnShortcutSelChange();
    SyncQueue(true);
    UpdateControls();
}

// Called after the host has run AutoQueue. The queue is read from the settings without a sync,
// because the settings already hold it.
void CPPDLGShortcuts::ShowAutoQueued() {
    FillQueuedList(false);
    m_lists.SelectRow(List::Queued, 0);
    const int id = m_lists.SelectedId(List::Shortcuts);
    const int row = m_lists.SelectedRow(List::Shortcuts);
    FillShortcutList(ShownCategory());
    // The same shortcut is selected again by id when possible. Otherwise the same row is used,
    // capped at the last one: row 7 in a list now of 5 becomes row 4.
    if (!m_lists.SelectId(List::Shortcuts, id))
        m_lists.SelectRow(List::Shortcuts, std::min(row, m_lists.shortcutModel->Count() - 1));
    UpdateControls();
}

void CPPDLGShortcuts::AutoQueue() {
    Host().RunAutoQueue(); // which shows the new queue here
}

bool CPPDLGShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == m_lists.shortcutList || watched == m_lists.queuedList)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both count.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_lists.shortcutList)
                AddToQueue();
            else
                RemoveFromQueue();
            // The key is consumed, so the list view does not also handle it; any other key goes on
            // to the base filter.
            return true;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

} // namespace skyloom
