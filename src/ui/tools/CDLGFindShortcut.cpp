/*
 * Dialog that searches shortcut names as the user types and lets one result be chosen. Search
 * fills a three-column table from FindShortcuts and enables Go To only while rows are shown. Jump
 * takes the id from the selected row's name cell and accepts the dialog. Column widths and the
 * match mode are read from stored settings at construction and written back in done. They are
 * therefore saved on Go To, Done, Escape and the close box alike.
 */
#include "CDLGFindShortcut.h"

#include "library/ShortcutSearch.h"
#include "library/TextHelpers.h"
#include "settings/CAppSettings.h"
#include "settings/CUtility.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace skyloom {
namespace {

// A stored setting's section and key, with the value used when the setting is missing or is not a
// number.
struct ProfileValue {
    const char* section;
    const char* name;
    int fallback;
};
constexpr ProfileValue kColumnWidths[] = {{"Columns", "FINDSHORTCUT_COLUMN_NAME", 210},
                                          {"Columns", "FINDSHORTCUT_COLUMN_CATEGORY", 146},
                                          {"Columns", "FINDSHORTCUT_COLUMN_PHOTOS", 77}};
constexpr ProfileValue kStartsWith{"Options", "FINDSHORTCUT_STARTSWITH", 1};
constexpr ProfileValue kContains{"Options", "FINDSHORTCUT_CONTAINS", 0};

// The fallback is passed as the default text and is also returned when the stored text does not
// parse, so this always yields a number.
int ReadInt(const ProfileValue& value) {
    bool ok = false;
    const int n = CUtility::GetRegString(QLatin1String(value.section), QLatin1String(value.name),
                                         QString::number(value.fallback))
                      .toInt(&ok);
    return ok ? n : value.fallback;
}

void WriteInt(const ProfileValue& value, int n) {
    CUtility::SetRegString(QLatin1String(value.section), QLatin1String(value.name),
                           QString::number(n));
}

} // namespace

CDLGFindShortcut::CDLGFindShortcut(CAppSettings* settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("findShortcutDialog"));
    setWindowTitle(QStringLiteral("Find Photo Folder Shortcut"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findEdit"));
    m_text->setAccessibleName(QStringLiteral("Find Shortcut"));
    auto* textLabel = new QLabel(QStringLiteral("Find Shortcut:"), this);
    textLabel->setBuddy(m_text);
    m_startsWith = new QRadioButton(QStringLiteral("Starts With"), this);
    m_startsWith->setObjectName(QStringLiteral("startsWithRadio"));
    m_contains = new QRadioButton(QStringLiteral("Contains"), this);
    m_contains->setObjectName(QStringLiteral("containsRadio"));
    for (QRadioButton* r : {m_startsWith, m_contains})
        r->setAccessibleName(r->text());
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    // Starts with no rows; Search sets the count.
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("resultList"));
    m_list->setAccessibleName(QStringLiteral("Matching Shortcuts"));
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Category"), QStringLiteral("Photos")});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels, since they never wrap.
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_list->setShowGrid(true);
    m_list->setTabKeyNavigation(false); // Tab goes on to the buttons
    m_list->setWordWrap(false);
    // With sorting off, rows keep the order in which FindShortcuts returns them while Search fills
    // them.
    m_list->setSortingEnabled(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < 3; ++column)
        m_list->setColumnWidth(column, std::max(20, ReadInt(kColumnWidths[column])));

    auto* buttons = new QDialogButtonBox(this);
    // Go To is the default button, so Enter picks the selected result. The box's accepted signal
    // is not connected, so the button acts only through Jump.
    m_goTo = buttons->addButton(QStringLiteral("Go To"), QDialogButtonBox::AcceptRole);
    m_goTo->setObjectName(QStringLiteral("goToButton"));
    m_goTo->setDefault(true);
    QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::RejectRole);
    done->setObjectName(QStringLiteral("doneButton"));
    for (QPushButton* b : {m_goTo, done})
        b->setAccessibleName(b->text());

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textLabel);
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_startsWith);
    textRow->addWidget(m_contains);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(560, 380);

    connect(m_text, &QLineEdit::textChanged, this, &CDLGFindShortcut::Search);
    connect(m_startsWith, &QRadioButton::clicked, this, &CDLGFindShortcut::Search);
    connect(m_contains, &QRadioButton::clicked, this, &CDLGFindShortcut::Search);
    connect(m_goTo, &QPushButton::clicked, this, &CDLGFindShortcut::Jump);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking any cell works like Go To.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &CDLGFindShortcut::Jump);

    m_goTo->setEnabled(false);
    // As stored; with neither set, neither is ticked and the search looks for the text
    // anywhere in the name.
    if (ReadInt(kStartsWith) != 0)
        m_startsWith->setChecked(true);
    else if (ReadInt(kContains) != 0)
        m_contains->setChecked(true);
    m_text->setFocus();
    // The first search runs with the restored mode on an empty field, which shows the no-match
    // status.
    Search();
}

