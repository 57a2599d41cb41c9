/*
 * Dialog that lists the library's categories sorted by name, with buttons to add, rename and
 * delete them. Each change writes to the categories table at once, refills the list and sets
 * m_changed. done records the selected category's name on every way out. UpdateButtons keeps Edit
 * and Delete disabled for Miscellaneous and for an empty list. EditCategory and DeleteCategory
 * check that enabled state again, so the double-click path and the buttons obey the same rule.
 */
#include "CDLGCategories.h"

#include "CDLGCategoryName.h"
#include "library/CCategoriesTable.h"
#include "library/LibraryQueries.h"
#include "settings/CAppSettings.h"
#include "ui/widgets/HelpLinks.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace skyloom {

CDLGCategories::CDLGCategories(CAppSettings* settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("categoriesDialog"));
    setWindowTitle(QStringLiteral("Skyloom Categories"));
    setAccessibleName(windowTitle());
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("categoryList"));
    m_list->setAccessibleName(QStringLiteral("Categories"));
    // No button is auto-default, so only New answers Enter; the accessible name drops the mnemonic
    // ampersand.
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(u'&'));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(QStringLiteral("&New"), "newButton");
    add->setDefault(true);
    m_edit = button(QStringLiteral("&Edit"), "editButton");
    m_delete = button(QStringLiteral("&Delete"), "deleteButton");
    QPushButton* help = button(QStringLiteral("&Help"), "helpButton");
    QPushButton* close = button(QStringLiteral("&Close"), "closeButton");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, m_edit, m_delete, help, close})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CDLGCategories::NewCategory);
    connect(m_edit, &QPushButton::clicked, this, &CDLGCategories::EditCategory);
    connect(m_delete, &QPushButton::clicked, this, &CDLGCategories::DeleteCategory);
    connect(help, &QPushButton::clicked, this, [] { OpenHelpTopic(2100); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, &CDLGCategories::UpdateButtons);
    // Double-clicking skips Miscellaneous here, and EditCategory also returns while Edit is
    // disabled.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentItem() &&
            m_list->currentItem()->text().toLower() != QLatin1String("miscellaneous"))
            EditCategory();
    });
    Fill();
    // UpdateButtons is called directly because an empty list emits no currentRowChanged.
    m_list->setCurrentRow(0);
    UpdateButtons();
}

void CDLGCategories::Fill() {
    m_list->clear();
    // In the order of the names without regard to letter case.
    std::vector<CategoryRecord> categories = LoadCategories(m_settings->GetDatabasePath());
    std::sort(categories.begin(), categories.end(), CategoryListLess);
    for (const CategoryRecord& category : categories)
        if (!category.name.isEmpty()) {
            auto* item = new QListWidgetItem(category.name, m_list);
            // The id is kept on the item because the shown name can change.
            item->setData(Qt::UserRole, category.id);
        }
}

void CDLGCategories::SelectName(const QString& name) {
    const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
    // When no item has that exact text, the current row stays as it was.
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

int CDLGCategories::SelectedId() const {
    return m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toInt() : -1;
}

void CDLGCategories::UpdateButtons() {
    const QListWidgetItem* item = m_list->currentItem();
    // Nothing to act on in an empty list; "Miscellaneous" stays as it is.
    const bool editable =
        item && item->text().trimmed().toLower() != QLatin1String("miscellaneous");
    m_edit->setEnabled(editable);
    m_delete->setEnabled(editable);
}

void CDLGCategories::NewCategory() {
    CDLGCategoryName dialog(m_settings->GetDatabasePath(), false, QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CCategoriesTable table(m_settings->GetDatabasePath());
    CategoryRecord record;
    record.name = dialog.Name();
    // If the open or the insert fails, nothing is refilled and m_changed is left as it was.
    if (!table.Open() || table.Insert(record) != 1)
        return;
    table.Close();
    Fill();
    // The new row is found by the entered name, since no id is read back from Insert.
    SelectName(dialog.Name());
    m_changed = true;
}

void CDLGCategories::EditCategory() {
    const int id = SelectedId();
    if (id < 0 || !m_edit->isEnabled())
        return;
    CDLGCategoryName dialog(m_settings->GetDatabasePath(), true, m_list->currentItem()->text(),
                            this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CCategoriesTable table(m_settings->GetDatabasePath());
    CategoryRecord record;
    record.id = id;
    record.name = dialog.Name();
    // As in NewCategory, a failed update leaves the list and m_changed untouched.
    if (!table.Open() || table.Update(record) != 1)
        return;
    table.Close();
    Fill();
    SelectName(dialog.Name());
    m_changed = true;
}

void CDLGCategories::DeleteCategory() {
    const int id = SelectedId();
    if (id < 0 || !m_delete->isEnabled())
        return;
    const QString path = m_settings->GetDatabasePath();
    // Shortcuts of the deleted category go to the default category, or to the fallback category
    // found by name when the default is the one being deleted or no longer exists. Example:
    // deleting id 4 while the default is 4 moves them to the fallback; if that lookup gives -1 or
    // 4 itself, nothing is deleted.
    int target = m_settings->m_nDefaultCategoryId;
    if (target == id || !CategoryExists(path, target))
        target = FindCategoryId(path, QLatin1String(CCategoriesTable::kFallbackName));
    if (target < 0 || target == id)
        return; // nowhere to move its shortcuts to
    CCategoriesTable table(path);
    // DeleteMovingShortcuts must report exactly one deleted row, or the list and the settings are
    // left alone.
    if (!table.Open() || table.DeleteMovingShortcuts(id, target) != 1)
        return;
    table.Close();
    // Compared with the stored default rather than target, which may already differ from it.
    if (m_settings->m_nDefaultCategoryId == id) {
        // New shortcuts go where the deleted default's went.
        m_settings->m_nDefaultCategoryId = target;
        m_settings->Save();
    }
    Fill();
    m_list->setCurrentRow(0);
    m_changed = true;
}

void CDLGCategories::done(int result) {
    // Escape and the close box leave like Close: every change is written already.
    m_selectedName = m_list->currentItem() ? m_list->currentItem()->text() : QString();
    QDialog::done(result);
}

} // namespace skyloom