void CDLGFindShortcut::Search() {
    m_list->setRowCount(0);
    const QString text = m_text->text();
    std::vector<FoundShortcut> found;
    // Fewer than 2 characters run no query and count as no match.
    if (text.size() >= 2) {
        found =
            FindShortcuts(m_settings->GetDatabasePath(), text,
                          m_startsWith->isChecked() ? NameMatch::StartsWith : NameMatch::Contains);
        if (found.empty()) {
            // Nothing found: the dialog comes to the front with the caret after the text, so
            // that the user can type on.
            activateWindow();
            raise();
            m_text->end(false);
            m_text->setFocus();
        }
    }
    if (found.empty()) {
        m_status->setText(QStringLiteral("No matching Shortcuts"));
        m_goTo->setEnabled(false);
        return;
    }
    // Repaints are held off while the rows are filled and turned back on before a row is selected.
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(int(found.size()));
    for (int row = 0; row < int(found.size()); ++row) {
        const FoundShortcut& s = found[std::size_t(row)];
        // Plain text in every column: a name may hold "<" or "&".
        auto* name = new QTableWidgetItem(s.name);
        // The shortcut id is kept on the name cell, where Jump reads it.
        name->setData(Qt::UserRole, s.id);
        m_list->setItem(row, 0, name);
        m_list->setItem(row, 1, new QTableWidgetItem(s.category));
        auto* photos =
            new QTableWidgetItem(s.numPhotos == -1 ? QString() : FormatNumber(s.numPhotos));
        photos->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(row, 2, photos);
    }
    m_list->setUpdatesEnabled(true);
    // Selecting the first result lets Go To or Enter act at once.
    m_list->selectRow(0);
    m_list->scrollToTop();
    m_status->setText(
        QStringLiteral("%1 matching Shortcuts.").arg(FormatNumber(int(found.size()))));
    m_goTo->setEnabled(true);
    m_text->setFocus();
}

void CDLGFindShortcut::Jump() {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return; // rows, but none chosen: the dialog stays open
    // Column 0 of every row holds the item carrying the id, since Search sets it on each row.
    m_chosenId = m_list->item(selected.front().row(), 0)->data(Qt::UserRole).toInt();
    accept();
}

void CDLGFindShortcut::SaveProfile() {
    // Widths are saved as they are at closing, including any resizing by the user.
    for (int column = 0; column < 3; ++column)
        WriteInt(kColumnWidths[column], m_list->columnWidth(column));
    WriteInt(kStartsWith, m_startsWith->isChecked() ? 1 : 0);
    WriteInt(kContains, m_contains->isChecked() ? 1 : 0);
}

void CDLGFindShortcut::done(int result) {
    // Saving happens on rejection too, so the match mode chosen is kept for the next time.
    SaveProfile();
    QDialog::done(result);
}

} // namespace skyloom
